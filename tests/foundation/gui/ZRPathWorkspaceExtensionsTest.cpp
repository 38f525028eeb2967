/*
 * Checks trashing with its fallback alert, icon lookup, path copying and revealing in a file
 * manager, mostly through real files, the clipboard and the session bus. In the Trash tests a
 * runner takes the place of the alert: it records what was shown and presses the button named in
 * the fixture's answer. A test therefore sets the answer first, calls the function, and then reads
 * the recorded alerts, the log and the user defaults. The reveal test registers its own object
 * under the file manager's D-Bus name and checks whether a request goes there or to the fallback
 * opener.
 */
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "platform/ZRFileManager.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// The defaults keys are spelled out here, so renaming one in the application without moving stored
// settings makes these tests fail.
const QString kKeepToAll = QStringLiteral("Keep If Trashing Fails (Apply To All)");
const QString kDeleteToAll = QStringLiteral("Delete If Trashing Fails (Apply To All)");

// What the alert showed, and how the test user answers it.
struct ZRAlertAnswer {
    QString button;
    // Has an effect only when the alert carries a check box.
    bool applyToAll = false;
};
struct ZRSeenAlert {
    QString text;
    QString informativeText;
    QStringList buttons;
    bool hasCheckBox = false;
    QString checkBoxText;
    QString defaultButton;
};

// The alert runner and the log handler write to members of this fixture, so both have to be taken
// out again before it is destroyed. The defaults are reset on both sides of a test because a
// remembered apply-to-all answer would otherwise decide the next test's alerts.
class ZRTrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        previousLog = ZRSetLogHandler([this](const QString& line) { log << line; });
        setTrashAlertRunner([this](QMessageBox& alert) -> QAbstractButton* {
            // The empty braces hold the places of buttons and checkBoxText, which are filled in
            // below. The defaultButton stays empty if the alert has none.
            ZRSeenAlert seen{alert.text(), alert.informativeText(), {}, alert.checkBox() != nullptr, {}};
            for (QAbstractButton* button : alert.buttons())
                seen.buttons << button->text();
            if (alert.checkBox()) {
                seen.checkBoxText = alert.checkBox()->text();
                // Set before a button is returned, so that the code under test finds the box in
                // its final state when it reads the answer.
                alert.checkBox()->setChecked(answer.applyToAll);
            }
            if (alert.defaultButton())
                seen.defaultButton = alert.defaultButton()->text();
            // Recorded before the answer is looked up, so an alert is counted even when no button
            // has the wanted text.
            alerts << seen;
            for (QAbstractButton* button : alert.buttons()) {
                if (button->text() == answer.button)
                    return button;
            }
            return nullptr;
        });
    }

    void TearDown() override
    {
        setTrashAlertRunner({});
        ZRSetLogHandler(previousLog);
        restoreTrash();
        ZRTestEnvironment::resetUserDefaults();
    }

    // Creates an empty file and returns its path. A subfolder in the name must exist already,
    // since opening a file does not create folders.
    QString touch(const QString& name)
    {
        const QString path = folder->filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    // A file where the Trash folder belongs makes every move to the Trash fail.
    void breakTrash()
    {
        // A file cannot be opened for writing where a folder stands, so an existing Trash goes
        // first. Its parent is then created in case nothing has used the Trash yet.
        QDir(trashPath()).removeRecursively();
        QDir().mkpath(stringByDeletingLast(trashPath()));
        QFile blocker(trashPath());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Removes only the blocking file: QFile::remove fails on a real Trash folder and leaves it in
    // place.
    void restoreTrash() { QFile::remove(trashPath()); }
    // Needs XDG_DATA_HOME to be set, since this is the folder that breakTrash empties.
    static QString trashPath() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }
    static QString stringByDeletingLast(const QString& path) { return path.left(path.lastIndexOf('/')); }

    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
    ZRAlertAnswer answer;
    QList<ZRSeenAlert> alerts;
    QStringList log;
    ZRLogHandler previousLog;
};
} // namespace

TEST_F(ZRTrash, MovesToTheTrashWithoutAlert)
{
    const QString file = touch("clip.mov");
    // The second argument allows deleting without an alert, the third offers the apply-to-all
    // check box. The result is true when the file has left its place, whether trashed or deleted,
    // and false when it was kept.
    EXPECT_TRUE(moveFileToTrashOrDeleteWithoutAsking(file, false, true));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(trashPath() + "/files/clip.mov"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ZRTrash, FallbackAlertAndApplyToAllKeep)
{
    breakTrash();
    const QString first = touch("first.mov");
    answer = {QStringLiteral("Keep File"), true};
    EXPECT_FALSE(moveFileToTrashOrDeleteWithoutAsking(first, false, true));
    ASSERT_EQ(alerts.size(), 1);
    // The title shows the name without its extension: first.mov appears as first.
    EXPECT_EQ(alerts[0].text, QStringLiteral("Cannot Move \"first\" to Trash"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("You can either keep the file for now or try to delete it for good."));
    // Sorted because the order in which QMessageBox lists its buttons is not what is tested.
    QStringList buttons = alerts[0].buttons;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Delete File", "Keep File"}));
    EXPECT_EQ(alerts[0].defaultButton, QStringLiteral("Delete File"));
    EXPECT_TRUE(alerts[0].hasCheckBox);
    EXPECT_EQ(alerts[0].checkBoxText, QStringLiteral("Apply to all"));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(ZRUserDefaults::standardUserDefaults().boolForKey(kKeepToAll));
    EXPECT_EQ(log, QStringList{"keeping <" + first + ">"});

    // Further failures of the batch keep their files without asking.
    const QString second = touch("second.mov");
    EXPECT_FALSE(moveFileToTrashOrDeleteWithoutAsking(second, false, true));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST_F(ZRTrash, FallbackAlertAndApplyToAllDelete)
{
    breakTrash();
    const QString first = touch("first.mov");
    answer = {QStringLiteral("Delete File"), true};
    EXPECT_TRUE(moveFileToTrashOrDeleteWithoutAsking(first, false, true));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(ZRUserDefaults::standardUserDefaults().boolForKey(kDeleteToAll));
    EXPECT_EQ(log, QStringList{"deleted <" + first + ">"});

    // A folder with something inside shows that the remembered answer also covers folders and that
    // they are removed with their contents. The alert count stays at one.
    QDir().mkpath(folder->filePath("Folder/inner"));
    EXPECT_TRUE(moveFileToTrashOrDeleteWithoutAsking(folder->filePath("Folder"), false, true));
    EXPECT_FALSE(QFileInfo::exists(folder->filePath("Folder")));
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(ZRTrash, AnswersWithoutApplyToAllAreNotRemembered)
{
    breakTrash();
    answer = {QStringLiteral("Keep File"), false};
    EXPECT_FALSE(moveFileToTrashOrDeleteWithoutAsking(touch("a.mov"), false, true));
    EXPECT_FALSE(ZRUserDefaults::standardUserDefaults().boolForKey(kKeepToAll));
    // Without apply-to-all the alert has no check box.
    answer = {QStringLiteral("Delete File"), true};
    EXPECT_TRUE(moveFileToTrashOrDeleteWithoutAsking(touch("b.mov"), false, false));
    // Two alerts for two files: the first answer was not reused for the second.
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_FALSE(alerts[1].hasCheckBox);
    EXPECT_FALSE(ZRUserDefaults::standardUserDefaults().boolForKey(kDeleteToAll));
}

TEST_F(ZRTrash, DeletesWithoutAskingWhenToldOrAlwaysApplied)
{
    breakTrash();
    const QString first = touch("first.mov");
    EXPECT_TRUE(moveFileToTrashOrDeleteWithoutAsking(first, true, false));
    EXPECT_FALSE(QFileInfo::exists(first));
    // A separate key from the one the check box sets. It has the same effect on second.mov, which
    // goes without an alert.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Delete If Trashing Fails (Always Apply)"));
    const QString second = touch("second.mov");
    EXPECT_TRUE(moveFileToTrashOrDeleteWithoutAsking(second, false, true));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(alerts.isEmpty());

    // A link is deleted by itself, never with what it points to.
    QDir().mkpath(folder->filePath("target"));
    const QString kept = touch("target/kept.mov");
    // The link leads to a folder because a recursive delete that followed it would take kept.mov
    // along.
    ASSERT_TRUE(QFile::link(folder->filePath("target"), folder->filePath("link")));
    EXPECT_TRUE(moveFileToTrashOrDeleteWithoutAsking(folder->filePath("link"), true, false));
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST(ZRWorkspaceIcons, ImagesShowThemselvesOthersTheirKind)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = folder->filePath("picture.png");
    ASSERT_TRUE(picture.save(png));
    const QImage icon = iconFromPath(png);
    // The icon fits into 16 x 16 and keeps its proportions: 64 / 4 = 16 and 32 / 4 = 8.
    EXPECT_EQ(icon.size(), QSize(16, 8));
    EXPECT_EQ(QColor(icon.pixel(8, 4)), QColor(Qt::red));

    EXPECT_TRUE(iconFromPath(folder->filePath("missing.mov")).isNull());
    const QImage folderIcon = iconFromPath(folder->path());
    EXPECT_FALSE(folderIcon.isNull());
    // Only upper bounds are checked here, as the size of a folder or type icon can depend on the
    // icon theme.
    EXPECT_LE(folderIcon.width(), 16);
    EXPECT_LE(folderIcon.height(), 16);
    const QImage typeIcon = cachedIconFromExtension(QStringLiteral("mov"));
    EXPECT_FALSE(typeIcon.isNull());
    EXPECT_LE(typeIcon.width(), 16);

    // The path cache keeps the icon; a missing file is not cached.
    EXPECT_EQ(cachedIconFromPath(png), icon);
    ASSERT_TRUE(QFile::remove(png));
    // The picture is gone from disk, so an equal icon can only come from the lookup before.
    EXPECT_EQ(cachedIconFromPath(png), icon);
    EXPECT_TRUE(cachedIconFromPath(folder->filePath("missing.mov")).isNull());
}

TEST(ZRWorkspaceClipboard, PathAsURLAndText)
{
    ASSERT_TRUE(copyToPasteboardAsURL(QStringLiteral("/Movies/a b.mov"), true));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/Movies/a b.mov"))});
    EXPECT_EQ(data->text(), QStringLiteral("/Movies/a b.mov"));
    ASSERT_TRUE(copyToPasteboardAsURL(QStringLiteral("/Movies/c.mov"), false));
    // Fetched again because the second copy replaced the clipboard's contents, and the earlier
    // pointer belonged to those.
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(data->hasUrls());
    EXPECT_EQ(data->text(), QStringLiteral("/Movies/c.mov"));
}

namespace {
// A stand-in for the desktop's file manager on the test's session bus.
class ZRFakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shownItems;
    QStringList shownFolders;
public slots:
    // The parameter types form the D-Bus signature that callers address, so the unused startup ID
    // has to stay. Q_SCRIPTABLE makes the slot visible to ExportScriptableSlots.
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString&) { shownItems << uris; }
    Q_SCRIPTABLE void ShowFolders(const QStringList& uris, const QString&) { shownFolders << uris; }
};

// Calls to the fake arrive as events in this same process, so the event loop has to turn while
// waiting, for about five seconds at most.
template <class Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}
} // namespace

TEST(ZRWorkspaceFileManager, RevealsOverDBusOrOpensTheFolder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus (run the tests under dbus-run-session)";
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QList<QUrl> opened;
    // Captures a local list by reference, so the opener has to be reset before the test returns.
    ZRFileManager::setFallbackOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });

    const QStringList activatable = bus.interface()->activatableServiceNames().value();
    // A desktop that runs this service, or could start it on demand, would take the calls itself,
    // so the fallback is tried only where neither holds.
    if (!bus.interface()->isServiceRegistered(service) && !activatable.contains(service)) {
        showInFinder(QStringLiteral("/Movies/Trips/clip.mov"));
        showContentInFinder(QStringLiteral("/Movies/Trips"));
        // A file opens the folder that contains it and a folder opens itself, hence the same URL
        // twice.
        EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile("/Movies/Trips"), QUrl::fromLocalFile("/Movies/Trips")}));
        opened.clear();
    }

    ZRFakeFileManager fake;
    // The object is registered before the name, so that it is there for the first caller who finds
    // the service.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake, QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(bus.registerService(service));
    showInFinder(QStringLiteral("/Movies/a b.mov"));
    showContentInFinder(QStringLiteral("/Movies"));
    EXPECT_TRUE(waitFor([&] { return !fake.shownItems.isEmpty() && !fake.shownFolders.isEmpty(); }));
    EXPECT_EQ(fake.shownItems, QStringList{"file:///Movies/a%20b.mov"});
    EXPECT_EQ(fake.shownFolders, QStringList{"file:///Movies"});
    EXPECT_TRUE(opened.isEmpty());
    bus.unregisterService(service);
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    ZRFileManager::setFallbackOpener({});
}

#include "ZRPathWorkspaceExtensionsTest.moc"
