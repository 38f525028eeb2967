/*
 * Drives real scope bars at chosen widths and checks what they show, select, collapse and report.
 * In the fixture's tests load() fills a recording delegate, sizes the bar and hands the delegate
 * over, which builds the items; clicks and menu triggers then change the selection and come back
 * as entries in the delegate's list. Layout tests work out expected positions from measured
 * widths. Two further tests leave the fixture: one compares the adaptive bar in two kinds of
 * window, the other connects a bar to the main controller and the user defaults.
 */
#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "kit/controls/ZRShadowedTextField.h"
#include "kit/scopebar/ZRLTAdaptiveScopeBar.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "kit/scopebar/ZRLTScopeButton.h"
#include "kit/scopebar/ZRLTScopePopUpButton.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One group as the delegate describes it. Mode 0 keeps one item selected, mode 1 lets items toggle
// independently, and 2 is used below to show that another number acts as 0. An empty label gives
// the group no label field.
struct GroupSpec {
    QStringList identifiers;
    int selectionMode = 0;
    QString label;
};

// One message from the bar to its delegate. Tests build these with braces, so the member order
// matters; operator== lets whole lists be compared, which checks the order of the messages as well
// as their content.
struct Change {
    bool selected;
    QString identifier;
    int group;
    bool operator==(const Change& other) const
    {
        return selected == other.selected && identifier == other.identifier && group == other.group;
    }
};

// Answers the bar from a list of groups and records every change it is told of.
class RecordingDelegate : public LTScopeBarDelegate {
public:
    QList<GroupSpec> groups;
    QList<Change> changes;
    QWidget* accessory = nullptr;

    int numberOfGroupsInScopeBar(ZRLTScopeBar*) override { return int(groups.size()); }
    // The index goes straight into the list, so the bar must ask only for groups below
    // numberOfGroupsInScopeBar(). The same holds for the label and the mode.
    QStringList scopeBarItemIdentifiersForGroup(ZRLTScopeBar*, int group) override { return groups[group].identifiers; }
    QString scopeBarLabelForGroup(ZRLTScopeBar*, int group) override { return groups[group].label; }
    int scopeBarSelectionModeForGroup(ZRLTScopeBar*, int group) override { return groups[group].selectionMode; }
    QString scopeBarTitleOfItemInGroup(ZRLTScopeBar*, const QString& identifier, int) override { return identifier; }
    QWidget* accessoryViewForScopeBar(ZRLTScopeBar*) override { return accessory; }
    void scopeBarSelectedStateChangedForItemInGroup(ZRLTScopeBar*, bool selected, const QString& identifier, int group) override
    {
        changes.append({ selected, identifier, group });
    }
};

// Gives null when the item is missing, and also when its group is collapsed: the item is then a
// menu action, which menuItemOf() finds instead, and this cast fails.
ZRLTScopeButton* buttonOf(ZRLTScopeBar& bar, const QString& identifier, int group)
{
    return qobject_cast<ZRLTScopeButton*>(bar.getButtonForItem(identifier, group));
}

QAction* menuItemOf(ZRLTScopeBar& bar, const QString& identifier, int group)
{
    return qobject_cast<QAction*>(bar.getButtonForItem(identifier, group));
}

// Sets the width as a window would, with the bar's layout following (a hidden
// widget hears of its new size only when shown).
void setWidth(ZRLTScopeBar& bar, int width)
{
    bar.show();
    bar.resize(width, ZRLTScopeBar::kBarHeight);
}

const QStringList kScopes { "[All]", "[Selected]" };
const QStringList kCriteria { "Name", "Metadata", "Location" };

class ZRLTScopeBarTest : public ::testing::Test {
protected:
    // The order matters: the groups must be in place and the width set before setDelegate(),
    // because that call builds the items and lays them out.
    void load(const QList<GroupSpec>& groups, int width = 900)
    {
        delegate.groups = groups;
        setWidth(bar, width);
        bar.setDelegate(&delegate);
    }

    // The groups' width when every group is expanded, measured in a wide bar.
    int expandedGroupsWidth()
    {
        ZRLTScopeBar wide;
        setWidth(wide, 2000);
        wide.setDelegate(&delegate);
        const QWidget* first = static_cast<QWidget*>(wide.getButtonForItem(delegate.groups.first().identifiers.first(), 0));
        const int last = int(delegate.groups.size()) - 1;
        const QWidget* end = static_cast<QWidget*>(wide.getButtonForItem(delegate.groups[last].identifiers.last(), last));
        const QLabel* label = wide.labelFieldForGroup(0);
        wide.setDelegate(nullptr);
        // From the left edge of the first button to the right edge of the last, plus the label and
        // its 6-point gap if group 0 has one. A label of 50 with buttons from x 64 to 400 gives
        // 336 + 56 = 392. The insets are left out, so callers add 16.
        return end->x() + end->width() - first->x() + (label ? label->width() + 6 : 0);
    }

    // Declared before the bar so that it is destroyed after it, since the bar is given a pointer
    // to it.
    RecordingDelegate delegate;
    ZRLTScopeBar bar;
};

} // namespace

// A click is reported once, for the item that goes on. The item it replaces goes off without a
// message of its own, so moving from [All] to [Selected] records a single change.
TEST_F(ZRLTScopeBarTest, ARadioGroupKeepsExactlyOneItem)
{
    load({ { kScopes, 0, {} } });
    ASSERT_NE(buttonOf(bar, "[All]", 0), nullptr);
    ASSERT_NE(buttonOf(bar, "[Selected]", 0), nullptr);
    EXPECT_FALSE(bar.isGroupCollapsed(0));
    // The first item is selected by the reload, without a message.
    EXPECT_EQ(bar.selectedItems(), QList<QStringList> { { "[All]" } });
    EXPECT_TRUE(buttonOf(bar, "[All]", 0)->isChecked());
    EXPECT_TRUE(delegate.changes.isEmpty());

    QTest::mouseClick(buttonOf(bar, "[Selected]", 0), Qt::LeftButton);
    EXPECT_EQ(bar.selectedItems(), QList<QStringList> { { "[Selected]" } });
    EXPECT_FALSE(buttonOf(bar, "[All]", 0)->isChecked());
    EXPECT_EQ(delegate.changes, (QList<Change> { { true, "[Selected]", 0 } }));

    // Clicking the selected item again sends nothing, and its button stays on.
    QTest::mouseClick(buttonOf(bar, "[Selected]", 0), Qt::LeftButton);
    EXPECT_EQ(bar.selectedItems(), QList<QStringList> { { "[Selected]" } });
    EXPECT_TRUE(buttonOf(bar, "[Selected]", 0)->isChecked());
    EXPECT_EQ(delegate.changes.size(), 1);
}

TEST_F(ZRLTScopeBarTest, MultipleGroupsToggleAndOddModesAreRadio)
{
    load({ { kScopes, 2, {} }, { kCriteria + QStringList { "Name" }, 1, {} } });
    // A mode of 2 behaves as radio; a repeated identifier counts once.
    EXPECT_EQ(bar.selectedItems(), (QList<QStringList> { { "[All]" }, {} }));
    EXPECT_EQ(bar.getButtonForItem("Location", 1), buttonOf(bar, "Location", 1));
    // Two scopes and three criteria make five children: the second Name adds no button and the
    // empty labels add no field.
    EXPECT_EQ(bar.children().size(), 5);

    QTest::mouseClick(buttonOf(bar, "Metadata", 1), Qt::LeftButton);
    QTest::mouseClick(buttonOf(bar, "Name", 1), Qt::LeftButton);
    QTest::mouseClick(buttonOf(bar, "Metadata", 1), Qt::LeftButton);
    EXPECT_EQ(bar.selectedItems()[1], QStringList { "Name" });
    EXPECT_EQ(delegate.changes,
        (QList<Change> { { true, "Metadata", 1 }, { true, "Name", 1 }, { false, "Metadata", 1 } }));

    // Unknown groups and empty identifiers are ignored.
    bar.setSelected(true, "Name", 7);
    bar.setSelected(true, QString(), 1);
    EXPECT_EQ(delegate.changes.size(), 3);

    // Selecting without telling the delegate.
    bar.setSelected(true, "Location", 1, false);
    EXPECT_EQ(bar.selectedItems()[1], (QStringList { "Name", "Location" }));
    EXPECT_TRUE(buttonOf(bar, "Location", 1)->isChecked());
    EXPECT_EQ(delegate.changes.size(), 3);
}

TEST_F(ZRLTScopeBarTest, LabelsAndSeparatorsComeBeforeTheirGroups)
{
    load({ { kScopes, 0, QStringLiteral("Search:") }, { kCriteria, 1, {} } });
    const QLabel* label = bar.labelFieldForGroup(0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Search:");
    EXPECT_EQ(label->x(), 8);
    EXPECT_EQ(buttonOf(bar, "[All]", 0)->x(), int(8 + label->width() + 6));
    // The second group has a separator line 4 points into its 15-point slot.
    const ZRLTScopeButton* lastScope = buttonOf(bar, "[Selected]", 0);
    // If the last scope button ends at x 150, the 6-point gap puts the slot at 156, the line at
    // 160 and the first criterion at 171. Group 0 has no line, which the list shows as -1.
    const int slot = lastScope->x() + lastScope->width() + 6;
    EXPECT_EQ(bar.separatorPositions(), (QList<int> { -1, slot + 4 }));
    EXPECT_EQ(buttonOf(bar, "Name", 1)->x(), slot + 15);
    // Buttons sit in the middle of the 25-point bar.
    EXPECT_EQ(bar.height(), 25);
    EXPECT_EQ(lastScope->y(), (25 - lastScope->height()) / 2);
}

TEST_F(ZRLTScopeBarTest, NarrowingCollapsesTheRightGroupFirst)
{
    load({ { kScopes, 0, QStringLiteral("Search:") }, { kCriteria, 1, {} } });
    const int expanded = expandedGroupsWidth();
    // Expanded groups need their own width plus an 8-point inset on both sides. One point less
    // collapses group 1, and the space this frees lets group 0 keep its buttons.
    setWidth(bar, expanded + 16 - 1);
    EXPECT_FALSE(bar.isGroupCollapsed(0));
    ASSERT_TRUE(bar.isGroupCollapsed(1));
    EXPECT_EQ(bar.firstCollapsedGroup(), 1);
    ZRLTScopePopUpButton* popup = bar.popupButtonForGroup(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->recessedCell(), nullptr);
    EXPECT_EQ(popup->menu()->actions().size(), 3);

    // The pop-up's title tells the selection; it has a bezel only with one.
    EXPECT_EQ(popup->text(), "(None)");
    EXPECT_FALSE(popup->isBordered());
    menuItemOf(bar, "Metadata", 1)->trigger();
    EXPECT_EQ(popup->text(), "Metadata");
    EXPECT_TRUE(popup->isBordered());
    menuItemOf(bar, "Location", 1)->trigger();
    EXPECT_EQ(popup->text(), "(Multiple)");
    EXPECT_TRUE(menuItemOf(bar, "Location", 1)->isChecked());
    EXPECT_EQ(delegate.changes, (QList<Change> { { true, "Metadata", 1 }, { true, "Location", 1 } }));
}

TEST_F(ZRLTScopeBarTest, AGroupExpandsWhenThereIsRoomAgain)
{
    load({ { kScopes, 0, {} }, { kCriteria, 1, {} } });
    const int expanded = expandedGroupsWidth();
    setWidth(bar, expanded + 16 - 30);
    ASSERT_FALSE(bar.isGroupCollapsed(0));
    ASSERT_TRUE(bar.isGroupCollapsed(1));
    // The choice is made while the group is a menu, to check below that it carries over when the
    // group turns back into buttons.
    menuItemOf(bar, "Location", 1)->trigger();

    // One point short keeps it collapsed; exactly fitting expands it.
    setWidth(bar, expanded + 16 - 1);
    EXPECT_TRUE(bar.isGroupCollapsed(1));
    setWidth(bar, expanded + 16);
    EXPECT_FALSE(bar.isGroupCollapsed(1));
    EXPECT_EQ(bar.firstCollapsedGroup(), ZRLTScopeBar::kNoCollapsedGroup);
    EXPECT_EQ(bar.popupButtonForGroup(1), nullptr);
    // The selection made in the menu shows on the buttons.
    EXPECT_TRUE(buttonOf(bar, "Location", 1)->isChecked());
    EXPECT_FALSE(buttonOf(bar, "Name", 1)->isChecked());
    const ZRLTScopeButton* first = buttonOf(bar, "[All]", 0);
    const ZRLTScopeButton* last = buttonOf(bar, "Location", 1);
    EXPECT_EQ(last->x() + last->width() - first->x(), expanded);
}

TEST_F(ZRLTScopeBarTest, ARadioMenuItemClickedAgainStaysSelected)
{
    load({ { kScopes, 0, {} } }, 60);
    ASSERT_TRUE(bar.isGroupCollapsed(0));
    ZRLTScopePopUpButton* popup = bar.popupButtonForGroup(0);
    EXPECT_EQ(popup->recessedCell(), nullptr);
    EXPECT_EQ(popup->text(), "[All]");
    // Triggering a checkable action by itself flips its check mark off. A radio group has to keep
    // it on, and as the selection has not changed the delegate hears nothing.
    menuItemOf(bar, "[All]", 0)->trigger();
    EXPECT_TRUE(menuItemOf(bar, "[All]", 0)->isChecked());
    EXPECT_TRUE(delegate.changes.isEmpty());
    menuItemOf(bar, "[Selected]", 0)->trigger();
    EXPECT_FALSE(menuItemOf(bar, "[All]", 0)->isChecked());
    EXPECT_EQ(popup->text(), "[Selected]");
    EXPECT_EQ(delegate.changes, (QList<Change> { { true, "[Selected]", 0 } }));
}

TEST_F(ZRLTScopeBarTest, SqueezedPopUpsShareTheShortfallAndWidenAgain)
{
    const QStringList wide { "Everything in the library", "Selected" };
    const QStringList narrow { "A", "B" };
    load({ { wide, 1, {} }, { narrow, 1, {} } });
    // Read once and used for the whole test. Rounded up, with two 8-point insets added, it gives
    // the narrowest whole width at which the pop-ups need no squeezing.
    const double total = bar.totalGroupsWidthForPopups();
    const int justFitting = int(std::ceil(total)) + 16;
    // Just wide enough for the two pop-ups, far too narrow for the buttons.
    setWidth(bar, justFitting + 2);
    ASSERT_TRUE(bar.isGroupCollapsed(0));
    ASSERT_TRUE(bar.isGroupCollapsed(1));
    ZRLTScopePopUpButton* first = bar.popupButtonForGroup(0);
    ZRLTScopePopUpButton* second = bar.popupButtonForGroup(1);
    const int firstNatural = first->width();
    const int secondNatural = second->width();
    ASSERT_GT(firstNatural, 100);
    ASSERT_LT(secondNatural, 60);

    const auto expectSqueezedAt = [&](int width) {
        setWidth(bar, width);
        // What does not fit is split evenly over the two pop-ups. With a total of 300, justFitting
        // is 316; a bar of 296 has 280 points inside its insets, 20 too few, so the excess is 10
        // and a natural width of 180 becomes 170.
        const double excess = std::max(0.0, (total - (width - 16)) / 2);
        const auto squeezed = [&](int natural) {
            // The inner max keeps the 60-point floor, and the outer min stops that floor from
            // widening a narrow pop-up: natural 45 with excess 10 gives max(60, 35) = 60, then
            // min(60, 45) = 45.
            return excess > 0 ? int(std::floor(std::min(std::max(60.0, natural - excess), double(natural)))) : natural;
        };
        EXPECT_TRUE(bar.isGroupCollapsed(0));
        EXPECT_EQ(first->width(), squeezed(firstNatural)) << "bar width " << width;
        EXPECT_EQ(second->width(), squeezed(secondNatural)) << "bar width " << width;
        EXPECT_EQ(second->x(), first->x() + first->width() + 6 + 15) << "bar width " << width;
    };
    // Narrower and narrower while everything is collapsed: the pop-ups shrink by
    // the same excess, none below 60 points, and one already narrower keeps its width.
    expectSqueezedAt(justFitting - 20);
    // The total may have a fraction, so the excess can be slightly under 10; rounding the width
    // down still makes the loss exactly 10.
    EXPECT_EQ(first->width(), firstNatural - 10);
    expectSqueezedAt(justFitting - 60);
    expectSqueezedAt(20);
    EXPECT_EQ(first->width(), 60);
    // Wider again: they take their widths back.
    expectSqueezedAt(justFitting - 30);
    expectSqueezedAt(justFitting + 2);
    EXPECT_EQ(first->width(), firstNatural);
}

TEST_F(ZRLTScopeBarTest, TheAccessoryViewSitsAtTheRightEnd)
{
    QWidget accessory;
    accessory.resize(40, 15);
    delegate.accessory = &accessory;
    load({ { kScopes, 0, {} } }, 400);
    EXPECT_EQ(accessory.parentWidget(), &bar);
    // A 40-point view with an 8-point inset starts at 400 - 48 = 352, and (25 - 15) / 2 puts it at
    // y 5. The resize below moves it to 452, still 8 points from the right edge.
    EXPECT_EQ(accessory.pos(), QPoint(400 - (40 + 8), 5));
    setWidth(bar, 500);
    EXPECT_EQ(accessory.x(), 500 - (40 + 8));
    // A reload gives the delegate's view back.
    delegate.accessory = nullptr;
    bar.reloadData();
    EXPECT_NE(accessory.parentWidget(), &bar);
}

TEST_F(ZRLTScopeBarTest, ReloadingWaitsWhileTurnedOff)
{
    load({ { kScopes, 0, {} } });
    // While reloading is off, reloadData() returns false and the old buttons stay, although the
    // delegate already describes another group. Once it is on again, the same call rebuilds group
    // 0 from the new list.
    bar.setCanReloadData(false);
    delegate.groups = { { kCriteria, 1, {} } };
    EXPECT_FALSE(bar.reloadData());
    EXPECT_NE(buttonOf(bar, "[All]", 0), nullptr);
    bar.setCanReloadData(true);
    EXPECT_TRUE(bar.reloadData());
    EXPECT_EQ(buttonOf(bar, "[All]", 0), nullptr);
    EXPECT_NE(buttonOf(bar, "Name", 0), nullptr);
}

TEST(ZRLTAdaptiveScopeBar, TheWindowChoosesInsetColoursAndResizing)
{
    RecordingDelegate delegate;
    delegate.groups = { { kScopes, 0, QStringLiteral("Search:") } };

    // In another window (a menu, say): wider insets, no collapsing.
    QWidget menu;
    auto* loose = new ZRLTAdaptiveScopeBar(&menu);
    // Both bars get the same 60 points, so the difference in collapsing comes from the window they
    // are in.
    loose->resize(60, 25);
    loose->setDelegate(&delegate);
    EXPECT_FALSE(loose->isMainWindowScopeBar());
    EXPECT_FALSE(loose->smartResizeEnabled());
    EXPECT_FALSE(loose->isGroupCollapsed(0));
    EXPECT_EQ(loose->labelFieldForGroup(0)->x(), 19);
    EXPECT_EQ(loose->gradientTopColor(), QColor::fromRgbF(0.93, 0.93, 0.93));
    EXPECT_EQ(loose->labelColor(), QColor::fromRgbF(0, 0, 0, 0.35));
    const QWidget* last = static_cast<QWidget*>(loose->getButtonForItem("[Selected]", 0));
    // A bar that does not collapse has to ask for its full width: the right edge of the last
    // button plus the 19-point inset.
    EXPECT_DOUBLE_EQ(loose->minimumWidth(), last->x() + last->width() + 19);
    EXPECT_EQ(loose->fontSize(), 11);
    EXPECT_EQ(qobject_cast<ZRShadowedTextField*>(loose->labelFieldForGroup(0))->tag(), 1);

    // In the main window: its own colours and collapsing.
    ZRMainController* controller = ZRMainController::defaultController();
    ZRMainWindow window;
    // The controller is told of the window before the bar is created in it, and told to forget it
    // at the end, because the window is a local that goes away with the test.
    controller->setMainWindow(&window);
    auto* bar = new ZRLTAdaptiveScopeBar(&window);
    bar->resize(60, 25);
    bar->setDelegate(&delegate);
    EXPECT_TRUE(bar->isMainWindowScopeBar());
    EXPECT_FALSE(bar->hasBlackInterfaceInMainWindow());
    EXPECT_TRUE(bar->smartResizeEnabled());
    EXPECT_DOUBLE_EQ(bar->minimumWidth(), 0);
    EXPECT_TRUE(bar->isGroupCollapsed(0));
    EXPECT_EQ(bar->horizontalInset(), 8);
    EXPECT_EQ(bar->gradientTopColor(), QColor::fromRgbF(1, 1, 1));
    EXPECT_EQ(bar->gradientBottomColor(), QColor::fromRgbF(0.85, 0.85, 0.85));
    EXPECT_EQ(bar->borderColor(), QColor::fromRgbF(0, 0, 0, 0.2));
    controller->setMainWindow(nullptr);
}

TEST(ZRLTScopeBarController, TheLastCriterionComesBackOnTheBar)
{
    // Criteria left in the defaults would change what the clicks below do, so they are reset
    // first.
    ZRTestEnvironment::resetUserDefaults();
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    ZRMainController* controller = ZRMainController::defaultController();
    ZRLTScopeBar bar;
    bar.resize(900, 25);
    controller->setScopeBars(&bar, nullptr);
    bar.setDelegate(controller);
    ASSERT_EQ(bar.numberOfGroups(), 2);
    EXPECT_EQ(bar.labelFieldForGroup(0)->text(), "Search:");
    EXPECT_EQ(buttonOf(bar, "[All]", 0)->text(), "All Media");

    QTest::mouseClick(buttonOf(bar, "Name", 1), Qt::LeftButton);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Group Search Criterion: Name")));
    QTest::mouseClick(buttonOf(bar, "Name", 1), Qt::LeftButton);
    // Turning the last criterion off turns the next one on, on the bar as well.
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("Group Search Criterion: Name")));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Group Search Criterion: Metadata")));
    // The controller answers the bar's message by changing the bar in turn. The bar's selection,
    // its button and the stored value must agree afterwards, and reloading must be left on.
    EXPECT_EQ(bar.selectedItems()[1], QStringList { "Metadata" });
    EXPECT_TRUE(buttonOf(bar, "Metadata", 1)->isChecked());
    EXPECT_TRUE(bar.canReloadData());

    QTest::mouseClick(buttonOf(bar, "[Selected]", 0), Qt::LeftButton);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("Group Search Scope")), "[Selected]");
    // Controller and bar point at each other, so both links are cut before the local bar is
    // destroyed.
    controller->setScopeBars(nullptr, nullptr);
    bar.setDelegate(nullptr);
}
