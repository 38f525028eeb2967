// The small controls: a view-mode button that is on ignores clicks, the tab
// control selects only pages that exist, colour wells keep alpha only with a tag,
// and the rating cell's tints.

#include "browser/controls/ZRPreviewModeButton.h"
#include "browser/controls/ZRRatingCell.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "browser/controls/ZRTransparentColorWell.h"

#include <QColorDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(ZRSmallControls, AModeButtonThatIsOnSendsNothing)
{
    ZRPreviewModeButton button;
    button.setCheckable(true);
    button.resize(24, 20);
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // The first click finds the button off: it switches on and reports once.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button.isOn());
    // An ordinary checkable button would switch off here and report again. Both the pointer and
    // performClick() have to be ignored.
    QTest::mouseClick(&button, Qt::LeftButton);
    button.performClick();
    EXPECT_EQ(clicks.count(), 1) << "the button that is on stays on, silently";
    EXPECT_TRUE(button.isOn());
}

TEST(ZRSmallControls, TheTabControlSelectsOnlyPagesThatExist)
{
    QStackedWidget pages;
    pages.addWidget(new QLabel(QStringLiteral("one")));
    pages.addWidget(new QLabel(QStringLiteral("two")));
    ZRTabSegmentedControl control;
    // Three segments for two pages, so segment 2 can be selected although it has no page to show.
    for (const char* title : { "One", "Two", "Three" })
        control.addTab(QString::fromLatin1(title));
    control.setTabView(&pages);
    control.setSelectedSegment(1);
    EXPECT_EQ(pages.currentIndex(), 1);
    control.setSelectedSegment(2);
    EXPECT_EQ(control.indexOfSelectedItem(), 2);
    EXPECT_EQ(pages.currentIndex(), 1) << "no third page: the view stays";
    // Without any tabs the selected index is 0, not -1 as Qt's own containers give.
    ZRTabSegmentedControl empty;
    EXPECT_EQ(empty.indexOfSelectedItem(), 0);
}

TEST(ZRSmallControls, ColourWellsKeepAlphaOnlyWithATag)
{
    ZRTransparentColorWell opaque;
    ZRTransparentColorWell translucent;
    translucent.setTag(1);
    // All wells share one panel, so activating a well sets the panel's alpha option for it and
    // makes it the one that receives the colours chosen next.
    opaque.activate();
    EXPECT_FALSE(ZRTransparentColorWell::sharedColorPanel()->testOption(QColorDialog::ShowAlphaChannel));
    ZRTransparentColorWell::sharedColorPanel()->setCurrentColor(QColor(10, 20, 30, 128));
    EXPECT_EQ(opaque.color(), QColor(10, 20, 30)) << "alpha dropped";
    translucent.activate();
    EXPECT_TRUE(ZRTransparentColorWell::sharedColorPanel()->testOption(QColorDialog::ShowAlphaChannel));
    ZRTransparentColorWell::sharedColorPanel()->setCurrentColor(QColor(40, 50, 60, 100));
    EXPECT_EQ(translucent.color(), QColor(40, 50, 60, 100));
    EXPECT_EQ(opaque.color(), QColor(10, 20, 30)) << "the panel serves one well at a time";
    // The panel is shared and would otherwise stay open after this test.
    ZRTransparentColorWell::sharedColorPanel()->hide();
}

TEST(ZRSmallControls, RatingTintsAndValues)
{
    EXPECT_TRUE(ZRRatingCell::starImageForTint(0).isNull()) << "tint 0: the default stars";
    // A tint number that is not known gives a null image, just as 0 does.
    EXPECT_TRUE(ZRRatingCell::starImageForTint(7).isNull());
    const QImage gold = ZRRatingCell::starImageForTint(ZRRatingCell::GoldenTint);
    ASSERT_FALSE(gold.isNull());
    EXPECT_EQ(gold.deviceIndependentSize(), QSizeF(13, 16));
    const QColor middle = gold.pixelColor(gold.width() / 2, gold.height() / 2);
    EXPECT_EQ(middle.red(), 255);
    // Two steps of tolerance on the green leave room for rounding when the star is coloured.
    EXPECT_NEAR(middle.green(), 191, 2);
    const QRectF frame(0, 0, 68, 21);
    // At 68 wide a star takes 13.6. A point at 30 is 2.2 stars in and counts as 3, one at 90 is
    // past the end and stays at 5, while 3, close to the left edge, gives 0 so that a rating can
    // be cleared.
    EXPECT_EQ(ZRRatingCell::valueAtPoint(QPointF(3, 10), frame), 0);
    EXPECT_EQ(ZRRatingCell::valueAtPoint(QPointF(30, 10), frame), 3);
    EXPECT_EQ(ZRRatingCell::valueAtPoint(QPointF(90, 10), frame), 5);
}
