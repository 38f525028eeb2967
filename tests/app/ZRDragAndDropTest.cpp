// Drags and drops over the real controller, on a library folder with real files:
// the operation rule, the drop of dragged items and of files from outside, and the
// outline's, the group list's and the grid's drop operations with real drag data.

#include "index/ZRLibraryIndexFixture.h"
#include "support/ZRLibraryRecords.h"
#include "support/ZRWaitUntil.h"

#include "app/ZRMimeDataExtensions.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRMovieOutlineView.h"
#include "kit/events/ZRCurrentEvent.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace {
// Key of a container record's child array. The tests read it to check results and write to it to
// change the library behind the controller's back.
const QString kChildren = QStringLiteral("Children");
// Qt's drop actions as plain integers, the form in which the case tables keep their expected
// answers. IgnoreAction stands for a refused drag.
constexpr int None = Qt::IgnoreAction;
constexpr int Copy = Qt::CopyAction;
constexpr int Move = Qt::MoveAction;

// Keeps the stored order, so comparing the result with a list checks the position of each child as
// well as its presence.
QStringList childIDs(const ZRDictionary& container) { return uniqueIDsOf(container.arrayForKey(kChildren)); }

// A missing array reads as an empty list, so a record without the key fails a comparison instead
// of being read through a nil array.
QStringList stringsOf(const ZRArray& array) { return array.isNil() ? QStringList() : array.stringList(); }

// Drag data as another program offers it: a list of URLs, and more types.
std::unique_ptr<QMimeData> outsideDrag(const QList<QUrl>& urls, const QList<QPair<QString, QByteArray>>& more = {})
{
    auto data = std::make_unique<QMimeData>();
    // Without URLs the URL type is left off altogether, so a drag such as a promise alone offers
    // just the types listed in more, not an empty URL list beside them.
    if (!urls.isEmpty())
        data->setUrls(urls);
    for (const auto& [type, bytes] : more)
        data->setData(type, bytes);
    return data;
}
} // namespace

// The library:
//   Library: Movies section: G1 by name (M1 "Star Trek", M2, M3 "Star Wars", M4), G2 (M5),
//            the manual group G3 (M7, M8)
//   Temporary: M6
//   Smart Groups: the static playlist P1 (M2), the smart group S1 by genre, whose
//            subgroup "Drama" holds M1
class ZRDragAndDropTest : public ZRLibraryIndexFixture {
protected:
    // Writes the library as records to the index path and then lets the controller load it, so the
    // tests work on containers and movies that came in by the normal loading path. The records
    // must be complete before the write; the refresh at the end comes after the load because it
    // works on the loaded tree.
    void SetUp() override
    {
        ZRLibraryIndexFixture::SetUp();
        // The interface files are loaded only while the controller has no main window; a
        // controller that already has one keeps it.
        if (!controller().mainWindow()) {
            ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), &controller());
            ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), &controller());
        }
        // Makes the real file Movies/<id>.mov along with the record. Genre and name are optional:
        // M2, for instance, gets neither, which later matters for the name of a playlist made from
        // it.
        const auto movie = [this](const QString& id, const QString& name = QString(), const QString& genre = QString()) {
            ZRDictionary record = movieRecord(makeFile(QStringLiteral("Movies/%1.mov").arg(id)), id,
                genre.isEmpty() ? ZRDictionary() : ZRDictionary { { "genre", tag(QStringLiteral("Genre"), genre) } });
            // Writes through the settings dictionary that the record already holds. Dictionaries
            // are shared handles, so the nested one does not have to be put back into the record.
            if (!name.isEmpty())
                record.dictionaryForKey(QStringLiteral("User Settings")).setObject(name, QStringLiteral("Name"));
            return record;
        };
        // The stored order M1, M2, M3, M4 is what the drop indexes of the tests count in, while
        // the sorting criterion set below decides how the group list shows the rows.
        ZRDictionary sorted = containerRecord(QStringLiteral("G1"), QStringLiteral("G1"),
            ZRArray { movie("M1", "Star Trek", "Drama"), movie("M2"), movie("M3", "Star Wars"), movie("M4") });
        sorted.setObject(QStringLiteral("GroupListName"), QStringLiteral("Group Sorting Criterion"));
        ZRDictionary manual = containerRecord(QStringLiteral("G3"), QStringLiteral("G3"), ZRArray { movie("M7"), movie("M8") });
        // Sorting by index makes G3 the manual group: its rows have positions of their own, so the
        // group list can place a drop between them. In G1, sorted by name, it cannot.
        manual.setObject(QStringLiteral("GroupListIndex"), QStringLiteral("Group Sorting Criterion"));
        ZRDictionary section = containerRecord(QStringLiteral("Movies"), QStringLiteral("Movies"),
            ZRArray { sorted,
                containerRecord(QStringLiteral("G2"), QStringLiteral("G2"), ZRArray { movie("M5", QString(), "Comedy") }),
                manual });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        // The playlist's record has no children. It names M2 by its ID under "Static Proxies", and
        // the proxy that playlistProxy() returns is generated from that list.
        ZRDictionary playlist = containerRecord(QStringLiteral("P1"), QStringLiteral("P1"), ZRArray::create());
        playlist.setObject(ZRArray { "M2" }, QStringLiteral("Static Proxies"));
        // S1 starts without children too. Subdividing by the Genre tag is what gives it subgroups,
        // and M1's genre "Drama" yields the one that dramaSubgroup() finds.
        ZRDictionary smart = containerRecord(QStringLiteral("S1"), QStringLiteral("S1"), ZRArray::create());
        smart.setBool(true, QStringLiteral("Smart"));
        smart.setObject(ZRDictionary { { "Rating", ZRDictionary { { "Enabled", true }, { "Action", 2 }, { "Value", 100 } } },
                            { "Subdivider Tag", "Genre" } },
            QStringLiteral("Criteria"));
        // The storages get fixed IDs so that the cases can name them as drop places: T1 is the
        // Library, T2 the Temporary storage and T5 the one that holds the playlists.
        const ZRArray records { storageRecord(QStringLiteral("Library"), QStringLiteral("T1"), ZRArray { section }),
            storageRecord(QStringLiteral("Temporary"), QStringLiteral("T2"), ZRArray { movie("M6") }),
            storageRecord(QStringLiteral("Smart Groups"), QStringLiteral("T5"), ZRArray { playlist, smart }) };
        writeRecords(records, indexPath(), ZRPropertyList::Format::Binary);
        controller().loadLibraryWithDatabase({}, false);
        refresh();
    }
    // The dragged items and the shown group belong to this test's library, so the controller has
    // to let go of them before the base fixture is torn down.
    void TearDown() override
    {
        controller().invalidateDraggedLibraryItemsCache();
        controller().setGroupItemsParent({});
        controller().setGroupMovieItems({});
        ZRLibraryIndexFixture::TearDown();
    }

    // Brings the generated children up to date with the records. A drop into a static playlist
    // changes its list of IDs at once, but the tests read the matching proxies only after this
    // call.
    void refresh() { controller().updateLibraryAndInvalidateDependencies(true, false, false); }
    // Returns the live record, not a copy: setting its children changes the library itself, and a
    // drop shows up in the next lookup.
    ZRDictionary container(const QString& id) { return controller().containersByID().dictionaryForKey(id); }
    // Looks among originals only. A playlist proxy has the same ID as its movie, so a lookup that
    // included proxies could not tell which of the two it returned.
    ZRValue movie(const QString& id) { return controller().nonProxyFilteredMovieRepresentationsByID().objectForKey(id); }
    // Keeps the order of the IDs, which becomes the order of the dragged items.
    ZRArray movies(const QStringList& ids)
    {
        ZRArray array = ZRArray::create();
        for (const QString& id : ids)
            array.addObject(movie(id));
        return array;
    }
    // The Drama subgroup of S1.
    ZRDictionary dramaSubgroup()
    {
        // The subgroup is generated, so it is found by its name among S1's children and not by a
        // fixed ID. Children that are no dictionaries are passed over.
        for (const ZRValue& child : container(QStringLiteral("S1")).arrayForKey(kChildren)) {
            if (child.isDictionary() && child.toDictionary().stringForKey(QStringLiteral("Name")) == QLatin1String("Drama"))
                return child.toDictionary();
        }
        // A nil record means that there is no such subgroup. Callers must not pass it on as a drop
        // place unchecked, since a nil parent stands for the top level.
        return {};
    }
    // P1's proxy of M2.
    ZRValue playlistProxy() { return container(QStringLiteral("P1")).arrayForKey(kChildren).firstObject(); }
    // Packs the items as an internal drag of this application, unlike outsideDrag(). The outline
    // tests name the outline as the source; the others leave it null.
    std::unique_ptr<QMimeData> dragOf(const ZRArray& items, QObject* source = nullptr)
    {
        auto data = std::make_unique<QMimeData>();
        setLibraryItems(data.get(), items, source);
        return data;
    }
    // The index counts places among the parent's children as they are before the drop; -1 means
    // onto the parent and adds at the end. The URL list stays empty, so whatever is dropped has to
    // come from the drag data.
    bool dropInto(const QMimeData* data, const ZRDictionary& parent, qsizetype index, bool onto = false)
    {
        return controller().dropFileURLs({}, data, index, ZRLibraryContainer::childrenOfRecord(parent), parent, onto);
    }
    // Values are compared in lower case: the tag "Comedy" reads as "comedy" here.
    QString genreOf(const QString& id)
    {
        return ZRLibraryItemFromValue(movie(id))->cachedLowercaseValueForLowercaseTag(QStringLiteral("genre"));
    }
};

// Each case asks the rule for its answer without dropping anything, so all of them are judged
// against the same unchanged library.
TEST_F(ZRDragAndDropTest, TheOperationRuleJudgesEveryKindOfPlace)
{
    // Without this check a missing subgroup would reach its case as a nil parent, which means the
    // top level, and the case would judge another place than its label says.
    ASSERT_FALSE(dramaSubgroup().isNil());
    struct Case {
        const char* label;
        std::function<ZRArray()> items;
        std::function<ZRDictionary()> parent;
        // Place among the parent's children before the dragged ones are taken out, or -1 for onto
        // the parent itself.
        qsizetype index;
        // Whether the outline is passed as the asking view. It does not show the movies of a
        // Library group, so a place between them is refused there, while the same kind of place in
        // the Temporary storage is accepted.
        bool outline;
        int operation;
    };
    // The inner function takes its own copy of the list, because the parameter is gone by the time
    // the loop calls it. Items and parents are looked up only then.
    const auto ids = [this](QStringList list) { return [this, list] { return movies(list); }; };
    const auto in = [this](const char* id) { return [this, id] { return container(QString::fromLatin1(id)); }; };
    // G1 holds M1, M2, M3, M4 at 0 to 3. M2 sits at 1, so both index 1 (before it) and index 2
    // (after it) would leave the order as it is, and the answer is None. M3 at index 1 would land
    // between M1 and M2, so that is a Move. A block of two dropped between its own members also
    // counts as a Move.
    const Case cases[] = {
        { "nothing dragged", [] { return ZRArray::create(); }, in("G2"), -1, false, None },
        { "a movie into another group", ids({ "M1" }), in("G2"), -1, false, Move },
        { "one movie just above itself", ids({ "M2" }), in("G1"), 1, false, None },
        { "one movie just below itself", ids({ "M2" }), in("G1"), 2, false, None },
        { "one movie two places up", ids({ "M3" }), in("G1"), 1, false, Move },
        { "two movies between their own places", ids({ "M2", "M3" }), in("G1"), 2, false, Move },
        { "movies onto the group they are in", ids({ "M1", "M2" }), in("G1"), -1, false, None },
        { "a movie into a static playlist", ids({ "M1" }), in("P1"), -1, false, Copy },
        { "a movie onto a generated subgroup", ids({ "M5" }), [this] { return dramaSubgroup(); }, -1, false, Move },
        { "a movie onto a smart group without a branch", ids({ "M5" }), in("S1"), -1, false, None },
        { "a movie into the Temporary storage", ids({ "M1" }), in("T2"), -1, false, Move },
        { "a group into another group", [this] { return ZRArray { container("G1") }; }, in("G2"), -1, false, Move },
        { "a group into itself", [this] { return ZRArray { container("G1") }; }, in("G1"), -1, false, None },
        { "the Movies section", [this] { return ZRArray { container("Movies") }; }, in("G2"), -1, false, None },
        { "a storage", [this] { return ZRArray { container("T2") }; }, in("G2"), -1, false, None },
        { "a group into the top level", [this] { return ZRArray { container("G2") }; }, [] { return ZRDictionary(); },
            1, false, None },
        { "a group with movies into the playlists", [this] { return ZRArray { container("G2") }; }, in("P1"), -1,
            false, None },
        { "between an outline's rows of a Library group (movies hidden there)", ids({ "M1" }), in("G2"), 0, true, None },
        { "into the outline's Temporary storage between rows", ids({ "M1" }), in("T2"), 0, true, Move },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(controller().operationForDraggingLibraryItems(
                      c.items(), c.parent(), c.index, c.outline ? controller().libraryList() : nullptr, nullptr),
            c.operation);
        // The controller keeps what it has found out about the dragged items for the length of a
        // drag. Each case is a drag of its own, so this has to go before the next one.
        controller().invalidateDraggedLibraryItemsCache();
    }

    // A proxy stands for its original, unless moving originals by proxy is off.
    const ZRArray proxy { playlistProxy() };
    // The proxy sits in P1 while its original M2 sits in G1, so putting it into G2 is judged as
    // moving M2 there.
    EXPECT_EQ(controller().operationForDraggingLibraryItems(proxy, container("G2"), -1, nullptr, nullptr), Move);
    defaults().setBool(true, QStringLiteral("Prevent Moving Of Originals Via Proxy"));
    // The items are the same as before and only the setting has changed, so an answer built on
    // what was kept from the last call would still be Move.
    controller().invalidateDraggedLibraryItemsCache();
    EXPECT_EQ(controller().operationForDraggingLibraryItems(proxy, container("G2"), -1, nullptr, nullptr), None);

    // Onto the Playlists storage, or onto nothing in the outline: a new playlist there.
    for (const ZRDictionary& parent : { container("T5"), ZRDictionary() }) {
        // Filled in by the call with the storage that is to hold the new playlist. Both places
        // must name the very same record, T5. A nil parent leads there only with index -1; the
        // case above with index 1 at the top level is refused.
        ZRDictionary storage;
        EXPECT_EQ(controller().operationForDraggingLibraryItems(movies({ "M1" }), parent, -1, nullptr, &storage), Copy);
        EXPECT_TRUE(storage.isIdenticalTo(container("T5")));
    }
}

// The steps build on each other: each one starts from the order that the one before has left, so
// they cannot be rearranged or dropped singly.
TEST_F(ZRDragAndDropTest, DraggedItemsMoveCopyOrTagAsTheRuleSays)
{
    // Reordering inside the group: the block lands where it was dropped.
    auto drag = dragOf(movies({ "M1", "M2" }));
    // Index 4 is the end of the four children, counted with the dragged ones still in place.
    // Taking M1 and M2 out leaves M3, M4, and the block then goes behind them, not two places
    // further.
    ASSERT_TRUE(dropInto(drag.get(), container("G1"), 4));
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M3", "M4", "M1", "M2" }));
    drag = dragOf(movies({ "M2" }));
    // From M3, M4, M1, M2 the last child goes to the front.
    ASSERT_TRUE(dropInto(drag.get(), container("G1"), 0));
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M2", "M3", "M4", "M1" }));

    // Into another group: taken out of the first one.
    drag = dragOf(movies({ "M4" }));
    ASSERT_TRUE(dropInto(drag.get(), container("G2"), 0));
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M2", "M3", "M1" }));
    EXPECT_EQ(childIDs(container("G2")), QStringList({ "M4", "M5" }));

    // Into the static playlist that holds M2 already: only M1 and M3 join, as proxies,
    // in display order; the originals stay where they were.
    drag = dragOf(movies({ "M3", "M2", "M1" }));
    // M2 is in the drag and in the playlist already, so it is neither added twice nor moved: M3
    // and M1 go in at index 0 and M2 follows them.
    ASSERT_TRUE(dropInto(drag.get(), container("P1"), 0));
    EXPECT_EQ(stringsOf(container("P1").arrayForKey(QStringLiteral("Static Proxies"))), QStringList({ "M3", "M1", "M2" }));
    // The drop has changed only the ID list so far as checked above; the proxies among the
    // children are compared after the refresh.
    refresh();
    EXPECT_EQ(childIDs(container("P1")), QStringList({ "M3", "M1", "M2" }));
    EXPECT_TRUE(ZRLibraryItemFromValue(container("P1").arrayForKey(kChildren).firstObject())->isStaticPlaylistProxy());
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M2", "M3", "M1" }));
    // Reordering the playlist's proxies keeps its record in the new order.
    drag = dragOf(ZRArray { container("P1").arrayForKey(kChildren).lastObject() });
    // The last child of M3, M1, M2 is M2's proxy, so index 0 turns the ID list into M2, M3, M1.
    ASSERT_TRUE(dropInto(drag.get(), container("P1"), 0));
    EXPECT_EQ(stringsOf(container("P1").arrayForKey(QStringLiteral("Static Proxies"))), QStringList({ "M2", "M3", "M1" }));

    // A proxy moves its original.
    refresh();
    // After the refresh the first proxy is M2's. Dropping it onto G2 takes the original M2 out of
    // G1 and adds it at the end of G2.
    drag = dragOf(ZRArray { container("P1").arrayForKey(kChildren).firstObject() });
    ASSERT_TRUE(dropInto(drag.get(), container("G2"), -1));
    EXPECT_EQ(childIDs(container("G2")), QStringList({ "M4", "M5", "M2" }));
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M3", "M1" }));

    // Onto a generated subgroup: the movie takes its tag value and stays.
    refresh();
    // Fixes the starting value, so that the check after the drop proves a change.
    EXPECT_TRUE(genreOf("M5") == QLatin1String("comedy"));
    drag = dragOf(movies({ "M5" }));
    const ZRDictionary drama = dramaSubgroup();
    ASSERT_TRUE(dropInto(drag.get(), drama, -1, true));
    // Asks only that the new value is part of the genre, which leaves open whether the old one is
    // kept beside it.
    EXPECT_TRUE(genreOf("M5").contains(QLatin1String("drama"))) << genreOf("M5").toStdString();
    // The rule calls this drop a Move, yet M5 keeps its place in G2: for a generated subgroup the
    // drop changes the tag and not the tree.
    EXPECT_EQ(childIDs(container("G2")), QStringList({ "M4", "M5", "M2" }));

    // A refused drop changes nothing.
    drag = dragOf(movies({ "M1", "M3" }));
    // Both movies are in G1 already and are dropped onto it, which the rule answers with None.
    EXPECT_FALSE(dropInto(drag.get(), container("G1"), -1, true));
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M3", "M1" }));
}

TEST_F(ZRDragAndDropTest, ItemsThatLeftTheTreeDuringTheDragAreSkipped)
{
    // M5 stands before M1 in the drag, so the test also shows that a skipped item does not keep
    // the ones behind it from being moved.
    auto drag = dragOf(movies({ "M5", "M1" }));
    // A timer inside the drag's loop took M5 out of the library meanwhile.
    container("G2").setObject(ZRArray::create(), kChildren);
    // The drop still counts as taken because M1 is left to move. M5 must not come back into the
    // tree through the drag data, which was filled while it was still in G2.
    ASSERT_TRUE(dropInto(drag.get(), container("G3"), -1));
    EXPECT_EQ(childIDs(container("G3")), QStringList({ "M7", "M8", "M1" }));
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M2", "M3", "M4" }));
}

TEST_F(ZRDragAndDropTest, DroppingOnThePlaylistsMakesANamedStaticPlaylist)
{
    struct Case {
        QStringList dragged;
        QString name;
    };
    // The playlist is named after what the movies' names have in common: "Star Trek" and "Star
    // Wars" give "Star". M2 and M4 have no name set, so their playlist gets the fallback name.
    for (const Case& c : { Case { { "M1", "M3" }, "Star" }, Case { { "M2", "M4" }, "Untitled Playlist" } }) {
        auto drag = dragOf(movies(c.dragged));
        // Counted anew on each pass, since the playlist of the first pass stays in the storage
        // during the second.
        const qsizetype before = container("T5").arrayForKey(kChildren).count();
        ASSERT_TRUE(dropInto(drag.get(), container("T5"), -1, true));
        const ZRArray children = container("T5").arrayForKey(kChildren);
        ASSERT_EQ(children.count(), before + 1);
        // Looked up by name, because the storage also holds P1, S1 and, on the second pass, the
        // playlist made before.
        ZRDictionary made;
        for (const ZRValue& child : children) {
            if (child.toDictionary().stringForKey(QStringLiteral("Name")) == c.name)
                made = child.toDictionary();
        }
        ASSERT_FALSE(made.isNil()) << c.name.toStdString();
        EXPECT_EQ(made.stringForKey(QStringLiteral("Type")), QStringLiteral("Container"));
        EXPECT_EQ(stringsOf(made.arrayForKey(QStringLiteral("Static Proxies"))), c.dragged);
        ASSERT_FALSE(controller().selectedLibraryItems().isNil());
        // Identity, not equality: the selection must hold the record that is in the library, not a
        // copy of it.
        EXPECT_TRUE(controller().selectedLibraryItems().firstObject().isIdenticalTo(made)) << "the new playlist is selected";
    }
}

TEST_F(ZRDragAndDropTest, DropsFromOutsideTakeTheirFirstSource)
{
    const QString one = makeFile(QStringLiteral("Outside/One.mov"));
    const QString two = makeFile(QStringLiteral("Outside/Two.mov"));
    const QString track = makeFile(QStringLiteral("Outside/Track.m4v"));
    // A track list with one local file and one web address. Only the first may be added, so the
    // case that uses it expects "Track" alone.
    const QByteArray tracks = ZRPropertyList::write(
        ZRDictionary { { "Tracks",
            ZRDictionary { { "1", ZRDictionary { { "Location", QUrl::fromLocalFile(track).toString() } } },
                { "2", ZRDictionary { { "Location", "http://example.com/track.m4v" } } } } } },
        ZRPropertyList::Format::XML)
                                  .value_or(QByteArray());
    const QString iTunes = ZRITunesTrackPasteboardType();
    // The type by which X11's direct save protocol offers a file that the source has yet to write,
    // so there is no file to take when the drag is judged.
    const QString promise = QStringLiteral("XdndDirectSave0");
    struct Case {
        const char* label;
        std::unique_ptr<QMimeData> data;
        bool preferPromises;
        QStringList added; // the new movies' file names in G2, after M5
    };
    Case cases[] = {
        { "file names", outsideDrag({ QUrl::fromLocalFile(two), QUrl::fromLocalFile(one) }), false, { "One", "Two" } },
        { "iTunes tracks before file names, file URLs only", outsideDrag({ QUrl::fromLocalFile(one) }, { { iTunes, tracks } }),
            false, { "Track" } },
        { "a promise alone brings nothing", outsideDrag({}, { { promise, "movie.mov" } }), false, {} },
        { "a promise beside files: the files, whatever the setting",
            outsideDrag({ QUrl::fromLocalFile(one) }, { { promise, "movie.mov" } }), true, { "One" } },
        { "forged internal data (empty) is outside",
            outsideDrag({ QUrl::fromLocalFile(one) }, { { ZRInternalPasteboardType(), QByteArray() } }), false, { "One" } },
        { "forged internal data (another process) is outside",
            outsideDrag({ QUrl::fromLocalFile(two) }, { { ZRInternalPasteboardType(), "1:1" } }), false, { "Two" } },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Set for each case, including those that want it off, so that no case inherits the
        // setting of the one before.
        defaults().setBool(c.preferPromises, QStringLiteral("Prefer Promised Files Over URLs"));
        // A copy is needed, because the drop changes the array that the record holds and the new
        // movies could then not be told from the old.
        const ZRArray before = container("G2").arrayForKey(kChildren).copy();
        // The drop must report success exactly when the case expects new movies; an empty list
        // means that it is refused.
        EXPECT_EQ(dropInto(c.data.get(), container("G2"), -1, true), !c.added.isEmpty());
        QStringList added;
        for (const ZRValue& child : container("G2").arrayForKey(kChildren)) {
            // Compared by identity, so only records that the drop has put in count as added. They
            // are collected in the order of the group: in the first case Two is dragged before
            // One, yet One is expected first.
            if (before.indexOfObjectIdenticalTo(child) < 0)
                added << QFileInfo(ZRLibraryItemFromValue(child)->path()).completeBaseName();
        }
        EXPECT_EQ(added, c.added);
        // Puts the group back to M5 alone, so that the expected names of the next case start from
        // the same children.
        container("G2").setObject(before, kChildren);
        refresh();
    }

    // Files dropped on a generated subgroup join the downloads container with its tag value.
    auto files = outsideDrag({ QUrl::fromLocalFile(two) });
    ASSERT_TRUE(dropInto(files.get(), dramaSubgroup(), -1, true));
    // A generated subgroup is no home for a new file, so the movie is looked for at the end of the
    // downloads container.
    const ZRValue added = ZRLibraryContainer(controller().downloadsContainer()).rawChildren().lastObject();
    ASSERT_TRUE(ZRLibraryContainer::isMovieValue(added));
    EXPECT_EQ(QFileInfo(ZRLibraryItemFromValue(added)->path()).completeBaseName(), QStringLiteral("Two"));
    EXPECT_EQ(ZRLibraryItemFromValue(added)->cachedLowercaseValueForLowercaseTag(QStringLiteral("genre")),
        QStringLiteral("drama"));
}

TEST_F(ZRDragAndDropTest, OnlyWebAddressesAreTakenAsURLs)
{
    // The unsupported address comes first, so the call has to pass over it to reach the second
    // one, and the check of the log below shows that it was reported.
    auto data = outsideDrag({ QUrl(QStringLiteral("ftp://example.com/a.mov")), QUrl(QStringLiteral("https://example.com/watch")) });
    EXPECT_EQ(ZRDroppedWebURL(data.get()), QUrl(QStringLiteral("https://example.com/watch")));
    EXPECT_TRUE(logged.join('\n').contains(QLatin1String("ftp://example.com/a.mov"))) << logged.join('\n').toStdString();
    // Browsers' own list of URL and title lines.
    const QString moz = QStringLiteral("http://example.com/page\nA page");
    // The type carries UTF-16 text, two bytes for each code unit, hence size times 2. The address
    // is the first line; the title after the line break must not become part of it.
    auto browser = outsideDrag({}, { { QStringLiteral("text/x-moz-url"),
                                      QByteArray(reinterpret_cast<const char*>(moz.utf16()), moz.size() * 2) } });
    EXPECT_EQ(ZRDroppedWebURL(browser.get()), QUrl(QStringLiteral("http://example.com/page")));
    // A local file is a valid URL but no web address, so the answer is empty.
    EXPECT_TRUE(ZRDroppedWebURL(outsideDrag({ QUrl::fromLocalFile(QStringLiteral("/tmp/x.mov")) }).get()).isEmpty());
}

TEST_F(ZRDragAndDropTest, TheDragCarriesTheMoviesFilesAndTheGroupListsRatingStartsNone)
{
    // G2 is dragged as a container and contributes its movie M5, and M1 follows as an item of its
    // own, so the files come in the order of the dragged items.
    auto drag = dragOf(ZRArray { container("G2"), movie("M1") });
    QStringList files;
    for (const QUrl& url : drag->urls())
        files << QFileInfo(url.toLocalFile()).fileName();
    EXPECT_EQ(files, QStringList({ "M5.mov", "M1.mov" })) << "containers' movies go along";

    // The rows of the group list are indexes into the movies set here, so both the group and its
    // sorted movies have to be in place before rows are written.
    controller().setGroupItemsParent(container("G1"));
    controller().setGroupMovieItems(ZRLibraryContainer(container("G1")).sortedMovieChildren());
    {
        // Makes a left mouse drag the current event for as long as the block lasts; both calls
        // inside depend on it being in scope.
        const ZRCurrentEvent::Scope pressed(ZRCurrentEvent::leftMouseDragged());
        EXPECT_EQ(controller().tableViewWriteRowsWithIndexesToPasteboard(nullptr, { 0 }, QStringLiteral("GroupListRating")),
            nullptr);
        // The same call from the name column does give data. The caller owns the result, so it
        // goes straight into a unique_ptr.
        std::unique_ptr<QMimeData> rows(
            controller().tableViewWriteRowsWithIndexesToPasteboard(nullptr, { 0, 2 }, QStringLiteral("GroupListName")));
        ASSERT_NE(rows, nullptr);
        // Rows 0 and 2 leave out the one between them, so the check shows that the rows are mapped
        // one by one and not taken as a range.
        EXPECT_EQ(uniqueIDsOf(libraryItems(rows.get())),
            uniqueIDsOf(controller().groupListItemsForIndexSet({ 0, 2 })));
    }
    // The outline refuses what may not be dragged (a storage).
    EXPECT_EQ(controller().outlineViewWriteItemsToPasteboard(nullptr, ZRArray { container("T2") }), nullptr);
}

namespace {
// What a drag over a view answered.
struct Answer {
    // The defaults read as a refused drag.
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// The drag enters the view (so that it becomes the drag's target), then moves over
// it or drops.
template <class Event>
Answer deliver(QWidget* viewport, QMimeData* data, const QPoint& position)
{
    // Only copying is offered, as a drag from another program may do. Whatever the library does
    // with the items, the view can then answer with nothing but copy.
    QDragEnterEvent enter(position, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    Event event(position, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // The event is handled before sendEvent returns, so its accepted flag and action can be read
    // right after.
    QCoreApplication::sendEvent(viewport, &event);
    return { event.isAccepted(), event.dropAction() };
}

// Leaves the drag open over the view, so the caller can still look at the drop target and its
// indicator. It has to send a leave event before the next drag.
Answer dragOver(QWidget* viewport, QMimeData* data, const QPoint& position)
{
    return deliver<QDragMoveEvent>(viewport, data, position);
}

Answer dropAt(QWidget* viewport, QMimeData* data, const QPoint& position)
{
    return deliver<QDropEvent>(viewport, data, position);
}
} // namespace

// The outline in the shown main window, every row expanded.
class ZRDragAndDropOutlineTest : public ZRDragAndDropTest {
protected:
    // The base fixture has to run first, as it provides both the library and the main window whose
    // outline is used here.
    void SetUp() override
    {
        ZRDragAndDropTest::SetUp();
        outline = controller().libraryList();
        ASSERT_NE(outline, nullptr);
        outline->registerForDraggedTypes(ZRLibraryDragTypes()); // as the launch does
        // The fixed size leaves room below the last row, which the cases that drop onto nothing
        // aim at.
        controller().mainWindow()->resize(900, 700);
        controller().mainWindow()->show();
        // Reloading comes before expanding, so that the rows expanded are those of this test's
        // library. Events are then processed so that the layout is settled before the tests
        // compute positions from row frames.
        controller().reloadLibraryList();
        outline->expandAll();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        controller().mainWindow()->hide();
        ZRDragAndDropTest::TearDown();
    }
    // Widens the item's own rectangle to the full width of the viewport, which is also the frame
    // expected of the drop indicator. An item without a row gives height 0 and so an invalid
    // rectangle.
    QRect rowOf(const ZRValue& item)
    {
        auto* model = qobject_cast<ZRLibraryOutlineModel*>(outline->model());
        const QRect frame = outline->visualRect(model->indexForItem(item));
        return QRect(0, frame.top(), outline->viewport()->width(), frame.height());
    }
    QPoint middleOf(const ZRValue& item) { return rowOf(item).center(); }
    // One pixel below the top edge, which the outline takes as a place between rows and not as one
    // on the row.
    QPoint upperEdgeOf(const ZRValue& item) { return rowOf(item).topLeft() + QPoint(40, 1); }

    ZRMovieOutlineView* outline = nullptr;
};

TEST_F(ZRDragAndDropOutlineTest, DragsOverTheOutlineAreRetargetedWhereTheyWouldGo)
{
    ASSERT_TRUE(rowOf(container("G2")).isValid());
    const QString file = makeFile(QStringLiteral("Outside/Dropped.mov"));
    struct Case {
        const char* label;
        // Data and positions are made when the case runs, so each drag is fresh and the row frames
        // are current. The target stays unset in refused cases and must not be called there.
        std::function<std::unique_ptr<QMimeData>()> data;
        std::function<QPoint()> position;
        int operation;
        std::function<ZRValue()> target; // onto it (child index -1)
    };
    const auto files = [file] { return outsideDrag({ QUrl::fromLocalFile(file) }); };
    const auto dragged = [this](QStringList ids) { return [this, ids] { return dragOf(movies(ids), outline); }; };
    const auto middle = [this](const char* id) { return [this, id] { return middleOf(container(QString::fromLatin1(id))); }; };
    const auto onto = [this](const char* id) { return [this, id] { return ZRValue(container(QString::fromLatin1(id))); }; };
    // The first case is the one where the target differs from the row under the pointer: the drag
    // is over T1, but the files would go into its Movies section, so that row is marked.
    const Case cases[] = {
        { "files onto the Library storage go onto its Movies section", files, middle("T1"), Copy, onto("Movies") },
        { "files onto a group", files, middle("G2"), Copy, onto("G2") },
        { "files onto a smart group without a branch", files, middle("S1"), None, {} },
        { "files onto a generated subgroup", files, [this] { return middleOf(dramaSubgroup()); }, Copy,
            [this] { return ZRValue(dramaSubgroup()); } },
        { "a promise alone", [] { return outsideDrag({}, { { QStringLiteral("XdndDirectSave0"), "a.mov" } }); },
            middle("G2"), None, {} },
        { "a movie onto another group", dragged({ "M1" }), middle("G2"), Move, onto("G2") },
        { "movies onto their own group", dragged({ "M1", "M2" }), middle("G1"), None, {} },
        { "movies onto nothing make a playlist", dragged({ "M1" }),
            [this] { return QPoint(40, outline->viewport()->height() - 3); }, Copy, onto("T5") },
        { "movies onto the playlists storage", dragged({ "M1" }), middle("T5"), Copy, onto("T5") },
        { "a movie onto a static playlist", dragged({ "M1" }), middle("P1"), Copy, onto("P1") },
        { "a group between the top-level storages", [this] { return dragOf(ZRArray { container("G2") }, outline); },
            [this] { return upperEdgeOf(container("T2")); }, None, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto data = c.data();
        const Answer answer = dragOver(outline->viewport(), data.get(), c.position());
        EXPECT_EQ(answer.accepted, c.operation != None);
        if (c.operation == None) {
            // A refused drag must leave neither a target nor an indicator behind, or the outline
            // would mark a row that takes nothing.
            EXPECT_FALSE(outline->dropTarget().isValid);
            EXPECT_TRUE(outline->dropIndicatorFrame().isNull());
        } else {
            // Drags offer copy only: the outline answers copy, and the rule's operation
            // is what the drop does.
            EXPECT_EQ(answer.action, Qt::CopyAction);
            // Asks the controller again for the same place, this time with moving allowed. For M1
            // over G2 the view has answered copy above, while the rule itself says Move.
            ZRMovieOutlineView::DropPlace place = outline->proposedDropPlaceAt(c.position());
            const QDropEvent event(c.position(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
            EXPECT_EQ(controller().outlineViewValidateDrop(outline, event, place.item, place.childIndex), c.operation);
            ASSERT_TRUE(outline->dropTarget().isValid);
            EXPECT_TRUE(outline->dropTarget().item.isIdenticalTo(c.target()));
            EXPECT_EQ(outline->dropTarget().childIndex, -1);
            EXPECT_EQ(outline->dropIndicatorFrame(), rowOf(c.target())) << "the indicator sits on the retargeted row";
        }
        // Ends the drag that dragOver left open, so the next case starts without a target.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(outline->viewport(), &leave);
        controller().invalidateDraggedLibraryItemsCache();
    }
}

TEST_F(ZRDragAndDropOutlineTest, DropsOnTheOutlineChangeTheLibraryAndAnswerCopy)
{
    auto drag = dragOf(movies({ "M1" }), outline);
    const Answer moved = dropAt(outline->viewport(), drag.get(), middleOf(container("G2")));
    EXPECT_TRUE(moved.accepted);
    // By convention a source deletes its data when a drop answers with a move. The library has
    // already moved M1 itself, so the answer stays copy.
    EXPECT_EQ(moved.action, Qt::CopyAction) << "no source deletes what it dropped";
    EXPECT_EQ(childIDs(container("G2")), QStringList({ "M5", "M1" }));
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M2", "M3", "M4" }));

    // Forged internal data beside files is a drop from outside: the file is added.
    const QString file = makeFile(QStringLiteral("Outside/Forged.mov"));
    auto forged = outsideDrag({ QUrl::fromLocalFile(file) }, { { ZRInternalPasteboardType(), QByteArray() } });
    EXPECT_TRUE(dropAt(outline->viewport(), forged.get(), middleOf(container("G2"))).accepted);
    // (The file lies in the library folder, so it is organised into the group's folder.)
    const QString path = ZRLibraryItemFromValue(container("G2").arrayForKey(kChildren).lastObject())->path();
    EXPECT_EQ(path, libraryFolder + QStringLiteral("/G2/Forged.mov"));
    EXPECT_TRUE(QFileInfo::exists(path));

    // Onto nothing: a new playlist of the movies, which stay where they are.
    const qsizetype playlists = container("T5").arrayForKey(kChildren).count();
    // A single movie gives the playlist its whole name, which is why the editor below is expected
    // to show "Star Wars".
    drag = dragOf(movies({ "M3" }), outline);
    EXPECT_TRUE(dropAt(outline->viewport(), drag.get(), QPoint(40, outline->viewport()->height() - 3)).accepted);
    EXPECT_EQ(container("T5").arrayForKey(kChildren).count(), playlists + 1);
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M2", "M3", "M4" }));
    // Its name opens for editing once the event loop is idle.
    EXPECT_TRUE(ZRWaitUntil([this] {
        // The editor is a child of the viewport and opens some time after the drop, so the test
        // waits for up to three seconds until it is there, visible and filled.
        const auto* editor = outline->viewport()->findChild<QLineEdit*>();
        return editor && editor->isVisible() && editor->text() == QLatin1String("Star Wars");
    }, 3000));
    // Looked up again because the wait may have ended without an editor. Escape closes it without
    // taking a new name, so it does not stay open during the next drop.
    if (auto* editor = outline->viewport()->findChild<QLineEdit*>())
        QTest::keyClick(editor, Qt::Key_Escape); // ends the rename
    // A refused drop leaves everything as it was.
    drag = dragOf(movies({ "M2" }), outline);
    EXPECT_FALSE(dropAt(outline->viewport(), drag.get(), middleOf(container("G1"))).accepted);
    EXPECT_EQ(childIDs(container("G1")), QStringList({ "M2", "M3", "M4" }));
}

TEST_F(ZRDragAndDropTest, TheGroupListPlacesDropsBetweenRowsOfAManualGroup)
{
    QWidget* list = controller().groupList();
    ASSERT_NE(list, nullptr);
    auto* table = qobject_cast<QAbstractItemView*>(list);
    using Op = ZRTableViewDropOperation;
    const QString file = makeFile(QStringLiteral("Outside/Listed.mov"));
    // Row and operation are what the table proposes; the target fields are what the controller
    // should turn them into. For refused cases the target is not compared.
    struct Case {
        const char* label;
        const char* group;
        std::function<std::unique_ptr<QMimeData>()> data;
        int row;
        Op operation;
        int answer;
        int targetRow;
        Op targetOperation;
    };
    const auto dragged = [this](QStringList ids) { return [this, ids] { return dragOf(movies(ids)); }; };
    const auto files = [file] { return outsideDrag({ QUrl::fromLocalFile(file) }); };
    // G3 holds M7 in row 0 and M8 in row 1. M7 above row 0 or row 1 would stay where it is, so
    // both are None. Row 2 lies behind the last movie. The sorted G1 decides its own order, so any
    // place in it is widened to the whole table, written as row -1 with On.
    const Case cases[] = {
        { "a movie of the manual group two rows up", "G3", dragged({ "M8" }), 0, Op::Above, Move, 0, Op::Above },
        { "a movie just above itself", "G3", dragged({ "M7" }), 0, Op::Above, None, 0, Op::Above },
        { "a movie just below itself", "G3", dragged({ "M7" }), 1, Op::Above, None, 1, Op::Above },
        { "a movie from elsewhere between rows", "G3", dragged({ "M1" }), 1, Op::Above, Move, 1, Op::Above },
        { "onto a row of a plain group", "G3", dragged({ "M1" }), 0, Op::On, None, 0, Op::On },
        { "files between rows", "G3", files, 2, Op::Above, Copy, 2, Op::Above },
        { "a movie into a sorted group: the whole table", "G1", dragged({ "M5" }), 1, Op::Above, Move, -1, Op::On },
        { "files into a sorted group: the whole table", "G1", files, 1, Op::Above, Copy, -1, Op::On },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ZRDictionary group = container(QString::fromLatin1(c.group));
        // The controller judges a drop by the group it shows, so group and rows are set for each
        // case before asking.
        controller().setGroupItemsParent(group);
        controller().setGroupMovieItems(ZRLibraryContainer(group).sortedMovieChildren());
        auto data = c.data();
        const QDropEvent event(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        int row = c.row;
        Op operation = c.operation;
        // Row and operation are passed as variables because the call may rewrite them to the place
        // where the drop would really go.
        EXPECT_EQ(controller().tableViewValidateDrop(table, event, row, operation), c.answer);
        if (c.answer != None) {
            EXPECT_EQ(row, c.targetRow);
            EXPECT_TRUE(operation == c.targetOperation);
        }
        controller().invalidateDraggedLibraryItemsCache();
    }
    auto outside = files();
    int row = 0;
    // The same kind of files that the group list takes are refused when the asking view is not the
    // group list.
    Op operation = Op::Above;
    EXPECT_EQ(controller().tableViewValidateDrop(
                  nullptr, QDropEvent(QPointF(), Qt::CopyAction, outside.get(), Qt::LeftButton, {}), row, operation),
        None)
        << "only the group list";

    // Taking a positioned drop: the movie lands between the rows.
    controller().setGroupItemsParent(container("G3"));
    // The loop has left G1 as the shown group, so G3 has to be set again before a positioned drop.
    controller().setGroupMovieItems(ZRLibraryContainer(container("G3")).sortedMovieChildren());
    auto drag = dragOf(movies({ "M1" }));
    // Above row 1 is the gap between M7 and M8, so M1 must end up as the middle child.
    ASSERT_TRUE(controller().tableViewAcceptDrop(
        table, QDropEvent(QPointF(5, 5), Qt::CopyAction, drag.get(), Qt::LeftButton, {}), 1, Op::Above));
    EXPECT_EQ(childIDs(container("G3")), QStringList({ "M7", "M1", "M8" }));
}

TEST_F(ZRDragAndDropTest, TheGridJudgesDropsOnTheShownGroup)
{
    const QString file = makeFile(QStringLiteral("Outside/Gridded.mov"));
    struct Case {
        const char* label;
        std::function<std::unique_ptr<QMimeData>()> data;
        int answer;
    };
    // The grid has no places between items: a drop is judged against the shown group G2 as a
    // whole. M1 comes from G1 and would move, while M5 is in G2 already. Forged internal data is
    // not taken for a drag of ours, and with no files beside it there is nothing left to drop.
    const Case cases[] = {
        { "a movie from another group", [this] { return dragOf(movies({ "M1" })); }, Move },
        { "the group's own movie", [this] { return dragOf(movies({ "M5" })); }, None },
        { "files", [file] { return outsideDrag({ QUrl::fromLocalFile(file) }); }, Copy },
        { "a promise alone", [] { return outsideDrag({}, { { QStringLiteral("XdndDirectSave0"), "a.mov" } }); }, None },
        { "forged internal data alone", [] { return outsideDrag({}, { { ZRInternalPasteboardType(), "1:1" } }); }, None },
    };
    controller().setGroupItemsParent(container("G2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto data = c.data();
        EXPECT_EQ(controller().validateGroupViewDrop(QDropEvent(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {})),
            c.answer);
        // The next case drags other items, so what was kept about these must go first.
        controller().invalidateDraggedLibraryItemsCache();
    }
    auto drag = dragOf(movies({ "M1" }));
    // With no position given, the movie is added at the end, behind M5.
    ASSERT_TRUE(controller().acceptGroupViewDrop(QDropEvent(QPointF(5, 5), Qt::CopyAction, drag.get(), Qt::LeftButton, {})));
    EXPECT_EQ(childIDs(container("G2")), QStringList({ "M5", "M1" }));
}
