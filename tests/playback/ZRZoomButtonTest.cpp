// The zoom button (the window manager's maximize) of the player window, the info
// window and the smart playlist panel, driven by the window system's own events.

#include "playback/ZRPlayerFixture.h"

#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/smarteditor/ZRSmartPlaylistPanel.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/gui/ZRWindowFrameTracker.h"
#include "playback/ZRMovieView.h"
#include "support/ZRScreenshot.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Three screens side by side for the offscreen platform, set before the
// application starts. Their heights leave windows with frame margins of 2 points
// (the platform's) 795, 785 and 617 points of content.
const int kContentHeights[] = { 795, 785, 617 };

QTemporaryFile* screensFile()
{
    static QTemporaryFile file(QDir::tempPath() + QStringLiteral("/movra-screens-XXXXXX.json"));
    return &file;
}

const bool kScreensSet = [] {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !screensFile()->open())
        return false;
    QByteArray screens;
    int x = 0;
    const int widths[] = { 1280, 1024, 900 };
    for (int i = 0; i < 3; ++i) {
        screens += QStringLiteral("%1{\"name\": \"Screen%2\", \"x\": %3, \"y\": 0, \"width\": %4, \"height\": %5, "
                                  "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}")
                       .arg(i ? QStringLiteral(", ") : QString())
                       .arg(i)
                       .arg(x)
                       .arg(widths[i])
                       .arg(kContentHeights[i] + 4)
                       .toUtf8();
        x += widths[i];
    }
    screensFile()->write("{\"screens\": [" + screens + "]}");
    screensFile()->flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screensFile()->fileName()));
    return true;
}();

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The user's maximize at the title bar: the platform window takes the state (on
// the offscreen platform also the screen-filling frame) and reports it to the
// widget as the window system's events. An X display without a window manager
// (Xvfb) has no one to maximize a window: there the window zooms as its tracker
// does on the maximize, through the X server's own answers.
void maximizeAsTheUser(QWidget* window)
{
    if (onX11())
        window->findChild<ZRWindowFrameTracker*>()->zoom();
    else
        window->windowHandle()->setWindowState(Qt::WindowMaximized);
}

// Maximizes and waits until the window settled at a frame other than the one it
// had, un-maximized; the frame it then has.
QRect zoomAsTheUser(QWidget* window)
{
    const QRect before = window->frameGeometry();
    maximizeAsTheUser(window);
    waitUntil(
        [&] { return !(window->windowState() & Qt::WindowMaximized) && window->frameGeometry() != before; }, 2000);
    // Late answers of the window system have their chance to move it again.
    waitUntil([] { return false; }, 200);
    return window->frameGeometry();
}

bool isMaximized(const QWidget* window)
{
    return (window->windowState() & Qt::WindowMaximized)
        || (window->windowHandle()->windowStates() & Qt::WindowMaximized);
}

class ZRZoomButtonTest : public ZRPlayerFixture {
protected:
    void SetUp() override { setUpPlayer({ QStringLiteral("Clip") }); }
};

TEST_F(ZRZoomButtonTest, ThePlayerWindowFitsTheMovieToTheScreenAndComesBack)
{
    chooseClip(0, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect visible = window->screen()->availableGeometry();
    QWidget* container = window->playerContainer();

    const struct {
        const char* label;
        bool locked;
        QSize movie;
    } cases[] = {
        { "locked, wider movie", true, QSize(1600, 400) },
        { "locked, taller movie", true, QSize(300, 600) },
        { "unlocked, wider movie", false, QSize(1600, 400) },
        { "unlocked, taller movie", false, QSize(300, 600) },
    };
    for (const auto& c : cases) {
        appDefaults().setBool(!c.locked, QStringLiteral("Variable Aspect Ratio"));
        // The movie's size is the still image's that replaces its picture.
        QImage still(c.movie, QImage::Format_RGB32);
        still.fill(QColor(40, 110, 160));
        controller->playerView()->setMovieReplacingImage(still);
        window->setGeometry(visible.left() + 60, visible.top() + 50, 640, 480);
        waitUntil([] { return false; }, 100);
        const QRect start = window->frameGeometry();

        // Zoomed: un-maximized, the movie fits the screen, and the magnification follows.
        const QRect zoomed = zoomAsTheUser(window);
        EXPECT_FALSE(isMaximized(window)) << c.label;
        EXPECT_TRUE(visible.contains(zoomed)) << c.label;
        if (!c.locked) {
            EXPECT_EQ(zoomed, visible) << c.label;
        } else {
            EXPECT_LE(std::abs(container->width() * c.movie.height() - container->height() * c.movie.width()),
                c.movie.width())
                << c.label << ": " << container->width() << "x" << container->height();
            const bool wider = c.movie.width() * visible.height() > c.movie.height() * visible.width();
            // One side fills the screen, the window centred along the other.
            const QRect across = wider ? QRect(visible.left(), zoomed.top(), visible.width(), zoomed.height())
                                       : QRect(zoomed.left(), visible.top(), zoomed.width(), visible.height());
            EXPECT_EQ(zoomed, across) << c.label;
            EXPECT_LE(std::abs((zoomed.left() - visible.left()) - (visible.right() - zoomed.right())), 1) << c.label;
            EXPECT_LE(std::abs((zoomed.top() - visible.top()) - (visible.bottom() - zoomed.bottom())), 1) << c.label;
        }
        EXPECT_NEAR(controller->currentMagnification(), container->width() / double(c.movie.width()), 0.01) << c.label;

        // The second zoom returns to the frame before.
        EXPECT_EQ(zoomAsTheUser(window), start) << c.label;
        EXPECT_FALSE(isMaximized(window)) << c.label;

        // Moved by the user after a zoom, the window zooms from there and comes
        // back there.
        EXPECT_EQ(zoomAsTheUser(window), zoomed) << c.label;
        window->windowHandle()->setFramePosition(zoomed.topLeft() + QPoint(20, 10));
        waitUntil([&] { return window->frameGeometry() != zoomed; }, 2000);
        waitUntil([] { return false; }, 50);
        const QRect moved = window->frameGeometry();
        ASSERT_NE(moved, zoomed) << c.label;
        EXPECT_EQ(zoomAsTheUser(window), zoomed) << c.label << ": zoomed again, not back";
        EXPECT_EQ(zoomAsTheUser(window), moved) << c.label;
        if (c.locked && c.movie.width() > c.movie.height()) {
            zoomAsTheUser(window);
            ZRSaveScreenshot(QStringLiteral("player-window-zoomed"), 500);
            zoomAsTheUser(window);
        }
    }
    controller->playerView()->setMovieReplacingImage(QImage());
}

TEST_F(ZRZoomButtonTest, TheInfoWindowAndTheSmartPanelTakeTheScreenHeightInRows)
{
    if (QGuiApplication::screens().size() < 3)
        GTEST_SKIP() << "needs the three screens of the offscreen platform";
    ASSERT_TRUE(ZRInterfaceFile::loadNibNamed(QStringLiteral("Meta"), controller));
    ASSERT_TRUE(ZRInterfaceFile::loadNibNamed(QStringLiteral("Smart"), controller));
    QWidget* info = controller->infoWindow();
    QWidget* panel = controller->smartPlaylistPanel();
    ASSERT_TRUE(info && panel);

    const struct {
        const char* label;
        QWidget* window;
        int screen;
        int contentHeight;
    } cases[] = {
        { "info window, 795 points", info, 0, 780 },
        { "smart panel, 795 points", panel, 0, 790 },
        { "info window, 785 points", info, 1, 780 },
        { "smart panel, 785 points: 10 more do not fit", panel, 1, 770 },
        { "info window, 617 points", info, 2, 600 },
        { "smart panel, 617 points", panel, 2, 610 },
    };
    for (const auto& c : cases) {
        const QRect visible = QGuiApplication::screens().at(c.screen)->availableGeometry();
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window)) << c.label;
        c.window->setGeometry(visible.left() + 40, visible.top() + 30, 640, 580);
        waitUntil([&] { return c.window->screen() == QGuiApplication::screens().at(c.screen); }, 2000);
        waitUntil([] { return false; }, 50);
        const QRect start = c.window->frameGeometry();
        ASSERT_EQ(c.window->screen(), QGuiApplication::screens().at(c.screen)) << c.label;
        ASSERT_EQ(visible.height() - (start.height() - c.window->height()), kContentHeights[c.screen]) << c.label;

        // The visible frame's top and width, the content's height in rows.
        const QRect zoomed = zoomAsTheUser(c.window);
        EXPECT_FALSE(isMaximized(c.window)) << c.label;
        EXPECT_EQ(zoomed.top(), visible.top()) << c.label;
        EXPECT_EQ(zoomed.left(), visible.left()) << c.label;
        EXPECT_EQ(zoomed.width(), visible.width()) << c.label;
        EXPECT_EQ(c.window->height(), c.contentHeight) << c.label;

        EXPECT_EQ(zoomAsTheUser(c.window), start) << c.label;
        c.window->hide();
    }
}

} // namespace
