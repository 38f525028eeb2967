// Two movie files dragged by another program (movra_drag_source_helper) onto the
// library outline, on a display of its own (Xvfb) with the pointer moved by
// xdotool: the files land in the Temporary storage and the other program's drag
// ends in a copy. The test runs itself once more on that display for the drop.

#include "app/ZRAppTestFixture.h"

#include "app/ZRMimeDataExtensions.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "library/items/ZRLibraryContainer.h"
#include "browser/ZRMovieOutlineView.h"
#include "support/ZRScreenshot.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {
const QString kHelper = QStringLiteral(MOVRA_BINARY_DIR "/bin/movra_drag_source_helper");
const char* kTargetVariable = "MOVRA_DRAG_TARGET_DISPLAY";

QString currentTestName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name());
}

// Reads a line the process writes, running the event loop meanwhile.
QString readLine(QProcess& process, int milliseconds)
{
    waitUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, milliseconds);
    return QString::fromUtf8(process.readLine()).trimmed();
}
} // namespace

class ZRDragFromAnotherProgramTest : public ::testing::Test {
protected:
    // The outer run: a virtual display, and this test again on it.
    void runOnDisplayOfItsOwn()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            GTEST_SKIP() << "xdotool and Xvfb are needed";
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"),
            { "-displayfd", "1", "-screen", "0", "1440x900x24", "-nolisten", "tcp", "-noreset" });
        ASSERT_TRUE(xvfb.waitForStarted());
        const QString display = readLine(xvfb, 10000);
        ASSERT_FALSE(display.isEmpty()) << "Xvfb gave no display";
        QProcess inner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QString::fromLatin1(kTargetVariable), display);
        inner.setProcessEnvironment(environment);
        inner.setProcessChannelMode(QProcess::MergedChannels);
        inner.start(QStringLiteral("dbus-run-session"),
            { QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=") + currentTestName() });
        ASSERT_TRUE(inner.waitForStarted());
        const bool finished = inner.waitForFinished(120000);
        const QString output = QString::fromUtf8(inner.readAll());
        xvfb.kill();
        xvfb.waitForFinished(5000);
        ASSERT_TRUE(finished) << output.toStdString();
        EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
    }
};

TEST_F(ZRDragFromAnotherProgramTest, TwoMoviesDroppedOnTheOutlineLandInTheTemporaryStorage)
{
    if (qEnvironmentVariableIsEmpty(kTargetVariable)) {
        runOnDisplayOfItsOwn();
        return;
    }
    // On the display: the main window with a library whose Temporary storage shows.
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString libraryFolder = folder->filePath(QStringLiteral("Library"));
    const QString earlier = libraryFolder + QStringLiteral("/Earlier.mov");
    writeFile(earlier, "movie");
    QDir().mkpath(libraryFolder + QStringLiteral("/Movra.library"));
    ASSERT_TRUE(ZRPropertyList::writeFile(
        ZRArray { storageRecord(QStringLiteral("Library"), QStringLiteral("T1"), ZRArray::create()),
            storageRecord(QStringLiteral("Temporary"), QStringLiteral("T2"), ZRArray { movieRecord(earlier, "M1") }) },
        libraryFolder + QStringLiteral("/Movra.library/Movra.libraryindex")));
    appDefaults().setObject(libraryFolder, QStringLiteral("Library Path"));
    ZRMainController& controller = controllerWithMainWindow();
    controller.loadLibraryWithDatabase({}, false);
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    ZRMainWindow* window = controller.mainWindow();
    window->setGeometry(20, 40, 900, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ZRMovieOutlineView* outline = controller.libraryList();
    outline->registerForDraggedTypes(ZRLibraryDragTypes()); // as the launch does
    controller.reloadLibraryList();
    outline->expandAll();
    const ZRDictionary temporary = controller.topLevelStorageWithName(QStringLiteral("Temporary"), {}, false);
    auto* model = qobject_cast<ZRLibraryOutlineModel*>(outline->model());
    const QRect row = outline->visualRect(model->indexForItem(temporary));
    ASSERT_TRUE(row.isValid());
    const QPoint target = outline->viewport()->mapToGlobal(QPoint(60, row.center().y()));

    const QStringList files { folder->filePath(QStringLiteral("Drop/First.mov")), folder->filePath(QStringLiteral("Drop/Second.mov")) };
    for (const QString& file : files)
        ASSERT_TRUE(writeClip(file));
    QProcess helper;
    helper.start(kHelper, QStringList { "1100", "100" } + files);
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_EQ(readLine(helper, 10000), QStringLiteral("ready"));

    // Press in the other program's window, drag onto the Temporary storage's row, let go.
    QProcess pointer;
    pointer.start(QStringLiteral("xdotool"),
        { "mousemove", "1200", "200", "mousedown", "1", "sleep", "0.3", "mousemove", "1215", "215", "sleep", "0.3",
            "mousemove", QString::number(target.x() + 40), QString::number(target.y()), "sleep", "0.5", "mousemove",
            QString::number(target.x()), QString::number(target.y()), "sleep", "0.8", "mouseup", "1" });
    ASSERT_TRUE(pointer.waitForStarted());
    // With MOVRA_SCREENSHOT_DIR set, a picture while the drag hovers over the row.
    ZRSaveScreenshot(QStringLiteral("drag-over-outline"), 1450);
    const auto landed = [&] {
        QStringList paths;
        for (const ZRValue& child : ZRLibraryContainer(temporary).rawChildren())
            paths << ZRLibraryItemFromValue(child)->path();
        return paths;
    };
    // The drop arrives once the other program let go (it waits a while after its drag
    // to hand over the files' list).
    waitUntil([&] { return landed().size() == 3; }, 20000);
    EXPECT_EQ(landed(), QStringList({ earlier }) + files);
    EXPECT_EQ(readLine(helper, 10000), QStringLiteral("copy")) << "the other program's drag ends in a copy";
    waitUntil([&] { return pointer.state() == QProcess::NotRunning; }, 10000);
    ZRSaveScreenshot(QStringLiteral("dropped-on-outline"));
    helper.waitForFinished(5000);
    window->hide();
}
