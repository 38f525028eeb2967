// The player windows with a playing clip, the hovering controls' placement and
// snapping, and the time slider's end texts.

#include "app/ZRAppTestFixture.h"

#include "app/ZRMainWindow.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "platform/player/ZRMoviePlayer.h"
#include "playback/ZRDedicatedPlayerWindow.h"
#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "support/ZRScreenshot.h"

#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using Window = ZRPlaybackControlWindow;

// The y axis points up here: "Top" gives the larger y. A bezel is 600 x 63 and a gap is 15. A
// fraction counts over the room left between the gaps and is rounded down: for a height of 450
// that room is 450 - 63 - 30 = 357, and 0.05 of it is 17.85, hence the 17. Where the bezel doesn't
// fit or the setting asks for it, a bar 61 high spans the player's bottom edge.
TEST(ZRPlaybackControlPlacement, BarOrBezelAtTheSavedPlace)
{
    const QRectF player(100, 50, 800, 450);
    const struct {
        const char* label;
        QRectF reference;
        bool fullWidthSetting;
        QString x, y;
        QRectF expected;
        bool floating;
    } cases[] = {
        { "centred bezel", player, false, "Center", "0.05", QRectF(200, 50 + 15 + 17, 600, 63), true },
        { "left gap, top", player, false, "Left Gap", "Top", QRectF(115, 500 - 63, 600, 63), true },
        { "right, bottom gap", player, false, "Right", "Bottom Gap", QRectF(300, 65, 600, 63), true },
        { "a fraction", player, false, "0.5", "Bottom", QRectF(100 + 15 + 85, 50, 600, 63), true },
        { "narrow player: a bar", QRectF(0, 0, 560, 400), false, "Center", "0.05", QRectF(0, 0, 560, 61), false },
        { "low player: a bar", QRectF(0, 0, 800, 100), false, "Center", "0.05", QRectF(0, 0, 800, 61), false },
        { "the setting: a bar", player, true, "Center", "0.05", QRectF(100, 50, 800, 61), false },
    };
    for (const auto& c : cases) {
        const Window::Placement placed
            = Window::placementInReferenceRect(c.reference, false, false, false, c.fullWidthSetting, c.x, c.y);
        EXPECT_EQ(placed.frame, c.expected) << c.label;
        EXPECT_EQ(placed.floating, c.floating) << c.label;
        // The shadow goes with floating: a bezel has one, a bar has none.
        EXPECT_EQ(placed.hasShadow, c.floating) << c.label;
    }
}

// Goes the opposite way to the test above: from a dragged frame to the texts that are saved. In
// this reference the right edge is at x = 1000 - 600 = 400 and the top at y = 500 - 63 = 437, with
// the gap places 15 further in. Where an edge and its gap are both near, the nearer wins: x = 390
// is 5 from 385 and 10 from 400, so it becomes "Right Gap".
TEST(ZRPlaybackControlPlacement, DraggedBezelsSnapAndComeBackAtTheSameRelativePlace)
{
    const QRectF reference(0, 0, 1000, 500);
    const struct {
        QPointF origin;
        QString x, y;
        QPointF snapped;
    } cases[] = {
        { { 0.5, 0.5 }, "Left", "Bottom", { 0, 0 } },
        { { 10, 12 }, "Left Gap", "Bottom Gap", { 15, 15 } },
        { { 399.5, 437 - 0.5 }, "Right", "Top", { 400, 437 } },
        { { 390, 425 }, "Right Gap", "Top Gap", { 385, 422 } },
        { { 207, 100 }, "Center", "", { 200, 100 } },
        { { 15 + 74, 15 + 203.5 }, "0.200000", "0.500000", { 89, 218.5 } },
    };
    for (const auto& c : cases) {
        QString x, y;
        // The frame comes back snapped, and the texts to save come back through x and y. Off the
        // snapping places the frame stays put and its share of the room between the gaps is
        // written: 74 of 1000 - 600 - 30 = 370 is 0.2, and 203.5 of 500 - 63 - 30 = 407 is 0.5.
        const QRectF snapped = Window::rasterFrame(QRectF(c.origin, QSizeF(600, 63)), reference, &x, &y);
        EXPECT_EQ(snapped.topLeft(), c.snapped) << x.toStdString() << " " << y.toStdString();
        if (!c.x.isEmpty()) {
            EXPECT_EQ(x, c.x);
        }
        // An empty expectation skips the text. At y = 100 the share is 85 / 407, no round number,
        // so that case checks just the position.
        if (!c.y.isEmpty()) {
            EXPECT_EQ(y, c.y);
        }
    }
    // A fraction is written in the C locale and puts the bezel back at the same
    // relative place in another player.
    QString x, y;
    // 92.5 of 370 is a quarter and 305.25 of 407 three quarters, both far enough from the snapping
    // places to be kept as fractions.
    Window::rasterFrame(QRectF(15 + 92.5, 15 + 305.25, 600, 63), reference, &x, &y);
    EXPECT_EQ(x, "0.250000");
    EXPECT_EQ(y, "0.750000");
    const Window::Placement again
        = Window::placementInReferenceRect(QRectF(0, 0, 1200, 700), false, false, false, false, x, y);
    // The larger player has 1200 - 600 - 30 = 570 by 700 - 63 - 30 = 607 of room. A quarter of 570
    // is 142.5 and three quarters of 607 is 455.25, both rounded down.
    EXPECT_EQ(again.frame.topLeft(), QPointF(15 + 142, 15 + 455));
}

// Both texts drop the part of a second: at 12.5 of 30 s the left says 0:12, and the 17.5 s left
// over become -0:17. With less than a second remaining the right text is empty rather than a zero.
// An inactive slider shows the two messages passed in.
TEST(ZRMovieTimeSliderTexts, ElapsedAndRemainingOrTheStillsMessages)
{
    const struct {
        const char* label;
        double duration, current;
        bool active;
        QString left, right;
    } cases[] = {
        { "start of 30 s", 30, 0, true, "0:00", "-0:30" },
        { "in the middle", 30, 12.5, true, "0:12", "-0:17" },
        { "last second", 30, 29.5, true, "0:29", "" },
        { "a still", 0, 0, false, "min", "max" },
    };
    for (const auto& c : cases) {
        // Times are handed over in units of 1/600 s, so 12.5 s goes in as 7500.
        const auto texts = ZRMovieTimeSlider::endTextsForTimes(c.duration * 600, 600, c.current * 600, c.active,
            QStringLiteral("min"), QStringLiteral("max"));
        EXPECT_EQ(texts.left, c.left) << c.label;
        EXPECT_EQ(texts.right, c.right) << c.label;
    }
}

// Resizes the window as the window system does when the user drags an edge: the
// platform window first, and the widget hears of it by a spontaneous resize event.
void resizeAsTheUser(QWidget* window, const QSize& size)
{
    // The size before tells when the resize has arrived. The wait looks for any change rather than
    // the requested size, because the controller may answer with another one. Asking for the size
    // the window already has would wait the full 2 s.
    const QSize before = window->size();
    window->windowHandle()->resize(size);
    // An X server answers later than the offscreen platform.
    waitUntil([&] { return window->size() != before; }, 2000);
    // Lets the corrections that follow the resize event take effect before the caller measures.
    QCoreApplication::processEvents();
}

// Sets up one 4 s clip in a library and leaves the window's mode, size and views to each test. A
// test puts the player view into a container before playForAMoment, as the frames counted there
// have to be drawn by a shown view. TearDown moves the view out again, which matters because the
// containers belong to windows the fixture doesn't own.
class ZRPlayerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        controller->connectPlayerViews();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        ASSERT_TRUE(writeClip(folder->path() + QStringLiteral("/Clip.mov"), 4));
        clip = makeMovie(folder->path(), QStringLiteral("Clip"), 4);
        controller->setLibrary(ZRArray { makeStorage(
            QStringLiteral("Library"), ZRArray { makeGroup(QStringLiteral("Clips"), ZRArray { clip }) }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void TearDown() override
    {
        // The movie goes first, so nothing plays while its view changes parents.
        controller->chooseNoMovie();
        controller->playerView()->setParent(controller->playbackControlView()->parentWidget());
        controller->groupContainerView()->show();
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void putPlayerInto(QWidget* container)
    {
        controller->playerView()->setParent(container);
        // No layout is relied on here: the view gets the container's size as it is at this call.
        controller->playerView()->setGeometry(container->rect());
        // Qt hides a widget when its parent changes, so it has to be shown again.
        controller->playerView()->show();
    }
    // Plays the clip for a moment and pauses it at a picture.
    void playForAMoment()
    {
        ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(clip), false, true, false));
        ASSERT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 5000));
        // A condition that never holds makes this a plain pause with the event loop running. At
        // 1.2 s the 4 s clip is still well short of its end.
        waitUntil([] { return false; }, 1200);
        EXPECT_GT(controller->playerView()->drawnFrameCount(), 5u);
        controller->pause();
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::shared_ptr<ZRMovieRepresentationOriginal> clip;
};

TEST_F(ZRPlayerWindowsTest, TheMainWindowPlaysWithTheHoveringControls)
{
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    ZRMainWindow* window = controller->mainWindow();
    window->resize(1100, 700);
    window->show();
    controller->groupContainerView()->hide();
    putPlayerInto(window->playerContainer());
    playForAMoment();
    controller->updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(true);
    controller->showPlaybackControlsByFadingIn(false, true);
    ZRPlaybackControlWindow* controls = controller->playbackControlWindow();
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->isVisible());
    // The bezel lies over the picture.
    const QRect picture(controller->playerView()->mapToGlobal(QPoint()), controller->playerView()->size());
    // Both rectangles are in screen coordinates: the view is a child and had to be mapped, while
    // the controls are a window and already report theirs that way.
    EXPECT_TRUE(picture.contains(controls->geometry())) << controls->geometry().x() << "," << controls->geometry().y();
    ZRSaveScreenshot(QStringLiteral("main-window-playing"), 500);
}

TEST_F(ZRPlayerWindowsTest, TheDedicatedWindowShowsThePictureWithoutItsFrame)
{
    appDefaults().setBool(false, QStringLiteral("Single Window Mode"));
    controller->mainWindow()->hide();
    // The cast gives null for a window of another kind, which the next check catches.
    auto* window = qobject_cast<ZRDedicatedPlayerWindow*>(controller->loadDedicatedPlayerWindow());
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->canVanishFrame());
    window->resize(640, 520);
    window->show();
    putPlayerInto(window->playerContainer());
    playForAMoment();
    // The view still names the dedicated window as its player window, although its Qt window is
    // the separate carrier checked below.
    EXPECT_EQ(controller->playerView()->playerWindow(), window);
    // The picture rides in a frameless window of its own over the window's place
    // for it, so the frame can fade away while the picture stays.
    QWidget* carrier = controller->playerView()->window();
    ASSERT_NE(carrier, window);
    EXPECT_TRUE(carrier->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(carrier->geometry().size(), window->playerContainerForControls(true)->size());
    // Its status line names the movie; after a resize the carrier follows.
    controller->updateStatusForWindow(window, ZRValue(clip));
    EXPECT_EQ(window->statusText(), clip->readableLocation());
    window->resize(700, 560);
    // The test passes the resize on to the controller itself here; the user's resize further down
    // goes through the platform window instead.
    controller->windowDidResize(window);
    EXPECT_EQ(carrier->geometry().size(), window->playerContainerForControls(true)->size());
    // A user's resize keeps the picture's shape, and the carrier follows.
    resizeAsTheUser(window, window->size() + QSize(100, 0));
    EXPECT_EQ(carrier->geometry().size(), window->playerContainerForControls(true)->size());
    // The clip is 160 x 120, so width * 120 equals height * 160 at the exact shape. A difference
    // of 160 is one pixel of height, the room left for rounding.
    EXPECT_LE(std::abs(carrier->width() * 120 - carrier->height() * 160), 160)
        << carrier->width() << "x" << carrier->height();
    vanishRegardless(window, true, false, 0, true, false);
    // Taking the frame away must leave the picture's window on the screen.
    EXPECT_TRUE(carrier->isVisible());
    ZRSaveScreenshot(QStringLiteral("dedicated-window-playing"), 500);
    // On a real display the carrier lies above the window: the screen shows the
    // clip's colour bars there, not the window's dark background.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Window 0 grabs from the screen itself, so whatever lies on top is what gets counted;
        // grabbing the carrier alone would not show that it is covered.
        const QImage shown = window->screen()->grabWindow(0, carrier->x(), carrier->y(), carrier->width(),
            carrier->height()).toImage();
        qsizetype colourful = 0;
        // Every fourth pixel in both directions is a sixteenth of the picture, so the count times
        // 16 estimates the coloured area, which must exceed a quarter. At 640 x 480 that is more
        // than 4800 of 19200 samples.
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                colourful += QColor(shown.pixel(x, y)).hsvSaturation() > 100;
        EXPECT_GT(colourful * 16, qsizetype(shown.width()) * shown.height() / 4) << "the picture is hidden";
    }
    window->hide();
}

TEST_F(ZRPlayerWindowsTest, ZoomFramesFillTheScreenAndKeepThePictureShapeWhenLocked)
{
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    ZRMainWindow* window = controller->mainWindow();
    window->setGeometry(60, 50, 500, 400);
    window->show();
    controller->groupContainerView()->hide();
    putPlayerInto(window->playerContainer());
    playForAMoment();
    const QRect visible = window->screen()->availableGeometry();
    const QSizeF movie(160, 120);

    // Unlocked, the window takes the whole visible frame.
    EXPECT_EQ(controller->playerWindowZoomFrameWithAspectRatioLock(false, true, false), visible);

    struct Case {
        const char* label;
        bool center;
    };
    for (const Case& c : { Case { "centred", true }, Case { "in place", false } }) {
        // The window starts from the same place for both cases, as the one zoomed in place is
        // measured against it.
        window->setGeometry(60, 50, 500, 400);
        const QRect before = window->frameGeometry();
        const QRect zoomed = controller->playerWindowZoomFrameWithAspectRatioLock(true, c.center, false);
        EXPECT_TRUE(visible.contains(zoomed)) << c.label;
        // The movie's shape rarely matches the screen's, so the zoomed frame touches both ends in
        // one direction and stays inside in the other.
        const bool fullHeight = zoomed.top() == visible.top() && zoomed.bottom() == visible.bottom();
        const bool fullWidth = zoomed.left() == visible.left() && zoomed.right() == visible.right();
        EXPECT_TRUE(fullHeight || fullWidth) << c.label << ": one side of the screen is filled";
        if (c.center) {
            // An odd remainder can't be split evenly: 101 pixels become 50 and 51, hence the
            // tolerance of 1.
            EXPECT_LE(std::abs((zoomed.left() - visible.left()) - (visible.right() - zoomed.right())), 1) << c.label;
            EXPECT_LE(std::abs((zoomed.top() - visible.top()) - (visible.bottom() - zoomed.bottom())), 1) << c.label;
        } else if (fullHeight) {
            // Zoomed in place, the window keeps its old edge in the direction that isn't filled.
            EXPECT_EQ(zoomed.left(), before.left()) << c.label;
        } else {
            EXPECT_EQ(zoomed.top(), before.top()) << c.label;
        }
    }

    // Zoom frames are outer frames, title bar and borders included, like the
    // screen's visible frame (this platform gives windows frame margins too).
    const QMargins margins(window->geometry().left() - window->frameGeometry().left(),
        window->geometry().top() - window->frameGeometry().top(),
        window->frameGeometry().right() - window->geometry().right(),
        window->frameGeometry().bottom() - window->geometry().bottom());
    ASSERT_FALSE(margins.isNull()) << "no frame margins to tell the frame from the content";

    // Unlocked, fitting fills the visible frame with the whole window, and the
    // window then counts as zoomed.
    appDefaults().setBool(true, QStringLiteral("Variable Aspect Ratio"));
    // The setting for a variable ratio is the reverse of the lock: true unlocks.
    ASSERT_FALSE(controller->isAspectRatioLocked());
    controller->fitPlayerWindowToScreen(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->frameGeometry(), visible);
    EXPECT_TRUE(controller->playerWindowIsZoomedWithAspectRatioLock(false));

    // The locked frame applied: the picture's place keeps the movie's shape, the
    // window counts as zoomed, and the magnification follows.
    window->setGeometry(60, 50, 500, 400);
    // setGeometry takes the content's rectangle, while the zoom frame includes title bar and
    // borders. Without removing the margins the window would end up larger than the frame by just
    // that much.
    window->setGeometry(controller->playerWindowZoomFrameWithAspectRatioLock(true, true, true).marginsRemoved(margins));
    QCoreApplication::processEvents();
    QWidget* container = window->playerContainer();
    EXPECT_LE(std::abs(container->width() * movie.height() - container->height() * movie.width()), movie.width())
        << container->width() << "x" << container->height();
    EXPECT_EQ(window->frameGeometry(), controller->playerWindowZoomFrameWithAspectRatioLock(true, true, false));
    EXPECT_TRUE(controller->playerWindowIsZoomedWithAspectRatioLock(true));
    // Magnification is the width of the picture's place over the movie's 160 points, so 1280 would
    // be 8.0.
    EXPECT_NEAR(controller->currentMagnification(), container->width() / movie.width(), 0.01);
    EXPECT_GT(controller->currentMagnification(), 1.0) << "a 160x120 movie grows to the screen";
}

// The menu has two states: at an exact size one of the three items is ticked and the current size
// is absent; at any other size nothing is ticked and the current size follows them. The test goes
// from the first to the second and back, then to no movie at all.
TEST_F(ZRPlayerWindowsTest, TheSizeItemsTickTheMagnificationOrShowTheCurrentSize)
{
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    ZRMainWindow* window = controller->mainWindow();
    window->setGeometry(60, 50, 700, 500);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    controller->groupContainerView()->hide();
    putPlayerInto(window->playerContainer());
    playForAMoment();

    // The menu bar's menu that holds the presentation item starts with the sizes.
    QMenu* video = nullptr;
    // The menu is found by an item it holds, so the test doesn't depend on its title or its place
    // in the menu bar.
    for (QAction* entry : controller->mainMenu()->actions())
        if (entry->menu() && entry->menu()->actions().contains(controller->presentationMenuItem()))
            video = entry->menu();
    ASSERT_TRUE(video);
    QList<QAction*> sizes;
    for (QAction* item : video->actions())
        if (actionNameOfItem(item) == QStringLiteral("setScale"))
            sizes << item;
    ASSERT_EQ(sizes.size(), 3);
    QAction* current = controller->currentScaleMenuItem();
    ASSERT_TRUE(current);
    // Reads the states anew at each call, so the same lambda serves after every change.
    const auto ticked = [&] {
        QList<int> tags;
        for (QAction* item : sizes)
            if (stateOfItem(item) == ZRMenuItemState::On)
                tags << tagOfItem(item);
        return tags;
    };

    // Each size, chosen by its shortcut, ticks itself alone.
    for (const int tag : { 200, 50, 100 }) {
        QAction* item = *std::find_if(sizes.begin(), sizes.end(), [&](QAction* size) { return tagOfItem(size) == tag; });
        // The sizes were collected in menu order, so equal positions in both lists mean that no
        // other item stands before them.
        EXPECT_EQ(video->actions().indexOf(item), sizes.indexOf(item)) << "the sizes come first";
        ASSERT_FALSE(item->shortcut().isEmpty()) << tag;
        const QKeyCombination keys = item->shortcut()[0];
        // The hovering controls take the activation on this platform.
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, keys.key(), keys.keyboardModifiers());
        QCoreApplication::processEvents();
        // The tag is the percentage: 200 stands for a magnification of 2.0.
        EXPECT_DOUBLE_EQ(controller->currentMagnification(), tag / 100.0) << tag;
        EXPECT_EQ(ticked(), QList<int> { tag });
        EXPECT_FALSE(video->actions().contains(current)) << tag;
    }

    // A live resize to 197 points for the 160-point picture: no size matches, and
    // the current size stands as the fourth item, in capitals.
    QWidget* container = window->playerContainer();
    // What the window has beside the container is added to 197, so that the picture's place gets
    // the 197 points.
    const QSize proposed(window->width() - container->width() + 197, window->height());
    // The controller answers with the size it allows, and that one is applied, not the proposal.
    window->resize(controller->windowWillResizeToSize(window, proposed));
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_EQ(video->actions().indexOf(current), 3);
    // 197 / 160 is 1.23125, shown as 123%.
    EXPECT_EQ(current->text(), QStringLiteral("CURRENT SIZE: 123%"));
    EXPECT_FALSE(current->isEnabled());
    // popup returns at once, where exec would block until the menu closes and the screenshot could
    // not be taken.
    video->popup(window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(waitUntil([&] { return video->isVisible(); }));
    ZRSaveScreenshot("video-menu-current-size");
    video->hide();

    // Back at an exact size the current size leaves the menu.
    sizes.at(1)->trigger();
    EXPECT_EQ(ticked(), QList<int> { tagOfItem(sizes.at(1)) });
    EXPECT_FALSE(video->actions().contains(current));

    // Without a movie nothing is ticked.
    controller->chooseNoMovie();
    // The window keeps its size here, so it is the missing movie that clears the tick.
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_FALSE(video->actions().contains(current));
    window->hide();
}

} // namespace

// Drags the window's width alone and looks at what the controller makes of it. Locked, the height
// follows the picture: 197 * 120 / 160 is 147.75, rounded down to 147. Unlocked, the height stays
// and the width alone sets the magnification, 250 / 160 = 1.5625, shown as 156%.
TEST_F(ZRPlayerWindowsTest, AUserResizeSetsTheMagnificationAndKeepsThePictureShape)
{
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    // Sized while shown: a main window sized while hidden may show its views out of place.
    ZRMainWindow* window = controller->mainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    controller->groupContainerView()->hide();
    putPlayerInto(window->playerContainer());
    playForAMoment();
    QWidget* container = window->playerContainer();
    QAction* current = controller->currentScaleMenuItem();
    ASSERT_TRUE(current);
    const QRect visible = window->screen()->availableGeometry();

    const struct {
        const char* label;
        bool locked;
        int containerWidth; // proposed by the user's drag, with the height unchanged (0: twice the screen's height)
        QSize expectedContainer; // empty: the shape is checked, not the size
        const char* currentSize; // empty: a size item is ticked
    } cases[] = {
        { "locked, 200 %", true, 320, QSize(320, 240), "" },
        { "locked, between sizes", true, 197, QSize(197, 147), "CURRENT SIZE: 123%" },
        { "locked, taller than the screen", true, 0, QSize(), nullptr },
        { "free shape", false, 250, QSize(250, 0), "CURRENT SIZE: 156%" },
    };
    for (const auto& c : cases) {
        appDefaults().setBool(!c.locked, QStringLiteral("Variable Aspect Ratio"));
        window->setGeometry(60, 50, 500, 400);
        QCoreApplication::processEvents();
        // Whatever the window has around the picture's place. It must come out unchanged, so that
        // the whole resize goes to the picture.
        const QSize chrome = window->size() - container->size();
        const int heightBefore = container->height();
        // Twice the screen's height in width would need 1.5 times that height at 4:3, so the
        // locked shape can't fit and has to be held back.
        const int proposedWidth = c.containerWidth > 0 ? c.containerWidth : 2 * visible.height();
        resizeAsTheUser(window, QSize(chrome.width() + proposedWidth, window->height()));
        EXPECT_EQ(window->size() - container->size(), chrome) << c.label;
        // The tolerance is one point of the picture's 160.
        EXPECT_NEAR(controller->currentMagnification(), container->width() / 160.0, 1 / 160.0) << c.label;
        // QSize(250, 0) counts as empty because one side is 0, so the free shape goes to the next
        // branch, which takes the height from before the drag.
        if (!c.expectedContainer.isEmpty()) {
            EXPECT_EQ(container->size(), c.expectedContainer) << c.label;
        } else if (!c.locked) {
            EXPECT_EQ(container->size(), QSize(c.containerWidth, heightBefore)) << c.label;
        } else {
            EXPECT_LE(window->frameGeometry().bottom(), visible.bottom()) << c.label;
            // Narrower than asked for: the height limit also limits the width, and the check below
            // shows that the shape survived it.
            EXPECT_LT(container->width(), proposedWidth) << c.label;
            EXPECT_LE(std::abs(container->width() * 120 - container->height() * 160), 160) << c.label;
        }
        // Three answers are told apart: a text means the current size is shown, an empty one that
        // a size item matches (320 / 160 is exactly 200 %), and null leaves it unchecked, as the
        // result depends on the screen.
        if (c.currentSize && *c.currentSize) {
            EXPECT_EQ(current->text(), QString::fromLatin1(c.currentSize)) << c.label;
            // An action lists the objects it was added to, so an empty list means that it is in no
            // menu.
            EXPECT_FALSE(current->associatedObjects().isEmpty()) << c.label << ": the current size is in the menu";
        } else if (c.currentSize) {
            EXPECT_TRUE(current->associatedObjects().isEmpty()) << c.label << ": a size item is ticked";
        }
    }
    window->hide();
}

TEST_F(ZRPlayerWindowsTest, AUserResizeKeepsTheGroupAreaWideAndBringsALostTitleBarBack)
{
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    ZRMainWindow* window = controller->mainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->setGeometry(60, 50, 900, 500);
    QWidget* group = controller->groupContainerView();
    ASSERT_EQ(group->window(), window);
    group->show();
    QCoreApplication::processEvents();
    // The part of the width that isn't the group area. Adding 300 to it proposes a group area of
    // 300, which has to come out as 550.
    const int chrome = window->width() - group->width();

    // Without a movie the group area never gets narrower than 550 points.
    resizeAsTheUser(window, QSize(chrome + 300, 450));
    EXPECT_EQ(group->width(), 550);
    // The window itself grows back with the area, while the height of 450 is taken as asked.
    EXPECT_EQ(window->size(), QSize(chrome + 550, 450));
    resizeAsTheUser(window, QSize(chrome + 600, 450));
    EXPECT_EQ(group->width(), 600);

    // Playing, a window resized with its title bar above the screen comes back
    // down once the resizing stops.
    group->hide();
    putPlayerInto(window->playerContainer());
    playForAMoment();
    const QRect visible = window->screen()->availableGeometry();
    // move places the outer frame, so the title bar starts 300 above the visible area.
    window->move(60, visible.top() - 300);
    QCoreApplication::processEvents();
    // A change of 10 in width is enough to count as a resize; the position is not touched.
    resizeAsTheUser(window, window->size() + QSize(10, 0));
    EXPECT_LT(window->frameGeometry().top(), visible.top()) << "not while the user resizes";
    // The correction comes after a delay, so the test waits for it with the event loop running.
    EXPECT_TRUE(waitUntil([&] { return window->frameGeometry().top() == visible.top(); }, 3000))
        << window->frameGeometry().top();
    // Just the vertical place is corrected.
    EXPECT_EQ(window->frameGeometry().left(), 60);
    window->hide();
}
