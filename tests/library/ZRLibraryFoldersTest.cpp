/*
 * Checks which folders the main controller takes for libraries, how it maps a path or item to one
 * of them, and how its menus and folder choice change the stored settings. Each test writes user
 * defaults, asks the shared controller and then looks at the answer, the disk or the defaults
 * again. The controller, the defaults, the mount table source and the open panel runner outlive a
 * single test, so the fixture resets them around it. A folder choice must be prepared with
 * choose() before the controller is told to add a location.
 */
#include "app/ZRMainController.h"
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRLog.h"
#include "platform/ZRMountTable.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
ZRMainController& controller() { return *ZRMainController::defaultController(); }

class ZRLibraryFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        // Starts without a Movies folder, because the default library depends on what is already
        // in there.
        QDir(movies).removeRecursively();
    }
    void TearDown() override
    {
        // The runner and the mount source are held outside the fixture, so empty functions replace
        // the lambdas that a test installed.
        controller().setLibraryLocationOpenPanelRunner({});
        ZRMountTable::setSource({});
        QDir(movies).removeRecursively();
        ZRTestEnvironment::resetUserDefaults();
    }
    // Answers the folder question without a panel. The lambda holds its own copy of the string, so
    // it may be called after the argument is gone.
    void choose(const QString& folder)
    {
        controller().setLibraryLocationOpenPanelRunner([folder] { return folder; });
    }
    // Separators and actions without text are left out, so an index into this list need not be the
    // same index in menu.actions().
    QStringList titles(QMenu& menu)
    {
        QStringList list;
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && !action->text().isEmpty())
                list << action->text();
        return list;
    }

    QString movies;
    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
};
} // namespace

TEST_F(ZRLibraryFoldersTest, DefaultLibraryFolder)
{
    // A fresh installation gets ".../Movra".
    EXPECT_EQ(controller().libraryPath(), movies + QStringLiteral("/Movra"));
    EXPECT_TRUE(QFileInfo(movies + QStringLiteral("/Movra")).isDir());
    // Asking for the path creates the folder but leaves the setting unset, so the default is
    // worked out again on the next call.
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Library Path")).isNil()); // never written here

    // The earlier product's folder is moved to "Movra Library" and used.
    QDir(movies).removeRecursively();
    // The inner Movies folder is the marker: finding it under the new name shows that the old
    // folder was moved and not just replaced by an empty one.
    QDir().mkpath(movies + QStringLiteral("/Tessaly Library/Movies"));
    EXPECT_EQ(controller().libraryPath(), movies + QStringLiteral("/Movra Library"));
    EXPECT_TRUE(QFileInfo(movies + QStringLiteral("/Movra Library/Movies")).isDir());
    EXPECT_FALSE(QFileInfo::exists(movies + QStringLiteral("/Tessaly Library")));
    // And then found as it is.
    EXPECT_EQ(controller().libraryPath(), movies + QStringLiteral("/Movra Library"));
}

TEST_F(ZRLibraryFoldersTest, StoredFolderIsCreatedOnlyOnAMountedVolume)
{
    // Neither "Library" nor "Movra" exists yet, so the missing parent has to be made as well.
    const QString onDisk = folder->filePath(QStringLiteral("Library/Movra"));
    defaults().setObject(onDisk, QStringLiteral("Library Path"));
    EXPECT_EQ(controller().libraryPath(), onDisk);
    EXPECT_TRUE(QFileInfo(onDisk).isDir());

    // A removable volume that is not mounted: its mount point must not become a
    // folder on the start-up disk.
    ZRMountTable::setSource([] { return QByteArray("/dev/root / ext4 rw 0 0\n"); });
    // The random name keeps the test from meeting a real folder. The table above lists only "/",
    // so nothing counts as mounted at this path.
    const QString volume = QStringLiteral("/mnt/MovraTest-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString onGoneVolume = volume + QStringLiteral("/Movra");
    defaults().setObject(onGoneVolume, QStringLiteral("Library Path"));
    // The stored path is still returned although it is unavailable; only the creation of the
    // folder is held back.
    EXPECT_EQ(controller().libraryPath(), onGoneVolume);
    EXPECT_FALSE(QFileInfo::exists(volume));
    // Has something to remove only if the expectation above failed.
    QDir(volume).removeRecursively();

    // "~" is expanded.
    defaults().setObject(QStringLiteral("~/Lib"), QStringLiteral("Library Path"));
    EXPECT_EQ(controller().libraryPath(), QDir::homePath() + QStringLiteral("/Lib"));
    QDir(QDir::homePath() + QStringLiteral("/Lib")).removeRecursively();
}

TEST_F(ZRLibraryFoldersTest, LibraryFolderForPathByWholeComponents)
{
    const QString library = folder->filePath(QStringLiteral("Movra"));
    const QString satellite = folder->filePath(QStringLiteral("Movra/Inner")); // nested only by an old setting
    const QString other = folder->filePath(QStringLiteral("Other"));
    defaults().setObject(library, QStringLiteral("Library Path"));
    defaults().setObject(
        ZRDictionary { { "Inner", satellite }, { "Other", other } }, QStringLiteral("Secondary Library Paths"));
    // The current library must come first. The order of the two satellites is left open, only the
    // total of 1 + 2 folders is fixed.
    EXPECT_EQ(controller().libraryPaths().constFirst(), library);
    EXPECT_EQ(controller().libraryPaths().size(), 3);

    const struct {
        const char* label;
        QString path, folder;
    } cases[] = {
        { "in the library", library + QStringLiteral("/a.mov"), library },
        { "the current folder comes first", satellite + QStringLiteral("/a.mov"), library },
        { "in a satellite", other + QStringLiteral("/x/a.mov"), other },
        { "the folder itself", other, other },
        { "a name that only begins the same", folder->filePath(QStringLiteral("Movra Old/a.mov")), QString() },
        { "no path", QString(), QString() },
    };
    // ".../Movra/Inner/a.mov" lies in two of the folders and the first one wins. ".../Movra
    // Old/a.mov" shares the characters of ".../Movra", but a blank follows where a slash would
    // have to be, so no folder matches.
    for (const auto& c : cases)
        EXPECT_EQ(controller().libraryFolderForPath(c.path), c.folder) << c.label;
    // No file is made at this path, so the folder has to be found from the path alone.
    const auto movie
        = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(other + QStringLiteral("/b.mov")), false);
    EXPECT_EQ(controller().libraryFolderForItem(ZRValue(movie)), other);
    EXPECT_EQ(controller().libraryFolderForItem(ZRValue(movie->proxy())), other);
    // A container has no location. isNull() is stricter than the comparisons above, since Qt
    // treats a null and an empty string as equal.
    EXPECT_TRUE(controller().libraryFolderForItem(ZRValue(ZRDictionary { { "Type", "Container" } })).isNull());
}

TEST_F(ZRLibraryFoldersTest, SatellitesMayNotNest)
{
    const QString library = folder->filePath(QStringLiteral("Movra"));
    QDir().mkpath(library);
    defaults().setObject(library, QStringLiteral("Library Path"));
    QStringList logged;
    // The handler writes into a local list by reference, so the previous handler must be back in
    // place before the list goes out of scope.
    const ZRLogHandler previous = ZRSetLogHandler([&logged](const QString& line) { logged << line; });
    // The three refused positions are below the library, above it (folder->path() is its parent)
    // and the library itself.
    for (const QString& nested : { library + QStringLiteral("/Sub"), folder->path(), library }) {
        choose(nested);
        controller().addSupplementaryLibraryLocation(nullptr);
    }
    // One line for each refused folder, and nothing else may be logged in between.
    EXPECT_EQ(logged, QStringList(3, QStringLiteral("library paths cannot be nested")));
    EXPECT_TRUE(controller().supplementaryLibraryPaths().isNil());

    // A sibling whose name merely begins with "Movra" is not nested and must be accepted.
    const QString satellite = folder->filePath(QStringLiteral("Movra Old"));
    choose(satellite);
    controller().addSupplementaryLibraryLocation(nullptr);
    ZRSetLogHandler(previous);
    const ZRDictionary stored = controller().supplementaryLibraryPaths();
    // Stops here on a wrong count, because the next line dereferences the first entry.
    ASSERT_EQ(stored.count(), 1);
    // The stored path may be abbreviated with "~", so it is expanded before the comparison.
    EXPECT_EQ(stringByExpandingTildeInPath(stored.entries().begin()->second.toString()), satellite);
    EXPECT_EQ(stored.allKeys().constFirst(), readablePathRepresentationIndicatingAvailability(satellite, false));
    EXPECT_EQ(controller().libraryPaths(), QStringList({ library, satellite }));

    // Removing it through its menu item removes the default.
    QMenu menu;
    controller().addSupplementaryLibraryLocationsToMenu(&menu, true);
    EXPECT_EQ(titles(menu), QStringList({ "Satellites", stored.allKeys().constFirst(), "Add Satellite..." }));
    // This index counts separators too: the satellite has to come directly after the "Satellites"
    // header.
    QMenu* details = menu.actions().at(1)->menu();
    ASSERT_TRUE(details);
    QAction* remove = details->actions().last();
    EXPECT_EQ(remove->text(), QStringLiteral("Remove"));
    remove->trigger();
    // With the last satellite gone the setting itself disappears; no empty dictionary stays
    // behind.
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Secondary Library Paths")).isNil());
}

TEST_F(ZRLibraryFoldersTest, KnownLibrariesAndTheirMenu)
{
    const QString library = folder->filePath(QStringLiteral("Movra"));
    QDir().mkpath(library);
    defaults().setObject(library, QStringLiteral("Library Path"));
    const QString readable = readablePathRepresentationIndicatingAvailability(library, false);
    // Nothing has been saved under "Libraries", yet the current library is listed.
    ZRDictionary folders = controller().libraryFolders();
    EXPECT_EQ(folders.allKeys(), QStringList({ readable }));

    // One library: no "Clear".
    QMenu single;
    controller().addLibraryLocationsToMenu(&single, false);
    EXPECT_EQ(titles(single), QStringList({ readable, "Other..." }));
    EXPECT_TRUE(single.actions().constFirst()->isChecked());

    // Choosing the current library does nothing.
    single.actions().constFirst()->trigger();
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Libraries")).isNil());

    const QString other = folder->filePath(QStringLiteral("Other Movra"));
    QDir().mkpath(other);
    folders.setObject(
        stringByAbbreviatingWithTildeInPath(other), readablePathRepresentationIndicatingAvailability(other, false));
    controller().saveLibraryFolders(folders);
    QMenu two;
    controller().addLibraryLocationsToMenu(&two, false);
    EXPECT_TRUE(titles(two).contains(QStringLiteral("Clear")));
    // Only the variant with the satellites shows the common prefix as a header.
    QMenu withSatellites;
    controller().addLibraryLocationsToMenu(&withSatellites, true);
    const QString otherReadable = readablePathRepresentationIndicatingAvailability(other, false);
    const QString prefix = readable.left(readable.length() - QStringLiteral("Movra").length());
    ASSERT_TRUE(otherReadable.startsWith(prefix));
    // Under the header the entries show only what follows the prefix. Later entries are not
    // compared.
    EXPECT_EQ(titles(withSatellites).mid(0, 3), QStringList({ prefix.chopped(3), "Movra", "Other Movra" }));
    EXPECT_FALSE(titles(two).contains(prefix.chopped(3)));
    QAction* clear = two.actions().last();
    EXPECT_EQ(clear->text(), QStringLiteral("Clear"));
    clear->trigger();
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Libraries")).isNil());
}
