/*
 * Drives the alpha value fades of animation windows and checks each step, the hooks around them
 * and what is left behind afterwards. A window subclass records the values its manager reports and
 * the moments its hooks run, so tests can compare whole sequences. Synchronous fades are complete
 * on return; the others advance only while the test runs the event loop, hence the many waits.
 * Further tests cover vanishing with a close, the hover check against a reference window, the
 * user's settings and deletion during a fade. Several depend on the real pointer position and on
 * which window is active.
 */
#include "foundation/gui/ZRCursorExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindow.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"

#include "ZRKitWindowsFixture.h"

#include <QCursor>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records its hooks and every alpha value its engine sets.
class RecordingWindow : public ZRAlphaValueAnimationWindow {
public:
    // The window refuses focus so that showing it does not take the active state from a reference
    // window. The connection uses this object as its context, so it ends together with the window.
    RecordingWindow()
        : ZRAlphaValueAnimationWindow(nullptr, Qt::WindowDoesNotAcceptFocus)
    {
        setGeometry(100, 100, 200, 100);
        QObject::connect(manager(), &ZRWindowAlphaValueAnimationManager::alphaValueChanged, this,
            [this](float value) { values.append(value); });
    }
    ZRWindowAlphaValueAnimationManager* manager() const { return windowAlphaValueAnimationManager(); }

    QWidget* alphaValueAnimationReferenceWindow() const override { return reference; }
    double vanishInterval() const override { return vanishSeconds; }
    // Each hook notes how many values had been recorded when it ran. "didAppear@20" thus means
    // that it came after the twentieth step, which fixes the order of hooks and steps without
    // timestamps.
    void willAppear() override { hooks << QStringLiteral("willAppear@") + QString::number(values.size()); }
    void didAppear() override { hooks << QStringLiteral("didAppear@") + QString::number(values.size()); }
    void willVanish() override { hooks << QStringLiteral("willVanish@") + QString::number(values.size()); }
    void didVanish() override { hooks << QStringLiteral("didVanish@") + QString::number(values.size()); }

    // The lists are cleared after the value is set, so the recording begins with the first step of
    // the fade under test and not with its preparation.
    void startAt(float alpha)
    {
        manager()->setAlphaValue(alpha);
        values.clear();
        hooks.clear();
    }

    QList<float> values;
    QStringList hooks;
    // A QPointer turns null if the reference window is destroyed first, and the override then
    // returns no window.
    QPointer<QWidget> reference;
    double vanishSeconds = 5.0;
};

// The fade from 0 to 1 in steps of the default quantum.
QList<float> defaultFadeIn()
{
    QList<float> values;
    // The loop stops at 19 steps (0.95), and the end value is appended as a literal 1.0, because
    // the fade has to finish on exactly 1 and not on an accumulated sum.
    for (int step = 1; step < 20; ++step)
        values.append(step * 0.05f);
    values.append(1.0f);
    return values;
}

// The size check returns from this helper before the loop could index past the shorter list. The
// small tolerance allows for rounding in repeated float steps.
void expectValues(const QList<float>& actual, const QList<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype index = 0; index < actual.size(); ++index)
        EXPECT_NEAR(actual[index], expected[index], 1e-5) << "step " << index;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 2000)
{
    // qWaitFor processes events while it waits, so timers and pending fade steps go on running. It
    // returns as soon as the condition holds.
    return QTest::qWaitFor(condition, milliseconds);
}

using ZRAlphaValueAnimation = ZRFreshDefaultsTest;

} // namespace

TEST_F(ZRAlphaValueAnimation, FadeInIsTwentyStepsEndingExactlyOnOne)
{
    for (const bool synchronously : {false, true}) {
        SCOPED_TRACE(synchronously ? "synchronous" : "asynchronous");
        RecordingWindow window;
        window.startAt(0.0f);
        EXPECT_TRUE(window.manager()->appearRegardless(true, true, 1.0f, synchronously));
        // The first step comes at once; a synchronous fade is over on return.
        EXPECT_EQ(window.values.size(), synchronously ? 20 : 1);
        ASSERT_TRUE(waitUntil([&] { return window.values.size() == 20; }));
        // The extra wait gives a surplus step time to arrive, which would make the list longer
        // than 20.
        QTest::qWait(60);
        expectValues(window.values, defaultFadeIn());
        EXPECT_EQ(window.values.last(), 1.0f);
        EXPECT_EQ(window.manager()->alphaValue(), 1.0f);
        EXPECT_EQ(window.hooks, QStringList({QStringLiteral("willAppear@0"), QStringLiteral("didAppear@20")}));
    }
}

TEST_F(ZRAlphaValueAnimation, FadesEndOnTheirTargetsAndStartBeyondThemJumpThere)
{
    struct Case {
        const char* name;
        float start;
        bool appear;
        float target;
        QList<float> values;
    };
    // Steps are 0.05 wide. From 0.9 the fade passes 0.95 and ends on 1.0, although 0.995 was asked
    // for; from 0.1 it passes 0.05 and ends on 0. If the start already lies beyond the target, the
    // value jumps there in a single step, as from 1.0 to 0.5 in an appear.
    const Case cases[] = {
        {"appear to 0.995 shows fully", 0.9f, true, 0.995f, {0.95f, 1.0f}},
        {"vanish to 0.005 ends at 0", 0.1f, false, 0.005f, {0.05f, 0.0f}},
        {"appear below the current value", 1.0f, true, 0.5f, {0.5f}},
        {"vanish above the current value", 0.2f, false, 0.5f, {0.5f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingWindow window;
        window.startAt(test.start);
        if (test.appear)
            window.manager()->appearRegardless(true, true, test.target, true);
        else
            window.manager()->vanishRegardless(true, true, test.target, true, false);
        expectValues(window.values, test.values);
    }
}

TEST_F(ZRAlphaValueAnimation, InstantSettingsSkipTheFadeAndCallBothHooksAtOnce)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("ZRWindowAlphaValueAnimationManager: Always Appear Instantly"));
    defaults.setBool(true, QStringLiteral("ZRWindowAlphaValueAnimationManager: Always Vanish Instantly"));
    RecordingWindow window;
    window.startAt(0.0f);
    // The call asks for an asynchronous fade, yet the value and both hooks are expected right on
    // return, without running the event loop.
    window.manager()->appearRegardless(true, true, 0.7f, false);
    expectValues(window.values, {0.7f});
    EXPECT_EQ(window.hooks, QStringList({QStringLiteral("willAppear@0"), QStringLiteral("didAppear@1")}));

    window.startAt(0.7f);
    window.manager()->vanishRegardless(true, true, 0.0f, false, false);
    expectValues(window.values, {0.0f});
    EXPECT_EQ(window.hooks, QStringList({QStringLiteral("willVanish@0"), QStringLiteral("didVanish@1")}));
}

TEST_F(ZRAlphaValueAnimation, VanishAndCloseClosesUnlessAnAppearComesFirst)
{
    RecordingWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // To the end: faded out, closed, and taking clicks again for the next showing.
    window.manager()->vanishAndClose();
    EXPECT_TRUE(window.manager()->isVanishingToClose());
    // While it fades out to close, the window lets clicks pass through.
    EXPECT_TRUE(ignoresMouseEvents(&window));
    // A second request during the first changes nothing.
    window.manager()->vanishAndClose();
    ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.manager()->alphaValue(), 0.0f);
    EXPECT_FALSE(window.manager()->isVanishingToClose());
    EXPECT_FALSE(ignoresMouseEvents(&window));
    // Two requests were made, but the vanish must have completed only once.
    EXPECT_EQ(window.hooks.filter(QStringLiteral("didVanish")).size(), 1);

    // On a hidden window it does nothing.
    window.manager()->vanishAndClose();
    EXPECT_FALSE(window.manager()->isVanishingToClose());

    // Interrupted by an appear: the window stays open, clickable and opaque.
    window.manager()->orderFrontWithAlpha(1.0f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.manager()->vanishAndClose();
    // The wait lets the fade get partly down, and the check after it makes sure that the appear
    // really interrupts a vanish in progress.
    QTest::qWait(60);
    EXPECT_LT(window.manager()->alphaValue(), 1.0f);
    window.manager()->appearRegardless(true, true, 1.0f, false);
    EXPECT_FALSE(window.manager()->isVanishingToClose());
    EXPECT_FALSE(ignoresMouseEvents(&window));
    // The default fade lasts 0.4 seconds in all, so after 500 ms a close left over from the
    // abandoned vanish would have taken effect.
    QTest::qWait(500);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.manager()->alphaValue(), 1.0f);
    EXPECT_FALSE(ignoresMouseEvents(&window));
    // The native window's flag is checked as well, since it is the one that decides whether the
    // window system delivers clicks.
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
}

TEST_F(ZRAlphaValueAnimation, ClickThroughWindowStaysClickThroughAfterItsVanishIsAbandoned)
{
    RecordingWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // This has to come before the vanish. The manager then finds the window already ignoring the
    // mouse, notes that it did not set this itself, and must not undo it when the vanish is
    // abandoned.
    setIgnoresMouseEvents(&window, true);
    window.manager()->vanishAndClose();
    EXPECT_FALSE(window.manager()->didSetWindowToIgnoreMouseForVanishing());
    window.manager()->orderFrontWithAlpha(1.0f);
    EXPECT_TRUE(ignoresMouseEvents(&window));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ZRAlphaValueAnimation, HoveringMousePostponesTheVanishWhileTheReferenceWindowIsActive)
{
    QWidget reference;
    reference.setGeometry(500, 400, 100, 80);
    RecordingWindow window;
    // The short interval replaces the default of 5 seconds and makes the hover checks follow
    // quickly.
    window.vanishSeconds = 0.2;

    // Without a reference window nothing happens.
    window.startAt(0.0f);
    EXPECT_FALSE(window.manager()->appearWithReferenceWindowByFadingIn(false));
    EXPECT_TRUE(window.values.isEmpty());

    window.reference = &reference;
    reference.show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    reference.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reference));

    // The pointer must be over the window before it appears, so that the first check already finds
    // it there.
    QCursor::setPos(window.geometry().center());
    EXPECT_TRUE(window.manager()->appearWithReferenceWindowByFadingIn(false));
    EXPECT_EQ(window.manager()->alphaValue(), 1.0f);
    QTest::qWait(700); // three checks and more
    EXPECT_EQ(window.manager()->alphaValue(), 1.0f);
    EXPECT_TRUE(window.hooks.filter(QStringLiteral("Vanish")).isEmpty());

    // The first check after the mouse left fades the window out and hides the
    // pointer until it moves.
    QCursor::setPos(QPoint(20, 20));
    // The limit covers the rest of one 0.2 second interval plus the fade of about 0.4 seconds,
    // with room to spare.
    EXPECT_TRUE(waitUntil([&] { return window.manager()->alphaValue() == 0.0f; }, 1500));
    EXPECT_TRUE(isCursorHiddenUntilMouseMoves());
    // The move goes to the reference window, so the pointer has to come back for movement outside
    // the faded window too.
    QTest::mouseMove(&reference, QPoint(10, 10));
    EXPECT_FALSE(isCursorHiddenUntilMouseMoves());
}

TEST_F(ZRAlphaValueAnimation, VanishIntervalIsTheUsersWholeSecondsOrFive)
{
    struct Case {
        ZRValue setting;
        double seconds;
    };
    // A missing setting, zero and a negative number all fall back to 5 seconds; positive whole
    // numbers are taken as they are.
    const Case cases[] = {{ZRValue(), 5}, {ZRValue(0), 5}, {ZRValue(-3), 5}, {ZRValue(2), 2}, {ZRValue(12), 12}};
    // The plain class is used here because RecordingWindow overrides vanishInterval() and would
    // hide the user's setting.
    ZRAlphaValueAnimationWindow window;
    for (const Case& test : cases) {
        ZRUserDefaults::standardUserDefaults().setObject(test.setting, QStringLiteral("Window Vanish Interval"));
        EXPECT_EQ(window.windowAlphaValueAnimationManager()->vanishIntervalFromWindow(), test.seconds)
            << test.setting.debugDescription().toStdString();
    }
    EXPECT_NEAR(window.alphaValueAnimationOverallInterval(), 0.4, 1e-6);
}

TEST_F(ZRAlphaValueAnimation, VanishAndCloseAfterNextEventWaitsForTheUsersNextInput)
{
    RecordingWindow window;
    QWidget other;
    other.setGeometry(400, 300, 100, 100);
    window.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The call only arms the vanish. The 100 ms that follow show that passing time and ordinary
    // event processing do not set it off.
    window.manager()->vanishAndCloseAfterNextEvent();
    QTest::qWait(100);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.manager()->isVanishingToClose());

    // The click goes to another window of the application, so the input need not hit the window
    // that is to vanish.
    QTest::mouseClick(&other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return !window.isVisible(); }));
    EXPECT_EQ(window.manager()->alphaValue(), 0.0f);
}

TEST_F(ZRAlphaValueAnimation, WindowVanishesUnderTheMouseWhenTheReferenceWindowIsInactive)
{
    QWidget reference;
    reference.setGeometry(500, 400, 100, 80);
    QWidget other;
    other.setGeometry(50, 400, 100, 80);
    RecordingWindow window;
    window.reference = &reference;
    window.vanishSeconds = 0.2;
    reference.show();
    other.show();
    window.show();
    // The pointer rests on the window as in the hover test, but here another window is active.
    // Hovering alone must therefore not hold the vanish back.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    QCursor::setPos(window.geometry().center());
    EXPECT_TRUE(window.manager()->appearWithReferenceWindowByFadingIn(false));
    EXPECT_TRUE(waitUntil([&] { return window.manager()->alphaValue() == 0.0f; }, 1500));
    // A vanish does not order the window out.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ZRAlphaValueAnimation, OrderingFrontFadesFromZeroOnlyWhenTheWindowWasHidden)
{
    RecordingWindow hidden;
    // The 0.6 must not serve as the starting point: a hidden window is set to 0 before it is
    // shown, so no frame appears at the old value.
    hidden.startAt(0.6f);
    EXPECT_TRUE(orderFrontAndFadeInToAlphaValue(&hidden, 1.0f, true));
    EXPECT_TRUE(hidden.isVisible());
    ASSERT_FALSE(hidden.values.isEmpty());
    EXPECT_EQ(hidden.values.first(), 0.0f);
    // The reset to 0 is recorded too, which makes 1 + 20 = 21 values.
    EXPECT_EQ(hidden.values.size(), 21);

    RecordingWindow shown;
    shown.show();
    shown.startAt(0.6f);
    EXPECT_TRUE(orderFrontAndFadeInToAlphaValue(&shown, 1.0f, true));
    // A window already on screen goes on from its current value: 0.4 remain, which is eight steps
    // of 0.05.
    expectValues(shown.values, {0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f});
}

TEST_F(ZRAlphaValueAnimation, WindowsWithoutAnEngineIgnoreTheFadeOperations)
{
    // A plain QWidget has no animation manager, so the fade functions return false and leave the
    // window as it is. A null window is accepted in the same way.
    QWidget window;
    EXPECT_EQ(alphaValueAnimationManagerIfImplemented(&window), nullptr);
    EXPECT_FALSE(orderFrontAndFadeInToAlphaValue(&window, 1.0f, false));
    EXPECT_FALSE(appearRegardless(&window, true, true, 1.0f, false));
    EXPECT_FALSE(window.isVisible());
    window.show();
    vanishAndClose(&window);
    QTest::qWait(50);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(vanishRegardless(nullptr, true, true, 0.0f, false, false));
}

TEST_F(ZRAlphaValueAnimation, DestroyingAWindowInTheMiddleOfAFadeStopsIt)
{
    auto* window = new RecordingWindow;
    window->show();
    QPointer<ZRWindowAlphaValueAnimationManager> manager = window->manager();
    window->startAt(0.0f);
    window->manager()->appearRegardless(true, true, 1.0f, false);
    // The vanish takes over from the running appear, so the window is deleted while a fade that
    // should end in a close is pending.
    window->manager()->vanishAndClose();
    delete window;
    // The manager must go together with its window, since a surviving one could still run a step.
    EXPECT_TRUE(manager.isNull());
    QTest::qWait(100); // no pending step may reach the window
}
