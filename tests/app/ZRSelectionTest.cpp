// The library and group selections with the main window's outline: freezing them
// around refreshes, the expansion state, the remembered scroll positions and
// adding containers.

#include "app/ZRAppTestFixture.h"

#include "app/outline/ZRLibraryOutlineModel.h"
#include "browser/ZRGroupView.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "library/items/ZRLibraryContainer.h"

#include <QItemSelectionModel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {
class ZRSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // Library: Movies { Comedy { A, B }, Drama { Shorts }, Empty }
        // Temporary { T }
        // Smart Groups { Picks (a static playlist of A), Letters (every movie, by first letter) }
        alpha = makeMovie(folder->path(), QStringLiteral("Alpha"));
        bravo = makeMovie(folder->path(), QStringLiteral("Bravo"));
        tango = makeMovie(folder->path(), QStringLiteral("Tango"));
        comedy = makeGroup(QStringLiteral("Comedy"), ZRArray { alpha, bravo });
        shorts = makeGroup(QStringLiteral("Shorts"), ZRArray::create());
        drama = makeGroup(QStringLiteral("Drama"), ZRArray { shorts });
        movies = makeGroup(QStringLiteral("Movies"), ZRArray { comedy, drama, makeGroup(QStringLiteral("Empty"), ZRArray::create()) });
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        picks = makeGroup(QStringLiteral("Picks"), ZRArray::create());
        picks.setObject(ZRArray { QStringLiteral("M-Alpha") }, QStringLiteral("Static Proxies"));
        letters = makeGroup(QStringLiteral("Letters"), ZRArray::create());
        letters.setBool(true, QStringLiteral("Smart"));
        letters.setObject(ZRDictionary { { "Rating", ZRDictionary { { "Enabled", true }, { "Action", 2 }, { "Value", 100 } } },
                              { "Subdivide By First Letter", true } },
            QStringLiteral("Criteria"));
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { movies }),
            makeStorage(QStringLiteral("Temporary"), ZRArray { tango }),
            makeStorage(QStringLiteral("Smart Groups"), ZRArray { picks, letters }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        controller->mainWindow()->show();
    }
    void TearDown() override
    {
        while (controller->isSelectionFrozen())
            controller->releaseFrozenSelections();
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        controller->setGroupItemsParent({});
    }

    ZRLibraryOutlineModel& outline() { return *controller->libraryListModel(); }
    QModelIndex rowOf(const ZRValue& item) { return outline().indexForItem(item); }
    bool isExpanded(const ZRValue& item) { return controller->libraryList()->isExpanded(rowOf(item)); }
    ZRDictionary childNamed(const ZRDictionary& group, const QString& name)
    {
        for (const ZRValue& child : ZRLibraryContainer(group).rawChildren()) {
            if (child.isDictionary() && ZRLibraryContainer::fromValue(child).displayName() == name)
                return child.toDictionary();
        }
        return {};
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::shared_ptr<ZRMovieRepresentationOriginal> alpha, bravo, tango;
    ZRDictionary movies, comedy, drama, shorts, picks, letters;
};
} // namespace

TEST_F(ZRSelectionTest, AStaticPlaylistsProxyStaysSelectedAcrossARefresh)
{
    // Every container lists its movies, so the playlist's proxy has a row.
    appDefaults().setInteger(1, QStringLiteral("Source List Display Mode"));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRValue proxy = ZRLibraryContainer(picks).rawChildren().firstObject();
    ASSERT_TRUE(ZRLibraryItemFromValue(proxy)->isProxy());
    controller->selectLibraryItem(proxy);
    ASSERT_TRUE(controller->selectedLibraryItems().firstObject().isIdenticalTo(proxy));

    controller->updateLibraryWhileKeepingSelections();
    const ZRValue renewed = ZRLibraryContainer(picks).rawChildren().firstObject();
    ASSERT_FALSE(renewed.isIdenticalTo(proxy)); // the refresh made a new proxy
    const ZRArray selected = controller->selectedLibraryItems();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_TRUE(selected.firstObject().isIdenticalTo(renewed));
}

TEST_F(ZRSelectionTest, AGeneratedSubgroupIsFoundAgainByItsUniqueID)
{
    const ZRDictionary subgroup = childNamed(letters, QStringLiteral("A"));
    ASSERT_FALSE(subgroup.isNil());
    controller->selectLibraryItem(subgroup);
    ASSERT_TRUE(controller->selectedContainer().isIdenticalTo(subgroup));
    // A renamed member makes the group's subgroups again (a refresh that changes
    // none of its members keeps them).
    alpha->setDisplayName(QStringLiteral("Alpha Two"));
    controller->updateLibraryWhileKeepingSelections();
    const ZRDictionary rebuilt = childNamed(letters, QStringLiteral("A"));
    ASSERT_FALSE(rebuilt.isIdenticalTo(subgroup));
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(rebuilt));
    EXPECT_EQ(ZRLibraryContainer(rebuilt).uniqueLibraryID(), ZRLibraryContainer(subgroup).uniqueLibraryID());
}

TEST_F(ZRSelectionTest, NestedFreezesRestoreTwiceAndScrollAndUnfreezeTheWindowOnce)
{
    // Enough groups for the outline to scroll.
    ZRArray groups = ZRLibraryContainer(movies).rawChildren();
    for (int number = 0; number < 60; ++number)
        groups.addObject(makeGroup(QStringLiteral("Group %1").arg(number, 2, 10, QLatin1Char('0')), ZRArray::create()));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    controller->mainWindow()->resize(700, 400);
    QCoreApplication::processEvents();
    controller->selectLibraryItem(drama);
    QScrollBar* scroll = controller->libraryList()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 100);
    scroll->setValue(scroll->maximum() / 2);
    const int position = scroll->value();

    controller->freezeSelections();
    controller->freezeSelections();
    EXPECT_EQ(freezeCount(controller->mainWindow()), 1);
    // A refresh forgets the outline's rows; its own interface update, a pair nested
    // in these, restores the selection already.
    controller->updateLibraryAndInvalidateDependencies(true, false, true);
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(drama));
    controller->unfreezeSelections();
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(drama)); // restored by the inner pair
    EXPECT_EQ(freezeCount(controller->mainWindow()), 1);
    controller->libraryList()->clearSelection();
    scroll->setValue(0);
    controller->unfreezeSelections();
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(drama)); // and again by the outer one
    EXPECT_EQ(freezeCount(controller->mainWindow()), 0);
    EXPECT_EQ(scroll->value(), position);

    // An unfreeze without a freeze changes nothing.
    controller->selectLibraryItem(comedy);
    controller->unfreezeSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(comedy));
}

TEST_F(ZRSelectionTest, ReleasingFrozenSelectionsRestoresNothing)
{
    controller->selectLibraryItem(drama);
    controller->freezeSelections();
    controller->selectLibraryItem(comedy);
    controller->releaseFrozenSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(comedy));
    EXPECT_EQ(freezeCount(controller->mainWindow()), 0);
    controller->releaseFrozenSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
}

TEST_F(ZRSelectionTest, ItemsOfDifferentParentsLeaveOnlyTheFirstItemsSiblingsSelected)
{
    appDefaults().setInteger(1, QStringLiteral("Source List Display Mode"));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    // The selection change corrects the selection at once.
    controller->selectLibraryItems(ZRArray { drama, alpha, bravo });
    const ZRArray selected = controller->selectedLibraryItems();
    ASSERT_EQ(selected.count(), 2);
    EXPECT_TRUE(selected.objectAtIndex(0).isIdenticalTo(ZRValue(alpha)));
    EXPECT_TRUE(selected.objectAtIndex(1).isIdenticalTo(ZRValue(bravo)));
}

TEST_F(ZRSelectionTest, TheFirstSelectableRowOrTheRememberedGroup)
{
    const struct {
        const char* name;
        const char* remembered;
        bool doNotRemember;
        ZRDictionary* expected;
    } cases[] = {
        { "nothing remembered", nullptr, false, &movies },
        { "a remembered group", "G-Drama", false, &drama },
        { "remembered but not wanted", "G-Drama", true, &movies },
        { "a group that is gone", "G-Gone", false, &movies },
    };
    for (const auto& c : cases) {
        appDefaults().setOrRemoveObject(c.remembered ? ZRValue(QString::fromLatin1(c.remembered)) : ZRValue(),
            QStringLiteral("Library Selection"));
        appDefaults().setBool(c.doNotRemember, QStringLiteral("Do Not Remember Expansion"));
        controller->libraryList()->clearSelection();
        controller->setLibrarySelectionFromUserDefaultsOrSelectFirstItem();
        EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(*c.expected)) << c.name;
    }
}

TEST_F(ZRSelectionTest, ExpansionIsStoredAndRestoredByUniqueID)
{
    // With nothing stored the Library storage opens, and Temporary as it appeared.
    EXPECT_TRUE(isExpanded(controller->libraryStorage()));
    EXPECT_FALSE(isExpanded(movies));
    controller->revealLibraryItem(shorts, false); // expands Movies and Drama
    EXPECT_TRUE(isExpanded(drama));
    controller->libraryList()->expand(rowOf(controller->smartGroupStorage()));
    controller->storeLibraryListExpansionState();
    QStringList stored = appDefaults().stringArrayForKey(QStringLiteral("Expanded Library Containers"));
    stored.sort();
    EXPECT_EQ(stored, (QStringList { "G-Drama", "G-Library", "G-Movies", "G-Smart Groups", "G-Temporary" }));

    // A refresh forgets the rows; the stored list opens them again, and only them.
    controller->libraryList()->collapse(rowOf(drama));
    controller->storeLibraryListExpansionState();
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    EXPECT_TRUE(isExpanded(movies));
    EXPECT_FALSE(isExpanded(drama));
    EXPECT_TRUE(isExpanded(controller->smartGroupStorage()));
}

TEST_F(ZRSelectionTest, NewContainersGoWhereTheSelectionSays)
{
    ZRMainController& c = *controller;
    const auto add = [&](const QString& name, const ZRDictionary& storage, const ZRValue& selected) {
        const ZRDictionary item { { "Type", "Container" }, { "Name", name } };
        ZRArray siblings;
        c.addAndSelectItem(item, storage, selected, &siblings);
        EXPECT_TRUE(c.selectedContainer().isIdenticalTo(item)) << name.toStdString();
        return std::pair { item, siblings };
    };
    // A collapsed folder: right after it.
    ASSERT_FALSE(isExpanded(drama));
    auto [afterDrama, dramaSiblings] = add(QStringLiteral("after drama"), c.libraryStorage(), drama);
    EXPECT_TRUE(dramaSiblings.isIdenticalTo(ZRLibraryContainer(movies).rawChildren()));
    EXPECT_EQ(dramaSiblings.indexOfObjectIdenticalTo(afterDrama), dramaSiblings.indexOfObjectIdenticalTo(drama) + 1);
    // The collapsed Movies section: at its end.
    c.libraryList()->collapse(rowOf(movies));
    auto [atEnd, movieSiblings] = add(QStringLiteral("at the end"), c.libraryStorage(), movies);
    EXPECT_TRUE(movieSiblings.lastObject().isIdenticalTo(atEnd));
    // An expanded folder: first inside it.
    c.revealLibraryItem(shorts, false);
    auto [first, inDrama] = add(QStringLiteral("first in drama"), c.libraryStorage(), drama);
    EXPECT_TRUE(inDrama.firstObject().isIdenticalTo(first));
    // A playlist while a folder of the Library storage is selected: into the Smart
    // Groups storage, at its end.
    auto [playlist, smartSiblings] = add(QStringLiteral("a playlist"), c.smartGroupStorage(), drama);
    EXPECT_TRUE(smartSiblings.isIdenticalTo(ZRLibraryContainer(c.smartGroupStorage()).rawChildren()));
    EXPECT_TRUE(smartSiblings.lastObject().isIdenticalTo(playlist));
}

TEST_F(ZRSelectionTest, AGridRectangleIsForgottenWhenTheGridWidthChanged)
{
    ZRMainController& c = *controller;
    auto* grid = qobject_cast<ZRGroupView*>(c.groupView());
    // Tiles as wide as the grid (wider ones are narrowed to it): the two movies go
    // one below the other and scroll.
    appDefaults().setInteger(1000, QStringLiteral("Preview Width"));
    c.mainWindow()->resize(900, 600);
    QCoreApplication::processEvents();
    c.selectLibraryItem(comedy); // shown in previews, the grid
    ASSERT_EQ(c.groupTabView()->currentIndex(), 1);
    QCoreApplication::processEvents();
    c.restoreVisibleGroupViewRect(); // makes the tables
    QAbstractScrollArea* scroll = grid;
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 400);
    // Of the grid's visible size: the grid stores what it shows as it scrolls there.
    const QRectF rect(0, 400, grid->canvasWidth(), grid->visibleRect().height());
    c.storeVisibleGroupViewRect(rect);
    scroll->verticalScrollBar()->setValue(0);
    c.restoreVisibleGroupViewRect();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 400);

    // Saved and read back in the settings' form.
    c.saveVisibleGroupViewRects();
    const ZRDictionary saved = appDefaults().unarchivedObjectForKey(QStringLiteral("Visible Rects")).toDictionary();
    EXPECT_EQ(saved.dictionaryForKey(QStringLiteral("View")).stringForKey(QStringLiteral("G-Comedy")),
        QStringLiteral("{{0, 400}, {%1, %2}}").arg(grid->canvasWidth()).arg(rect.height()));
    EXPECT_FALSE(saved.containsKey(QStringLiteral("List")));

    // Ten points wider: the rectangle is dropped and the grid goes to its top.
    c.mainWindow()->resize(910, 600);
    QCoreApplication::processEvents();
    c.restoreVisibleGroupViewRect();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    c.saveVisibleGroupViewRects();
    EXPECT_FALSE(appDefaults()
                     .unarchivedObjectForKey(QStringLiteral("Visible Rects"))
                     .toDictionary()
                     .dictionaryForKey(QStringLiteral("View"))
                     .containsKey(QStringLiteral("G-Comedy")));
    c.groupTabView()->setCurrentIndex(0);
}

TEST_F(ZRSelectionTest, RearrangingAndSortingTheSelectedContainer)
{
    ZRMainController& c = *controller;
    c.selectLibraryItem(comedy);
    QAction invert;
    invert.setData(QVariant::fromValue(ZRValue(QStringLiteral("GroupListInvert"))));
    c.rearrangeSelectedContainer(&invert);
    ZRArray children = ZRLibraryContainer(comedy).rawChildren();
    EXPECT_TRUE(children.firstObject().isIdenticalTo(ZRValue(bravo)));
    EXPECT_TRUE(c.selectedContainer().isIdenticalTo(comedy));
    QAction byName;
    byName.setData(QVariant::fromValue(ZRValue(QStringLiteral("GroupListName"))));
    c.rearrangeSelectedContainer(&byName);
    EXPECT_TRUE(ZRLibraryContainer(comedy).rawChildren().firstObject().isIdenticalTo(ZRValue(alpha)));

    c.setSortCriterionForSelectedContainer(QStringLiteral("GroupListTime"), true);
    EXPECT_EQ(comedy.stringForKey(QStringLiteral("Group Sorting Criterion")), "GroupListTime");
    EXPECT_TRUE(comedy.boolForKey(QStringLiteral("Group Sorting Direction")));
    EXPECT_TRUE(c.groupListSortsDescending());
    // Without a selected container the whole library's sort is stored.
    c.libraryList()->clearSelection();
    c.setSortCriterionForSelectedContainer(QStringLiteral("GroupListDate"), false);
    EXPECT_EQ(appDefaults().stringForKey(QStringLiteral("Group Sorting Criterion")), "GroupListDate");
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Group Sorting Direction")));
    EXPECT_EQ(c.selectionFreezeLevel(), 0);
}

TEST_F(ZRSelectionTest, TheOutlineIndexesOnlyTheRowsItShowsUntilItsNextReload)
{
    ZRArray groups = ZRLibraryContainer(movies).rawChildren();
    for (int number = 0; number < 200; ++number)
        groups.addObject(makeGroup(QStringLiteral("Many %1").arg(number), ZRArray::create()));
    appDefaults().setObject(ZRArray { QStringLiteral("G-Library") }, QStringLiteral("Expanded Library Containers"));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    QCoreApplication::processEvents();
    ZRLibraryOutlineModel& model = outline();
    // The root's rows and the open Library storage's section; the section is closed,
    // so none of its 203 groups has been asked for.
    const qsizetype shown = model.numberOfIndexedNodes();
    EXPECT_LT(shown, 20);
    const QModelIndex section = rowOf(movies);
    ASSERT_TRUE(section.isValid());
    EXPECT_EQ(model.rowCount(section), 203);
    controller->libraryList()->expand(section);
    QCoreApplication::processEvents();
    EXPECT_GE(model.numberOfIndexedNodes(), shown + 203);
    // Each row keeps its item until the reload.
    const ZRValue first = model.itemForIndex(model.index(0, 0, section));
    EXPECT_TRUE(first.isIdenticalTo(comedy));
    controller->reloadLibraryList();
    EXPECT_EQ(model.numberOfIndexedNodes(), 0);
}
