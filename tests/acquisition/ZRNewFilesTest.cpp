// New files in the library folders: the scan (filters, timestamps, external
// volumes), the alert's three answers and adding into nested containers, on clips
// made by ffmpeg in a library folder of the test.

#include "acquisition/newfiles/ZRNewFilesAlert.h"
#include "app/ZRAppTestFixture.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/ZRMountTable.h"
#include "support/ZRScreenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// A container gets just its opening bracket here; treeOf adds the closing one after the children.
// "?" stands for an item that is neither container nor movie.
QString nameOf(const ZRValue& item)
{
    if (ZRLibraryContainer::isContainerValue(item))
        return QStringLiteral("[") + item.toDictionary().stringForKey(QStringLiteral("Name"));
    const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
    return movie ? lastPathComponent(movie->path()) : QStringLiteral("?");
}

// The names below the items, a container as "[Name" ... "]".
QStringList treeOf(const ZRArray& items)
{
    // Walks depth first. The closing "]" tells a movie inside a container from one after it:
    // "[Trips", "Known.mov", "]", "New.mov" puts New.mov beside Trips.
    QStringList names;
    for (const ZRValue& item : items) {
        names.append(nameOf(item));
        if (ZRLibraryContainer::isContainerValue(item)) {
            names.append(treeOf(ZRLibraryContainer(item.toDictionary()).rawChildren()));
            names.append(QStringLiteral("]"));
        }
    }
    return names;
}

// Sets up a library folder on disk and a matching library in the controller: Movies holds Trips,
// and Trips holds Known.mov. Alerts do not open a window; a runner notes their text and buttons
// and gives back the answer the test has chosen.
class ZRNewFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        temporary = ZRTestEnvironment::makeTemporaryFolder();
        library = temporary->filePath(QStringLiteral("Movra"));
        QDir().mkpath(library + QStringLiteral("/Movra.library"));
        appDefaults().setObject(library, QStringLiteral("Library Path"));
        // The runner refers to this fixture, so TearDown replaces it before the fixture is gone.
        controller.setLibraryAlertRunner([this](const QString& message, const QString& text, const QStringList& buttons) {
            alerts.append(message + QLatin1Char('\n') + text);
            offeredButtons = buttons;
            return answer;
        });
        known = clip(QStringLiteral("Known.mov"));
        // The group bears the name of the folder "Trips" that the tests fill, so new files from
        // there can go into it.
        existing = makeGroup(QStringLiteral("Trips"), ZRArray { ZRValue(ZRMovieRepresentationPrototype::movieRepresentationWithPath(known)) });
        movies = makeGroup(QStringLiteral("Movies"), ZRArray { existing });
        // Marks the group as the Movies section, where the tests expect added files to arrive.
        // They read the result through this same dictionary.
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        controller.setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { movies }),
            makeStorage(QStringLiteral("Temporary"), ZRArray::create()) });
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void TearDown() override
    {
        // One test replaces the mount table with its own text; an empty source takes that back for
        // the tests that follow.
        ZRMountTable::setSource({});
        // The copy keeps the loop steady while movies leave the queue.
        for (const ZRValue& movie : controller.crawlerQueue().copy())
            controller.removeCrawler(movie);
        controller.setLibraryAlertRunner({});
        controller.setLibrary(ZRArray());
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // Writes a real clip and answers its full path. Without a base the path counts from the
    // library folder.
    QString clip(const QString& relativePath, const QString& base = QString())
    {
        const QString path = (base.isEmpty() ? library : base) + QLatin1Char('/') + relativePath;
        EXPECT_TRUE(writeClip(path)) << relativePath.toStdString();
        return path;
    }
    // Makes paths comparable although the temporary folder has another name on each run.
    QStringList relative(const QStringList& paths) const
    {
        QStringList names;
        for (const QString& path : paths)
            names.append(QDir(library).relativeFilePath(path));
        return names;
    }

    ZRMainController& controller = controllerWithMainWindow();
    std::unique_ptr<QTemporaryDir> temporary;
    QString library;
    QString known;
    ZRDictionary movies;
    ZRDictionary existing;
    QStringList alerts;
    QStringList offeredButtons;
    // The index into the buttons offered, so its meaning depends on the alert: "Blacklist files"
    // is 2 among three buttons and 1 among two.
    int answer = 0;
};
} // namespace

TEST_F(ZRNewFilesTest, TheScanFindsUnknownMovieFilesOnly)
{
    clip(QStringLiteral("New.mov"));
    clip(QStringLiteral("Trips/Beach/Day 1.mov"));
    // From here on come the cases to be skipped or joined: a folder marked "(No Auto-Check)", the
    // inside of Movra.library, a subtitle file and a link. The two parts in Trip.mseq count as one
    // item, the folder itself.
    clip(QStringLiteral("Old Stuff (No Auto-Check)/Hidden.mov"));
    clip(QStringLiteral("Trip.mseq/Part 1.mov"));
    clip(QStringLiteral("Trip.mseq/Part 2.mov"));
    clip(QStringLiteral("Movra.library/Inside.mov"));
    writeFile(library + QStringLiteral("/notes.srt"), "1");
    QFile::link(library + QStringLiteral("/New.mov"), library + QStringLiteral("/Alias.mov"));

    EXPECT_EQ(relative(controller.nonLibraryFilesFromAllVolumes(true)),
        (QStringList { "New.mov", "Trip.mseq", "Trips/Beach/Day 1.mov" }));
    // Nothing new: an empty list, and the check offers nothing.
    for (const QString& path : { "New.mov", "Trips/Beach/Day 1.mov" })
        QFile::remove(library + QLatin1Char('/') + path);
    // Hidden.mov, Inside.mov and notes.srt are still on disk, so the empty answer shows that they
    // are passed over.
    QDir(library + QStringLiteral("/Trip.mseq")).removeRecursively();
    EXPECT_TRUE(controller.nonLibraryFilesFromAllVolumes(true).isEmpty());
    // False means that nothing was found to ask about, and no alert came up.
    EXPECT_FALSE(controller.autoDetectAndIncludeNonLibraryFiles());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ZRNewFilesTest, AddedFilesLandInNestedContainersThatReuseExistingOnes)
{
    // Trips exists as a container already, Beach does not, so one is reused and the other has to
    // be made inside it.
    clip(QStringLiteral("Trips/Beach/Day 1.mov"));
    clip(QStringLiteral("Trips/Beach/Day 2.mov"));
    clip(QStringLiteral("Loose.mov"));
    answer = 0;
    EXPECT_TRUE(controller.autoDetectAndIncludeNonLibraryFiles());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Found New Files in Library Folder")) << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().contains("Day 1")) << alerts.first().toStdString();
    // "No Auto-Check" is never among the answers; the automatic check offers to stop.
    EXPECT_EQ(offeredButtons, (QStringList { "Add files", "Never check for new files", "Blacklist files" }));

    // Known.mov keeps its place at the front of Trips, Beach is made once for both days, and
    // Loose.mov from the top of the library folder goes straight into Movies.
    EXPECT_EQ(treeOf(ZRLibraryContainer(movies).rawChildren()),
        (QStringList { "[Trips", "Known.mov", "[Beach", "Day 1.mov", "Day 2.mov", "]", "]", "Loose.mov" }));
    // Known to the library now, and queued for the crawler.
    EXPECT_TRUE(controller.nonLibraryFilesFromAllVolumes(true).isEmpty());
    // The three new clips; Known.mov was not queued by the check.
    EXPECT_EQ(controller.crawlerQueue().count(), 3);
    // Adding leaves the file where it was on disk.
    EXPECT_TRUE(QFileInfo::exists(library + QStringLiteral("/Trips/Beach/Day 1.mov")));
}

TEST_F(ZRNewFilesTest, TheOtherAnswersBlacklistOrStopTheCheckWithoutAdding)
{
    const QString file = clip(QStringLiteral("New.mov"));
    // The preferences are opened first so that the test can see their controls follow an answer
    // given in the alert.
    controller.showPreferences(nullptr);
    auto* check = qobject_cast<QAbstractButton*>(controller.preferencesControl("checkForNonLibraryFilesSwitch"));
    QWidget* selector = controller.preferencesControl("nonLibraryFilesProcedureSelector");
    ASSERT_TRUE(check && selector);
    ASSERT_TRUE(check->isChecked());

    answer = 2; // "Blacklist files"
    // True says that new files were found and asked about, even when the answer adds none of them.
    EXPECT_TRUE(controller.autoDetectAndIncludeNonLibraryFiles());
    EXPECT_EQ(appDefaults().stringArrayForKey("Blacklist"), QStringList { file });
    EXPECT_TRUE(controller.nonLibraryFilesFromAllVolumes(true).isEmpty());

    // While the file is on the blacklist it does not count as new, and no alert would come up to
    // take the next answer.
    appDefaults().removeObjectForKey("Blacklist");
    answer = 1; // "Never check for new files"
    EXPECT_TRUE(controller.autoDetectAndIncludeNonLibraryFiles());
    EXPECT_TRUE(appDefaults().boolForKey("Do Not Check For Non-Library Files"));
    // The setting says "Do Not Check", the control says the opposite, so the stored true shows as
    // unchecked. The selector is of no use without the check and is disabled.
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(selector->isEnabled());
    // New.mov is still not part of the library, but with the check stopped nothing is looked for.
    EXPECT_FALSE(controller.autoDetectAndIncludeNonLibraryFiles());
    EXPECT_EQ(treeOf(ZRLibraryContainer(movies).rawChildren()), (QStringList { "[Trips", "Known.mov", "]" }));
    controller.preferencesWindow()->close();

    // The menu command asks without offering to stop; its second answer blacklists.
    QAction item;
    setRepresentedObject(&item, ZRArray { file });
    // The answer is still 1 from above. With two buttons that is "Blacklist files", not the wish
    // to stop. The command works although the automatic check is switched off.
    controller.includeNonLibraryFilesFromMenuItem(&item);
    EXPECT_EQ(offeredButtons, (QStringList { "Add files", "Blacklist files" }));
    EXPECT_EQ(appDefaults().stringArrayForKey("Blacklist"), QStringList { file });
    // Any other tag adds at once.
    item.setProperty("tag", 1);
    // Cleared so that an empty list afterwards speaks for this call alone.
    alerts.clear();
    // The file is on the blacklist by now and is added all the same, because the user chose it by
    // the menu.
    controller.includeNonLibraryFilesFromMenuItem(&item);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(treeOf(ZRLibraryContainer(movies).rawChildren()), (QStringList { "[Trips", "Known.mov", "]", "New.mov" }));
}

TEST_F(ZRNewFilesTest, TheTimestampOptionSkipsUnchangedFoldersAndStoresNoDateForFoldersWithNewFiles)
{
    // With this option a folder whose modification date equals the stored one is not scanned.
    appDefaults().setBool(true, "Check For Non-Library Files Via Top-Level Modification Date");
    clip(QStringLiteral("Trips/Deeper.mov"));
    // The dates are stored by folder path with "~" for the home folder, so the test has to shorten
    // the path alike.
    const QString key = stringByAbbreviatingWithTildeInPath(library);

    EXPECT_EQ(relative(controller.nonLibraryFilesFromAllVolumes(true)), QStringList { "Trips/Deeper.mov" });
    // The library folder's own entries had nothing new: its date is kept, while its
    // subfolder with the new file stores none.
    const ZRDictionary stamps = appDefaults().dictionaryForKey("Library Check Timestamps");
    // Trips had the new file and is not among the keys; the library folder is the single one.
    EXPECT_EQ(stamps.allKeys(), QStringList { key });
    // Unchanged: skipped whole, the deeper file included.
    EXPECT_TRUE(controller.nonLibraryFilesFromAllVolumes(true).isEmpty());

    // A new file in the folder itself changes its date; having something new, it
    // stores none, so the next check scans it again.
    clip(QStringLiteral("Direct.mov"));
    // Sets the folder's date five seconds ahead of now, so it differs from the stored date even
    // when the whole test runs within one second.
    QProcess::execute("touch", { "-d", QStringLiteral("@%1").arg(QDateTime::currentSecsSinceEpoch() + 5), library });
    // The second pass is the real check: had the first stored a date, the second would skip the
    // folder and answer an empty list.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(relative(controller.nonLibraryFilesFromAllVolumes(true)),
            (QStringList { "Direct.mov", "Trips/Deeper.mov" }));
}

TEST_F(ZRNewFilesTest, ExternalLibraryFoldersAreSkippedOnlyWithTheSetting)
{
    // A folder beside the library folder, not inside it, so it is scanned because it is registered
    // as a supplementary library path.
    const QString external = temporary->filePath(QStringLiteral("Disk"));
    QDir().mkpath(external);
    controller.saveSupplementaryLibraryPaths(ZRDictionary { { "Disk", external } });
    clip(QStringLiteral("Inside.mov"));
    clip(QStringLiteral("Outside.mov"), external);
    // Lines in the format of Linux's mount table: device, mount point, file system, options and
    // two numbers. Nothing is really mounted; the text makes the folder look like a second disk,
    // while the library folder falls under "/". The path is captured by value because the source
    // stays set until TearDown, when the local variable is gone.
    ZRMountTable::setSource([external] {
        return QByteArray("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 ") + external.toUtf8() + " ext4 rw 0 0\n";
    });

    answer = 2; // blacklists, so nothing changes between the checks
    appDefaults().setBool(true, "Do Not Check External Volumes For Non-Library Files");
    EXPECT_TRUE(controller.autoDetectAndIncludeNonLibraryFiles());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.last().contains("Inside"));
    EXPECT_FALSE(alerts.last().contains("Outside"));

    // The first check put Inside.mov on the blacklist, so it must come off to be offered again
    // beside Outside.mov.
    appDefaults().removeObjectForKey("Blacklist");
    appDefaults().removeObjectForKey("Do Not Check External Volumes For Non-Library Files");
    EXPECT_TRUE(controller.autoDetectAndIncludeNonLibraryFiles());
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_TRUE(alerts.last().contains("Inside"));
    EXPECT_TRUE(alerts.last().contains("Outside"));
}

TEST(ZRNewFilesAlertTest, EscapeAndTheCloseButtonDoNothing)
{
    // Starts with a value that is no button index, so a result of 2 can come from the alert alone.
    int answer = -2;
    bool stayedOpen = false;
    // run blocks until a button is chosen, so the steps are queued beforehand and carried out by
    // the event loop of the open alert.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        ZRSaveScreenshot("new-files-alert");
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        // Lets a pending close take effect before the window is asked whether it is still visible.
        QCoreApplication::processEvents();
        stayedOpen = box->isVisible();
        // The button is found by its text, not its position, so the index checked at the end is
        // independent of this search. The click is also what lets run return.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Blacklist files")
                button->click();
    });
    answer = ZRNewFilesAlert::run("Found New Files in Library Folder",
        "The following files are located inside your library folder, but not yet part of your library:\n\n"
        "\u2022 Trips \u25b8 Beach \u25b8 Day 1.mov\n\nDo you want to add them to your library?",
        { "Add files", "Never check for new files", "Blacklist files" });
    EXPECT_TRUE(stayedOpen);
    // The buttons are in the order given; the third was clicked.
    EXPECT_EQ(answer, 2);
}
