// Opening movies with other applications over desktop entries the test installs:
// names kept apart, parent MIME types, arguments handed over whole without a
// shell, counters only for movies handed to a started program.

#include "menus/ZRMenuTestFixture.h"

#include "app/menus/ZROpenWithApplications.h"
#include "app/menus/ZROpenWithMenu.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "platform/ZRDesktopEntryIndex.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"

#include <QMimeDatabase>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Runs the open-with code against desktop entries written for the test. The fixture's helpers put
// entries, movie files and recorder scripts into folders on disk. The tests then look at the
// dictionary of applications or build a menu, find an item by title and trigger it. What a started
// program received comes back through its record file, which has to be polled because the program
// runs on its own. The desktop entry index is shared by the whole process, so it is invalidated
// after an entry is written.
class ZROpenWithTest : public ZRMenuTest {
protected:
    void SetUp() override
    {
        ZRMenuTest::SetUp();
        // A fresh folder for each test, so a record starts out absent and starts from an earlier
        // test cannot be counted again.
        programs = ZRTestEnvironment::makeTemporaryFolder();
    }

    // A program that appends each of its arguments as a line to its record file,
    // then a line "--", one record per start.
    QString recorder(const QString& name)
    {
        // recordOf() builds the same path, so script and record belong together by name alone:
        // program "all" writes to "all.record" beside it.
        const QString record = programs->filePath(name + QStringLiteral(".record"));
        // printf writes an argument unchanged, where echo could take one for an option. Appending
        // keeps earlier starts, and since "--" comes last, its presence means that the arguments
        // of that start are complete.
        return writeScript(programs->path(), name,
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + QFile::encodeName(record) + "'; done; echo -- >> '"
                + QFile::encodeName(record) + "'");
    }
    QStringList recordOf(const QString& name)
    {
        // Skipping empty parts drops the piece after the last line break, so "a\n--\n" gives "a"
        // and "--". An empty argument would leave no trace here either.
        return QString::fromUtf8(readFile(programs->filePath(name + QStringLiteral(".record"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    // The extra text follows the Exec line as it is, so it has to consist of whole lines with
    // their own line break, such as "NoDisplay=true\n". The returned path is what tests compare
    // with the application path of a menu item.
    QString writeEntry(const QString& fileName, const QString& name, const QString& mimeTypes, const QString& exec,
        const QString& extra = QString())
    {
        const QString path = applications + u'/' + fileName;
        writeFile(path,
            QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nMimeType=%2\nExec=%3\n%4")
                .arg(name, mimeTypes, exec, extra)
                .toUtf8());
        // The index is shared and may already have been read, so without this a lookup could still
        // answer from the state before the new file.
        ZRDesktopEntryIndex::sharedIndex().invalidate();
        return path;
    }
    std::shared_ptr<ZRMovieRepresentationOriginal> movieNamed(const QString& fileName)
    {
        const QString path = folder->filePath(fileName);
        // The content is the same for each movie and is no real movie data, so only the file
        // extension can tell a .mov from a .3gp.
        writeFile(path, "movie");
        return ZRMovieRepresentationOriginal::movieRepresentationWithPath(path);
    }
    // Waits until the record holds the number of starts.
    bool waitForStarts(const QString& name, int starts)
    {
        // Counts the end marks, not the lines, so a start that is still writing its arguments does
        // not count yet. One start too many passes here, but shows when the caller compares the
        // whole record.
        return waitUntil([&] { return recordOf(name).count(QStringLiteral("--")) >= starts; });
    }

    std::unique_ptr<QTemporaryDir> programs;
};
} // namespace

TEST_F(ZROpenWithTest, ApplicationsOfOneNameAreKeptApartAndParentTypesCount)
{
    // This entry and the next share name, folder and type, so only the file name is left to tell
    // them apart.
    const QString a = writeEntry(QStringLiteral("player-a.desktop"), QStringLiteral("Player"),
        QStringLiteral("video/quicktime;"), QStringLiteral("/bin/true %F"));
    const QString b = writeEntry(QStringLiteral("player-b.desktop"), QStringLiteral("Player"),
        QStringLiteral("video/quicktime;"), QStringLiteral("/bin/true %f"));
    // Declares video/mp4 only. It must therefore be absent from the answer for the .mov and
    // present in the one for the .3gp.
    const QString parent = writeEntry(QStringLiteral("parent.desktop"), QStringLiteral("Parent Viewer"),
        QStringLiteral("video/mp4;"), QStringLiteral("/bin/true %f"));
    // Declares both types, so it would turn up in both answers if NoDisplay were ignored. The
    // entry after it does the same for the application's own entry.
    writeEntry(QStringLiteral("hidden.desktop"), QStringLiteral("Hidden"), QStringLiteral("video/quicktime;video/mp4;"),
        QStringLiteral("/bin/true %f"), QStringLiteral("NoDisplay=true\n"));
    writeEntry(QStringLiteral("com.orbitfold.Movra.desktop"), QStringLiteral("Movra"),
        QStringLiteral("video/quicktime;video/mp4;"), QStringLiteral("/bin/true %F"));

    // Two of one name in one folder: named by folder and desktop-file ID.
    const QString folderName = readablePathRepresentationRelativeToPath(a, QString(), false, true);
    const ZRDictionary players = ZROpenWithApplications::applicationsForMovieRepresentations(
        ZRArray { movieNamed(QStringLiteral("a.mov")) }, false, nullptr);
    EXPECT_EQ(players.allKeys(),
        QStringList(
            { QStringLiteral("Player") + spacedDashString() + folderName + QStringLiteral(" (player-a.desktop)"),
                QStringLiteral("Player") + spacedDashString() + folderName + QStringLiteral(" (player-b.desktop)") }));
    // The longer key must still lead to its own file: the key naming player-a.desktop gives the
    // path of that entry.
    EXPECT_EQ(players.stringForKey(players.allKeys().first()), a);
    EXPECT_FALSE(players.allKeys().contains(QStringLiteral("Player")));
    // includeMe: this application's own entry is offered too.
    EXPECT_TRUE(ZROpenWithApplications::applicationsForMovieRepresentations(
        ZRArray { movieNamed(QStringLiteral("a.mov")) }, true, nullptr)
                    .containsKey(QStringLiteral("Movra")));

    // A 3GPP movie is an MP4 one as well.
    ASSERT_TRUE(QMimeDatabase()
                    .mimeTypeForFile(QStringLiteral("x.3gp"), QMimeDatabase::MatchExtension)
                    .inherits(QStringLiteral("video/mp4")));
    // No entry names a 3GPP type, so "Parent Viewer" can be found only through the parent type.
    // The assertion before this makes sure that the system's MIME database knows that relation.
    const ZRDictionary parents = ZROpenWithApplications::applicationsForMovieRepresentations(
        ZRArray { movieNamed(QStringLiteral("b.3gp")) }, false, nullptr);
    EXPECT_EQ(parents.allKeys(), QStringList { QStringLiteral("Parent Viewer") });
    EXPECT_EQ(parents.stringForKey(QStringLiteral("Parent Viewer")), parent);
    // Movies of both kinds share no application.
    EXPECT_TRUE(ZROpenWithApplications::applicationsForMovieRepresentations(
        ZRArray { movieNamed(QStringLiteral("a.mov")), movieNamed(QStringLiteral("b.3gp")) }, false, nullptr)
                    .isNil());
    Q_UNUSED(b);
}

TEST_F(ZROpenWithTest, TheSubmenuOffersEachApplicationWithItsAlwaysAlternate)
{
    const QString player = writeEntry(QStringLiteral("player.desktop"), QStringLiteral("Player"),
        QStringLiteral("video/quicktime;"), QStringLiteral("/bin/true %F"));
    const auto movie = movieNamed(QStringLiteral("a.mov"));
    // The movie's own application path is what gives the first item its "(Default)" suffix and
    // switches its always alternate on.
    movie->setApplicationPath(player);
    const auto menu = menuFor(ZRArray { movie });
    QMenu* openWith = submenuTitled(menu.get(), QStringLiteral("Open with"));
    ASSERT_TRUE(openWith);
    // An alternate stands directly after the item it replaces. The application itself comes last
    // and has only the always form, as the menu already belongs to it.
    EXPECT_EQ(allLines(openWith),
        QStringList({ "Player", "Player (alt)", "-", ZROpenWithMenu::changeDefaultViewerHint(), "Movra (alt)" }));
    QAction* open = openWith->actions().at(0);
    QAction* always = openWith->actions().at(1);
    EXPECT_EQ(titleSuffix(open), QStringLiteral(" (Default)"));
    EXPECT_EQ(stateOfItem(always), ZRMenuItemState::On);
    EXPECT_EQ(actionNameOfItem(open), QStringLiteral("openWithApplicationFromMenuItem"));
    EXPECT_EQ(actionNameOfItem(always), QStringLiteral("alwaysOpenWithApplicationFromMenuItem"));
    EXPECT_EQ(representedObject(open).toDictionary().stringForKey(QStringLiteral("Application")), player);
    EXPECT_EQ(itemTitled(menu.get(), QStringLiteral("Always Open with"))->menu()->actions().size(),
        openWith->actions().size());
    // The whole submenu is an alternate too: it takes the place of "Open with" while the modifier
    // is held, and has the same number of items.
    EXPECT_EQ(alternateModifiersOfItem(itemTitled(menu.get(), QStringLiteral("Always Open with"))),
        ZRAlternateModifiers::Option);

    // Choosing the own player for good.
    QAction* own = openWith->actions().constLast();
    // The missing key is what stands for the application itself. Triggering the item therefore
    // clears the movie's application path instead of storing one.
    EXPECT_FALSE(representedObject(own).toDictionary().containsKey(QStringLiteral("Application")));
    own->trigger();
    EXPECT_EQ(movie->applicationPath(), QString());

    // With a missing movie only the always-open items, under "Always Open with".
    movie->setMissing(true, false);
    // A new menu is needed, since the one above was built while the movie was still there. With no
    // "Open with" left to replace, neither the submenu nor its items are alternates.
    const auto missing = menuFor(ZRArray { movie });
    EXPECT_FALSE(itemTitled(missing.get(), QStringLiteral("Open with")));
    QMenu* alwaysMenu = submenuTitled(missing.get(), QStringLiteral("Always Open with"));
    ASSERT_TRUE(alwaysMenu);
    EXPECT_EQ(allLines(alwaysMenu), QStringList({ "Player", "-", "Movra" }));
    EXPECT_FALSE(isAlternateItem(itemTitled(missing.get(), QStringLiteral("Always Open with"))));
}

TEST_F(ZROpenWithTest, NamesArriveWholeOncePerMovieForOneFileEntriesAndNothingRuns)
{
    // %F takes all files in one start, while the %f of the next entry takes a single file. Two
    // movies therefore mean one start here and two there.
    writeEntry(QStringLiteral("all.desktop"), QStringLiteral("All At Once"), QStringLiteral("video/quicktime;"),
        recorder(QStringLiteral("all")) + QStringLiteral(" --open %F"));
    writeEntry(QStringLiteral("one.desktop"), QStringLiteral("One At A Time"), QStringLiteral("video/quicktime;"),
        recorder(QStringLiteral("one")) + QStringLiteral(" %f"));
    const auto spaced = movieNamed(QStringLiteral("with spaces.mov"));
    // A shell would run the part in brackets and leave a file named x in its working folder, which
    // the end of the test looks for.
    const auto sneaky = movieNamed(QStringLiteral("$(touch x).mov"));
    const auto menu = menuFor(ZRArray { spaced, sneaky });
    QMenu* openWith = submenuTitled(menu.get(), QStringLiteral("Open with"));
    ASSERT_TRUE(openWith);

    itemTitled(openWith, QStringLiteral("All At Once"))->trigger();
    ASSERT_TRUE(waitForStarts(QStringLiteral("all"), 1));
    // One start gives one record: the fixed argument, both paths as one argument each in spite of
    // the spaces, then the end mark.
    EXPECT_EQ(recordOf(QStringLiteral("all")),
        QStringList({ QStringLiteral("--open"), spaced->path(), sneaky->path(), QStringLiteral("--") }));
    itemTitled(openWith, QStringLiteral("One At A Time"))->trigger();
    ASSERT_TRUE(waitForStarts(QStringLiteral("one"), 2));
    EXPECT_EQ(recordOf(QStringLiteral("one")),
        QStringList({ spaced->path(), QStringLiteral("--"), sneaky->path(), QStringLiteral("--") }));
    // Each start counted its movie once per start.
    EXPECT_EQ(spaced->counter().intValue(), 2);
    // "All At Once" adds one and "One At A Time" adds one. If each start counted both movies, the
    // sum would be 1 + 2 = 3.
    EXPECT_EQ(sneaky->counter().intValue(), 2);
    // No shell saw the name.
    for (const QString& place :
        { folder->path(), programs->path(), QDir::currentPath(), ZRTestEnvironment::homePath() })
        EXPECT_FALSE(QFileInfo::exists(place + QStringLiteral("/x"))) << place.toStdString();
}

TEST_F(ZROpenWithTest, AMissingProgramLeavesTheCountersAndLogs)
{
    // The program's path lies in the test's own folder, where nothing of that name is written, so
    // the start has to fail.
    writeEntry(QStringLiteral("gone.desktop"), QStringLiteral("Gone Player"), QStringLiteral("video/quicktime;"),
        programs->filePath(QStringLiteral("not-there")) + QStringLiteral(" %F"));
    const auto movie = movieNamed(QStringLiteral("a.mov"));
    const auto menu = menuFor(ZRArray { movie });
    QMenu* openWith = submenuTitled(menu.get(), QStringLiteral("Open with"));
    ASSERT_TRUE(openWith);
    // Capturing begins after the menu is built, because the whole list of lines is compared below
    // and must hold just what the trigger logs.
    ZRLogCapture log;
    itemTitled(openWith, QStringLiteral("Gone Player"))->trigger();
    EXPECT_EQ(movie->counter().intValue(), 0);
    EXPECT_TRUE(movie->lastPlaybackDate().isDistantPast());
    EXPECT_EQ(log.lines, QStringList { QStringLiteral("cannot open movies with <Gone Player>") });
}

TEST_F(ZROpenWithTest, AContextMenuShowsItsOpenWithSubmenu)
{
    writeEntry(QStringLiteral("player.desktop"), QStringLiteral("Player"), QStringLiteral("video/quicktime;"),
        QStringLiteral("/bin/true %F"), QStringLiteral("Icon=video-x-generic\n"));
    writeEntry(QStringLiteral("editor.desktop"), QStringLiteral("Clip Editor"), QStringLiteral("video/quicktime;"),
        QStringLiteral("/bin/true %f"), QStringLiteral("Icon=applications-multimedia\n"));
    const auto movie = movieNamed(QStringLiteral("Evening News.mov"));
    ZRMainWindow* window = controller->mainWindow();
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The caller owns the returned menu, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(controller->contextMenuForItems(ZRArray { movie }, moviesArray({ 0, 1 }), true));
    // popup() returns at once, where exec() would block until the menu closes and the test could
    // not send its key.
    menu->popup(window->mapToGlobal(QPoint(220, 60)));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    QAction* openWith = itemTitled(menu.get(), QStringLiteral("Open with"));
    ASSERT_TRUE(openWith);
    // The Right key opens the submenu of the active item, so that item has to be set first.
    menu->setActiveAction(openWith);
    QTest::keyClick(menu.get(), Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&] { return openWith->menu()->isVisible(); }));
    ZRSaveScreenshot(QStringLiteral("context-menu-open-with"));
    openWith->menu()->hide();
    menu->hide();
}
