/*
 * Checks how the controller loads, converts and saves a library index, using real files in the
 * fixture's folder. A typical test builds property list records with the helpers below, writes
 * them where the controller looks, loads them and inspects the resulting tree; saving runs the
 * other way, and the written file is read back and compared. The fixture does not itself empty the
 * controller's tree, so a test that looks at the tree first loads a library or sets one. The
 * backup needs waitForLibraryIndexBackup() before its file is compared or removed.
 */
#include "ZRLibraryIndexFixture.h"

#include "library/index/ZRLibrarySettingsSection.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/ZRMountTable.h"
#include "support/ZRHostilePropertyLists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>

#include <optional>

namespace {
const QString kChildren = QStringLiteral("Children");

// A null name or nil children leave their key out altogether, while an empty array is stored as
// "Children". The difference matters because saved records are compared with these ones key by
// key.
ZRDictionary container(const QString& name, const QString& uniqueID, const ZRArray& children,
    const QString& criterion = QStringLiteral("GroupListIndex"), bool descending = false)
{
    ZRDictionary record { { "Type", "Container" }, { "Unique ID", uniqueID }, { "Group Sorting Criterion", criterion },
        { "Group Sorting Direction", descending } };
    if (!name.isNull())
        record.setObject(name, QStringLiteral("Name"));
    if (!children.isNil())
        record.setObject(children, kChildren);
    return record;
}

// The "Top Level" role marks a storage and is what roles() lists. Unlike container(), it writes no
// sorting keys.
ZRDictionary storage(const QString& role, const QString& name, const QString& uniqueID, const ZRArray& children)
{
    ZRDictionary record { { "Type", "Container" }, { "Top Level", role }, { "Name", name }, { "Unique ID", uniqueID } };
    if (!children.isNil())
        record.setObject(children, kChildren);
    return record;
}

// The date added is a plain number of seconds since 1970, not a date value as in the older "Date"
// entry. It has to be present: a record without a date is stamped with the time of the load, and
// the saved records would then differ from the fixture.
ZRDictionary settings(const QString& uniqueID, const QString& name)
{
    return ZRDictionary { { "Unique ID", uniqueID }, { "Name", name },
        { "Added Timestamp", ZRDate::fromReferenceDateSeconds(600000000).secondsSince1970 }, { "Rating", 4 } };
}

// Removes the bookmarks, whose content depends on the file system.
ZRValue withoutBookmarks(const ZRValue& value)
{
    // Arrays and dictionaries are rebuilt rather than edited, so the argument keeps its bookmarks.
    // CurrentLayoutRoundTrips depends on that: it looks for a bookmark in the same records after
    // comparing them without.
    if (value.isArray()) {
        ZRArray copy = ZRArray::create();
        for (const ZRValue& element : value.toArray())
            copy.addObject(withoutBookmarks(element));
        return copy;
    }
    if (value.isDictionary()) {
        ZRDictionary copy = ZRDictionary::create();
        for (const QString& key : value.toDictionary().allKeys()) {
            if (key != QLatin1String("Bookmark"))
                copy.setObject(withoutBookmarks(value.toDictionary().objectForKey(key)), key);
        }
        return copy;
    }
    return value;
}

// Every movie's unique ID below the records.
void collectMovieIDs(const ZRArray& records, QStringList& ids)
{
    for (const ZRValue& value : records) {
        const ZRDictionary record = value.toDictionary();
        // A record counts as a movie when it has "User Settings". Its ID is added before its
        // children are visited, so the list follows the order of the file: currentLayout() gives
        // M1, M2, M3, M4.
        if (record.containsKey(QStringLiteral("User Settings")))
            ids << record.dictionaryForKey(QStringLiteral("User Settings")).stringForKey(QStringLiteral("Unique ID"));
        collectMovieIDs(record.arrayForKey(kChildren), ids);
    }
}

// Adds a reference library and the save, reload and compare steps that several tests share.
class ZRLibraryIndexTest : public ZRLibraryIndexFixture {
protected:
    // An index of the current layout with movies in the library folder, a web
    // movie, a smart group and the storages without children of their own.
    ZRArray currentLayout()
    {
        // The files really exist, so the loaded movies refer to something on disk and a save can
        // give them bookmarks.
        const QString a = makeFile(QStringLiteral("Movies/a.mov"));
        const QString b = makeFile(QStringLiteral("Movies/Group/b.mp4"));
        const QString c = makeFile(QStringLiteral("c.mkv"));
        // Builds a record in the very form a save writes, since the round trip compares them
        // exactly. Cutting off the library folder keeps the slash in front: a.mov gets the
        // relative path "/Movies/a.mov".
        const auto movie = [&](const QString& path, const QString& uniqueID, const QString& name) {
            return ZRDictionary { { "Path", stringByAbbreviatingWithTildeInPath(path) },
                { "Relative Path", path.mid(libraryFolder.size()) }, { "User Settings", settings(uniqueID, name) } };
        };
        ZRDictionary tagged = movie(a, QStringLiteral("M1"), QStringLiteral("A"));
        // The settings are changed through the dictionary that the lookup answers. This works
        // because that dictionary shares its content with the one inside the record, so the tag
        // ends up in the index.
        tagged.dictionaryForKey(QStringLiteral("User Settings"))
            .setObject(ZRDictionary { { "genre", ZRDictionary { { "Tag", "Genre" }, { "Value", "Drama" } } } },
                QStringLiteral("Tags"));
        ZRDictionary group = container(QStringLiteral("Group"), QStringLiteral("G1"),
            ZRArray { movie(b, QStringLiteral("M2"), QStringLiteral("B")),
                ZRDictionary { { "URL", "https://example.com/watch/1" },
                    { "User Settings", settings(QStringLiteral("M3"), QStringLiteral("Web")) } } });
        // The sequence names the movies in the opposite order of "Children", which holds M2 and
        // then M3. A load or save that sorted one by the other would show up in the comparison.
        group.setObject(QStringLiteral("M3,M2"), QStringLiteral("Index Sequence"));
        group.setInteger(11, QStringLiteral("Group Content Display Mode"));
        ZRDictionary movies = container(QStringLiteral("Movies"), QStringLiteral("S1"), ZRArray { tagged, group },
            QStringLiteral("GroupListName"), true);
        // Marks this container as the Movies section. Without the mark the storage would count as
        // undivided, and its content would be moved one level down into a new section.
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        ZRDictionary smart = container(QStringLiteral("Drama"), QStringLiteral("P1"), ZRArray());
        // The smart group is written without "Children", because a save leaves its derived content
        // out.
        smart.setBool(true, QStringLiteral("Smart"));
        smart.setObject(ZRDictionary { { "Match Any", true } }, QStringLiteral("Criteria"));
        // The storages stand in the same order as in a fresh library, so a load has none to add
        // and the saved array can equal this one.
        return ZRArray {
            storage(QStringLiteral("Library"), QStringLiteral("Library"), QStringLiteral("T1"), ZRArray { movies }),
            storage(QStringLiteral("Temporary"), QStringLiteral("Playlist"), QStringLiteral("T2"),
                ZRArray { movie(c, QStringLiteral("M4"), QStringLiteral("C")) }),
            storage(QStringLiteral("Downloads"), QStringLiteral("Downloads"), QStringLiteral("T3"), ZRArray()),
            storage(QStringLiteral("Conversions"), QStringLiteral("Conversions"), QStringLiteral("T4"), ZRArray()),
            storage(
                QStringLiteral("Smart Groups"), QStringLiteral("Playlists"), QStringLiteral("T5"), ZRArray { smart }),
        };
    }

    // Saves, answering the records written.
    ZRArray saveAndRead()
    {
        // EXPECT is used because ASSERT cannot leave a function that answers a value. After a
        // failed save, the records read here are those of whatever file was there before.
        EXPECT_TRUE(controller().saveLibrary());
        return ZRPropertyList::readFile(indexPath()).toArray();
    }
    // Saves, loads what was saved, saves again: both saves must be equal.
    ZRArray expectStableRoundTrip()
    {
        // The second save is made from a tree that came out of the first file. Anything that a
        // load drops, adds or reorders therefore makes the two differ, even where the first save
        // looked right.
        const ZRArray saved = saveAndRead();
        controller().loadLibraryWithDatabase({}, false);
        const ZRArray again = saveAndRead();
        EXPECT_EQ(saved, again) << ZRValue(saved).debugDescription().toStdString();
        return saved;
    }
};
} // namespace

// --- Storages and sections ---

TEST_F(ZRLibraryIndexTest, FreshLibraryHasTheChainOfStoragesAndSections)
{
    // The folder holds no index yet, so the load has to build the storages by itself.
    controller().loadLibraryWithDatabase({}, true);
    EXPECT_EQ(roles(), QStringList({ "Library", "Temporary", "Downloads", "Conversions", "Smart Groups" }));
    // "Separate Media" is off: the media and online containers are sections
    // beside the Movies section, never plain groups inside it.
    const ZRDictionary library = controller().libraryStorage();
    QStringList sections;
    for (const ZRValue& child : library.arrayForKey(kChildren))
        sections << child.toDictionary().stringForKey(QStringLiteral("Library Section"));
    EXPECT_EQ(sections, QStringList({ "Movies", "iTunes", "iPhoto", "Aperture", "Online" }));
    EXPECT_TRUE(controller().libraryStorageMoviesSection().arrayForKey(kChildren).isEmpty());
    EXPECT_TRUE(controller().libraryWasLoaded());
}

// Asking for the Movies section is not a plain lookup: it rearranges the Library storage until
// there is one. The three parts start from an undivided storage, an older marker, and sections
// that lack a Movies section.
TEST_F(ZRLibraryIndexTest, SectionsDivideTheLibraryStorage)
{
    const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(makeFile("x.mov"));
    const ZRDictionary one = ZRLibraryContainer::create(QStringLiteral("One")).record();
    const ZRDictionary two = ZRLibraryContainer::create(QStringLiteral("Two")).record();
    // The movie stands between two containers, so the check of the names also shows that movies
    // and groups are moved together and not one kind after the other.
    ZRDictionary library = storage(QStringLiteral("Library"), QStringLiteral("Library"), QStringLiteral("L"),
        ZRArray { one, ZRValue(movie), two });
    controller().setLibrary(ZRArray { library });

    // An undivided storage: everything moves, in order, into the new Movies section.
    const ZRDictionary movies = controller().libraryStorageMoviesSection();
    // The local variable still shows the controller's storage, because the controller rearranges
    // the dictionary it was given and not a copy.
    ASSERT_EQ(library.arrayForKey(kChildren).count(), 1);
    // Identity is checked, not equality: callers add children to the section they are given, and
    // with a copy those would not reach the tree.
    EXPECT_TRUE(library.arrayForKey(kChildren).firstObject().isIdenticalTo(movies));
    EXPECT_EQ(childNames(movies), QStringList({ "One", "x", "Two" }));
    // A second call has to find the section made by the first instead of dividing the storage
    // again.
    EXPECT_TRUE(controller().libraryStorageMoviesSection().isIdenticalTo(movies));

    // The older marker counts as the Movies section and gets the current one.
    ZRDictionary marked = ZRLibraryContainer::create(QStringLiteral("Old")).record();
    marked.setBool(true, QStringLiteral("Library Movies"));
    controller().setLibrary(ZRArray { storage("Library", "Library", "L2", ZRArray { marked }) });
    EXPECT_TRUE(controller().libraryStorageMoviesSection().isIdenticalTo(marked));
    EXPECT_EQ(marked.stringForKey(QStringLiteral("Library Section")), QStringLiteral("Movies"));

    // Sections without a Movies section become plain groups of a new one.
    ZRDictionary iTunes = ZRLibraryContainer::create(QStringLiteral("iTunes")).record();
    iTunes.setObject(QStringLiteral("iTunes"), QStringLiteral("Library Section"));
    controller().setLibrary(ZRArray { storage("Library", "Library", "L3", ZRArray { iTunes }) });
    const ZRDictionary newMovies = controller().libraryStorageMoviesSection();
    EXPECT_EQ(childNames(newMovies), QStringList({ "iTunes" }));
    // Losing the mark is what turns the former section into a plain group; with it, a section
    // would lie inside the Movies section.
    EXPECT_FALSE(iTunes.containsKey(QStringLiteral("Library Section")));
}

// The place of the iTunes media follows the "Separate Media" default, and the content moves along
// when that place is asked for. The test goes from storage to section and back again.
TEST_F(ZRLibraryIndexTest, MediaMovesBetweenStorageAndSection)
{
    const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(makeFile("song.m4v"));
    ZRDictionary iTunesStorage
        = storage(QStringLiteral("iTunes"), QStringLiteral("iTunes"), QStringLiteral("I"), ZRArray { ZRValue(movie) });
    controller().setLibrary(ZRArray { storage("Library", "Library", "L", ZRArray::create()), iTunesStorage });

    // The default is not set, so this call makes a section in the Library storage and moves the
    // song out of the iTunes storage into it.
    const ZRDictionary section = controller().iTunesStorageOrSection();
    EXPECT_EQ(section.stringForKey(QStringLiteral("Library Section")), QStringLiteral("iTunes"));
    EXPECT_EQ(childNames(section), QStringList({ "song" }));
    EXPECT_TRUE(iTunesStorage.arrayForKey(kChildren).isEmpty());
    EXPECT_EQ(roles(), QStringList({ "Library", "iTunes" })); // the emptied storage stays

    defaults().setBool(true, QStringLiteral("Separate Media"));
    // The emptied storage was kept, so the same dictionary is answered again and takes the song
    // back from the section.
    EXPECT_TRUE(controller().iTunesStorageOrSection().isIdenticalTo(iTunesStorage));
    EXPECT_EQ(childNames(iTunesStorage), QStringList({ "song" }));
}

TEST_F(ZRLibraryIndexTest, MissingStoragesGoAfterTheirPredecessors)
{
    // Saved without Conversions and in an order of its own.
    writeRecords(
        ZRArray { storage("Smart Groups", "Playlists", "T5", ZRArray::create()),
            storage("Library", "Library", "T1", ZRArray::create()), storage("Downloads", "Downloads", "T3", ZRArray()),
            storage("Temporary", "Temporary", "T2", ZRArray::create()) },
        indexPath(), ZRPropertyList::Format::Binary);
    controller().loadLibraryWithDatabase({}, false);
    controller().conversionStorage();
    // Conversions follows Downloads in the usual chain, so it is put right behind Downloads, here
    // at index 3, and not at the end. The unusual order of the saved storages is left as it was.
    EXPECT_EQ(roles(), QStringList({ "Smart Groups", "Library", "Downloads", "Conversions", "Temporary" }));

    // The downloads container: the default's container unless that is the Library storage.
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    // T1 is the Library storage itself. Its direct children are sections, so a download goes into
    // the Movies section instead.
    defaults().setObject(QStringLiteral("T1"), QStringLiteral("Downloads Container"));
    EXPECT_TRUE(controller().downloadsContainer().isIdenticalTo(controller().libraryStorageMoviesSection()));
    // T2 is another storage and is answered as it is.
    defaults().setObject(QStringLiteral("T2"), QStringLiteral("Downloads Container"));
    EXPECT_TRUE(controller().downloadsContainer().isIdenticalTo(controller().temporaryStorage()));

    // The Temporary storage's folder is named by its display name, made safe.
    const QString name = cleanFileName(ZRLibraryContainer(controller().temporaryStorage()).displayName());
    // With an empty name the path below would be the library folder itself, which exists, and the
    // checks that follow would mean nothing.
    ASSERT_FALSE(name.isEmpty());
    // With false the path is just worked out; the folder appears after the call with true.
    EXPECT_EQ(controller().temporaryStoragePathByCreatingIfNecessary(false), libraryFolder + '/' + name);
    EXPECT_FALSE(fileExistsAtPath(libraryFolder + '/' + name));
    controller().temporaryStoragePathByCreatingIfNecessary(true);
    EXPECT_TRUE(QFileInfo(libraryFolder + '/' + name).isDir());
}

// --- The settings folder ---

TEST_F(ZRLibraryIndexTest, SettingsFolderTakesOverTheEarlierProductsFolder)
{
    // Only the earlier folder: renamed, with its content.
    writeBytes(libraryFolder + QStringLiteral("/Tessaly.library/Cover Images/X.png"), "png");
    // Asking for the path is what renames the folder, so the order counts: the earlier folder is
    // written before the first call.
    EXPECT_EQ(controller().librarySettingsPath(), settingsFolder());
    EXPECT_EQ(readBytes(settingsFolder() + QStringLiteral("/Cover Images/X.png")), QByteArray("png"));
    EXPECT_FALSE(fileExistsAtPath(libraryFolder + QStringLiteral("/Tessaly.library")));

    // Both: the earlier one is left alone.
    QDir().mkpath(libraryFolder + QStringLiteral("/Tessaly.library"));
    EXPECT_EQ(controller().librarySettingsPath(), settingsFolder());
    EXPECT_TRUE(QFileInfo(libraryFolder + QStringLiteral("/Tessaly.library")).isDir());

    // A folder named "Tessaly" only while "Do Not Encapsulate Settings" is set.
    QDir(settingsFolder()).removeRecursively();
    // Both folders have to go first, since an existing settings folder keeps an earlier one from
    // being taken over, as the step above shows.
    QDir(libraryFolder + QStringLiteral("/Tessaly.library")).removeRecursively();
    QDir().mkpath(libraryFolder + QStringLiteral("/Tessaly"));
    EXPECT_EQ(controller().vintageLibrarySettingsPath(), QString());
    defaults().setBool(true, QStringLiteral("Do Not Encapsulate Settings"));
    EXPECT_EQ(controller().vintageLibrarySettingsPath(), libraryFolder + QStringLiteral("/Tessaly"));
    // This call takes the folder over, which is why "Tessaly" is gone in the next check although
    // it was found just before.
    EXPECT_EQ(controller().librarySettingsPath(), settingsFolder());
    EXPECT_FALSE(fileExistsAtPath(libraryFolder + QStringLiteral("/Tessaly")));

    // Sub-folders are made when asked for.
    EXPECT_EQ(controller().coverImagesPath(), settingsFolder() + QStringLiteral("/Cover Images"));
    EXPECT_TRUE(QFileInfo(settingsFolder() + QStringLiteral("/Cover Images")).isDir());
    EXPECT_TRUE(QFileInfo(controller().movieSnippetsPath()).isDir());
}

TEST_F(ZRLibraryIndexTest, SettingsSectionsAcceptOnlyTheirOwnKeysAndTypes)
{
    // The refused rows fail for different reasons: a value of the wrong type ("ten" for a count),
    // a key that belongs to another section, a section that does not exist, or a key for scripts.
    // The scripts are refused even as an array of strings, so those named in a library's files do
    // not reach the user defaults.
    const struct {
        const char* section;
        const char* key;
        ZRValue value;
        bool accepted;
    } cases[] = {
        { "General", "Do Not Remember Player Position", true, true },
        { "General", "Last Watched Count", "ten", false },
        { "General", "Pre-Startup Scripts", ZRArray { "/bin/sh" }, false },
        { "General", "Hide Item Counts", true, false }, // an Appearance key
        { "Appearance", "Hide Item Counts", true, true },
        { "Appearance", "NSWindow Frame Main Window", "0 0 800 600 0 0 1920 1080 ", true },
        { "Appearance", "ZRSolomonShiftButton Left Width PlaylistDivider", 190, true },
        { "Appearance", "ZRGroupTableView Visible Columns GroupList", ZRArray { ZRDictionary { { "Width", 80 } } },
            true },
        { "Appearance", "Library Selection", ZRArray(), false },
        { "Library", "Secondary Library Paths", ZRDictionary { { "Disk", "/media/disk/Movies" } }, true },
        { "Library", "Blacklist", "/tmp", false },
        { "Library", "Termination Scripts", ZRArray { "rm" }, false },
        { "Library", "Separate Media", true, false },
        { "Other", "Hide Item Counts", true, false },
    };
    // The table is run through to its end even if a row fails, and the message names the section
    // and key of that row.
    for (const auto& c : cases)
        EXPECT_EQ(ZRLibrarySettingsSection::acceptsValueForKey(c.section, c.key, c.value), c.accepted)
            << c.section << " " << c.key;

    // Loading: only index files bring their settings, only the section files count,
    // and only their accepted keys go into the user defaults.
    const QString preferences = settingsFolder() + QStringLiteral("/Preferences");
    // One accepted key stands beside two refused ones. The accepted one must still arrive, which
    // shows that keys are judged one by one and a bad entry does not discard the file.
    writeRecords(ZRDictionary { { "Do Not Remember Player Position", true }, { "Last Watched Count", "ten" },
                     { "Pre-Startup Scripts", ZRArray { "/bin/sh" } } },
        preferences + QStringLiteral("/General.plist"), ZRPropertyList::Format::XML);
    // The extension is in capitals on purpose: the file must be recognised whatever the case of
    // its ending.
    writeRecords(ZRDictionary { { "Hide Item Counts", true } }, preferences + QStringLiteral("/Appearance.PLIST"),
        ZRPropertyList::Format::Binary);
    // "Hide Item Counts" is false here and true in the Appearance file. If this file were read as
    // well, it could overwrite the value that is checked below.
    writeRecords(ZRDictionary { { "Separate Media", true }, { "Hide Item Counts", false } },
        preferences + QStringLiteral("/Other.plist"), ZRPropertyList::Format::Binary);
    writeRecords(ZRArray { storage("Library", "Library", "T1", ZRArray::create()) }, indexPath(),
        ZRPropertyList::Format::Binary);
    controller().loadLibraryWithDatabase({}, false);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Do Not Remember Player Position")));
    // Checking for nil tells a key that was not set from one that was set to zero or false.
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Last Watched Count")).isNil());
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Pre-Startup Scripts")).isNil());
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Separate Media")).isNil());
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Hide Item Counts")));

    // Saving writes the keys with a value and leaves the others out; the foreign
    // file stays as it was.
    defaults().setInteger(3, QStringLiteral("Missing Movies Mode"));
    ASSERT_TRUE(controller().saveLibrary());
    const ZRDictionary general
        = ZRPropertyList::readFile(preferences + QStringLiteral("/General.plist")).toDictionary();
    EXPECT_TRUE(general.boolForKey(QStringLiteral("Do Not Remember Player Position")));
    // The key was in this file before the save. Its absence shows that the file is written anew
    // from the user defaults and not merged with its old content.
    EXPECT_FALSE(general.containsKey(QStringLiteral("Pre-Startup Scripts")));
    EXPECT_FALSE(general.containsKey(QStringLiteral("Batch Rename Sequence Identifier")));
    const ZRDictionary library
        = ZRPropertyList::readFile(preferences + QStringLiteral("/Library.plist")).toDictionary();
    // No Library file existed before; the save makes it because one of its keys now has a value.
    EXPECT_EQ(library.integerForKey(QStringLiteral("Missing Movies Mode")), 3);
    EXPECT_TRUE(ZRPropertyList::readFile(preferences + QStringLiteral("/Other.plist"))
                    .toDictionary()
                    .boolForKey(QStringLiteral("Separate Media")));
}

// --- Loading and saving ---

TEST_F(ZRLibraryIndexTest, CurrentLayoutRoundTrips)
{
    const ZRArray fixture = currentLayout();
    writeRecords(fixture, indexPath(), ZRPropertyList::Format::XML); // any format is read
    controller().loadLibraryWithDatabase({}, false);

    // The tree: originals made from the records, indexed containers, the backup.
    const ZRDictionary movies = controller().libraryStorageMoviesSection();
    // The section is sorted by name in descending order, which would put "Group" before "A". The
    // names come in the order of the records instead, because sorting does not touch the raw
    // children.
    EXPECT_EQ(childNames(movies), QStringList({ "A", "Group" }));
    EXPECT_FALSE(controller().containersByID().dictionaryForKey(QStringLiteral("G1")).isNil());
    // The backup may still be on its way when the load returns, so it has to be waited for. It is
    // compared byte by byte: the backup is a copy of the XML file as it was read.
    controller().waitForLibraryIndexBackup();
    EXPECT_EQ(readBytes(backupPath()), readBytes(indexPath()));

    const ZRArray saved = expectStableRoundTrip();
    // Apart from the bookmarks, which the save adds, loading and saving must bring back the
    // fixture exactly.
    EXPECT_EQ(withoutBookmarks(saved), ZRValue(fixture)) << ZRValue(saved).debugDescription().toStdString();
    // The files in the library folder carry their bookmarks.
    const ZRDictionary movieA = saved.objectAtIndex(0)
                                    .toDictionary()
                                    .arrayForKey(kChildren)
                                    .objectAtIndex(0)
                                    .toDictionary()
                                    .arrayForKey(kChildren)
                                    .objectAtIndex(0)
                                    .toDictionary();
    EXPECT_FALSE(movieA.dataForKey(QStringLiteral("Bookmark")).isEmpty());

    // An outside reader reads the saved index.
    QProcess python;
    // Needs python3 on the search path. With -c, the argument after the program text becomes
    // sys.argv[1], here the path of the index.
    python.start(QStringLiteral("python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                           "print(len(d), d[0]['Children'][0]['Children'][1]['Index Sequence'], "
                           "d[0]['Children'][0]['Children'][0]['User Settings']['Tags']['genre']['Value'])"),
            indexPath() });
    // The wait also fails if the program could not be started, so a missing interpreter ends the
    // test here.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Stands for five storages, the group's sequence and the genre tag of the first movie;
    // trimming removes the line break that print adds.
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("5 M3,M2 Drama"));
}

// The movie d.mov is put into three places: as a proxy in a smart group and in a new group, and as
// an original in Downloads. None of them may bring its record into the saved index.
TEST_F(ZRLibraryIndexTest, SaveLeavesOutProxiesAndDerivedChildren)
{
    writeRecords(currentLayout(), indexPath(), ZRPropertyList::Format::Binary);
    controller().loadLibraryWithDatabase({}, false);
    const auto original = ZRMovieRepresentationPrototype::movieRepresentationWithPath(makeFile("d.mov"));
    // This dictionary belongs to the controller's tree, so the children set on it are the ones the
    // save comes across.
    ZRDictionary smart = controller().smartGroupStorage().arrayForKey(kChildren).firstObject().toDictionary();
    smart.setObject(ZRArray { ZRValue(original->proxy()) }, kChildren);
    controller().downloadStorage().setObject(ZRArray { ZRValue(original) }, kChildren);
    ZRDictionary group = ZRLibraryContainer::create(QStringLiteral("New")).record(); // no unique ID yet
    group.setObject(ZRArray { ZRValue(original->proxy()) }, kChildren);
    controller().libraryStorageMoviesSection().arrayForKey(kChildren).addObject(group);

    const ZRArray saved = saveAndRead();
    QStringList ids;
    collectMovieIDs(saved, ids);
    // Just the four movies of the fixture remain, in file order; a fifth ID would be that of
    // d.mov.
    EXPECT_EQ(ids, QStringList({ "M1", "M2", "M3", "M4" }));
    // The save gave the group its ID, so it can be read only now, from the dictionary that was
    // added to the tree.
    const QString groupID = group.stringForKey(QStringLiteral("Unique ID"));
    EXPECT_FALSE(groupID.isEmpty());
    // The new ID must also be registered, and for the group in the tree itself rather than for a
    // copy.
    EXPECT_TRUE(controller().containersByID().dictionaryForKey(groupID).isIdenticalTo(group));
}

TEST_F(ZRLibraryIndexTest, EarlierProductsIndexIsTakenOver)
{
    const ZRArray fixture = currentLayout();
    const QString earlier = libraryFolder + QStringLiteral("/Tessaly.library/Tessaly.libraryindex");
    writeRecords(fixture, earlier, ZRPropertyList::Format::Binary);
    // Read before the load, because the load renames the earlier folder and this path is gone
    // afterwards.
    const QByteArray bytes = readBytes(earlier);
    controller().loadLibraryWithDatabase({}, false);
    controller().waitForLibraryIndexBackup();
    EXPECT_EQ(readBytes(backupPath()), bytes);
    // Taking the library over writes a backup but no index under the new name; that one is written
    // by the first save.
    EXPECT_FALSE(fileExistsAtPath(indexPath()));
    const ZRArray saved = expectStableRoundTrip();
    EXPECT_EQ(withoutBookmarks(saved), ZRValue(fixture));
}

// The oldest layout is a flat list without storages, with IDs under "Persikey". Its parts have to
// be sorted into the storages of today, and older settings turned into their present form.
TEST_F(ZRLibraryIndexTest, OldestLayoutIsConverted)
{
    const QString x = makeFile(QStringLiteral("x.mov"));
    const QString y = makeFile(QStringLiteral("y.mov"));
    // The entries take different ways: "Old Group" and "Nested" go to the Movies section, the
    // smart group inside "Nested" to the smart groups, the movie inside "Playlist" to the
    // Temporary storage, and the .DS_Store record nowhere.
    const ZRArray oldest {
        ZRDictionary { { "Type", "Container" }, { "Name", "Old Group" }, { "Persikey", "P1" }, { "List Group", true },
            { "Children",
                ZRArray { ZRDictionary { { "Path", x },
                    { "User Settings",
                        ZRDictionary { { "Unique ID", "MX" }, { "Artist", "Someone" }, { "Tags", ZRDictionary() },
                            { "Date", ZRDate::fromReferenceDateSeconds(100) } } } } } } },
        ZRDictionary { { "Type", "Container" }, { "Name", "Nested" }, { "Persikey", "P2" }, { "Preview Mode", 1 },
            { "Children",
                ZRArray { ZRDictionary {
                    { "Type", "Container" }, { "Name", "Old Smart" }, { "Smart", true }, { "Persikey", "P3" } } } } },
        ZRDictionary { { "Path", stringByAbbreviatingWithTildeInPath(libraryFolder) + "/.DS_Store" } },
        ZRDictionary { { "Type", "Container" }, { "Name", "Playlist" },
            { "Children", ZRArray { ZRDictionary { { "Path", y }, { "User Settings", settings("MY", "Y") } } } } },
    };
    // The folder has neither an index nor a backup, so the load gets as far as this older file
    // name.
    writeRecords(
        oldest, libraryFolder + QStringLiteral("/Movra.library/Tessaly Library.database"), ZRPropertyList::Format::XML);
    controller().loadLibraryWithDatabase({}, false);

    EXPECT_EQ(roles(), QStringList({ "Library", "Temporary", "iTunes", "iPhoto", "Downloads", "Smart Groups" }));
    const ZRDictionary movies = controller().libraryStorageMoviesSection();
    EXPECT_EQ(childNames(movies), QStringList({ "Old Group", "Nested" })); // the taboo file is dropped
    const ZRDictionary oldGroup = controller().containersByID().dictionaryForKey(QStringLiteral("P1"));
    // "List Group" becomes display mode 0 here, and "Preview Mode" 1 becomes mode 11 in the next
    // check.
    EXPECT_EQ(ZRLibraryContainer(oldGroup).displayMode(), 0);
    EXPECT_EQ(
        ZRLibraryContainer(controller().containersByID().dictionaryForKey(QStringLiteral("P2"))).displayMode(), 11);
    const auto movie = oldGroup.arrayForKey(kChildren).firstObject().objectAs<ZRMovieRepresentationPrototype>();
    ASSERT_TRUE(movie);
    // The artist was a plain entry of the settings and is now a tag, found here by its lowercase
    // name and value. The old entry is removed, so the value is not kept twice.
    EXPECT_EQ(movie->cachedLowercaseValueForLowercaseTag(QStringLiteral("artist")), QStringLiteral("someone"));
    EXPECT_FALSE(movie->userSettings().containsKey(QStringLiteral("Artist")));
    // The fresh "Added Timestamp" made way for the older "Date" (the refresh has read it since).
    EXPECT_EQ(movie->date(), ZRDate::fromReferenceDateSeconds(100));
    EXPECT_EQ(childNames(controller().temporaryStorage()), QStringList({ "Y" }));
    // The smart group was a child of "Nested" and has been lifted out of it, while "Nested" itself
    // stays in the Movies section.
    EXPECT_EQ(childNames(controller().smartGroupStorage()), QStringList({ "Old Smart" }));

    // After the conversion the library must behave like a current one, so a saved and reloaded
    // copy may not change any more.
    const ZRArray saved = expectStableRoundTrip();
    EXPECT_EQ(
        saved.objectAtIndex(1).toDictionary().stringForKey(QStringLiteral("Top Level")), QStringLiteral("Temporary"));
}

// Each movie's saved settings record becomes its own: its entries stay, and a
// record without a date added in either form is given the present one.
TEST_F(ZRLibraryIndexTest, LoadedMoviesKeepTheirSettingsAndGetADateAddedOnlyWhereNoneIsSaved)
{
    const ZRDate saved = ZRDate::fromReferenceDateSeconds(600000000);
    const ZRDate older = ZRDate::fromReferenceDateSeconds(100);
    // D1 has the current form of the date, D2 the older one, D3 and D4 none. The last two differ
    // in being a file and a web movie, because both kinds have to be stamped.
    const struct {
        const char* uniqueID;
        ZRDictionary settings;
        bool isWebMovie;
        std::optional<ZRDate> date; // none: stamped at the load
    } cases[] = {
        { "D1", ZRDictionary { { "Rating", 3 }, { "Added Timestamp", saved.secondsSince1970 } }, false, saved },
        { "D2", ZRDictionary { { "Rating", 3 }, { "Date", older } }, false, older },
        { "D3", ZRDictionary { { "Rating", 3 } }, false, std::nullopt },
        { "D4", ZRDictionary { { "Rating", 3 } }, true, std::nullopt },
    };
    ZRArray children = ZRArray::create();
    for (const auto& c : cases) {
        // A copy is needed because a plain assignment would share the content, and setting the ID
        // would then change the table.
        ZRDictionary settings = c.settings.copy();
        settings.setObject(QString::fromUtf8(c.uniqueID), QStringLiteral("Unique ID"));
        children.addObject(c.isWebMovie
                ? ZRDictionary { { "URL", QStringLiteral("https://example.com/%1").arg(c.uniqueID) },
                      { "User Settings", settings } }
                : ZRDictionary { { "Path", makeFile(QStringLiteral("%1.mov").arg(c.uniqueID)) },
                      { "User Settings", settings } });
    }
    writeRecords(ZRArray { storage(QStringLiteral("Library"), QStringLiteral("Library"), QStringLiteral("T1"),
                     ZRArray { container(QStringLiteral("Group"), QStringLiteral("G1"), children) }) },
        indexPath(), ZRPropertyList::Format::Binary);
    // The two times enclose the load, so a stamped date can be checked without knowing it exactly.
    const ZRDate before = ZRDate::now();
    controller().loadLibraryWithDatabase({}, false);
    const ZRDate after = ZRDate::now();

    const ZRDictionary group = controller().containersByID().dictionaryForKey(QStringLiteral("G1"));
    const ZRArray movies = group.arrayForKey(kChildren);
    // The loop pairs movies and cases by index, so a lost movie must end the test before that.
    ASSERT_EQ(movies.count(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < movies.count(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.uniqueID);
        const auto movie = movies.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>();
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->uniqueLibraryID(), QString::fromUtf8(c.uniqueID));
        EXPECT_EQ(movie->userSettings().integerForKey(QStringLiteral("Rating")), 3);
        if (c.date) {
            EXPECT_EQ(movie->date(), *c.date);
        } else {
            EXPECT_GE(movie->date(), before);
            EXPECT_LE(movie->date(), after);
        }
        // Holds for D2 as well, which was saved with just the older "Date": after the load its
        // settings have the current entry too.
        EXPECT_TRUE(movie->userSettings().containsKey(QStringLiteral("Added Timestamp")));
    }
    expectStableRoundTrip();
}

// A movie whose saved path is gone is found by its relative path in the library
// folder, but only by a relative path that begins with "/" and has no ".."
// component.
TEST_F(ZRLibraryIndexTest, RelativePathsFindMovedMoviesOnlyInsideTheLibraryFolder)
{
    const QString inside = makeFile(QStringLiteral("Movies/a.mov"));
    const QString dotted = makeFile(QStringLiteral("..hidden/b.mov"));
    // This file exists so that a refusal can be noticed: "/Movies/../Movies/c.mov" would lead to
    // it if the ".." were followed.
    makeFile(QStringLiteral("Movies/c.mov"));
    // The saved paths begin with a folder that does not exist, so the relative path is the one way
    // left to find a movie.
    const QString gone = QStringLiteral("/nonexistent-volume/old library");
    // A refused relative path leaves the movie with its saved path unchanged. The name "..hidden"
    // is accepted because it merely begins with two dots; what counts is a whole component equal
    // to "..".
    const struct {
        const char* relativePath;
        QString path; // the movie's path after the load
    } cases[] = {
        { "/Movies/a.mov", inside },
        { "/..hidden/b.mov", dotted },
        { "/Movies/../Movies/c.mov", gone + "/Movies/../Movies/c.mov" },
        { "/../Movies/c.mov", gone + "/../Movies/c.mov" },
        { "Movies/c.mov", gone + "Movies/c.mov" },
    };
    ZRArray children = ZRArray::create();
    for (const auto& c : cases) {
        const QString relativePath = QString::fromUtf8(c.relativePath);
        // The relative path also serves as ID and name, which makes each record distinct.
        children.addObject(ZRDictionary { { "Path", gone + relativePath }, { "Relative Path", relativePath },
            { "User Settings", settings(relativePath, relativePath) } });
    }
    writeRecords(ZRArray { storage(QStringLiteral("Library"), QStringLiteral("Library"), QStringLiteral("T1"),
                     ZRArray { container(QStringLiteral("Group"), QStringLiteral("G1"), children) }) },
        indexPath(), ZRPropertyList::Format::Binary);
    controller().loadLibraryWithDatabase({}, false);

    const ZRArray movies = controller().containersByID().dictionaryForKey(QStringLiteral("G1")).arrayForKey(kChildren);
    ASSERT_EQ(movies.count(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < movies.count(); ++i) {
        SCOPED_TRACE(cases[i].relativePath);
        EXPECT_EQ(movies.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>()->path(), cases[i].path);
    }
}

TEST_F(ZRLibraryIndexTest, DamagedIndexIsKeptAsideAndTheBackupLoads)
{
    writeRecords(currentLayout(), backupPath(), ZRPropertyList::Format::Binary);
    // The first eight bytes are the signature of a binary property list, so the file is recognised
    // as one and fails on its content.
    const QByteArray garbage("bplist00 this is no property list");
    writeBytes(indexPath(), garbage);
    controller().loadLibraryWithDatabase({}, false);

    EXPECT_EQ(childNames(controller().libraryStorageMoviesSection()), QStringList({ "A", "Group" }));
    EXPECT_EQ(readBytes(indexPath()), garbage); // left in place
    const QString damaged = settingsFolder() + QStringLiteral("/Movra.damaged.libraryindex");
    // The damaged file is copied, not moved: the index keeps its bytes, and the copy survives the
    // save that replaces the index.
    EXPECT_EQ(readBytes(damaged), garbage);
    EXPECT_EQ(alerts, QStringList({ "Library index damaged" }));

    // Saving replaces the index; the damaged copy stays, and a second damage finds
    // the next free name.
    ASSERT_TRUE(controller().saveLibrary());
    EXPECT_FALSE(ZRPropertyList::readFile(indexPath()).toArray().isEmpty());
    // Different bytes from the first time, so that the two kept copies can be told apart.
    writeBytes(indexPath(), "also damaged");
    controller().loadLibraryWithDatabase({}, false);
    // The first copy must not be overwritten by the second; that one gets a number in its name.
    EXPECT_EQ(readBytes(damaged), garbage);
    EXPECT_EQ(
        readBytes(settingsFolder() + QStringLiteral("/Movra.damaged 1.libraryindex")), QByteArray("also damaged"));
    EXPECT_EQ(childNames(controller().libraryStorageMoviesSection()), QStringList({ "A", "Group" }));
}

// An index made to exhaust memory is refused by the reader like a damaged one: the
// backup loads, the file is kept aside, and the user is told.
TEST_F(ZRLibraryIndexTest, HostileIndexIsKeptAsideAndTheBackupLoads)
{
    // One file is binary and one is XML, so that both forms of property list are shown to be
    // refused.
    const QByteArray hostile[] = {
        ZRHostilePropertyLists::binaryManyReferencesToLargeData(),
        ZRHostilePropertyLists::xmlEntityExpansion(),
    };
    const QString damaged = settingsFolder() + QStringLiteral("/Movra.damaged.libraryindex");
    for (const QByteArray& file : hostile) {
        writeRecords(currentLayout(), backupPath(), ZRPropertyList::Format::Binary);
        writeBytes(indexPath(), file);
        // Without this removal, the second round would find the name taken and use "Movra.damaged
        // 1", and the check below would read the copy of the first round.
        QFile::remove(damaged);
        alerts.clear();
        logged.clear();
        controller().loadLibraryWithDatabase({}, false);

        EXPECT_EQ(childNames(controller().libraryStorageMoviesSection()), QStringList({ "A", "Group" }));
        EXPECT_EQ(childNames(controller().temporaryStorage()), QStringList({ "C" }));
        EXPECT_EQ(readBytes(damaged), file);
        // Any backup still being written has to finish first; otherwise the last check could read
        // the backup before the refused file replaced it and miss the mistake.
        controller().waitForLibraryIndexBackup();
        EXPECT_EQ(alerts, QStringList({ "Library index damaged" }));
        EXPECT_TRUE(logged.contains(QStringLiteral("cannot read library index <%1>").arg(indexPath())))
            << logged.join('\n').toStdString();
        // The layout is built again just to count its storages, which are five.
        EXPECT_EQ(ZRPropertyList::readFile(backupPath()).toArray().count(), currentLayout().count())
            << "the backup is not replaced by the refused file";
    }
}

TEST_F(ZRLibraryIndexTest, FailedWritesAnswerNoAndAnnounceNothing)
{
    ZRDistributedNotificationCenter& center = ZRDistributedNotificationCenter::defaultCenter();
    QStringList savedPaths;
    // The callback writes into a local list, so the observer has to be removed before the test
    // returns.
    const int token = center.addObserver(QStringLiteral("com.orbitfold.Movra: Saved Library"), {},
        [&](const ZRDistributedNotificationCenter::Notification& n) {
            // Other test programs may post on the same bus.
            if (n.object.startsWith(folder->path()))
                savedPaths << n.object;
        });
    // Waits the full half second, because there is no event to wait for when a notification is
    // expected not to come.
    const auto waitForNotifications = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // The notifications travel over the D-Bus session bus. Without one nothing can arrive, so the
    // check for a received announcement is left out, while the checks that none came still hold.
    const bool hasBus = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");

    // The settings sections cannot be written ("Preferences" is a file).
    writeRecords(currentLayout(), indexPath(), ZRPropertyList::Format::Binary);
    controller().loadLibraryWithDatabase({}, false);
    // The folder may exist already, and a plain file can take its name only once it is gone.
    QDir(settingsFolder() + QStringLiteral("/Preferences")).removeRecursively();
    writeBytes(settingsFolder() + QStringLiteral("/Preferences"), "a file");
    // No movie uses this image, so a clean-up would remove it. It therefore shows whether the
    // clean-up ran.
    writeBytes(settingsFolder() + QStringLiteral("/Cover Images/stray.png"), "png");
    defaults().setBool(true, QStringLiteral("Clean Up Cached Images"));
    logged.clear();
    EXPECT_FALSE(controller().saveLibraryAndCleanUpCoverAndPosterImages(true, true));
    EXPECT_TRUE(logged.filter(QStringLiteral("cannot write <")).size() >= 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(fileExistsAtPath(settingsFolder() + QStringLiteral("/Cover Images/stray.png"))); // no clean-up
    // The request for a clean-up stays set after the failed save, so it is not lost for the next
    // one.
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Clean Up Cached Images")));
    waitForNotifications();
    EXPECT_TRUE(savedPaths.isEmpty());

    // With the sections writable, the same save succeeds, cleans up and announces.
    QFile::remove(settingsFolder() + QStringLiteral("/Preferences"));
    // The arguments are the same as before. The different outcome is due to the removed file
    // alone.
    EXPECT_TRUE(controller().saveLibraryAndCleanUpCoverAndPosterImages(true, true));
    EXPECT_FALSE(fileExistsAtPath(settingsFolder() + QStringLiteral("/Cover Images/stray.png")));
    EXPECT_TRUE(logged.contains(QStringLiteral("removed stray cover image <stray.png>")));
    if (hasBus) {
        waitForNotifications();
        // Exactly one announcement is expected, carrying the path of the index; the failed save
        // before must not have added another.
        EXPECT_EQ(savedPaths, QStringList({ indexPath() }));
    }

    // The library folder lies below a file: nothing can be written.
    savedPaths.clear();
    writeBytes(folder->path() + QStringLiteral("/plain file"), "x");
    // No folder can be made below a regular file, whatever the rights of the user who runs the
    // test. This makes the failure reliable where a write-protected folder would not stop root.
    defaults().setObject(folder->path() + QStringLiteral("/plain file/Library"), QStringLiteral("Library Path"));
    logged.clear();
    EXPECT_FALSE(controller().saveLibrary());
    EXPECT_TRUE(logged.filter(QStringLiteral("cannot write <")).size() >= 1) << logged.join('\n').toStdString();
    waitForNotifications();
    EXPECT_TRUE(savedPaths.isEmpty());
    center.removeObserver(token);
}

TEST_F(ZRLibraryIndexTest, EmptyIndexGivesAFreshLibraryAndTheOlderDefaultIsAFallback)
{
    // An index that parses to an empty array gives a fresh library, not a fallback.
    writeRecords(ZRArray::create(), indexPath(), ZRPropertyList::Format::Binary);
    // The ID "D" tells this library from a fresh one: it must not appear while an index can be
    // read, even an empty one.
    defaults().setObject(ZRArray { storage("Library", "From Defaults", "D", ZRArray::create()) }, "Library");
    controller().loadLibraryWithDatabase({}, true);
    EXPECT_NE(controller().libraryStorage().stringForKey(QStringLiteral("Unique ID")), QStringLiteral("D"));
    EXPECT_EQ(roles(), QStringList({ "Library", "Temporary", "Downloads", "Conversions", "Smart Groups" }));
    EXPECT_FALSE(controller().libraryVolumeWasInaccessible());
    // The older default is used when nothing can be read, and removed by a save.
    controller().waitForLibraryIndexBackup();
    QFile::remove(indexPath());
    // With the index and its backup both gone, the default is the last source left. The wait
    // before the removals keeps a late backup from coming back.
    QFile::remove(backupPath());
    controller().loadLibraryWithDatabase({}, true);
    EXPECT_EQ(controller().libraryStorage().stringForKey(QStringLiteral("Unique ID")), QStringLiteral("D"));
    ASSERT_TRUE(controller().saveLibrary());
    // The library is in the index file now, so the default is dropped and cannot bring back an old
    // state later.
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("Library")).isNil());
    EXPECT_TRUE(alerts.isEmpty());
}

// A library that could not be reached is replaced in memory by a fresh one. The controller
// remembers this, so that the fresh library is not written over the real one without a question.
TEST_F(ZRLibraryIndexTest, LibraryOnAMissingVolumeStartsFreshAndIsNotSavedOver)
{
    // The made-up mount table contains just the root file system, so a path below /mnt counts as a
    // volume that is not mounted.
    ZRMountTable::setSource([] { return QByteArray("/dev/root / ext4 rw 0 0\n"); });
    // The random part keeps the name from matching a folder that really exists on the machine.
    const QString volume = QStringLiteral("/mnt/MovraTest-") + QUuid::createUuid().toString(QUuid::Id128);
    defaults().setObject(volume + QStringLiteral("/Movra"), QStringLiteral("Library Path"));
    controller().loadLibraryWithDatabase({}, false);
    EXPECT_TRUE(controller().libraryVolumeWasInaccessible());
    EXPECT_EQ(alerts, QStringList({ "Library folder not available" }));
    EXPECT_EQ(roles(), QStringList({ "Library", "Temporary", "Downloads", "Conversions", "Smart Groups" }));
    EXPECT_FALSE(fileExistsAtPath(volume)); // nothing made at the mount point

    logged.clear();
    EXPECT_FALSE(controller().saveLibrary());
    // The log names the volume, /mnt/MovraTest-..., and not the library folder below it.
    EXPECT_TRUE(logged.contains(QStringLiteral("cannot save library: volume <%1> not available").arg(volume)))
        << logged.join('\n').toStdString();
    EXPECT_FALSE(fileExistsAtPath(volume));
    // From here on the made-up table no longer applies, and the library path is moved to the
    // test's own folder.
    ZRMountTable::setSource({});

    // Back on a mounted folder, the fresh library asks before it overwrites.
    defaults().setObject(libraryFolder, QStringLiteral("Library Path"));
    alertAnswer = 1; // "Cancel"
    EXPECT_FALSE(controller().saveLibrary());
    // There was no index in this folder to begin with: the question comes from the remembered
    // state, not from a file that was found. A cancelled save leaves nothing behind.
    EXPECT_FALSE(fileExistsAtPath(indexPath()));
    EXPECT_EQ(alerts.last(), QStringLiteral("Overwrite existing library?"));
    alertAnswer = 0; // "Overwrite Library"
    // After "Cancel" the state is still remembered, so this save asks again. Only its success
    // clears the state, and the next save goes through without an alert.
    EXPECT_TRUE(controller().saveLibrary());
    EXPECT_FALSE(controller().libraryVolumeWasInaccessible());
    alerts.clear();
    EXPECT_TRUE(controller().saveLibrary());
    EXPECT_TRUE(alerts.isEmpty()); // asked once
}
