/*
 * Checks the handle that divides two views side by side: the width it saves and restores, the
 * minimums it keeps, when it makes the window grow, and when it hides or shows the left view. Each
 * test builds a SplitWindow, sets the minimums in its TestDelegate, then moves the handle with
 * mouse events or tileWithLeftWidthUserDefault(). The results are read from the widgets' geometry,
 * the saved default and two counters, one for toggles and one for resize reports. The standard
 * user defaults are shared by the tests, so those that depend on a saved width reset them first.
 */
#include "browser/ZRSolomonShiftButton.h"

#include "app/ZRMainController.h"
#include "browser/ZRSolomonShiftButtonDelegate.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// A delegate with chosen answers (none: the handle's defaults) that counts reports.
struct TestDelegate : ZRSolomonShiftButtonDelegate {
    std::optional<QString> name = QString();
    // With std::nullopt the handle falls back on its own minimum, which is 200 for the left view.
    std::optional<double> left, right;
    int resizeReports = 0;
    std::optional<QString> solomonShiftButtonAutoSaveName(const QWidget*) override { return name; }
    std::optional<double> solomonShiftButtonLeftMinimumWidth(const QWidget*) override { return left; }
    std::optional<double> solomonShiftButtonRightMinimumWidth(const QWidget*) override { return right; }
    void solomonShiftButtonDidResizeRightView(QWidget*) override { ++resizeReports; }
};

// A window with the list (left), the handle over its edge, the browser (right) and
// the list's visibility switch, which hides the list as the application does.
struct SplitWindow {
    // Declared first because the widgets below take it as their parent; it also deletes them.
    QWidget window;
    QWidget* left = new QWidget(&window);
    QWidget* right = new QWidget(&window);
    ZRSolomonShiftButton* handle = new ZRSolomonShiftButton(&window);
    QPushButton* toggler = new QPushButton(&window);
    TestDelegate delegate;
    int toggles = 0;

    SplitWindow(int leftWidth, int rightWidth)
    {
        window.resize(leftWidth + rightWidth, 400);
        left->setGeometry(0, 0, leftWidth, 400);
        // The handle is 7 wide and reaches over the edge on both sides: with a left width of 200
        // it covers x from 197 to 203.
        handle->setGeometry(leftWidth - 3, 0, 7, 400);
        right->setGeometry(leftWidth, 0, rightWidth, 400);
        handle->setLeftView(left);
        handle->setRightView(right);
        handle->setVisibilityTogglerControl(toggler);
        handle->setAdditionalSolomonShiftRectView(&window);
        handle->setDelegate(&delegate);
        toggler->hide();
        // A click is only counted and no widget changes. Hiding the list thus shows up in the
        // tests as one more toggle, while the left view keeps its width.
        QObject::connect(toggler, &QPushButton::clicked, [this] { ++toggles; });
    }
    // Drags the handle by the pointer, from its middle to the x (window coordinates).
    void drag(int toX)
    {
        // Three pixels into the 7 wide handle is its middle, which lies exactly on the edge
        // between the views, so dragging to x asks for a left width of x.
        const QPoint start(3, 200);
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // Built by hand so that the left button counts as held during the move. The position is
        // relative to the handle and may lie far outside it.
        QMouseEvent move(QEvent::MouseMove, QPointF(toX - handle->x(), 200), handle->mapToGlobal(QPointF(toX - handle->x(), 200)),
            Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        // The handle has moved by now, so its x is read again; the release then falls on the same
        // window position as the move.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(toX - handle->x(), 200));
    }
};
} // namespace

TEST(ZRSolomonShiftButton, KeyComesFromTheDelegate)
{
    SplitWindow split(150, 600);
    EXPECT_EQ(split.handle->leftColumnAutoSaveName(), "ZRSolomonShiftButton Left Width PlaylistDivider");
    EXPECT_EQ(
        ZRSolomonShiftButton::leftColumnAutoSaveNameForButtonName("Info"), "ZRSolomonShiftButton Left Width Info");
    split.delegate.name = std::nullopt; // a delegate that gives no name: no key
    EXPECT_TRUE(split.handle->leftColumnAutoSaveName().isNull());
    split.handle->setDelegate(nullptr);
    EXPECT_TRUE(split.handle->leftColumnAutoSaveName().isNull());
    EXPECT_EQ(split.handle->leftMinimumWidth(), 200.0);
    // The application controller's answers.
    split.handle->setDelegate(ZRMainController::defaultController());
    // The controller overrides the handle's 200 with a smaller left minimum.
    EXPECT_EQ(split.handle->leftMinimumWidth(), 100.0);
    EXPECT_EQ(split.handle->rightMinimumWidth(), 550.0);
}

TEST(ZRSolomonShiftButton, SavedWidthIsAppliedWithinTheMinimums)
{
    // The window starts at 150 + 600 = 750. With 260 saved the right view gets the remaining 490.
    // With 240 it would get 510, less than its minimum of 550, so the window grows by 40 to 790.
    const struct {
        const char* label;
        double saved; // NaN: nothing saved
        std::optional<double> leftMinimum, rightMinimum;
        int leftWidth, rightWidth, windowWidth;
    } cases[] = {
        { "nothing saved, a minimum below 185: 185", std::nan(""), 100.0, 550.0, 185, 565, 750 },
        { "nothing saved, the default minimum 200 wins", std::nan(""), std::nullopt, std::nullopt, 200, 550, 750 },
        { "saved width", 260, 100.0, 200.0, 260, 490, 750 },
        { "right view at its minimum: the window grows", 240, 100.0, 550.0, 240, 550, 790 },
        { "a saved width that is no number counts as none", std::numeric_limits<double>::infinity(), 100.0, 550.0, 185,
            565, 750 },
    };
    for (const auto& c : cases) {
        ZRTestEnvironment::resetUserDefaults();
        SplitWindow split(150, 600);
        split.delegate.left = c.leftMinimum;
        split.delegate.right = c.rightMinimum;
        // NaN only marks a case with nothing saved and is not stored itself; infinity is stored,
        // to show that it is ignored.
        if (!std::isnan(c.saved))
            defaults().setDouble(c.saved, split.handle->leftColumnAutoSaveName());
        split.handle->tileWithLeftWidthUserDefault();
        EXPECT_EQ(split.left->width(), c.leftWidth) << c.label;
        EXPECT_EQ(split.right->width(), c.rightWidth) << c.label;
        EXPECT_EQ(split.right->x(), c.leftWidth) << c.label;
        EXPECT_EQ(split.window.width(), c.windowWidth) << c.label;
        // The window is never shown in these cases, so the right view changes its width without a
        // report.
        EXPECT_EQ(split.delegate.resizeReports, 0) << "no report without display: " << c.label;
    }
    // Never wider than the screen leaves beside the right minimum.
    ZRTestEnvironment::resetUserDefaults();
    SplitWindow split(150, 600);
    split.delegate.left = 100.0;
    split.delegate.right = 550.0;
    // Far wider than the screen is meant to allow: on a screen 1280 wide the left view would stop
    // at 1280 - 550 = 730.
    defaults().setDouble(5000, split.handle->leftColumnAutoSaveName());
    split.handle->tileWithLeftWidthUserDefault();
    EXPECT_EQ(split.left->width(), split.window.screen()->availableGeometry().width() - 550);
}

TEST(ZRSolomonShiftButton, DraggingWidensTheListAndTheWindowBeyondTheRightMinimum)
{
    ZRTestEnvironment::resetUserDefaults();
    // The right view starts at its minimum, so the 40 pixels the list gains can only come from a
    // wider window.
    SplitWindow split(200, 550);
    split.delegate.left = 100.0;
    split.delegate.right = 550.0;
    split.window.show();
    split.drag(240);
    EXPECT_EQ(split.left->width(), 240);
    EXPECT_EQ(split.right->width(), 550);
    EXPECT_EQ(split.window.width(), 790); // 40 wider
    EXPECT_GE(split.delegate.resizeReports, 1); // the right view moved
    // Kept so that the next drag can be shown to add reports of its own.
    const int reports = split.delegate.resizeReports;
    EXPECT_EQ(defaults().doubleForKey(split.handle->leftColumnAutoSaveName()), 240.0);
    // Narrower: the right view takes the room; never below the left minimum.
    split.drag(120);
    // The window keeps its 790 when the list gets narrower, so the right view grows to 790 - 120 =
    // 670.
    EXPECT_EQ(split.left->width(), 120);
    EXPECT_EQ(split.right->width(), 670);
    EXPECT_GT(split.delegate.resizeReports, reports);
    // Half of the left minimum of 100 is 50, so 40 hides the list, whereas a position between 50
    // and 100 would not.
    split.drag(40); // left of half the minimum: the list hides
    EXPECT_EQ(split.left->width(), 120) << "hiding is the toggler's";
    EXPECT_EQ(split.toggles, 1);
    split.drag(101);
    EXPECT_GE(split.left->width(), 100);
}

TEST(ZRSolomonShiftButton, ARightMinimumOfMinusOneMovesTheWindowWithTheList)
{
    ZRTestEnvironment::resetUserDefaults();
    SplitWindow split(200, 550);
    split.delegate.left = 100.0;
    // With -1 the right view keeps its 550 and the window takes up the whole change: 260 + 550 =
    // 810, then 150 + 550 = 700. As its width stays the same, no resize is reported.
    split.delegate.right = -1.0;
    split.window.show();
    split.drag(260);
    EXPECT_EQ(split.left->width(), 260);
    EXPECT_EQ(split.right->width(), 550);
    EXPECT_EQ(split.window.width(), 810);
    split.drag(150);
    EXPECT_EQ(split.window.width(), 700);
    EXPECT_EQ(split.right->width(), 550);
    EXPECT_EQ(split.delegate.resizeReports, 0);
}

TEST(ZRSolomonShiftButton, HidingShowingAndTheDoubleClick)
{
    ZRTestEnvironment::resetUserDefaults();
    SplitWindow split(200, 550);
    split.delegate.left = 100.0;
    split.delegate.right = 200.0;
    split.window.show();
    defaults().setDouble(200, split.handle->leftColumnAutoSaveName());
    // Far left hides the list once; back right of half the minimum shows it again
    // at the pointer's width.
    const QPoint start(3, 200);
    QTest::mousePress(split.handle, Qt::LeftButton, {}, start);
    // One drag in four moves: 150 only narrows the list, 40 hides it, 30 must not toggle again,
    // and 160 shows it. That makes two toggles.
    for (const int x : { 150, 40, 30, 160 }) {
        // The handle may have moved with the previous step, so the position is worked out from its
        // current x.
        QMouseEvent move(QEvent::MouseMove, QPointF(x - split.handle->x(), 200),
            split.handle->mapToGlobal(QPointF(x - split.handle->x(), 200)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(split.handle, &move);
    }
    QTest::mouseRelease(split.handle, Qt::LeftButton, {}, QPoint(160 - split.handle->x(), 200));
    EXPECT_EQ(split.toggles, 2);
    EXPECT_EQ(split.left->width(), 160);

    // A double click toggles the list and keeps the saved width.
    const double saved = defaults().doubleForKey(split.handle->leftColumnAutoSaveName());
    QTest::mouseDClick(split.handle, Qt::LeftButton, {}, start);
    EXPECT_EQ(split.toggles, 3);
    EXPECT_EQ(defaults().doubleForKey(split.handle->leftColumnAutoSaveName()), saved);
}

TEST(ZRSolomonShiftButton, TheGrabStripAndTheCursorOnlyWhileTheListShows)
{
    SplitWindow split(200, 550);
    split.window.show();
    EXPECT_TRUE(split.handle->canShift());
    EXPECT_EQ(split.handle->additionalSolomonRectInWindowCoordinates(true), QRect(197, 0, 7, 400));
    // The strip runs from 197 to 203, so 199 starts a drag, while 150 below lies in the list and
    // is left for others to handle.
    EXPECT_TRUE(split.handle->handleMouseDown(QPoint(199, 100), 1));
    // Ends the drag that the accepted press began, so the next press is judged on its own.
    QTest::mouseRelease(split.handle, Qt::LeftButton, {}, QPoint(3, 100));
    EXPECT_FALSE(split.handle->handleMouseDown(QPoint(150, 100), 1));
    // The list hidden: the handle at the window's left edge.
    split.left->setGeometry(0, 0, 0, 400);
    split.handle->move(0, 0);
    // One pixel more than before, so the window really gets a resize and the handle can notice
    // that the list is gone.
    split.window.resize(751, 400);
    EXPECT_FALSE(split.handle->canShift());
    // Even the middle of the handle's own strip is refused while the list has no width.
    EXPECT_FALSE(split.handle->handleMouseDown(split.handle->additionalSolomonRectInWindowCoordinates(true).center(), 1));
    EXPECT_NE(split.handle->cursor().shape(), Qt::SplitHCursor);
}

TEST(ZRSolomonShiftButton, AWindowResizeReappliesTheMinimums)
{
    ZRTestEnvironment::resetUserDefaults();
    SplitWindow split(200, 550);
    split.delegate.left = 100.0;
    split.delegate.right = 550.0;
    split.window.show();
    split.handle->tileWithLeftWidthUserDefault(); // observes the window from now on
    split.right->setGeometry(split.right->x(), 0, 300, 400); // squeezed below its minimum
    // A single pixel is enough to send a resize event; the handle must answer it by giving the
    // right view, squeezed to 300, its 550 back.
    split.window.resize(split.window.width() + 1, 400);
    EXPECT_GE(split.right->width(), 550);
}
