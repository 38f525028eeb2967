// Presentation mode (fit and fill, entering and leaving, clicks in the player,
// the shields over other screens) and the keys the application handles itself.

#include "playback/ZRPlayerFixture.h"

#include "browser/ZRMovieOutlineView.h"
#include "kit/windows/ZRShieldWindow.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "support/ZRScreenshot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleHints>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Playback = ZRMainControllerPlayback;

// Each row feeds an area, a ratio and the fill flag to a static function, so no player or window
// is needed. The expected numbers fix the rounding as well: 739 high at 4:3 gives 985.33, rounded
// to 985, and the left edge is (1280 - 985) / 2 = 147.5, rounded up to 148. Taking the edge from
// the unrounded width would give 147. In the filling rows one side overflows the area equally at
// both ends: 1280 wide at 4:3 is 960 high, so the top is (800 - 960) / 2 = -80.
TEST(ZRPresentationFrame, FitsOrFillsTheAreaCentred)
{
    const double fourByThree = 4.0 / 3.0;
    const struct {
        const char* label;
        QSize area;
        // Width divided by height; 0 stands for a movie without a size, for which no division is
        // possible and the area comes back unchanged.
        double ratio;
        bool fill;
        QRect expected;
    } cases[] = {
        { "4:3 fitted into 16:10: pillar box", QSize(1280, 800), fourByThree, false, QRect(107, 0, 1067, 800) },
        { "4:3 filling 16:10: top and bottom cut", QSize(1280, 800), fourByThree, true, QRect(0, -80, 1280, 960) },
        { "above the static strip", QSize(1280, 800 - 61), fourByThree, false, QRect(148, 0, 985, 739) },
        { "wide movie fitted: letter box", QSize(1280, 800), 2.35, false, QRect(0, 128, 1280, 545) },
        { "wide movie filling: sides cut", QSize(1280, 800), 2.35, true, QRect(-300, 0, 1880, 800) },
        { "no size: the whole area", QSize(1280, 800), 0, false, QRect(0, 0, 1280, 800) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Playback::presentationMovieFrame(c.area, c.ratio, c.fill), c.expected) << c.label;
}

// Fixture with one clip, known to the library and listed in the outline, but not chosen: a test
// that needs a picture calls chooseClip first. Keys go straight to the controller and clicks
// straight to the player view, so a test sees their direct effects on return; playback and seeking
// follow later and are awaited with waitUntil.
class ZRPresentationAndKeysTest : public ZRPlayerFixture {
protected:
    void SetUp() override
    {
        setUpPlayer({ QStringLiteral("Clip") });
        // The tests read windows, geometry and visibility right after togglePresentation, without
        // waiting, so no fade may stand between the call and its result.
        appDefaults().setBool(true, QStringLiteral("Disable Presentation Fading"));
        // The outline lists the movies too.
        appDefaults().setInteger(1, QStringLiteral("Source List Display Mode"));
        // The display mode was changed after setUpPlayer had run, so the library is updated once
        // more before a test reveals or selects an item.
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        clip = clips.first();
    }
    // This overload hides the fixture's two-argument one inside the class and its tests, hence the
    // qualified call to reach it. Index 0 is the only clip there is.
    void chooseClip(bool play) { ZRPlayerFixture::chooseClip(0, play); }
    // Calls the handler directly, past Qt's event delivery, and returns its answer: true when the
    // key was used up, even if only by a beep, false when it should go on to the focused view.
    bool key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        return controller->handleKeyDown(&event, false);
    }
    // Every press is sent as MouseButtonPress, never as MouseButtonDblClick, so double and triple
    // clicks have to be counted by the receiving side. sendEvent returns after the event has been
    // handled, so a presentation left or a mode flipped by the last click can be checked at once.
    void clickPlayer(int times)
    {
        // The pointer stays where it is while the picture changes under it.
        ZRMovieView* view = controller->playerView();
        // Both points are taken once, before the loop, because a click may resize or move the
        // view; computing them again would move the pointer between clicks of one series.
        const QPointF point = view->rect().center();
        const QPointF global = view->mapToGlobal(point);
        for (int i = 0; i < times; ++i) {
            QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &press);
            // By Qt's convention the buttons still held exclude the one released, so this is
            // NoButton, while the press above lists the left button.
            QMouseEvent release(
                QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &release);
        }
    }
    // Read from the stored setting, not from the window: 0 is fit and 1 is fill, and the value
    // outlasts the presentation that changed it.
    int presentationMode() { return int(appDefaults().integerForKey(QStringLiteral("Presentation Mode"))); }

    std::shared_ptr<ZRMovieRepresentationOriginal> clip;
};

TEST_F(ZRPresentationAndKeysTest, PresentationCoversTheScreenAndPutsThePlayerBack)
{
    // Chosen without playing, so that the playback awaited further down can only come from
    // presenting.
    chooseClip(false);
    controller->togglePresentation(nullptr);
    ASSERT_TRUE(controller->isPresenting());
    QWidget* presentation = controller->presentationWindow();
    ASSERT_TRUE(presentation);
    // The player view itself is moved into the presentation window; no second view is made for it.
    EXPECT_EQ(controller->playerView()->window(), presentation);
    EXPECT_TRUE(presentation->windowFlags() & Qt::FramelessWindowHint);
    // The full screen geometry, not the available part that leaves out panels and docks.
    EXPECT_EQ(presentation->geometry(), presentation->screen()->geometry());
    // The ordinary player window is hidden for as long as its view is away, and shown again on
    // leaving.
    EXPECT_FALSE(window->isVisible());
    // The 160 x 120 clip is fitted: full height, centred.
    const QSize screen = presentation->screen()->geometry().size();
    // The fitted frame is given to the view's parent, not to the view. On a 1280 x 800 screen it
    // would be 1067 x 800 at x = 107.
    EXPECT_EQ(controller->playerView()->parentWidget()->geometry(),
        Playback::presentationMovieFrame(screen, 160.0 / 120.0, false));
    // "Do Not Play On Present" is off: presenting plays.
    EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 3000));
    ZRSaveScreenshot(QStringLiteral("presentation"), 500);

    controller->togglePresentation(nullptr);
    EXPECT_FALSE(controller->isPresenting());
    EXPECT_FALSE(controller->presentationWindow());
    EXPECT_EQ(controller->playerView()->window(), window);
    // The view has to return to the container it came from; being somewhere in the right window
    // would not be enough.
    EXPECT_EQ(controller->playerView()->parentWidget(), window->playerContainer());
    EXPECT_TRUE(window->isVisible());
    // It was playing and "Pause On Window" is off: it plays on.
    EXPECT_TRUE(controller->isPlaying());
}

// No clip is chosen here, so the toggle finds no picture and must leave no presentation window
// behind.
TEST_F(ZRPresentationAndKeysTest, WithoutVideoNothingIsPresented)
{
    controller->togglePresentation(nullptr);
    EXPECT_FALSE(controller->isPresenting());
    EXPECT_FALSE(controller->presentationWindow());
}

// Turns on both settings whose defaults the test above relies on and expects the opposite: no
// playback on entering, and a pause on leaving.
TEST_F(ZRPresentationAndKeysTest, PlayingOnPresentAndPausingOnWindowFollowTheSettings)
{
    appDefaults().setBool(true, QStringLiteral("Do Not Play On Present"));
    appDefaults().setBool(true, QStringLiteral("Pause On Window"));
    chooseClip(false);
    controller->togglePresentation(nullptr);
    ASSERT_TRUE(controller->isPresenting());
    // The condition is never true, so waitUntil uses up its whole 300 ms. Playback starts late,
    // and checking at once would pass even if it were about to start.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(controller->isPlaying());
    // Presenting did not start the clip, so it is started by hand; otherwise leaving would have
    // nothing to pause and the last check would prove nothing.
    controller->play();
    ASSERT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 3000));
    controller->togglePresentation(nullptr);
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(controller->isPlaying());
}

TEST_F(ZRPresentationAndKeysTest, DoubleClicksSwitchFitAndFillAndATripleClickLeaves)
{
    chooseClip(false);
    controller->togglePresentation(nullptr);
    ASSERT_TRUE(controller->isPresenting());
    // The steps below count flips from fit, so a mode left over from elsewhere would turn each
    // expectation round.
    ASSERT_EQ(presentationMode(), 0);
    // The pointer is kept over the mode changes: fit and fill resize this same container.
    QWidget* container = controller->playerView()->parentWidget();
    const QSize screen = controller->presentationWindow()->screen()->geometry().size();

    clickPlayer(2);
    EXPECT_EQ(presentationMode(), 1);
    EXPECT_TRUE(controller->isPresenting());
    EXPECT_EQ(container->geometry(), Playback::presentationMovieFrame(screen, 160.0 / 120.0, true));
    // Lets the double-click time run out, with 100 ms to spare. Without it the next click would
    // count as the third of the same series, which leaves the presentation instead of flipping the
    // mode.
    waitUntil([] { return false; }, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    clickPlayer(2);
    EXPECT_EQ(presentationMode(), 0);
    EXPECT_TRUE(controller->isPresenting());
    waitUntil([] { return false; }, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);

    // The second click flips to fill, the third flips back and leaves.
    clickPlayer(3);
    EXPECT_FALSE(controller->isPresenting());
    EXPECT_EQ(presentationMode(), 0);
}

// The clicks land in the ordinary player window, as nothing is being presented. With the setting
// on, the double-click gives up the movie and must not start a presentation.
TEST_F(ZRPresentationAndKeysTest, DoubleClickReturnsToTheLibraryWhenSet)
{
    appDefaults().setBool(true, QStringLiteral("Double-Click Returns To Library"));
    chooseClip(false);
    clickPlayer(2);
    EXPECT_FALSE(controller->isPresenting());
    EXPECT_TRUE(controller->currentMovieRepresentation().isNil());
}

// Each Escape undoes one layer only: presentation, playback, chosen movie, selection. The checks
// between the presses make sure that none of them takes two layers at once.
TEST_F(ZRPresentationAndKeysTest, FiveEscapesLeavePauseCloseDeselectAndBeep)
{
    chooseClip(true);
    controller->togglePresentation(nullptr);
    ASSERT_TRUE(controller->isPresenting());
    // Playback must really have begun, or the second Escape would find nothing to pause and go on
    // to close the movie.
    ASSERT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 3000));

    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_FALSE(controller->isPresenting());
    // Leaving by Escape keeps the clip playing, as "Pause On Window" is not set in this test.
    EXPECT_TRUE(controller->isPlaying());
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_TRUE(waitUntil([&] { return !controller->isPlaying(); }, 3000));
    // The second Escape pauses but keeps the movie; giving it up is left to the third.
    EXPECT_FALSE(controller->currentMovieRepresentation().isNil());
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_TRUE(controller->currentMovieRepresentation().isNil());
    // Closing the movie may move the selection; with one, the fourth clears it.
    ASSERT_TRUE(controller->revealLibraryItem(ZRValue(group), true));
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_TRUE(controller->selectedLibraryItems().isNil());
    // The fifth has nothing left to do: a beep, and still handled.
    EXPECT_TRUE(key(Qt::Key_Escape));
}

TEST_F(ZRPresentationAndKeysTest, ArrowsStepFramesAndPassOnWithControl)
{
    chooseClip(false);
    std::shared_ptr<ZRMovie> movie = controller->currentMovie();
    ASSERT_TRUE(movie);
    // Time values count in units of the movie's time scale, so a value equal to the scale is one
    // second in. That leaves room for a step in either direction.
    ASSERT_TRUE(controller->goToTimeInCurrentMovie(movie->timeScale(), QString()));
    ASSERT_TRUE(waitUntil([&] { return movie->currentTime().timeValue == movie->timeScale(); }, 3000));
    const qint64 start = movie->currentTime().timeValue;
    // One frame at 25 frames a second. With a time scale of 600 that would be 24 units.
    const qint64 frame = movie->timeScale() / 25;
    // The window's activation arrives from the event loop, late under load, and may
    // give the focus to the library list, which takes the arrows: each arrow here
    // is pressed with the focus on the player.
    auto playerKey = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Set again before each arrow, since a late activation can move the focus between two
        // presses.
        controller->playerView()->setFocus();
        return key(code, modifiers);
    };

    EXPECT_TRUE(playerKey(Qt::Key_Right));
    EXPECT_TRUE(waitUntil([&] { return movie->currentTime().timeValue > start; }, 3000))
        << movie->currentTime().timeValue << " " << start;
    // Half a frame of tolerance either way tells one step from none or two: with a 24-unit frame,
    // anything from 12 to 36 passes.
    EXPECT_NEAR(double(movie->currentTime().timeValue - start), double(frame), frame * 0.5);
    EXPECT_FALSE(controller->isPlaying());
    // The step back is measured from where the step forward really ended, not from the computed
    // frame.
    const qint64 stepped = movie->currentTime().timeValue;
    EXPECT_TRUE(playerKey(Qt::Key_Left));
    EXPECT_TRUE(waitUntil([&] { return movie->currentTime().timeValue < stepped; }, 3000))
        << "focus " << (window->focusWidget() ? window->focusWidget()->metaObject()->className() : "none")
        << " time " << movie->currentTime().timeValue << " stepped " << stepped;

    // With Control (the desktop's Command) the arrows go on to the focused view.
    EXPECT_FALSE(playerKey(Qt::Key_Right, Qt::ControlModifier));
    EXPECT_FALSE(playerKey(Qt::Key_Left, Qt::ControlModifier));
}

TEST_F(ZRPresentationAndKeysTest, KeysWithoutAPictureOrSelection)
{
    // A beep cannot be observed here, so the table checks only whether the key was used up. Keys
    // that beep count as handled; the last two rows must be left for other views.
    const struct {
        const char* label;
        int key;
        QString text;
        bool handled;
    } cases[] = {
        { "space without a picture beeps", Qt::Key_Space, " ", true },
        { "an arrow without a picture beeps", Qt::Key_Right, "", true },
        { "Return with nothing selected beeps", Qt::Key_Return, "\r", true },
        { "page keys without a group view go on", Qt::Key_PageDown, "", false },
        { "other keys go on", Qt::Key_A, "a", false },
    };
    // Return acts on the library selection, and setting up the fixture may have left one, so the
    // row for nothing selected needs it cleared.
    controller->libraryList()->clearSelection();
    for (const auto& c : cases)
        EXPECT_EQ(key(c.key, Qt::NoModifier, c.text), c.handled) << c.label;
}

TEST_F(ZRPresentationAndKeysTest, ReturnPlaysTheSelectedMovieButNotAContainer)
{
    // A container selected first: handled, nothing chosen.
    ASSERT_TRUE(controller->revealLibraryItem(ZRValue(group), true));
    ASSERT_FALSE(controller->selectedLibraryItems().isNil());
    EXPECT_TRUE(key(Qt::Key_Return, Qt::NoModifier, "\r"));
    EXPECT_TRUE(controller->currentMovieRepresentation().isNil());

    ASSERT_TRUE(controller->revealLibraryItem(ZRValue(clip), true));
    EXPECT_TRUE(key(Qt::Key_Return, Qt::NoModifier, "\r"));
    // Compared by identity: the selected object itself must become the current one, not an equal
    // copy.
    EXPECT_TRUE(controller->currentMovieRepresentation().isIdenticalTo(ZRValue(clip)));
    EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 5000));
    // Space pauses through the play button.
    EXPECT_TRUE(key(Qt::Key_Space, Qt::NoModifier, " "));
    EXPECT_TRUE(waitUntil([&] { return !controller->isPlaying(); }, 3000));
}

// The library list has the focus and would get the Space in normal delivery. The clip is chosen
// but not playing, so playback starts only if the player window takes the key first.
TEST_F(ZRPresentationAndKeysTest, KeysInAPlayerWindowComeBeforeTheFocusedView)
{
    chooseClip(false);
    controller->libraryList()->setFocus();
    window->activateWindow();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // Sent to the QWindow, where key events from the window system arrive, and not to a widget.
    // Sending it to the focused list would skip the stage being tested.
    QCoreApplication::sendEvent(window->windowHandle(), &space);
    EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 3000));
}

// Resigning the session pauses a playing movie, and becoming active again resumes it. The second
// half repeats the resignation with the setting on, while the clip is playing again.
TEST_F(ZRPresentationAndKeysTest, FastUserSwitchingPausesAndResumes)
{
    chooseClip(true);
    controller->userSessionDidResign();
    EXPECT_TRUE(waitUntil([&] { return !controller->isPlaying(); }, 3000));
    controller->userSessionDidBecomeActive();
    EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 3000));

    appDefaults().setBool(true, QStringLiteral("Do Not Pause On User Switch"));
    controller->userSessionDidResign();
    // A pause may take effect late, so 200 ms go by before playback is checked.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(controller->isPlaying());
}

// Runs only with two or more screens. The presentation takes the screen that holds the player
// window, and each other screen gets one shield.
TEST_F(ZRPresentationAndKeysTest, OtherScreensAreDimmedWhenSet)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.count() < 2)
        GTEST_SKIP() << "needs two screens (Xvfb with -screen 0 1280x800x24 -screen 1 1280x800x24)";
    appDefaults().setBool(true, QStringLiteral("Dim Non-Presentation Screens"));
    // The player window on the second screen: presentation covers it, the first
    // is shielded.
    window->move(screens.at(1)->geometry().topLeft() + QPoint(20, 20));
    chooseClip(false);
    controller->togglePresentation(nullptr);
    ASSERT_TRUE(controller->isPresenting());
    EXPECT_EQ(controller->presentationWindow()->geometry(), screens.at(1)->geometry());
    const auto shields = controller->presentationShieldWindows();
    // One shield for each screen but the presented one. The assertion also guards first() below,
    // which must not be called on an empty list.
    ASSERT_EQ(shields.count(), screens.count() - 1);
    ASSERT_TRUE(shields.first());
    EXPECT_EQ(shields.first()->geometry(), screens.at(0)->geometry());
    ZRSaveScreenshot(QStringLiteral("presentation-second-screen"), 500);
    // Leaving has to remove the shields too, or the other screens would stay covered.
    controller->togglePresentation(nullptr);
    EXPECT_TRUE(controller->presentationShieldWindows().isEmpty());
}

} // namespace
