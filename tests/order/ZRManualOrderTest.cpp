/*
 * Checks how the controller stores a hand-made order of a group's children and brings it back once
 * the group is filled again. The tests hand it the list as it stands after a drop, then compare
 * the raw children, the sequence of IDs in the settings and the sorted children. A smart group
 * needs the sequence because its children are regenerated; a plain group keeps its order in the
 * children alone. A drop does not name its group, so the group must first be set as the parent of
 * the group items. A hook counts the refreshes.
 */
#include "index/ZRLibraryIndexFixture.h"
#include "support/ZRLibraryRecords.h"

#include "app/ZRMimeDataExtensions.h"
#include "browser/ZRGroupView.h"
#include "library/movies/ZRMovieRepresentationProxy.h"

#include <QMimeData>

#include <thread>

namespace {
const QString kChildren = QStringLiteral("Children");

ZRDictionary smartGroupRecord(const QString& uniqueID, const ZRArray& children, bool subsmart)
{
    ZRDictionary record = containerRecord(uniqueID, uniqueID, children);
    record.setBool(true, QStringLiteral("Smart"));
    if (subsmart)
        record.setBool(true, QStringLiteral("Subsmart"));
    return record;
}

QStringList childIDs(const ZRDictionary& group) { return uniqueIDsOf(group.arrayForKey(kChildren)); }

QString indexSequence(const ZRDictionary& settings) { return settings.stringForKey(QStringLiteral("Index Sequence")); }
} // namespace

// A library of five movies: M1 to M4 in the plain group G1, M5 beside it, and an
// empty Smart Groups storage the tests put their smart groups in.
class ZRManualOrderTest : public ZRLibraryIndexFixture {
protected:
    void SetUp() override
    {
        ZRLibraryIndexFixture::SetUp();
        ZRArray group = ZRArray::create();
        for (const QString& id : QStringList { "M1", "M2", "M3", "M4" })
            group.addObject(movieRecord(makeFile(QStringLiteral("Movies/%1.mov").arg(id)), id));
        const ZRArray records {
            storageRecord(QStringLiteral("Library"), QStringLiteral("T1"),
                ZRArray { containerRecord(QStringLiteral("Group"), QStringLiteral("G1"), group),
                    movieRecord(makeFile(QStringLiteral("Movies/M5.mov")), "M5") }),
            storageRecord(QStringLiteral("Smart Groups"), QStringLiteral("T5"), ZRArray::create()),
        };
        writeRecords(records, indexPath(), ZRPropertyList::Format::Binary);
        controller().loadLibraryWithDatabase({}, false);
        controller().updateLibraryAndInvalidateDependencies(true, false, false);
        plainGroup = controller().containersByID().dictionaryForKey(QStringLiteral("G1"));
        ASSERT_EQ(childIDs(plainGroup), QStringList({ "M1", "M2", "M3", "M4" }));

        // Every refresh is counted, and whether the selections were frozen around it.
        controller().setRefreshInterfaceHook([this] {
            // The hook is installed after loading, so this counts only the refreshes a test sets
            // off.
            ++refreshes;
            // Once false this stays false: a single refresh at freeze level 0 is enough. With no
            // refresh at all it stays true, so it means something only beside the count.
            frozenDuringRefresh = frozenDuringRefresh && controller().selectionFreezeLevel() > 0;
        });
    }
    void TearDown() override
    {
        // The hook captures the fixture by pointer and must not outlive it. The controller is
        // still used here, so the base class is torn down last.
        controller().setRefreshInterfaceHook({});
        controller().setGroupItemsParent({});
        controller().invalidateDraggedLibraryItemsCache();
        ZRLibraryIndexFixture::TearDown();
    }

    ZRValue original(const QString& id)
    {
        return controller().nonProxyFilteredMovieRepresentationsByID().objectForKey(id);
    }
    // The result of the look-up is used without a check, so the ID must be that of a movie in the
    // library, M1 to M5.
    ZRValue proxy(const QString& id)
    {
        return ZRValue(original(id).objectAs<ZRMovieRepresentationPrototype>()->proxy());
    }
    ZRArray proxies(const QStringList& ids)
    {
        ZRArray array = ZRArray::create();
        for (const QString& id : ids)
            array.addObject(proxy(id));
        return array;
    }
    // The nodes of the group's raw children with these IDs, in this order.
    static ZRArray childrenWithIDs(const ZRDictionary& group, const QStringList& ids)
    {
        const ZRArray raw = group.arrayForKey(kChildren);
        ZRArray picked = ZRArray::create();
        // Each ID must belong to a child: indexOf gives -1 for one that does not, which is no
        // valid index. The picked array is a new one, so it can be in any order without moving the
        // group's own children.
        for (const QString& id : ids)
            picked.addObject(raw.objectAtIndex(uniqueIDsOf(raw).indexOf(id)));
        return picked;
    }
    // A smart group of the library (in the Smart Groups storage) whose criteria
    // give it the movies of G1, so that a refresh fills it with them again.
    ZRDictionary installSmartGroup(const ZRArray& children)
    {
        ZRDictionary smart = smartGroupRecord(QStringLiteral("S1"), children, false);
        smart.setObject(ZRDictionary { { "Name", ZRDictionary { { "Enabled", true }, { "Action", 1 }, { "Value", "M5" } } } },
            QStringLiteral("Criteria"));
        // Putting the group in the tree lets the controller reach it when it stores an order. The
        // returned handle and the stored node share one record, so a test reads the outcome
        // straight from what this returns.
        controller().smartGroupStorage().addObject(smart, kChildren);
        return smart;
    }
    // A drag of these items, as the group view hands it on.
    std::unique_ptr<QMimeData> dragOf(const ZRArray& dragged)
    {
        auto pasteboard = std::make_unique<QMimeData>();
        setLibraryItems(pasteboard.get(), dragged, nullptr);
        return pasteboard;
    }

    ZRDictionary plainGroup;
    int refreshes = 0;
    bool frozenDuringRefresh = true;
};

TEST_F(ZRManualOrderTest, DraggingTheLastMovieOfASmartGroupToTheFrontStoresEveryMovieInOrder)
{
    ZRDictionary smart = installSmartGroup(proxies({ "M1", "M2", "M3", "M4" }));
    // storeSequenceForDragOperation takes only the list and the drag; it finds the group to store
    // in from this parent.
    controller().setGroupItemsParent(smart);
    const auto drag = dragOf(childrenWithIDs(smart, { "M4" }));
    ZRArray items = childrenWithIDs(smart, { "M4", "M1", "M2", "M3" });

    controller().storeSequenceForDragOperation(items, drag.get());

    EXPECT_EQ(indexSequence(smart), "M4,M1,M2,M3");
    EXPECT_EQ(childIDs(smart), QStringList({ "M4", "M1", "M2", "M3" }));
    EXPECT_EQ(uniqueIDsOf(ZRLibraryContainer(smart).sortedChildren()), QStringList({ "M4", "M1", "M2", "M3" }));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(frozenDuringRefresh);
    EXPECT_EQ(controller().selectionFreezeLevel(), 0);

    // The next evaluation refills the group with new proxies in its own order, with
    // a movie added since: the stored order comes back, the new movie after it.
    smart.setObject(proxies({ "M5", "M1", "M2", "M3", "M4" }), kChildren);
    // The group is passed both as the one to reorder and as the ancestor whose settings hold the
    // sequence. M5 stands first in the refill but is not in M4,M1,M2,M3, so it ends up last.
    ZRMainControllerLibrary::restoreSequenceRecursivelyForSmartGroup(smart, smart);
    EXPECT_EQ(childIDs(smart), QStringList({ "M4", "M1", "M2", "M3", "M5" }));
}

TEST_F(ZRManualOrderTest, StoringCompletesTheItemsWithTheChildrenTheyLack)
{
    // Subgroups the items lack go to the front in their order, movies to the end.
    ZRDictionary subA = smartGroupRecord(QStringLiteral("SA"), proxies({ "M1" }), true);
    ZRDictionary subB = smartGroupRecord(QStringLiteral("SB"), proxies({ "M2" }), true);
    ZRArray raw = proxies({ "M1", "M2" });
    raw.insertObject(subA, 1);
    raw.addObject(subB);
    raw.addObjectsFromArray(proxies({ "M3", "M4" }));
    ZRDictionary smart = installSmartGroup(raw); // M1 SA M2 SB M3 M4
    ZRArray items = childrenWithIDs(smart, { "M3", "M1" });

    // Given M3 M1 for the children M1 SA M2 SB M3 M4, the missing ones are SA, SB, M2 and M4. SA
    // and SB go before M3, M2 and M4 after M1, each pair in its raw order.
    controller().storeSequence(items, smart);

    EXPECT_EQ(childIDs(smart), QStringList({ "SA", "SB", "M3", "M1", "M2", "M4" }));
    EXPECT_EQ(indexSequence(smart), "M3,M1") << "the sequence names the movies handed in";
}

TEST_F(ZRManualOrderTest, OrdersThatCannotBeStoredClearTheSequence)
{
    struct Case {
        const char* what;
        std::function<ZRArray(const ZRDictionary& smart)> items;
    };
    const QStringList raw { "M1", "M2", "M3" };
    const Case cases[] {
        { "one item", [](const ZRDictionary& smart) { return childrenWithIDs(smart, { "M2" }); } },
        { "a subgroup and only one movie",
            [](const ZRDictionary& smart) {
                // Subgroups do not count towards a sequence, so these two items leave M2 alone,
                // which gives no order, as with a single item.
                return childrenWithIDs(smart, { "SA", "M2" });
            } },
        { "more items than children",
            [this](const ZRDictionary& smart) {
                ZRArray items = childrenWithIDs(smart, { "SA", "M3", "M2", "M1" });
                items.addObject(proxy("M5"));
                return items;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZRArray children = proxies(raw);
        children.insertObject(smartGroupRecord(QStringLiteral("SA"), ZRArray::create(), true), 0);
        ZRDictionary smart = installSmartGroup(children);
        // A sequence left from before, so that the check below tells clearing it from never having
        // written one.
        smart.setObject(QStringLiteral("M3,M1"), QStringLiteral("Index Sequence"));
        ZRArray items = c.items(smart);

        controller().storeSequence(items, smart);

        EXPECT_FALSE(smart.containsKey(QStringLiteral("Index Sequence")));
        EXPECT_EQ(childIDs(smart), QStringList({ "SA", "M1", "M2", "M3" })) << "the children stay";
    }
}

TEST_F(ZRManualOrderTest, ASmartGroupShownDescendingStoresTheDroppedOrderReversed)
{
    ZRDictionary smart = installSmartGroup(proxies({ "M1", "M2", "M3", "M4" }));
    smart.setBool(true, QStringLiteral("Group Sorting Direction"));
    controller().setGroupItemsParent(smart);
    ASSERT_EQ(uniqueIDsOf(ZRLibraryContainer(smart).sortedChildren()), QStringList({ "M4", "M3", "M2", "M1" }));
    // Shown M4 M3 M2 M1; M1 is dropped at the front.
    const auto drag = dragOf(childrenWithIDs(smart, { "M1" }));
    ZRArray items = childrenWithIDs(smart, { "M1", "M4", "M3", "M2" });

    controller().storeSequenceForDragOperation(items, drag.get());

    // The dropped list M1 M4 M3 M2 is stored from back to front, and showing it reversed once more
    // gives the dropped order again. Stored as dropped, the group would show M2 M3 M4 M1.
    EXPECT_EQ(indexSequence(smart), "M2,M3,M4,M1");
    EXPECT_EQ(uniqueIDsOf(ZRLibraryContainer(smart).sortedChildren()), QStringList({ "M1", "M4", "M3", "M2" }))
        << "the group shows what was dropped";
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ZRManualOrderTest, DraggingInAPlainGroupMovesTheDraggedChildren)
{
    struct Case {
        const char* what;
        bool descending;
        QStringList dragged; // in the order of the drag
        QStringList shown; // the children as the view shows them after the drop
        QStringList stored;
    };
    const Case cases[] {
        { "one movie after the first", false, { "M4" }, { "M1", "M4", "M2", "M3" }, { "M1", "M4", "M2", "M3" } },
        { "two movies to the end", false, { "M1", "M2" }, { "M3", "M4", "M1", "M2" }, { "M3", "M4", "M1", "M2" } },
        { "two movies to the front", false, { "M3", "M2" }, { "M3", "M2", "M1", "M4" }, { "M3", "M2", "M1", "M4" } },
        // Shown M4 M3 M2 M1: M1 dropped at the front, M3 M4 dropped at the end.
        { "descending, one movie to the front", true, { "M1" }, { "M1", "M4", "M3", "M2" },
            { "M2", "M3", "M4", "M1" } },
        { "descending, two movies to the end", true, { "M4", "M3" }, { "M2", "M1", "M4", "M3" },
            { "M3", "M4", "M1", "M2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the raw children back to M1 M2 M3 M4 after the case before has moved them, whatever
        // order they were left in.
        const ZRArray original = childrenWithIDs(plainGroup, { "M1", "M2", "M3", "M4" });
        plainGroup.setObject(original.copy(), kChildren);
        plainGroup.setBool(c.descending, QStringLiteral("Group Sorting Direction"));
        // The sorted children are cached. Without this they could still show the order or the
        // direction of the previous case.
        ZRLibraryContainer(plainGroup).invalidateChildren();
        controller().setGroupItemsParent(plainGroup);
        const auto drag = dragOf(childrenWithIDs(plainGroup, c.dragged));
        ZRArray items = childrenWithIDs(plainGroup, c.shown);
        refreshes = 0;

        controller().storeSequenceForDragOperation(items, drag.get());

        // The dragged children keep the order of the drag, not their raw order: dragging M3 M2 to
        // the front gives M3 M2 M1 M4, although M2 came before M3. In a descending group the
        // dragged block is stored reversed too, so M4 M3 dropped at the end is stored as M3 M4 at
        // the front.
        EXPECT_EQ(childIDs(plainGroup), c.stored);
        EXPECT_EQ(uniqueIDsOf(ZRLibraryContainer(plainGroup).sortedChildren()), c.shown);
        EXPECT_EQ(uniqueIDsOf(libraryItems(drag.get())), c.dragged) << "the drag's items stay as they were";
        EXPECT_FALSE(plainGroup.containsKey(QStringLiteral("Index Sequence")));
        EXPECT_EQ(refreshes, 1);
    }
}

TEST_F(ZRManualOrderTest, ADragThatNamesNoChildOfThePlainGroupChangesNothingButRefreshes)
{
    // A handle to the current array. The check for identity below fails even if the children are
    // replaced by an equal array.
    const ZRArray before = plainGroup.arrayForKey(kChildren);
    controller().setGroupItemsParent(plainGroup);
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> pasteboard;
    };
    Case cases[] {
        { "a movie from elsewhere", dragOf(ZRArray { original("M5") }) },
        { "no library items", std::make_unique<QMimeData>() },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list asks for a new order with M4 first. It must have no effect, because in a plain
        // group the drag decides which children move.
        ZRArray items = childrenWithIDs(plainGroup, { "M4", "M1", "M2", "M3" });
        refreshes = 0;

        controller().storeSequenceForDragOperation(items, c.pasteboard.get());

        EXPECT_TRUE(plainGroup.arrayForKey(kChildren).isIdenticalTo(before));
        EXPECT_EQ(childIDs(plainGroup), QStringList({ "M1", "M2", "M3", "M4" }));
        EXPECT_EQ(refreshes, 1);
        EXPECT_TRUE(frozenDuringRefresh);
    }
}

TEST_F(ZRManualOrderTest, RestoringPutsSubgroupsFirstThenTheSequenceThenTheRest)
{
    struct Case {
        const char* what;
        QString sequence; // null: none
        QStringList restored;
    };
    // With no sequence, or with one ID, the subgroups still come first, but the movies keep their
    // raw order M3 M1 M2 M4 M5. In the last case GONE has no child and the second M4 is ignored,
    // which gives M4 M2 M5; M3 and M1, not named, follow in raw order.
    const Case cases[] {
        { "no sequence", QString(), { "SA", "SB", "M3", "M1", "M2", "M4", "M5" } },
        { "a sequence of one", QStringLiteral("M4"), { "SA", "SB", "M3", "M1", "M2", "M4", "M5" } },
        { "IDs without a child skipped, each ID once", QStringLiteral("M4,GONE,M2,M4,M5"),
            { "SA", "SB", "M4", "M2", "M5", "M3", "M1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZRArray raw = proxies({ "M3", "M1" });
        raw.insertObject(smartGroupRecord(QStringLiteral("SA"), ZRArray::create(), true), 1);
        raw.addObjectsFromArray(proxies({ "M2" }));
        raw.addObject(smartGroupRecord(QStringLiteral("SB"), ZRArray::create(), true));
        raw.addObjectsFromArray(proxies({ "M4", "M5" }));
        ZRDictionary smart = smartGroupRecord(QStringLiteral("S1"), raw, false); // M3 SA M1 M2 SB M4 M5
        if (!c.sequence.isNull())
            smart.setObject(c.sequence, QStringLiteral("Index Sequence"));
        ZRLibraryContainer(smart).sortedChildren(); // cached, to be dropped

        ZRMainControllerLibrary::restoreSequenceRecursivelyForSmartGroup(smart, smart);

        EXPECT_EQ(childIDs(smart), c.restored);
        // The sorted children were computed before the restore, so this fails if the old cached
        // order survives.
        EXPECT_EQ(uniqueIDsOf(ZRLibraryContainer(smart).sortedChildren()), c.restored);
    }
}

TEST_F(ZRManualOrderTest, ASubgroupsStoredOrderIsRestoredFromItsSmartGroup)
{
    // The order is stored through the library tree, where the subgroup finds its
    // stable ancestor.
    ZRDictionary inner = smartGroupRecord(QStringLiteral("SAA"), proxies({ "M1", "M2", "M3" }), true);
    ZRArray subChildren = ZRArray { inner };
    subChildren.addObjectsFromArray(proxies({ "M1", "M2", "M3", "M4" }));
    ZRDictionary sub = smartGroupRecord(QStringLiteral("SA"), subChildren, true);
    ZRDictionary smart = installSmartGroup(ZRArray { sub });
    ZRArray items = childrenWithIDs(sub, { "SAA", "M3", "M4", "M1", "M2" });
    controller().storeSequence(items, sub);
    // A subgroup's order is kept by the top smart group under the subgroup's ID, since the
    // subgroup record itself is replaced at the next evaluation.
    EXPECT_EQ(indexSequence(smart.dictionaryForKey("Subgroup Settings").dictionaryForKey("SA")), "M3,M4,M1,M2");
    EXPECT_FALSE(smart.containsKey(QStringLiteral("Index Sequence")));
    ZRArray innerItems = childrenWithIDs(inner, { "M2", "M3", "M1" });
    controller().storeSequence(innerItems, inner);

    // The evaluation regenerates the subgroups (new records with the same IDs) in a
    // smart group that is not in the tree, on a worker: the orders come from the
    // ancestor given, never from a look-up in the tree.
    ZRDictionary regenerated = smartGroupRecord(QStringLiteral("S1"), ZRArray::create(), false);
    // Only the settings are carried over; both subgroups below are new records, in raw order and
    // with SAA last.
    regenerated.setObject(smart.dictionaryForKey("Subgroup Settings"), QStringLiteral("Subgroup Settings"));
    ZRDictionary newInner = smartGroupRecord(QStringLiteral("SAA"), proxies({ "M1", "M2", "M3" }), true);
    ZRArray newSubChildren = proxies({ "M1", "M2", "M3", "M4" });
    newSubChildren.addObject(newInner);
    ZRDictionary newSub = smartGroupRecord(QStringLiteral("SA"), newSubChildren, true);
    regenerated.setObject(ZRArray { newSub }, kChildren);

    // The lambda copies the handle, not the record, so the worker reorders the same newSub and
    // newInner that are checked below. The join must come before those checks, so that the two
    // threads do not use the records at once.
    std::thread worker(
        [regenerated] { ZRMainControllerLibrary::restoreSequenceRecursivelyForSmartGroup(regenerated, regenerated); });
    worker.join();

    EXPECT_EQ(childIDs(newSub), QStringList({ "SAA", "M3", "M4", "M1", "M2" }));
    EXPECT_EQ(childIDs(newInner), QStringList({ "M2", "M3", "M1" }));
}

TEST_F(ZRManualOrderTest, TheGroupViewHandsADropToTheController)
{
    plainGroup.setBool(true, QStringLiteral("Group Sorting Direction"));
    ZRLibraryContainer(plainGroup).invalidateChildren();
    controller().setGroupItemsParent(plainGroup);
    const auto drag = dragOf(childrenWithIDs(plainGroup, { "M1" }));
    const ZRArray shown = childrenWithIDs(plainGroup, { "M1", "M4", "M3", "M2" }); // M1 dropped at the front

    ZRGroupView view;
    // The view passes on the list and the drag; the controller takes the group from the parent set
    // above and reverses the list for the descending group: shown M1 M4 M3 M2, stored M2 M3 M4 M1.
    view.childrenWereReordered(shown, drag.get());

    EXPECT_EQ(childIDs(plainGroup), QStringList({ "M2", "M3", "M4", "M1" }));
    EXPECT_EQ(uniqueIDsOf(shown), QStringList({ "M1", "M4", "M3", "M2" })) << "the view's list stays as it is";
    EXPECT_EQ(refreshes, 1);
}
