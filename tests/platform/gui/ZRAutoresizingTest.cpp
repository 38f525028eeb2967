#include "platform/gui/ZRAutoresizing.h"

#include <QLayout>
#include <QMainWindow>
#include <QResizeEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
constexpr ZRAutoresizingMask kNone = ZRViewNotSizable;
constexpr ZRAutoresizingMask kLeft = ZRViewFlexibleLeftMargin;
constexpr ZRAutoresizingMask kWidth = ZRViewFlexibleWidth;
constexpr ZRAutoresizingMask kRight = ZRViewFlexibleRightMargin;
constexpr ZRAutoresizingMask kTop = ZRViewFlexibleTopMargin;
constexpr ZRAutoresizingMask kHeight = ZRViewFlexibleHeight;
} // namespace

// A 100 x 50 view at (10, 20) in a 200 x 100 superview that grows by 100 x 50.
TEST(ZRAutoresizing, FlexiblePartsShareTheChangeByTheirLengths)
{
    const struct {
        ZRAutoresizingMask mask;
        QRectF frame;
    } cases[] = {
        { kNone, { 10, 20, 100, 50 } },                         // keeps its top-left place
        { kWidth, { 10, 20, 200, 50 } },                        // takes all of the width
        { kLeft, { 110, 20, 100, 50 } },                        // keeps its right margin
        { kRight, { 10, 20, 100, 50 } },                        // keeps its left margin
        { kTop | kHeight, { 10, 20 + 50.0 * 20 / 70, 100, 50 + 50.0 * 50 / 70 } }, // by lengths 20 and 50
        { kLeft | kRight, { 10 + 100.0 * 10 / 100, 20, 100, 50 } }, // margins 10 and 90
        { kLeft | kWidth | kRight, { 15, 20, 150, 50 } },       // 10 : 100 : 90
        { kTop, { 10, 70, 100, 50 } },                          // stays at the bottom
    };
    for (const auto& c : cases) {
        const QRectF frame = autoresizedFrame(QRectF(10, 20, 100, 50), c.mask, QSize(200, 100), QSize(300, 150));
        EXPECT_DOUBLE_EQ(frame.x(), c.frame.x()) << c.mask;
        EXPECT_DOUBLE_EQ(frame.y(), c.frame.y()) << c.mask;
        EXPECT_DOUBLE_EQ(frame.width(), c.frame.width()) << c.mask;
        EXPECT_DOUBLE_EQ(frame.height(), c.frame.height()) << c.mask;
    }
}

TEST(ZRAutoresizing, ZeroLengthPartsShareEquallyAndSizesStayPositive)
{
    // Both margins 0: the change is split between the two flexible margins.
    EXPECT_EQ(autoresizedFrame(QRectF(0, 0, 100, 10), kLeft | kRight, QSize(100, 10), QSize(120, 10)),
        QRectF(10, 0, 100, 10));
    // Shrinking past the size gives an empty, not a negative, size.
    EXPECT_EQ(autoresizedFrame(QRectF(0, 0, 30, 10), kWidth, QSize(100, 10), QSize(40, 10)), QRectF(0, 0, 0, 10));
}

TEST(ZRAutoresizing, SubviewsFollowAlsoWhileTheWindowIsHidden)
{
    QWidget window;
    setFrameSize(&window, QSize(400, 300));
    auto* content = new QWidget(&window);
    setFrame(content, QRect(0, 0, 400, 300), kWidth | kHeight);
    auto* footer = new QWidget(content);
    setFrame(footer, QRect(0, 280, 400, 20), kWidth | kTop);
    auto* plain = new QWidget(content);
    plain->setGeometry(5, 5, 10, 10); // no mask: left alone

    ASSERT_FALSE(window.isVisible());
    setFrameSize(&window, QSize(500, 350));
    EXPECT_EQ(content->geometry(), QRect(0, 0, 500, 350));
    EXPECT_EQ(footer->geometry(), QRect(0, 330, 500, 20));
    EXPECT_EQ(plain->geometry(), QRect(5, 5, 10, 10));

    // Showing the window does not apply the change a second time.
    window.show();
    EXPECT_EQ(footer->geometry(), QRect(0, 330, 500, 20));
    window.resize(450, 350);
    EXPECT_EQ(footer->geometry(), QRect(0, 330, 450, 20));
}

// A window whose content its layout places (a main window's central view) gets a
// frame while hidden: its views are in place at once, already when the window's own
// resize handling looks at them, and showing it changes nothing.
TEST(ZRAutoresizing, AHiddenWindowsFramePlacesItsViewsBeforeItsResizeHandling)
{
    struct Window : QMainWindow {
        QWidget* footer = nullptr;
        int footerWidthSeen = -1;
        void resizeEvent(QResizeEvent* event) override
        {
            QMainWindow::resizeEvent(event);
            footerWidthSeen = footer->width();
        }
    } window;
    auto* content = new QWidget;
    window.setCentralWidget(content);
    window.resize(400, 300);
    window.layout()->activate();
    ASSERT_EQ(content->size(), QSize(400, 300));
    window.footer = new QWidget(content);
    setFrame(window.footer, QRect(0, 280, 400, 20), kWidth | kTop);

    ASSERT_FALSE(window.isVisible());
    setFrame(&window, QRect(50, 40, 500, 350));
    EXPECT_EQ(window.footer->geometry(), QRect(0, 330, 500, 20));
    EXPECT_EQ(window.footerWidthSeen, 500);
    window.show();
    EXPECT_EQ(window.footer->geometry(), QRect(0, 330, 500, 20));
    EXPECT_EQ(window.footerWidthSeen, 500);
}

TEST(ZRAutoresizing, ProportionalFramesDoNotDriftOverManyResizes)
{
    QWidget superview;
    superview.resize(300, 100);
    auto* view = new QWidget(&superview);
    setFrame(view, QRect(10, 0, 100, 20), kLeft | kWidth | kRight);
    for (int step = 0; step < 50; ++step)
        superview.resize(300 + 7 * (step % 5), 100);
    superview.resize(300, 100);
    EXPECT_EQ(view->geometry(), QRect(10, 0, 100, 20));
}

TEST(ZRAutoresizing, AViewFollowsItsNewSuperview)
{
    QWidget first;
    first.resize(100, 100);
    QWidget second;
    second.resize(200, 100);
    auto* view = new QWidget(&first);
    setFrame(view, QRect(0, 0, 100, 100), kWidth | kHeight);
    view->setParent(&second);
    setFrame(view, QRect(0, 0, 200, 100));
    setFrameSize(&second, QSize(250, 100));
    EXPECT_EQ(view->geometry(), QRect(0, 0, 250, 100));
    EXPECT_EQ(autoresizingMask(view), kWidth | kHeight);
}
