/*
 * Checks what overlay windows paint and how they behave towards the mouse, the focus and the view
 * they cover. Most tests build an overlay, render its drawing view into an image and compare
 * single pixels with colours worked out from the expected alpha values. The message window tests
 * go on to move the real cursor and set an aperture, so they depend on the order in which cursor,
 * defaults and window are set up. Where the window system answers later, a test polls or waits
 * before it checks.
 */
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRFullScreenMessageWindow.h"
#include "kit/windows/ZRSelfDrawingOverlayWindow.h"
#include "support/ZRScreenshot.h"

#include "ZRKitWindowsFixture.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage transparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill the checks for alpha 0 would
    // mean nothing.
    image.fill(Qt::transparent);
    return image;
}

// What the overlay's drawing view paints.
QImage renderedOverlay(const ZRSelfDrawingOverlayWindow& overlay)
{
    // Rendering the child view leaves out the window's own opacity, so a tint reads as fully
    // opaque even while the window's alpha value is 0.2.
    return renderedImage(*overlay.drawingView());
}

// A window with a view (the player's, say) whose area a message window tints.
struct HostWindow {
    HostWindow()
    {
        window.setGeometry(200, 150, 300, 200);
        view = new QWidget(&window);
        // With the window at (200, 150) the view covers (250, 190) to (349, 269) on the screen.
        // The window owns it and deletes it, unless a test takes it out first.
        view->setGeometry(50, 40, 100, 80);
        window.show();
    }
    QWidget window;
    QWidget* view = nullptr;
};

QColor pixelColor(const QImage& image, int x, int y)
{
    // The QColor constructor that takes a QRgb drops the alpha, so fromRgba is needed for the
    // alpha checks.
    return QColor::fromRgba(image.pixel(x, y));
}

// Compares each channel on its own, alpha included. Some slack is needed because premultiplied
// storage rounds faint colours, and converting them back enlarges the rounding error.
bool nearlyEqual(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance
        && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

// Gives red, green, blue and alpha in that order, for the message of a failed comparison.
std::string describe(const QColor& color)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha())
        .toStdString();
}

// Whether anything is painted strictly inside the rectangle.
bool paintsInside(const QImage& image, const QRect& rect)
{
    // QRect::bottom() and right() are the last row and column inside the rectangle, so starting
    // one later and stopping before them skips a frame one pixel wide. For a 50x100 aperture at
    // (100, 120) the columns looked at are 101 to 148.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        for (int x = rect.left() + 1; x < rect.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

// Records the arguments of its latest drawing call, so a test can see which bounds and view the
// base class passes in. Until something has been painted, the bounds are empty and the view is
// null.
class FilledOverlay : public ZRSelfDrawingOverlayWindow {
public:
    using ZRSelfDrawingOverlayWindow::ZRSelfDrawingOverlayWindow;
    QRectF drawnBounds;
    QWidget* drawnView = nullptr;
    void drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget* view) override
    {
        drawnBounds = bounds;
        drawnView = view;
        painter.fillRect(bounds, Qt::green);
    }
};

using ZRFullScreenMessageWindowTest = ZRFreshDefaultsTest;

} // namespace

TEST(ZRDrawBorderFrameInRect, PaintsEachBorderPixelOnceAndLeavesTheInsideAlone)
{
    QImage image = transparentImage(QSize(12, 12));
    {
        // The painter must end before the image is read, hence the block around it.
        QPainter painter(&image);
        ZRDrawBorderFrameInRect(painter, QRectF(1, 1, 10, 10), QColor::fromRgbF(1, 0, 0, 0.5f));
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int border = 0;
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const int alpha = qAlpha(argb.pixel(x, y));
            const bool inFrame = x >= 1 && x <= 10 && y >= 1 && y <= 10;
            // Corners belong to two sides of the frame but count once here. Their alpha shows
            // whether the sides overlap: 0.5 painted once gives 128, painted twice 0.75, about
            // 191.
            const bool onBorder = inFrame && (x == 1 || x == 10 || y == 1 || y == 10);
            if (onBorder) {
                EXPECT_NEAR(alpha, 128, 1) << x << "," << y;
                ++border;
            } else if (inFrame) {
                EXPECT_EQ(alpha, 0) << x << "," << y;
                ++inside;
            } else {
                EXPECT_EQ(alpha, 0) << x << "," << y;
                ++outside;
            }
        }
    }
    // A frame of 10x10 has 4 * 10 - 4 = 36 border pixels and 8 * 8 = 64 inside.
    EXPECT_EQ(border, 36);
    EXPECT_EQ(inside, 64);
}

TEST(ZRSelfDrawingOverlayWindow, BaseOverlayDrawsALightFrameAroundAFaintDarkFill)
{
    auto overlay = ZRSelfDrawingOverlayWindow::overlayWindowWithFrame(QRect(50, 60, 40, 30), ZRFloatingWindowLevel);
    const QImage image = renderedOverlay(*overlay);
    ASSERT_EQ(image.size(), QSize(40, 30));
    // White 0.7 at alpha 0.95 and black at alpha 0.13.
    const QColor frame(179, 179, 179, 242);
    const QColor fill(0, 0, 0, 33);
    // All four corners are sampled because two sides meet there. Painting a corner twice would
    // raise its alpha from 242 to about 254, beyond the tolerance.
    for (const QPoint& point : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29), QPoint(20, 0), QPoint(0, 15)})
        EXPECT_TRUE(nearlyEqual(pixelColor(image, point.x(), point.y()), frame))
            << point.x() << "," << point.y() << " " << describe(pixelColor(image, point.x(), point.y()));
    // The points (1, 1) and (38, 28) touch the frame from within, so they also show that it is
    // only one pixel thick.
    for (const QPoint& point : {QPoint(1, 1), QPoint(38, 28), QPoint(20, 15)})
        EXPECT_TRUE(nearlyEqual(pixelColor(image, point.x(), point.y()), fill))
            << point.x() << "," << point.y() << " " << describe(pixelColor(image, point.x(), point.y()));
}

TEST(ZRSelfDrawingOverlayWindow, ClicksFallThroughAndItNeverBecomesActive)
{
    // The window and the panel must behave alike; of the properties checked here only the window
    // type differs, Qt::Tool being for the panel.
    for (bool panel : {false, true}) {
        SCOPED_TRACE(panel ? "panel" : "window");
        std::unique_ptr<ZRSelfDrawingOverlayWindow> overlay;
        if (panel)
            overlay = ZRSelfDrawingOverlayPanel::overlayPanelWithFrame(QRect(100, 100, 80, 60), ZRFloatingWindowLevel);
        else
            overlay = ZRSelfDrawingOverlayWindow::overlayWindowWithFrame(QRect(100, 100, 80, 60), ZRFloatingWindowLevel);
        EXPECT_TRUE(ignoresMouseEvents(overlay.get()));
        EXPECT_EQ(level(overlay.get()), ZRFloatingWindowLevel);
        EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(overlay->windowType() == Qt::Tool, panel);
        EXPECT_FLOAT_EQ(overlay->alphaValueAnimationOverallInterval(), 0.2);

        QWidget below;
        below.setGeometry(80, 80, 200, 200);
        below.show();
        below.activateWindow();
        // Another window has to be active first, otherwise there would be no activation for the
        // overlay to take away.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&below));
        overlay->show();
        overlay->raise();
        overlay->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(overlay.get()));
        // Activation can change some time after the request, so the checks that nothing happened
        // come after a short wait.
        QTest::qWait(50);
        EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_ShowWithoutActivating));
        // The offscreen platform activates every window it shows; real window
        // systems leave an overlay alone.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            EXPECT_FALSE(overlay->isActiveWindow());
            EXPECT_EQ(QApplication::activeWindow(), &below);
        }
    }
}

TEST(ZRSelfDrawingOverlayWindow, SubclassDrawsTheWholeDrawingViewWhichFollowsTheWindowsSize)
{
    FilledOverlay overlay(QRect(10, 10, 50, 40), ZRNormalWindowLevel);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    overlay.resize(120, 90);
    // Lets the resize be handled before the geometry is read.
    QTest::qWait(20);
    EXPECT_EQ(overlay.drawingView()->geometry(), QRect(0, 0, 120, 90));
    // Rendering calls drawOverlayInBounds, which fills in the recorded bounds and view, so it must
    // come before the two checks below.
    const QImage image = renderedOverlay(overlay);
    EXPECT_EQ(overlay.drawnBounds, QRectF(0, 0, 120, 90));
    EXPECT_EQ(overlay.drawnView, overlay.drawingView());
    // The pixel (119, 89) is the last one of the new size and lies far outside the former 50x40,
    // so a drawing view left at its old size would fail here.
    EXPECT_EQ(pixelColor(image, 119, 89), QColor(Qt::green));
}

TEST_F(ZRFullScreenMessageWindowTest, CoversTheFirstScreenTintedWithTheMessageAndNoCrosshairs)
{
    auto window = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(QStringLiteral("Choose an area"));
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(level(window.get()), ZRScreenSaverWindowLevel - 1);
    EXPECT_FLOAT_EQ(window->windowAlphaValueAnimationManager()->alphaValue(), 0.2f);
    // No crosshairs were asked for, so the location is a point off the window and the cursor's
    // real position plays no part.
    EXPECT_EQ(window->lastMouseLocation(), QPointF(-10, -10));
    EXPECT_FALSE(window->isFollowingMouse());
    EXPECT_EQ(window->tintColor(), QColor::fromRgbF(0.4f, 0.2f, 0.0f, 1.0f));

    const QImage image = renderedOverlay(*window);
    // The tint colour in bytes: 0.4 * 255 = 102 and 0.2 * 255 = 51.
    const QColor tint(102, 51, 0, 255);
    EXPECT_TRUE(nearlyEqual(pixelColor(image, 3, 3), tint)) << describe(pixelColor(image, 3, 3));
    // The message lies in the middle of the screen, in light letters.
    bool lighterThanTint = false;
    // Only the middle third of the height is searched, at every second pixel both ways. The tint's
    // green is 51, so a green above 120 can only come from the letters.
    const QRect middle(0, image.height() / 3, image.width(), image.height() / 3);
    for (int y = middle.top(); y < middle.bottom() && !lighterThanTint; y += 2)
        for (int x = 0; x < image.width() && !lighterThanTint; x += 2)
            lighterThanTint = pixelColor(image, x, y).green() > 120;
    EXPECT_TRUE(lighterThanTint);
}

TEST_F(ZRFullScreenMessageWindowTest, FadingInShowsItInFrontFromZeroToTheAlphaValue)
{
    auto window = ZRFullScreenMessageWindow::fadeInFullscreenWindowWithMessage(QStringLiteral("Spotlight"), 0.5f);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    ZRWindowAlphaValueAnimationManager* engine = window->windowAlphaValueAnimationManager();
    // The first of five steps of 0.1 came at once.
    EXPECT_NEAR(engine->alphaValue(), 0.1f, 1e-5);
    // The comparison is exact, so the last step has to land on 0.5 itself and not merely near it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine->alphaValue() == 0.5f; }, 1000));

    // Makes the window too small on purpose, so that sizeToFit has to bring it back to the whole
    // screen.
    window->setGeometry(0, 0, 100, 100);
    window->sizeToFit();
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
}

TEST_F(ZRFullScreenMessageWindowTest, ApertureShowsTheMessageOnlyWhenWiderThan50AndTallerThan15)
{
    struct Case {
        QSize size;
        bool message;
    };
    // Both limits are exclusive. A width of 50 or a height of 15 hides the message however large
    // the other side is, and 51x16 is the smallest size that shows it.
    const Case cases[] = {{{50, 100}, false}, {{100, 15}, false}, {{51, 16}, true}, {{300, 80}, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.size.width() << "x" << test.size.height());
        auto window = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(QStringLiteral("MMMMMMMM"));
        const QRect aperture(QPoint(100, 120), test.size);
        window->setApertureFrame(aperture);
        const QImage image = renderedOverlay(*window);
        // Without a message the inside must be wholly transparent, so this also shows that the
        // tint leaves the aperture open.
        EXPECT_EQ(paintsInside(image, aperture), test.message);
        // The frame in the aperture colour, the tint all around.
        EXPECT_TRUE(nearlyEqual(pixelColor(image, 100, 120), QColor(255, 255, 255, 179)))
            << describe(pixelColor(image, 100, 120));
        // These four points lie just outside the frame, one on each side. For the width 51 the
        // right one is at x = 151, the first column past the aperture. Opaque tint there shows
        // that the hole is no larger than the frame.
        EXPECT_EQ(pixelColor(image, 99, 130).alpha(), 255);
        EXPECT_EQ(pixelColor(image, 100 + test.size.width(), 121).alpha(), 255);
        EXPECT_EQ(pixelColor(image, 110, 120 + test.size.height()).alpha(), 255);
        EXPECT_EQ(pixelColor(image, 110, 119).alpha(), 255);
    }
}

TEST_F(ZRFullScreenMessageWindowTest, CrosshairsFollowTheMouseWithinTheViewsAreaUnlessUnrestricted)
{
    HostWindow host;
    QWidget* view = host.view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());

    struct Case {
        bool unrestricted;
        QPoint mouse;
        QPoint crossing;
    };
    // With the view at (250, 190) to (349, 269), a mouse at (20, 30) puts the crossing at the top
    // left corner (250, 190), and one at (700, 580) at the bottom right corner (349, 269). The
    // last case lifts the limit and crosses at the mouse itself.
    const Case cases[] = {
        {false, area.center(), area.center()},
        {false, QPoint(20, 30), area.topLeft()},
        {false, QPoint(700, 580), area.bottomRight()},
        {true, QPoint(20, 30), QPoint(20, 30)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.mouse.x() << "," << test.mouse.y());
        ZRUserDefaults::standardUserDefaults().setBool(test.unrestricted, QStringLiteral("Unrestricted Crosshairs"));
        // The cursor must be in place before the window is made, because the location is checked
        // straight afterwards with no event handled in between.
        QCursor::setPos(test.mouse);
        auto window = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(QString(), view, true, 1.0f);
        EXPECT_TRUE(window->isFollowingMouse());
        // The stored location is the mouse's own, even outside the view's area. The limit shows
        // only in where the lines are painted.
        EXPECT_EQ(window->lastMouseLocation(), QPointF(window->mapFromGlobal(test.mouse)));
        const QPoint crossing = window->mapFromGlobal(test.crossing);
        const QImage image = renderedOverlay(*window);
        // Far outside the view's area only the lines are painted: black at 0.2 on the
        // crossing's row and column, white at 0.2 beside them, nothing elsewhere.
        const QColor line(0, 0, 0, 51);
        const QColor border(255, 255, 255, 51);
        // Picks a row, and below a column, well away from the crossing, where the view's tint
        // cannot mix with the lines. A crossing at (349, 269) is sampled 10 pixels before the
        // bottom and right edges.
        const int farY = crossing.y() > 300 ? 10 : image.height() - 10;
        const int farX = crossing.x() > 400 ? 10 : image.width() - 10;
        EXPECT_TRUE(nearlyEqual(pixelColor(image, crossing.x(), farY), line)) << describe(pixelColor(image, crossing.x(), farY));
        EXPECT_TRUE(nearlyEqual(pixelColor(image, crossing.x() + 1, farY), border));
        EXPECT_TRUE(nearlyEqual(pixelColor(image, crossing.x() - 1, farY), border));
        EXPECT_TRUE(nearlyEqual(pixelColor(image, farX, crossing.y()), line)) << describe(pixelColor(image, farX, crossing.y()));
        EXPECT_TRUE(nearlyEqual(pixelColor(image, farX, crossing.y() - 1), border));
        // The line and its two borders are three pixels wide together, so two pixels from the
        // centre nothing is painted.
        EXPECT_EQ(pixelColor(image, crossing.x() + 2, farY).alpha(), 0);
        EXPECT_EQ(pixelColor(image, farX, crossing.y() + 2).alpha(), 0);
    }
}

TEST_F(ZRFullScreenMessageWindowTest, ApertureOrClosingStopsFollowingTheMouseForGood)
{
    QCursor::setPos(QPoint(300, 300));
    auto window = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(QString(), nullptr, true, 1.0f);
    ASSERT_TRUE(window->isFollowingMouse());
    // An empty aperture on a window that never had one changes nothing; only a real aperture ends
    // the following.
    window->setApertureFrame(QRectF());
    EXPECT_TRUE(window->isFollowingMouse());
    window->setApertureFrame(QRectF(10, 10, 100, 100));
    EXPECT_FALSE(window->isFollowingMouse());
    EXPECT_EQ(window->lastMouseLocation(), QPointF(-1, -1));
    // Taking the aperture away again must not bring the crosshairs back, not even after the wait
    // that gives a late update time to arrive.
    window->setApertureFrame(QRectF());
    QTest::qWait(30);
    EXPECT_FALSE(window->isFollowingMouse());
    // Without crosshairs and without an aperture the whole screen is just tinted.
    const QImage image = renderedOverlay(*window);
    EXPECT_EQ(pixelColor(image, 300, 300), QColor(102, 51, 0));

    auto followed = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(QString(), nullptr, true, 1.0f);
    followed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(followed.get()));
    QCursor::setPos(QPoint(310, 320));
    // The window notices the moved cursor some time later, so the test polls for up to half a
    // second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return followed->lastMouseLocation() == QPointF(followed->mapFromGlobal(QPoint(310, 320))); }, 500));
    followed->close();
    EXPECT_FALSE(followed->isFollowingMouse());
    // Moves the cursor once more after closing. The location must stay at (-1, -1), which shows
    // that no update still reaches the closed window.
    QCursor::setPos(QPoint(330, 340));
    QTest::qWait(50);
    EXPECT_EQ(followed->lastMouseLocation(), QPointF(-1, -1));
}

TEST_F(ZRFullScreenMessageWindowTest, ViewOutOfItsWindowTintsTheWholeScreenAndLeavesCrosshairsFree)
{
    HostWindow host;
    QWidget* view = host.view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    auto window = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(QString(), view, false, 1.0f);
    // The point (20, 20) lies outside the view's area, so it is bare while the view is in its
    // window and tinted once it is not.
    const QPoint outside = window->mapFromGlobal(QPoint(20, 20));
    EXPECT_EQ(pixelColor(renderedOverlay(*window), outside.x(), outside.y()).alpha(), 0);

    // Without a parent the view is in no host window and has no owner, so the test deletes it at
    // the end.
    view->setParent(nullptr);
    EXPECT_EQ(pixelColor(renderedOverlay(*window), outside.x(), outside.y()), QColor(102, 51, 0));
    // Setting a location is enough to have crosshairs painted, though the window was made without
    // them. They cross at the given point because the view no longer limits them.
    window->setLastMouseLocation(QPointF(outside));
    const QImage image = renderedOverlay(*window);
    // Row 300 is far from the crossing at row 20, so only the vertical line is met: black at 0.2
    // over the tint leaves 102 * 0.8 = 82 and 51 * 0.8 = 41.
    EXPECT_TRUE(nearlyEqual(pixelColor(image, outside.x(), 300), QColor(82, 41, 0)))
        << describe(pixelColor(image, outside.x(), 300));
    delete view;
}

TEST_F(ZRFullScreenMessageWindowTest, ScreenshotOfAMessageOverAWindow)
{
    QWidget host;
    host.setWindowTitle(QStringLiteral("Player"));
    host.setGeometry(300, 200, 640, 400);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor(40, 90, 140));
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    auto* view = new QWidget(&host);
    view->setGeometry(40, 40, 560, 320);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    auto window = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(
        QStringLiteral("Drag to choose the visible area"), view, true, 0.6f);
    window->setApertureColor(QColor::fromRgbF(1, 1, 1, 0.85f));
    window->setMaximumMessageHeight(36);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The cursor moves only after the window is shown, so the picture depends on the window
    // following it to a point inside the view.
    QCursor::setPos(view->mapToGlobal(QPoint(200, 120)));
    ZRSaveScreenshot(QStringLiteral("ZRFullScreenMessageWindow-crosshairs"));

    // The aperture is given in the window's coordinates, so the view's point goes through screen
    // coordinates first.
    window->setApertureFrame(QRectF(QPointF(window->mapFromGlobal(view->mapToGlobal(QPoint(120, 80)))), QSizeF(320, 160)));
    window->drawingView()->update();
    ZRSaveScreenshot(QStringLiteral("ZRFullScreenMessageWindow-aperture"));
    EXPECT_FALSE(window->isFollowingMouse());
}
