/*
 * Checks the free helper functions that extend Qt widgets, combo boxes, table views, actions,
 * mouse events and fonts. The tests share no state: they build their own small widgets, call a
 * helper and compare the resulting geometry, pixels, selection or return value with figures worked
 * out by hand. Tests that need a real pointer position or a laid-out viewport show their window
 * and wait until it is exposed before going on. The others leave their widgets unshown and read
 * explicit state such as isHidden().
 */
#include "foundation/gui/ZRColorExtensions.h"
#include "foundation/gui/ZRControlExtensions.h"
#include "foundation/gui/ZREventExtensions.h"
#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRObjectExtensions.h"
#include "foundation/gui/ZRPopUpButtonExtensions.h"
#include "foundation/gui/ZRTableViewExtensions.h"
#include "foundation/gui/ZRViewExtensions.h"
#include "platform/values/ZRValue.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Paints its left half red and its right half blue.
class HalvesView : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        // The right part takes the remainder of the integer division, so an odd width leaves no
        // unpainted column: a width of 5 gives 2 red and 3 blue columns.
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
    }
};

} // namespace

TEST(ZRViewScreenshot, PictureOfAHiddenWindowLeavesItHidden)
{
    QWidget window;
    window.setGeometry(40, 50, 200, 100);
    auto* view = new HalvesView;
    view->setParent(&window);
    view->setGeometry(20, 10, 100, 60);

    // The rectangle is in the view's own coordinates, not the window's. The colours meet at view
    // column 50, which is picture column 10, so picture column 5 (view column 45) is red and
    // column 15 (view column 55) is blue.
    const QImage picture = screenshotInRect(view, QRect(40, 0, 20, 30));
    EXPECT_FALSE(window.isVisible());
    // Taking the picture may not move or resize the window either, even though it was never shown.
    EXPECT_EQ(window.geometry(), QRect(40, 50, 200, 100));
    ASSERT_EQ(picture.size(), QSize(20, 30));
    EXPECT_EQ(QColor(picture.pixel(5, 15)), QColor(Qt::red));
    EXPECT_EQ(QColor(picture.pixel(15, 15)), QColor(Qt::blue));

    // A view in no window stays in no window.
    HalvesView loose;
    loose.resize(10, 10);
    const QImage loosePicture = screenshotInRect(&loose, QRect(0, 0, 10, 10));
    EXPECT_FALSE(loose.isVisible());
    EXPECT_EQ(QColor(loosePicture.pixel(8, 5)), QColor(Qt::blue));
}

TEST(ZRViewExtensions, CollapsingAViewMovesTheSiblingsBelowIt)
{
    QWidget parent;
    parent.resize(100, 200);
    auto* above = new QWidget(&parent);
    above->setGeometry(0, 10, 100, 20);
    auto* collapsed = new QWidget(&parent);
    collapsed->setGeometry(0, 40, 100, 20);
    auto* below = new QWidget(&parent);
    below->setGeometry(0, 70, 100, 20);
    // The delta is the collapsed view's height of 20, so the lower sibling goes from y 70 to 50,
    // while the one at y 10 lies above and keeps its place.
    setHiddenAndMoveSiblingsBelowUpByDelta(collapsed, 20);
    // isHidden() reports the explicit hide. isVisible() would be false here in any case, because
    // the parent is never shown.
    EXPECT_TRUE(collapsed->isHidden());
    EXPECT_EQ(above->y(), 10);
    EXPECT_EQ(below->y(), 50);
    EXPECT_EQ(parent.size(), QSize(100, 200));
}

TEST(ZRViewExtensions, MouseOverTheView)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // setPos moves the pointer without the test handing the window a mouse event, so the answer
    // has to come from the pointer's current position.
    QCursor::setPos(window.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(isBelowMouseOutsideOfEventStream(&window));
    // The window is 200 wide, so x 250 lies 50 pixels beyond its right edge.
    QCursor::setPos(window.mapToGlobal(QPoint(250, 10)));
    EXPECT_FALSE(isBelowMouseOutsideOfEventStream(&window));
}

TEST(ZRControlExtensions, HiddenAndDisabledInOneStep)
{
    QWidget window;
    auto* control = new QPushButton(&window);
    setHiddenAndDisabled(control, true);
    EXPECT_TRUE(control->isHidden());
    EXPECT_FALSE(control->isEnabled());
    setHiddenAndDisabled(control, false);
    // A child of an unshown window is still not visible at this point, so the test has to ask for
    // the hide flag rather than for visibility.
    EXPECT_FALSE(control->isHidden());
    EXPECT_TRUE(control->isEnabled());
}

TEST(ZRPopUpButtonExtensions, FindsItemsByRepresentedRecord)
{
    QComboBox button;
    EXPECT_EQ(indexOfItemWithRepresentedDictionaryWithString(&button, QStringLiteral("b"), QStringLiteral("ID")), -1);
    // This item carries the searched text as a bare string. It must not match, because only a
    // record with the text under the given key counts.
    button.addItem(QStringLiteral("string"), QStringLiteral("b"));
    button.addItem(QStringLiteral("none"));
    button.addItem(QStringLiteral("number"), QVariantMap{{QStringLiteral("ID"), 7}});
    button.addItem(QStringLiteral("other"), QVariantMap{{QStringLiteral("ID"), QStringLiteral("a")}});
    button.addItem(QStringLiteral("record"), QVariant::fromValue(ZRValue(ZRDictionary{{"ID", "b"}})));
    button.addItem(QStringLiteral("map"), QVariantMap{{QStringLiteral("ID"), QStringLiteral("b")}});
    // Items 4 and 5 both hold "b" under ID, one as a ZRValue dictionary and one as a QVariantMap.
    // Both kinds are accepted in principle, and the first match wins.
    EXPECT_EQ(indexOfItemWithRepresentedDictionaryWithString(&button, QStringLiteral("b"), QStringLiteral("ID")), 4);
    EXPECT_EQ(indexOfItemWithRepresentedDictionaryWithString(&button, QStringLiteral("a"), QStringLiteral("ID")), 3);
    // Item 2 stores the number 7, and a number is not converted to text for the comparison.
    EXPECT_EQ(indexOfItemWithRepresentedDictionaryWithString(&button, QStringLiteral("7"), QStringLiteral("ID")), -1);
    // A null string or a null key finds nothing, and the result is -1 as for an empty button.
    EXPECT_EQ(indexOfItemWithRepresentedDictionaryWithString(&button, QString(), QStringLiteral("ID")), -1);
    EXPECT_EQ(indexOfItemWithRepresentedDictionaryWithString(&button, QStringLiteral("b"), QString()), -1);
}

TEST(ZRPopUpButtonExtensions, SizesToTheSelectedItem)
{
    QComboBox button;
    button.addItems({QStringLiteral("Short"), QStringLiteral("A much, much longer item title")});
    button.setCurrentIndex(0);
    const int natural = button.sizeHint().width();
    sizeToFitSelectedItem(&button);
    const QFontMetrics metrics(button.font());
    // The size hint leaves room for the longest title, so the expected width drops by the
    // difference between the two titles. With titles of 200 and 40 pixels, for example, the button
    // would be 160 narrower than its hint.
    EXPECT_EQ(button.width(), natural - (metrics.horizontalAdvance(button.itemText(1)) - metrics.horizontalAdvance(button.itemText(0))));

    QComboBox tiny;
    tiny.addItems({QStringLiteral("a"), QStringLiteral("b")});
    // The width of 300 is set beforehand to show that the call also shrinks a button that is too
    // wide.
    tiny.resize(300, tiny.height());
    sizeToFitSelectedItem(&tiny);
    EXPECT_EQ(tiny.width(), tiny.sizeHint().width());
}

TEST(ZRTableViewExtensions, SelectsAndRevealsOneRow)
{
    QStandardItemModel model(100, 2);
    QTableView table;
    table.setModel(&model);
    table.resize(200, 100);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    // Row 3 is selected first, so the check below fails if the call extends the selection instead
    // of replacing it.
    table.selectionModel()->select(model.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selectAndRevealRow(&table, 80);
    EXPECT_EQ(table.selectionModel()->selectedRows(), (QModelIndexList{model.index(80, 0)}));
    EXPECT_TRUE(table.viewport()->rect().intersects(table.visualRect(model.index(80, 0))));
    // A row of -1 leaves the existing selection alone rather than clearing it.
    selectAndRevealRow(&table, -1);
    EXPECT_EQ(table.selectionModel()->selectedRows(), (QModelIndexList{model.index(80, 0)}));
}

TEST(ZRObjectExtensions, OnOffAndMixedStates)
{
    QAction item;
    // Both setters take a flag, so switching the off state to false turns the item on.
    setOffState(&item, false);
    EXPECT_TRUE(isStateOnState(&item));
    setOnState(&item, false);
    EXPECT_TRUE(isStateOffState(&item));

    QCheckBox box;
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
    // A partially checked box is neither on nor off, so callers cannot treat one answer as the
    // negation of the other.
    EXPECT_FALSE(isStateOnState(&box));
    EXPECT_FALSE(isStateOffState(&box));
    setOnState(&box, true);
    EXPECT_TRUE(isStateOnState(&box));
}

TEST(ZREventExtensions, LocationsAndAlternateClicks)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    QWidget other;
    other.setGeometry(300, 120, 100, 100);
    const QPointF global = window.mapToGlobal(QPointF(15, 25));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(15, 25), global, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(locationInWindow(&click, &window), QPointF(15, 25));
    // For a window other than the one clicked, the position has to be derived from the event's
    // global point. Without a window that global point itself is returned.
    EXPECT_EQ(locationInWindow(&click, &other), other.mapFromGlobal(global));
    EXPECT_EQ(locationInWindow(&click, nullptr), global);

    const struct {
        Qt::KeyboardModifiers modifiers;
        bool alternate;
    } cases[] = {{Qt::ShiftModifier, true}, {Qt::AltModifier, true}, {Qt::ControlModifier, false}, {{}, false}};
    for (const auto& c : cases) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton, c.modifiers);
        EXPECT_EQ(isAlternateFunctionalityEvent(&event), c.alternate) << int(c.modifiers);
    }
}

TEST(ZRFontExtensions, WeightsAndErrorColour)
{
    // Starting from -1 shows that the call really wrote the family through the pointer.
    qint64 family = -1;
    const QFont medium = backwardsCompatibleSystemFontOfSize(11, ZRFontWeightMedium, &family);
    EXPECT_EQ(family, ZRFontFamilyWeightedSystemFont);
    EXPECT_EQ(medium.pixelSize(), 11);
    EXPECT_EQ(medium.weight(), QFont::Medium);
    EXPECT_EQ(backwardsCompatibleSystemFontOfSize(11, ZRFontWeightLight).weight(), QFont::Light);
    // A weight of 7 yields the normal weight instead of being passed on to the font.
    EXPECT_EQ(backwardsCompatibleSystemFontOfSize(11, 7).weight(), QFont::Normal);
    EXPECT_EQ(errorColor(), QColor::fromRgbF(0.6f, 0, 0));
}
