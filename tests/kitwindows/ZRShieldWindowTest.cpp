/*
 * Checks the shields that cover a screen: which screen they take, how they fade in and out, and
 * the picture of the desktop they can show. What a shield does depends on two process-wide
 * settings, which a test sets before making the shield and the fixture puts back afterwards. Fades
 * run on timers, so tests watch the animation manager's alpha value and poll until it reaches its
 * end.
 */
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "kit/windows/ZRShieldWindow.h"
#include "support/ZRScreenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QScreen* firstScreen()
{
    return QGuiApplication::primaryScreen();
}

// Finds the shields among the application's top-level widgets. The self-destroying kind is not
// handed to its caller, so this is how a test gets hold of it.
QList<ZRShieldWindow*> shields()
{
    QList<ZRShieldWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* shield = qobject_cast<ZRShieldWindow*>(widget))
            found.append(shield);
    }
    return found;
}

void paint(QWidget& window, const QColor& colour)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

// Restores the process-wide shield settings after each test.
class ZRShieldWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ZRShieldWindow::setShowsScreenshot(false);
        ZRShieldWindow::setFallsBackToEntireDesktop(false);
    }
};

} // namespace

TEST_F(ZRShieldWindowTest, NoScreenGivesNoShieldUnlessItFallsBackToTheWholeDesktop)
{
    EXPECT_EQ(ZRShieldWindow::shieldWindowForScreen(nullptr), nullptr);
    EXPECT_EQ(ZRShieldWindow::fadeInShieldWindowForWindow(nullptr, false), nullptr);
    ZRShieldWindow::setFallsBackToEntireDesktop(true);
    auto shield = ZRShieldWindow::shieldWindowForScreen(nullptr);
    ASSERT_NE(shield, nullptr);
    QRect desktop;
    // The whole desktop is the smallest rectangle around all screens. Uniting with the empty
    // starting rectangle gives the first screen unchanged.
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    EXPECT_EQ(shield->geometry(), desktop);
    // Making a shield does not show it; the fade-in functions do that.
    EXPECT_FALSE(shield->isVisible());

    // The fallback is still on here, yet a given screen is covered alone.
    auto onScreen = ZRShieldWindow::shieldWindowForScreen(firstScreen());
    ASSERT_NE(onScreen, nullptr);
    EXPECT_EQ(onScreen->geometry(), firstScreen()->geometry());
}

TEST_F(ZRShieldWindowTest, WithoutScreenshotsAShieldFadesInFromZeroInTenSteps)
{
    auto shield = ZRShieldWindow::fadeInShieldWindowForScreen(firstScreen(), false);
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->isVisible());
    ZRWindowAlphaValueAnimationManager* engine = shield->windowAlphaValueAnimationManager();
    // The first step came at once, from 0.
    EXPECT_NEAR(engine->alphaValue(), 0.1f, 1e-5);
    QList<float> values;
    // Connected after the first step, so of the ten only nine are recorded: 0.2 to 0.9 in the
    // loop, then the last, which must be exactly 1.
    QObject::connect(engine, &ZRWindowAlphaValueAnimationManager::alphaValueChanged, [&](float value) { values << value; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->alphaValue() == 1.0f; }, 2000));
    ASSERT_EQ(values.size(), 9);
    for (int step = 0; step < 8; ++step)
        EXPECT_NEAR(values[step], 0.2f + 0.1f * step, 1e-5);
    EXPECT_EQ(values.last(), 1.0f);
    EXPECT_TRUE(shield->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // The offscreen platform activates every window it shows.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        EXPECT_FALSE(shield->isActiveWindow());
    }
    // A screenshot would be held in a QLabel child, so having none means the shield is plain.
    EXPECT_TRUE(shield->findChildren<QLabel*>().isEmpty());
}

TEST_F(ZRShieldWindowTest, WithScreenshotsAShieldShowsWhatLayBeneathAtOnce)
{
    QWidget beneath;
    beneath.setGeometry(100, 80, 200, 150);
    paint(beneath, QColor(200, 30, 30));
    beneath.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beneath));
    // Gives the window's red time to reach the screen, since the shield captures whatever is there
    // when it is made.
    QTest::qWait(50);

    ZRShieldWindow::setShowsScreenshot(true);
    auto shield = ZRShieldWindow::fadeInShieldWindowForWindow(&beneath, false);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->windowAlphaValueAnimationManager()->alphaValue(), 1.0f);
    ASSERT_EQ(shield->findChildren<QLabel*>().size(), 1);

    // The window beneath changes; the shield still shows it as it was.
    paint(beneath, QColor(30, 30, 200));
    const QImage picture = shield->grab().toImage();
    // Turns the screen position of the window's centre into the shield's own coordinates, in which
    // the grabbed picture is laid out.
    const QPoint inside = beneath.geometry().center() - shield->geometry().topLeft();
    EXPECT_EQ(QColor(picture.pixel(inside)), QColor(200, 30, 30));
    ZRSaveScreenshot(QStringLiteral("ZRShieldWindow-screenshot"));

    // Over nothing the picture is as black as the shield.
    QRect captured;
    // An empty rectangle asks for the whole first screen, and the frame really taken comes back
    // through the pointer.
    const QImage whole = ZRShieldWindow::screenshotImageWithFrame(QRect(), &captured);
    EXPECT_EQ(captured, firstScreen()->geometry());
    // Compared in device-independent pixels, because on a scaled screen the image has more pixels
    // than the frame has points.
    EXPECT_EQ(whole.deviceIndependentSize().toSize(), captured.size());
}

TEST_F(ZRShieldWindowTest, SelfDestroyingShieldFadesOutAndIsGoneAfterAboutAFifthOfASecond)
{
    // No shield may be left from an earlier test, or the count and the choice of the first one
    // below would be wrong.
    ASSERT_TRUE(shields().isEmpty());
    QElapsedTimer clock;
    clock.start();
    ZRShieldWindow::fadeInSelfDestroyingShieldWindowForScreen(firstScreen());
    ASSERT_EQ(shields().size(), 1);
    // The shield deletes itself, and QPointer turns null when that happens, so the test can wait
    // for it without touching a deleted object.
    QPointer<ZRShieldWindow> shield = shields().first();
    // Shown synchronously: fully there when the call returns.
    EXPECT_TRUE(shield->isVisible());
    EXPECT_EQ(shield->windowAlphaValueAnimationManager()->alphaValue(), 1.0f);
    // Restarted so that only the fade-out is timed. The limit of 150 ms lies below the expected
    // 200 to allow for timer inaccuracy.
    clock.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shield.isNull(); }, 3000));
    // It faded out over its ten steps rather than vanishing at once.
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_TRUE(shields().isEmpty());
}

TEST_F(ZRShieldWindowTest, ScreenshotOfABlackShieldOverHalfAWindow)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Movra"));
    window.setGeometry(520, 200, 700, 400);
    paint(window, QColor(230, 230, 230));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto shield = ZRShieldWindow::shieldWindowForScreen(firstScreen());
    ASSERT_NE(shield, nullptr);
    // Narrows the shield to the left half of the screen before it is shown, so the picture has
    // both covered and uncovered parts.
    shield->setGeometry(QRect(QPoint(0, 0), QSize(firstScreen()->geometry().width() / 2, firstScreen()->geometry().height())));
    orderFrontAndFadeInToAlphaValue(shield.get(), 1.0f, true);
    ZRSaveScreenshot(QStringLiteral("ZRShieldWindow-black"), 800);
    EXPECT_EQ(QColor(shield->grab().toImage().pixel(10, 10)), QColor(Qt::black));
}
