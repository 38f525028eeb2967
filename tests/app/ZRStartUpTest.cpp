// The launch of the application in this process, once, as ZRApplication::run does
// it (the main menu, then the two launch steps), with a library folder, settings
// and scripts made for it; then its scripts, and at the end its shutdown.

#include "app/ZRAppTestFixture.h"

#include "acquisition/crawler/ZRCrawlerServer.h"

#include "app/outline/ZRLibraryOutlineModel.h"
#include "app/ZRMainController.h"
#include "foundation/gui/ZRAlertExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "support/ZRLogCapture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// Each call answers the process's one default controller, so what a test changes in it stays
// changed for the tests after it.
ZRMainController& controller() { return *ZRMainController::defaultController(); }

// What the single launch leaves for the tests to read. The log is copied once, right after the
// launch steps, while the alert list keeps growing for as long as the alert runner set in
// SetUpTestSuite is installed.
struct ZRLaunch {
    std::unique_ptr<ZRLibraryFolderFixture> library;
    QString scripts;
    QString marks; // each script appends its name here
    QStringList log;
    QStringList alerts;
};
// Valid from SetUpTestSuite to TearDownTestSuite. The alert runner writes through it as well, so
// it must not be freed while that runner is still installed.
ZRLaunch* gLaunch = nullptr;

// Builds a shell command such as: echo pre >> '/home/x/marks.txt'. Appending keeps the lines in
// the order the scripts ran. The path is in single quotes, so it may hold spaces but no single
// quote, and the name goes in bare, so it must be one plain word.
QByteArray appendMark(const QString& marks, const char* name)
{
    return QByteArray("echo ") + name + " >> '" + QFile::encodeName(marks) + "'";
}

// The file ends with a newline, so "pre\npost\n" would split into three parts with an empty last
// one; skipping empty parts leaves exactly the two names.
QStringList marks() { return QString::fromUtf8(readFile(gLaunch->marks)).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Keeps the debug lines alone, without their prefix, and drops every other line. The prefix
// "[Movra Debug Log] " is 18 characters long with its closing space, which is the number cut off
// below; the two must change together.
QStringList debugLines(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("[Movra Debug Log] ")))
            found.append(line.mid(18));
    }
    return found;
}

// The launch is made once for the whole suite, so the tests share its state and their order
// matters: in gtest's default order they run as written, and the one that shuts the application
// down has to stay last.
class ZRStartUpTest : public ::testing::Test {
protected:
    // Everything the launch reads (library folder, scripts, settings, alert runner) is put in
    // place before the interface is loaded and the launch steps run; a setting written after them
    // would not be seen by this launch.
    static void SetUpTestSuite()
    {
        // Comes before the settings written below, which a later reset would wipe out again.
        ZRTestEnvironment::resetUserDefaults();
        gLaunch = new ZRLaunch;
        const QString home = ZRTestEnvironment::homePath();
        gLaunch->library = std::make_unique<ZRLibraryFolderFixture>(home + QStringLiteral("/Videos"));
        gLaunch->scripts = home + QStringLiteral("/scripts");
        gLaunch->marks = home + QStringLiteral("/marks.txt");
        // The scripts see the launch from outside: the pre-startup script before the
        // main window, the post-startup one after the library.
        appDefaults().setObject(
            writeScript(gLaunch->scripts, QStringLiteral("pre"), appendMark(gLaunch->marks, "pre") + "\necho early"),
            QStringLiteral("Pre-Startup Scripts"));
        // The pre-startup value is a single path and this one an array with one path, so the
        // launch goes through both forms. Each script leaves two traces: a name in the marks file
        // and a word on its output, which the log shows as its result.
        appDefaults().setObject(ZRArray { writeScript(gLaunch->scripts, QStringLiteral("post"),
                                    appendMark(gLaunch->marks, "post") + "\necho late") },
            QStringLiteral("Post-Startup Scripts"));
        // The launch has to select this group again, and the shutdown test expects the same
        // identifier to be written back.
        appDefaults().setObject(QStringLiteral("group-drama"), QStringLiteral("Library Selection"));
        appDefaults().setBool(true, QStringLiteral("ZRDebugLog"));
        // Answers every library alert with 1 without showing a dialog, so that neither the launch
        // nor the shutdown waits for a user. The messages are kept: the launch is expected to
        // raise none, and the shutdown exactly one, for which 1 means "Clear".
        controller().setLibraryAlertRunner([](const QString& message, const QString&, const QStringList&) {
            gLaunch->alerts.append(message);
            return 1;
        });
        // Starts after the preparations and lives until this function returns, so its lines are
        // copied into gLaunch at the end, before it goes away.
        ZRLogCapture capture;
        // A failed assertion returns from this function at once: the two launch steps are then
        // skipped and the kept log stays empty.
        ASSERT_TRUE(ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), &controller()));
        controller().applicationWillFinishLaunching();
        controller().applicationDidFinishLaunching();
        gLaunch->log = capture.lines;
    }
    // The runner is taken out first because it appends through gLaunch; after the delete it would
    // write into freed memory.
    static void TearDownTestSuite()
    {
        controller().setLibraryAlertRunner({});
        delete gLaunch;
        gLaunch = nullptr;
    }

    static ZRLibraryOutlineModel& outline() { return *controller().libraryListModel(); }
    // Lists the direct children of the parent, not deeper rows; an invalid index, written {},
    // stands for the top level. A row with an empty name becomes "-", so spacers keep their place
    // and positions in the list match row numbers.
    static QStringList rowNames(const QModelIndex& parent)
    {
        QStringList names;
        for (int row = 0; row < outline().rowCount(parent); ++row) {
            const QString name = outline().index(row, 0, parent).data().toString();
            names.append(name.isEmpty() ? QStringLiteral("-") : name);
        }
        return names;
    }
};
} // namespace

TEST_F(ZRStartUpTest, TheStepsRunInTheirOrder)
{
    // The pre-startup script ran before the main window loaded and the library, the
    // post-startup script after the window showed.
    const QStringList lines = debugLines(gLaunch->log);
    // The whole line must match, and a line that is missing gives -1, which the first assertion
    // below catches.
    const qsizetype pre = lines.indexOf(QStringLiteral("[Pre-Startup Scripts] - result: <early>"));
    const qsizetype post = lines.indexOf(QStringLiteral("[Post-Startup Scripts] - result: <late>"));
    ASSERT_GE(pre, 0) << lines.join(QLatin1Char('\n')).toStdString();
    // This also fails when the post-startup line is missing, since -1 is not greater than a valid
    // position.
    ASSERT_GT(post, pre);
    // The comparison covers the whole file, so a script run twice shows here as an extra name,
    // while the positions in the log would not reveal it.
    EXPECT_EQ(marks(), (QStringList { "pre", "post" }));
    EXPECT_TRUE(controller().libraryWasLoaded());
    EXPECT_TRUE(controller().mainWindow()->isVisible());
    EXPECT_TRUE(controller().mayContinueCrawling());
    EXPECT_TRUE(gLaunch->alerts.isEmpty()) << gLaunch->alerts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(gLaunch->log.contains(QStringLiteral("cannot load <MainWindow.nib>")));
}

TEST_F(ZRStartUpTest, EveryOutletIsSetWithItsClass)
{
    // Each outlet the controller knows is connected, by its object name, to an
    // object of its class.
    QList<QObject*> objects;
    // The search for named objects starts from every top-level widget of the process, not just the
    // main window.
    for (QWidget* window : QApplication::topLevelWidgets())
        objects.append(window);
    const QList<QObject*> named = ZRInterfaceFile::namedObjects(objects);
    for (const auto& [name, className] : ZRMainController::outletNamesAndClasses()) {
        // The progress sheet, the dedicated player, the time and URL panels, the info
        // panel and the smart playlist editor load on first use.
        if (name.startsWith(QLatin1String("progress")) || name.startsWith(QLatin1String("goToTime"))
            || name.startsWith(QLatin1String("openURL")) || name == QLatin1String("dedicatedPlayerWindow")
            || name.startsWith(QLatin1String("infoBatchRename")) || name.startsWith(QLatin1String("infoTag"))
            || name.startsWith(QLatin1String("smartPlaylist")))
            continue;
        const auto found = std::find_if(
            named.begin(), named.end(), [&name](const QObject* object) { return object->objectName() == name; });
        // Has to be an assertion that stops the test, because the next line dereferences the
        // iterator.
        ASSERT_NE(found, named.end()) << name.toStdString();
        // A subclass of the listed class passes here. The className() comparisons further down are
        // stricter and ask for the exact class.
        EXPECT_TRUE((*found)->inherits(className.toLatin1().constData())) << name.toStdString();
    }
    // The accessors answer the same objects.
    EXPECT_EQ(controller().libraryList()->objectName(), "libraryList");
    EXPECT_EQ(controller().groupList()->metaObject()->className(), QStringLiteral("ZRGroupTableView"));
    EXPECT_EQ(controller().playerView()->metaObject()->className(), QStringLiteral("ZRMainMovieView"));
    EXPECT_EQ(controller().mainWindow()->menuBar(), controller().mainMenu());
    // The player's views are held aside, in no window.
    EXPECT_EQ(ZRMainControllerApplication::windowOfView(controller().playerView()), nullptr);
    EXPECT_EQ(ZRMainControllerApplication::windowOfView(controller().groupContainerView()), controller().mainWindow());
}

TEST_F(ZRStartUpTest, TheOutlineShowsTheStoragesAndTheRememberedSelection)
{
    // Spacers before each storage (shown by their roles' names); the Temporary
    // storage lists its movie.
    EXPECT_EQ(rowNames({}), (QStringList { "-", "Sources", "-", "Temporary", "-", "Playlists" }));
    // Rows 0, 2 and 4 are spacers, as the list above shows, so the storages sit at rows 1, 3 and
    // 5.
    const QModelIndex library = outline().index(1, 0);
    const QModelIndex temporary = outline().index(3, 0);
    EXPECT_TRUE(controller().libraryList()->isExpanded(library));
    EXPECT_TRUE(controller().libraryList()->isExpanded(temporary));
    EXPECT_EQ(rowNames(temporary), QStringList { "movie-Clip" });
    // The remembered group, revealed inside its section.
    const ZRDictionary drama = controller().containersByID().dictionaryForKey(QStringLiteral("group-drama"));
    EXPECT_TRUE(controller().selectedContainer().isIdenticalTo(drama));
    // Inside a storage the sections follow without spacers before the first one, so row 0 is
    // already a section.
    const QModelIndex movies = outline().index(0, 0, library);
    EXPECT_EQ(rowNames(movies), (QStringList { "Comedy", "Drama" }));
    // Headings and spacers cannot be selected.
    EXPECT_FALSE(outline().flags(library) & Qt::ItemIsSelectable);
    EXPECT_FALSE(outline().flags(outline().index(0, 0)) & Qt::ItemIsSelectable);
    // The counterpart to the two checks above: a section inside a storage can be selected, though
    // the storage's own heading cannot.
    EXPECT_TRUE(outline().flags(movies) & Qt::ItemIsSelectable);
}

TEST_F(ZRStartUpTest, TheWindowAndTheMenusArePrepared)
{
    ZRMainController& c = controller();
    EXPECT_EQ(appDefaults().stringForKey(QStringLiteral("Custom Size")), "{640, 538}");
    EXPECT_EQ(c.mainWindow()->playerContainer()->size(), QSize(640, 538));
    EXPECT_EQ(c.mainWindow()->windowTitle(), "Movra");
    // The application menu's second item.
    QMenu* applicationMenu = c.mainMenu()->actions().first()->menu();
    // Guards the access at position 1 below, which would be out of range in a shorter menu.
    ASSERT_GE(applicationMenu->actions().size(), 2);
    EXPECT_EQ(applicationMenu->actions().at(1)->text(), "Check for Updates...");
    // Items that mirror buttons click them; Play has the space bar.
    const QAction* play = c.mainMenu()->findChild<QAction*>(QStringLiteral("playPauseMenuItem"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->text(), "Play");
    EXPECT_EQ(play->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(targetControl(play), c.playPauseSwitch());
    const QAction* hide = c.mainMenu()->findChild<QAction*>(QStringLiteral("libraryListVisibilityMenuItem"));
    EXPECT_EQ(targetControl(hide), c.libraryListVisibilitySwitch());
    EXPECT_EQ(hide->text(), "Hide Library");
    // An item that mirrors a switch acts once: choosing the aspect lock twice
    // turns it on and off again.
    QAction* lock = c.aspectRatioLockMenuItem();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(targetControl(lock), c.aspectRatioLockSwitch());
    // A disabled Qt button ignores click(), and the menu item works by clicking this switch, so
    // without this line the triggers below would change nothing.
    c.aspectRatioLockSwitch()->setEnabled(true); // as while a movie shows
    // The starting value is read, not assumed. If it is false, the first trigger makes the setting
    // true and leaves the switch unchecked: the switch shows the opposite of the setting. An item
    // that acted twice for one choice would flip the setting back and fail the first check.
    const bool wasVariable = appDefaults().boolForKey(QStringLiteral("Variable Aspect Ratio"));
    lock->trigger();
    EXPECT_EQ(appDefaults().boolForKey(QStringLiteral("Variable Aspect Ratio")), !wasVariable);
    EXPECT_EQ(c.aspectRatioLockSwitch()->isChecked(), wasVariable);
    // The second trigger also puts the setting back as it was for the tests that follow.
    lock->trigger();
    EXPECT_EQ(appDefaults().boolForKey(QStringLiteral("Variable Aspect Ratio")), wasVariable);
    // Every shortcut of the menu works in every window of the application.
    for (const QAction* item : c.mainMenu()->findChildren<QAction*>()) {
        // An action without a shortcut may keep Qt's default context, which is limited to a
        // window, so it is passed over.
        if (!item->shortcut().isEmpty()) {
            EXPECT_EQ(item->shortcutContext(), Qt::ApplicationShortcut) << item->text().toStdString();
        }
    }
    EXPECT_EQ(c.groupViewListModeButton()->toolTip(), "List");
    EXPECT_EQ(c.groupViewPreviewModeButton()->toolTip(), "Previews (Landscape)");
    EXPECT_EQ(c.groupViewCoverModeButton()->toolTip(), "Covers (Portrait)");
    EXPECT_EQ(c.smartGroupEditButton()->text(), "Edit Smart Playlist");
    // Measured against the size hint, so the check holds for whatever font is in use: a hint of
    // 120 asks for a width of 126.
    EXPECT_EQ(c.smartGroupEditButton()->width(), c.smartGroupEditButton()->sizeHint().width() + 6);
    EXPECT_EQ(c.searchMoreButton()->text(), "Find More Matches");
    EXPECT_EQ(c.volumeSlider()->toolTip(), "Change Volume");
    EXPECT_EQ(c.libraryList()->indentation(), 13);
    EXPECT_EQ(c.libraryList()->registeredDraggedTypes().first(), "com.orbitfold.Movra.InternalPasteboardType");
    EXPECT_TRUE(c.mainLibraryMenuDelegate().boolForKey(QStringLiteral("_MainLibraryMenuDelegate_")));
    // The library menu fills itself when it opens.
    emit c.libraryMenu()->aboutToShow();
    QStringList titles;
    for (const QAction* item : c.libraryMenu()->actions())
        titles.append(item->text());
    // The Library storage's sections stand in it without the storage's heading.
    EXPECT_TRUE(titles.contains(ZRLibraryContainer(c.libraryStorageMoviesSection()).displayName()))
        << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(titles.contains(ZRLibraryContainer(c.libraryStorage()).displayName()));
    // Checked after the menu has opened: filling it left the delegate's dictionary with the one
    // entry tested above.
    EXPECT_EQ(c.mainLibraryMenuDelegate().count(), 1);
    EXPECT_DOUBLE_EQ(c.currentMagnification(), 1.0);
    EXPECT_FALSE(c.isSystemEventTapRegistered());
}

// Each case stores a value under the termination key, runs that key's scripts directly and
// compares the full list of logged lines, so a line too many fails as surely as a missing one. The
// key is cleared at the end, because the shutdown test uses it for its own script.
TEST_F(ZRStartUpTest, ScriptsRunByTheirRules)
{
    const QString key = QStringLiteral("Termination Scripts");
    const QString folder = gLaunch->scripts;
    const QString home = ZRTestEnvironment::homePath();
    const QString order = home + QStringLiteral("/order.txt");
    const QString first = writeScript(folder, QStringLiteral("first"), "echo first >> '" + QFile::encodeName(order) + "'");
    const QString second = writeScript(folder, QStringLiteral("second"), "echo second >> '" + QFile::encodeName(order) + "'");
    // The quotes make the shell print the outer spaces; the expected result <hello> shows that
    // they are trimmed from what is logged.
    const QString hello = writeScript(folder, QStringLiteral("hello"), "echo '  hello  '");
    // It prints a line and then fails. The expected "- no result" shows that output is not
    // reported when the exit status is not zero.
    const QString three = writeScript(folder, QStringLiteral("three"), "echo something\nexit 3");
    writeScript(home + QStringLiteral("/bin"), QStringLiteral("tilde"), "echo from home");
    const QString plain = folder + QStringLiteral("/plain");
    // A proper script in all but its permissions: the owner may read and write it, but nobody may
    // execute it.
    writeFile(plain, "#!/bin/sh\necho never\n", QFile::ReadOwner | QFile::WriteOwner);
    const QString shared = writeScript(folder, QStringLiteral("shared"), "echo never");
    // The bit is added to the permissions the script already has, so it stays executable and the
    // group's write access alone is the reason for refusing it.
    QFile::setPermissions(shared, QFile::permissions(shared) | QFile::WriteGroup);
    const QString openFolder = home + QStringLiteral("/open");
    const QString inOpenFolder = writeScript(openFolder, QStringLiteral("script"), "echo never");
    // Here the script keeps its usual permissions and the folder is opened to others, which must
    // be enough for a refusal.
    QFile::setPermissions(openFolder, QFile::permissions(openFolder) | QFile::WriteOther);
    const QString link = home + QStringLiteral("/link-to-hello");
    QFile::link(hello, link);

    // For "- running..." this gives "[Termination Scripts] - running...". Passing both values in
    // one arg() call fills them in a single pass, so a percent sign in a path is not taken for a
    // place marker.
    const auto lineFor = [&](const QString& text) { return QStringLiteral("[%1] %2").arg(key, text); };
    // The expected lines show how far each run gets. A script that starts logs its path as set
    // (the tilde and the link unresolved), then "- running...", then its result. A refused one
    // logs its path and a "cannot run" line, without "- running...". A value that is neither a
    // string nor an array, like the number, logs nothing.
    const struct {
        const char* name;
        ZRValue value;
        QStringList expected; // the debug lines and failures, in order
    } cases[] = {
        { "one string", hello, { lineFor(hello), lineFor("- running..."), lineFor("- result: <hello>") } },
        { "two in order", ZRArray { first, second },
            { lineFor(first), lineFor("- running..."), lineFor("- no result"), lineFor(second), lineFor("- running..."),
                lineFor("- no result") } },
        { "a number", ZRValue(qint64(7)), {} },
        { "a tilde", QStringLiteral("~/bin/tilde"),
            { lineFor("~/bin/tilde"), lineFor("- running..."), lineFor("- result: <from home>") } },
        { "a link", link, { lineFor(link), lineFor("- running..."), lineFor("- result: <hello>") } },
        { "exit 3", three, { lineFor(three), lineFor("- running..."), lineFor("- no result") } },
        { "missing", folder + QStringLiteral("/missing"),
            { lineFor(folder + QStringLiteral("/missing")), QStringLiteral("cannot run <%1/missing>").arg(folder) } },
        { "not executable", plain, { lineFor(plain), QStringLiteral("cannot run <%1>").arg(plain) } },
        { "group-writable", shared, { lineFor(shared), QStringLiteral("cannot run <%1>").arg(shared) } },
        { "in a folder others write", inOpenFolder,
            { lineFor(inOpenFolder), QStringLiteral("cannot run <%1>").arg(inOpenFolder) } },
    };
    for (const auto& c : cases) {
        appDefaults().setObject(c.value, key);
        // A new capture for each case, opened after the setting is written, so it holds the lines
        // of this run alone.
        ZRLogCapture log;
        controller().runScriptsForTimeKey(key);
        QStringList seen;
        // Unlike debugLines, this keeps the lines without the prefix, because the "cannot run"
        // messages are logged without it and their place in the order is tested too.
        for (const QString& line : log.lines)
            seen.append(line.startsWith(QLatin1String("[Movra Debug Log] ")) ? line.mid(18) : line);
        EXPECT_EQ(seen, c.expected) << c.name;
    }
    // Only the "two in order" case runs these scripts, so the exact text shows that each ran once
    // and in the order of the array.
    EXPECT_EQ(QString::fromUtf8(readFile(order)), "first\nsecond\n");

    // A registered value is no setting of the user's: nothing runs.
    appDefaults().removeObjectForKey(key);
    // The user's value had to be removed first, or it would be found in place of the registered
    // one. The script is one that ran in the first case, so an empty log can only come from where
    // the value is stored.
    appDefaults().registerDefaults(ZRDictionary { { key, hello } });
    ZRLogCapture log;
    controller().runScriptsForTimeKey(key);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(QLatin1Char('|')).toStdString();
    // Registered values outlive this test, so the script's path is replaced by an empty value.
    appDefaults().registerDefaults(ZRDictionary { { key, ZRValue() } });
}

TEST_F(ZRStartUpTest, TheEarlierProductsSettingsBringNoScripts)
{
    // The earlier product's settings are copied once, but never its scripts.
    ZRUserDefaults earlier(QStringLiteral("com.orbitfold.Tessaly"));
    earlier.setObject(QStringLiteral("/bin/true"), QStringLiteral("Pre-Startup Scripts"));
    earlier.setObject(QStringLiteral("/bin/true"), QStringLiteral("Post-Startup Scripts"));
    // An ordinary setting that must come across; without it, an import that copied nothing at all
    // would pass the checks for the missing scripts.
    earlier.setBool(true, QStringLiteral("Large Font"));
    // The values are written out before the second object imports from this domain by its name.
    ASSERT_TRUE(earlier.synchronize());
    // A domain of its own, so the import does not touch the settings of the launched application.
    ZRUserDefaults current(QStringLiteral("com.orbitfold.MovraImportTest"));
    EXPECT_TRUE(current.importUserDefaultsFromDomain(QStringLiteral("com.orbitfold.Tessaly"),
        { QStringLiteral("Pre-Startup Scripts"), QStringLiteral("Post-Startup Scripts"),
            QStringLiteral("Termination Scripts") }));
    EXPECT_TRUE(current.boolForKey(QStringLiteral("Large Font")));
    EXPECT_FALSE(current.hasPersistentValueForKey(QStringLiteral("Pre-Startup Scripts")));
    EXPECT_FALSE(current.hasPersistentValueForKey(QStringLiteral("Post-Startup Scripts")));
    current.resetForTesting();
    earlier.resetForTesting();
}

// Last: the shutdown of the launched application.
TEST_F(ZRStartUpTest, ShutdownSavesTheLibraryBeforeTheTerminationScripts)
{
    ZRMainController& c = controller();
    // A group made in this run, which the saved index holds when the script reads it.
    ZRLibraryContainer fresh = ZRLibraryContainer::create(QStringLiteral("Fresh Group"));
    // The group is added to the array found under the section's "Children", not through the
    // controller. The test counts on that array being the library's own, since the saved index is
    // searched for the name.
    c.libraryStorageMoviesSection().objectForKey(QStringLiteral("Children")).toArray().addObject(fresh.record());
    const QString index = gLaunch->library->indexPath();
    // This proves the order. With the index already saved, grep -c counts one matching line and
    // the result is <1>. Before the save it would print 0 and exit with status 1, which is logged
    // as "- no result".
    appDefaults().setObject(writeScript(gLaunch->scripts, QStringLiteral("end"),
                                "grep -c 'Fresh Group' '" + QFile::encodeName(index) + "'"),
        QStringLiteral("Termination Scripts"));
    // The list still holds whatever came since the launch; emptied here, it shows the alerts of
    // the shutdown alone.
    gLaunch->alerts.clear();
    ZRLogCapture log;
    // The Temporary storage's movie lies in the library folder: its file goes to the Trash.
    QStringList trashQuestions;
    // Stands in for the user by choosing each dialog's default button. It holds a reference to the
    // local list above, so the previous runner has to be put back before this test returns.
    const ZRModalAlertRunner previous = setModalAlertRunner([&](QMessageBox& alert) -> QAbstractButton* {
        trashQuestions << alert.text();
        return alert.defaultButton();
    });
    // An expectation and not an assertion: even if it fails, the test goes on and restores the
    // runner on the next line.
    EXPECT_TRUE(c.applicationShouldTerminate(nullptr));
    setModalAlertRunner(previous);
    EXPECT_EQ(trashQuestions, QStringList { "Move Files to Trash?" });
    EXPECT_FALSE(QFileInfo::exists(gLaunch->library->folder + QStringLiteral("/Clip.mov")));
    EXPECT_TRUE(debugLines(log.lines).contains(QStringLiteral("[Termination Scripts] - result: <1>")))
        << log.lines.join(QLatin1Char('\n')).toStdString();
    // The Temporary storage was asked about once and, answered "Clear", emptied.
    EXPECT_EQ(gLaunch->alerts, QStringList { "Clear Temporary Storage?" });
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Do Not Forget Playlist On Quit (Confirmed)")));
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Do Not Forget Playlist On Quit")));
    // The save wrote the selection and the expanded containers of the outline.
    EXPECT_EQ(appDefaults().stringForKey(QStringLiteral("Library Selection")), "group-drama");
    const QStringList expanded = appDefaults().stringArrayForKey(QStringLiteral("Expanded Library Containers"));
    // Looks for one identifier and not the whole list, since other containers of the outline may
    // be expanded as well.
    EXPECT_TRUE(expanded.contains(QStringLiteral("storage-library"))) << expanded.join(QLatin1Char(',')).toStdString();
    // Passes both when there is no server and when there is one that is no longer valid; the first
    // operand keeps a null pointer from being used.
    EXPECT_FALSE(c.crawlerServer() && c.crawlerServer()->isValid());
    // The index read by an outside reader: every movie but the cleared Temporary one.
    QProcess python;
    // The script descends through "Children" at every level and prints an identifier only for
    // items that have a "Path". Groups, the new one included, are walked through but not printed.
    // The index path is passed as an argument, so it needs no quoting inside the Python code.
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import plistlib,sys\n"
                           "def walk(items):\n"
                           "  for item in items:\n"
                           "    if 'Path' in item: print(item['User Settings']['Unique ID'])\n"
                           "    walk(item.get('Children', []))\n"
                           "walk(plistlib.load(open(sys.argv[1],'rb')))"),
            index });
    // Waits up to 30 seconds, and also fails if python3 could not be started.
    ASSERT_TRUE(python.waitForFinished(30000));
    QStringList ids = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted because the check is about which movies were saved, not their order in the index.
    ids.sort();
    // If the reader itself fails, the list comes out empty, and the error output printed with the
    // failure tells that apart from an index without movies.
    EXPECT_EQ(ids, (QStringList { "movie-Farce", "movie-Sketch", "movie-Tragedy" }))
        << python.readAllStandardError().constData();
}
