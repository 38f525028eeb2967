// The sort and rearrange menus of the shown group, with the real controller: the
// criteria, the one in force, the stable ancestor's alternate, the duplicate
// override, and how the parts join a context menu.

#include "app/ZRAppTestFixture.h"
#include "menubrowsers/ZRMenuLines.h"

#include "foundation/gui/ZRMenuExtensions.h"
#include "library/tags/ZRTagTypeEntry.h"
#include "support/ZRLibraryTreeFixture.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
// Drives the real controller over a small library set up anew for each test and reads the menus it
// fills back as lines of text. SetUp() shows the comedy group, and the controller takes the group
// to sort from that state, since the fill calls are given no group. A test therefore sets criteria
// on the tree's containers or in the defaults first and then calls sortMenu() for a fresh menu.
// The controller is not owned here, so TearDown() takes back what was put into it.
class ZRSortMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        // The tree goes in before the reload, and the group is shown last, so that the list and
        // the shown group both refer to this test's records.
        tree.install();
        controller->reloadLibraryList();
        controller->setGroupItemsParent(tree.comedy.record());
    }
    void TearDown() override
    {
        controller->setGroupItemsParent(ZRValue());
        // addTagNames() writes into the controller's own dictionary; a "Mood" left there would add
        // a line to the exact lists of a later test.
        controller->allTagTypes().removeAllObjects();
        controller->setLibrary(ZRArray());
    }

    // Replaces the menu of the previous call, so actions taken from that one are gone afterwards.
    // The new one stays in the member, where a test can look up and trigger the items behind the
    // lines.
    QStringList sortMenu(bool addRearrangeSubmenu = false)
    {
        menu = std::make_unique<QMenu>();
        controller->populateSortMenu(menu.get(), addRearrangeSubmenu);
        return menuLines(menu.get());
    }
    void addTagNames(const QStringList& names)
    {
        for (const QString& name : names)
            controller->allTagTypes().setObject(ZRTagTypeEntry::entryWithName(name), name.toLower());
    }
    ZRLibraryContainer unwatchedSubgroup() { return ZRLibraryContainer::fromValue(tree.smartPlaylist.rawChildren().lastObject()); }

    ZRMainController* controller = nullptr;
    ZRLibraryTreeFixture tree;
    std::unique_ptr<QMenu> menu;
};

const QStringList direction { "-", "Ascending [x]", "Descending" };
} // namespace

TEST_F(ZRSortMenusTest, SortMenuOffersEveryCriterionAndMarksTheOneInForce)
{
    tree.comedy.setSortCriterion(ZRGroupListName, false);
    EXPECT_EQ(sortMenu(),
        QStringList({ "Counter", "Date Added", "Date Created", "File Size", "Index| (Rearrange Manually)",
            "Last Watched", "Location", "Name [x]", "Rating", "Time" })
            << direction);

    // Tag names add criteria, but none for a name that a column or "Index" has.
    addTagNames({ "Mood", "rating", "INDEX" });
    const QStringList lines = sortMenu();
    EXPECT_EQ(lines.filter(QStringLiteral("Mood")), QStringList { "Mood" });
    // "rating" and "INDEX" differ from the column and from "Index" in case alone, so the
    // comparison has to ignore case.
    EXPECT_EQ(lines.count(QStringLiteral("Rating")), 1);
    EXPECT_FALSE(lines.contains(QStringLiteral("rating")) || lines.contains(QStringLiteral("INDEX")));
    EXPECT_EQ(lines.count(), 10 + 1 + 3); // the columns and "Index", "Mood", the directions
    QAction* mood = findItem(menu.get(), QStringLiteral("Mood"));
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(representedObject(mood).toString(), QStringLiteral("AccessoryTagListName: mood"));

    // With a "Rearrange by" submenu, "Index" drops its hint unless manual order is in force.
    const QStringList withRearrange = sortMenu(true);
    EXPECT_TRUE(withRearrange.contains(QStringLiteral("Index"))) << withRearrange.join('\n').toStdString();
    // Starts one line before the submenu to take in its separator. Without the submenu indexOf()
    // gives -1, mid(-2, 2) is empty and the comparison fails.
    EXPECT_EQ(withRearrange.mid(withRearrange.indexOf(QStringLiteral("Rearrange by >")) - 1, 2),
        (QStringList { "-", "Rearrange by >" }));
    // An empty list ID stands for manual order.
    tree.comedy.setSortCriterion(ZRListID(), true);
    EXPECT_TRUE(sortMenu(true).contains(QStringLiteral("Index| (Rearrange Manually) [x]")));

    // No group shown: the default criterion; the direction is the list's.
    controller->setGroupItemsParent(ZRValue());
    appDefaults().setObject(QStringLiteral("GroupListRating"), QStringLiteral("Group Sorting Criterion"));
    EXPECT_TRUE(sortMenu().contains(QStringLiteral("Rating [x]")));
}

TEST_F(ZRSortMenusTest, DuplicateOverrideShowsTheCriterionMixed)
{
    tree.comedy.setSortCriterion(ZRGroupListName, false);
    // The override item depends on a criterion in the group's "Search" record; without one, as in
    // the test above, the menu begins with the criteria.
    tree.comedy.record().setObject(
        ZRDictionary { { "Duplicate Sort Criterion", "GroupListTime" } }, QStringLiteral("Search"));
    const struct {
        bool on;
        QStringList head;
        const char* current;
    } cases[] = {
        { false, { "Use Duplicate Search Criterion When Applicable", "-" }, "Name [x]" },
        { true, { "Use Duplicate Search Criterion When Applicable [x]", "-" }, "Time [-]" },
    };
    // Group and record stay the same for both rows, so the default alone decides: off, the group's
    // own Name is on; on, Time from the record is mixed.
    for (const auto& c : cases) {
        appDefaults().setBool(c.on, QStringLiteral("Group Search Sorts By Duplicate Query Component"));
        const QStringList lines = sortMenu();
        EXPECT_EQ(lines.mid(0, 2), c.head);
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.current))) << c.current;
    }
}

TEST_F(ZRSortMenusTest, SubgroupOffersItsStableAncestorsCriterionAsAlternate)
{
    tree.smartPlaylist.setSortCriterion(ZRGroupListDate, false);
    controller->setGroupItemsParent(unwatchedSubgroup().record());
    const QString inherit = QStringLiteral("Date Added| \u2190 \"Unwatched\"");
    const QStringList inherited = sortMenu();
    EXPECT_EQ(inherited.mid(inherited.indexOf(QStringLiteral("Date Added [x]")), 2),
        (QStringList { "Date Added [x]", inherit + " [x] (alt)" }));
    // Line and action numbers agree here because the menu has no submenu whose lines would shift
    // them.
    QAction* alternate = menu->actions().at(int(inherited.indexOf(inherit + " [x] (alt)")));
    EXPECT_EQ(tagOfItem(alternate), -1);
    EXPECT_TRUE(representedObject(alternate).isNil());

    // Its own criterion: the alternate stays behind the ancestor's, unchecked.
    unwatchedSubgroup().setSortCriterion(ZRGroupListName, false);
    const QStringList own = sortMenu();
    EXPECT_EQ(own.mid(own.indexOf(QStringLiteral("Date Added")), 2), (QStringList { "Date Added", inherit + " (alt)" }));
    EXPECT_TRUE(own.contains(QStringLiteral("Name [x]")));
}

TEST_F(ZRSortMenusTest, RearrangeMenuEndsInInvertAndShuffle)
{
    addTagNames({ "Mood" });
    menu = std::make_unique<QMenu>();
    controller->populateRearrangeMenu(menu.get());
    EXPECT_EQ(menuLines(menu.get()),
        (QStringList { "Counter", "Date Added", "Date Created", "File Size", "Last Watched", "Location", "Mood", "Name",
            "Rating", "Time", "-", "Invert", "Shuffle" }));
    EXPECT_EQ(representedObject(menu->actions().last()).toString(), QStringLiteral("GroupListShuffle"));
}

TEST_F(ZRSortMenusTest, ContextMenuGetsSortAndRearrangePartsForTheShownGroup)
{
    const struct {
        const char* label;
        ZRValue group;
        bool startsEmpty;
        QStringList lines; // the top level only
    } cases[] = {
        { "a group, empty menu: one sort submenu holding the rearrange submenu", tree.comedy.record(), true,
            { "Sort \"Comedy\" by >" } },
        { "a group below other items: sort and rearrange submenus", tree.comedy.record(), false,
            { "Other", "Sort \"Comedy\" by >", "Rearrange \"Comedy\" by >" } },
        { "a storage that cannot be rearranged: nothing", tree.libraryStorage.record(), true, {} },
    };
    for (const auto& c : cases) {
        controller->setGroupItemsParent(c.group);
        QMenu context;
        // One item already in the menu is enough to switch from the nested form to two submenus
        // side by side.
        if (!c.startsEmpty)
            context.addAction(QStringLiteral("Other"));
        controller->addSortAndRearrangeSubmenusToMenu(&context);
        EXPECT_EQ(menuLines(&context, false), c.lines) << c.label;
    }
    controller->setGroupItemsParent(tree.comedy.record());
    QMenu context;
    controller->addSortAndRearrangeSubmenusToMenu(&context);
    ASSERT_EQ(context.actions().size(), 1);
    EXPECT_EQ(context.actions().first()->menu()->objectName(), QStringLiteral("ContextSortBy"));
    // Four blanks are two levels: "Shuffle" is in "Rearrange by", which is in the sort submenu.
    EXPECT_TRUE(menuLines(&context).contains(QStringLiteral("    Shuffle")));
}

TEST_F(ZRSortMenusTest, ChoosingACriterionSortsTheSelectedGroup)
{
    controller->selectLibraryItem(tree.comedy.record());
    sortMenu();
    findItem(menu.get(), QStringLiteral("Date Added"))->trigger();
    EXPECT_EQ(tree.comedy.sortCriterionAccordingToNonVolatileAncestor(nullptr, false), ZRListID(ZRGroupListDate));
    findItem(menu.get(), QStringLiteral("Descending"))->trigger();
    EXPECT_TRUE(tree.comedy.sortsDescendingAccordingToNonVolatileAncestor());
}

TEST_F(ZRSortMenusTest, OpeningTheSortMenuAThousandTimesLeavesNothingBehind)
{
    // Filled anew at each opening, as the menu bar's Sort menu is.
    QMenu sortMenu;
    setMenuNeedsUpdate(&sortMenu, [this](QMenu* opening) {
        // Without this the criteria would be appended to those of the last opening.
        removeAllItems(opening);
        controller->populateSortMenu(opening, true);
    });
    addTagNames({ "Mood", "Year" });
    // Delivers pending deleteLater() calls first, as no event loop runs here to do it. The widgets
    // are counted too, to catch a menu left behind without being a child of this one; a child
    // widget counts twice, which does not matter when totals are compared.
    auto objectCount = [&sortMenu] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return sortMenu.findChildren<QObject*>().size() + QApplication::allWidgets().size();
    };
    // One opening before the first count, so that objects made once and kept are in both totals.
    sortMenu.popup(QPoint(10, 10));
    sortMenu.hide();
    const qsizetype before = objectCount();
    for (int opening = 0; opening < 1000; ++opening) {
        sortMenu.popup(QPoint(10, 10));
        sortMenu.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(objectCount(), before);
    // Ten criteria with "Mood" and "Year", three lines for the direction, and the separator with
    // "Rearrange by", whose own items are not counted: 17.
    EXPECT_EQ(sortMenu.actions().size(), 12 + 3 + 2);
}
