/*
 * Renders the background views and compares the grey, alpha or colour of chosen pixels with the
 * values expected in flat and in image-based drawing. The drawing mode is set before the views
 * that depend on it are made. Other tests cover the press action and the dependence on the main
 * window, which is set on the shared controller and has to be cleared again before the window goes
 * out of scope.
 */
#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "kit/backgrounds/ZRAdaptiveGradientView.h"
#include "kit/backgrounds/ZRAdaptiveGrayView.h"
#include "kit/backgrounds/ZRBlackGradientView.h"
#include "kit/backgrounds/ZRDarkGradientView.h"
#include "kit/backgrounds/ZRGrayView.h"
#include "kit/backgrounds/ZRInverseGrayGradientView.h"
#include "kit/backgrounds/ZRLightGradientView.h"
#include "kit/backgrounds/ZRStickyNoteGradientView.h"
#include "kit/backgrounds/ZRVeryLightGrayView.h"
#include "ZRKitWindowsFixture.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The grey of the view's middle column at the row.
int grey(const QImage& image, int y)
{
    // Green stands for the grey because the three channels are equal in a grey.
    return qGreen(image.pixel(image.width() / 2, y));
}

using ZRGradientViewsTest = ZRFreshDefaultsTest;

// Counts the presses that a child view lets through: Qt offers a mouse press to the parent when
// the child ignores it.
class PressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

TEST_F(ZRGradientViewsTest, FlatViewsDrawTheLightOrTheBlackGradient)
{
    setFlat(true);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ZRDarkGradientView>()> make;
        int top;
        int bottom;
        bool stripe;
    };
    // 0.98 * 255 is 250, 0.93 * 255 is 237, 0.18 * 255 is 46 and 0.13 * 255 is 33. The sampled row
    // 1 already lies slightly down the gradient, which the tolerance of 2 allows for.
    const Case cases[] = {
        {"dark", [] { return std::make_unique<ZRDarkGradientView>(); }, 250, 237, true},
        {"light", [] { return std::make_unique<ZRLightGradientView>(); }, 250, 237, false},
        {"inverse grey", [] { return std::make_unique<ZRInverseGrayGradientView>(); }, 250, 237, false},
        {"adaptive outside the main window", [] { return std::make_unique<ZRAdaptiveGradientView>(); }, 250, 237, false},
        {"black", [] { return std::make_unique<ZRBlackGradientView>(); }, 46, 33, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<ZRDarkGradientView> view = test.make();
        view->resize(300, 22);
        const QImage image = renderedImage(*view);
        // 0.98 to 0.93, or 0.18 to 0.13, top to bottom.
        EXPECT_NEAR(grey(image, 1), test.top, 2);
        EXPECT_NEAR(grey(image, 21), test.bottom, 2);
        EXPECT_EQ(qAlpha(image.pixel(150, 10)), 255);
        // The dark family's white line at alpha 0.9 along the top row.
        if (test.stripe) {
            // An alpha of 230 (0.9 * 255) on this row means that the line replaces the gradient
            // there; blended over an opaque background it would have come out at 255.
            EXPECT_EQ(grey(image, 0), 255);
            EXPECT_NEAR(qAlpha(image.pixel(150, 0)), 230, 1);
        } else {
            EXPECT_NEAR(grey(image, 0), test.top, 2);
        }
    }
}

TEST_F(ZRGradientViewsTest, GradientImagesAreStretchedOverTheViewWhenNotFlat)
{
    setFlat(false);
    ZRDarkGradientView dark;
    dark.resize(300, 22);
    const QImage image = renderedImage(dark);
    // Converted to a fixed 32-bit format for reading. Rows are scaled to the view: in an image 44
    // high, row 1 of the view's 22 corresponds to row 44 / 22 = 2.
    const QImage gradient = ZRDarkGradientView::gradientImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(gradient.isNull());
    // The image's top and bottom tones at the view's top and bottom.
    EXPECT_NEAR(grey(image, 1), qGreen(gradient.pixel(5, gradient.height() / 22)), 3);
    EXPECT_NEAR(grey(image, 21), qGreen(gradient.pixel(5, gradient.height() - 2)), 3);
    EXPECT_EQ(grey(image, 0), 255);

    ZRLightGradientView lightView;
    lightView.resize(300, 22);
    const QImage lightImage = renderedImage(lightView);
    const QImage lightGradient = ZRLightGradientView::gradientImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(grey(lightImage, 0), qGreen(lightGradient.pixel(5, 0)), 3);
    EXPECT_NE(ZRLightGradientView::gradientImage(), ZRDarkGradientView::gradientImage());
    EXPECT_EQ(ZRBlackGradientView::gradientImage(), ZRDarkGradientView::gradientImageForBlackInterface(true));
    EXPECT_EQ(ZRLightGradientView::gradientImageForBlackInterface(true), ZRBlackGradientView::gradientImage());
}

TEST_F(ZRGradientViewsTest, TintLevelsLightenTheInverseGreyImage)
{
    const int plain = qGreen(ZRInverseGrayGradientView::gradientImageWithTintLevel(0).pixel(5, 0));
    const int lighter = qGreen(ZRInverseGrayGradientView::gradientImageWithTintLevel(1).pixel(5, 0));
    const int lightest = qGreen(ZRInverseGrayGradientView::gradientImageWithTintLevel(2).pixel(5, 0));
    EXPECT_LT(plain, lighter);
    EXPECT_LT(lighter, lightest);
    // Asking without a level is the same as asking for level 5, not for level 0.
    EXPECT_EQ(ZRInverseGrayGradientView::gradientImage(), ZRInverseGrayGradientView::gradientImageWithTintLevel(5));
    // The adaptive light image is a shade darker than the light one.
    EXPECT_LT(qGreen(ZRAdaptiveGradientView::gradientImage().pixel(5, 0)),
        qGreen(ZRLightGradientView::gradientImage().pixel(5, 0)));
}

TEST_F(ZRGradientViewsTest, AdaptiveViewIsLightInTheMainWindowWithoutItsBlackInterface)
{
    ZRMainController* controller = ZRMainController::defaultController();
    ZRMainWindow mainWindow;
    controller->setMainWindow(&mainWindow);
    auto* view = new ZRAdaptiveGradientView(&mainWindow);
    // Confirms the precondition: the view's answer says something about a light interface only if
    // the controller reports no black one.
    EXPECT_FALSE(controller->hasBlackInterface());
    EXPECT_FALSE(view->hasBlackInterface());
    controller->setMainWindow(nullptr);
}

TEST_F(ZRGradientViewsTest, ClickOnAGradientViewRunsItsActionAndGoesNoFurther)
{
    PressRecorder parent;
    auto* view = new ZRDarkGradientView(&parent);
    view->resize(100, 20);
    parent.resize(100, 40);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // First without an action: the press must be swallowed all the same, so the parent's count
    // stays at 0.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(parent.presses, 0);

    QPointF pressedAt;
    view->setMouseDownActionBlock([&](QMouseEvent* event) { pressedAt = event->position(); });
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 12));
    EXPECT_EQ(pressedAt, QPointF(30, 12));
    EXPECT_EQ(parent.presses, 0);
}

TEST_F(ZRGradientViewsTest, StickyNoteShowsItsMessageOnTheYellowGradient)
{
    ZRStickyNoteGradientView note;
    note.resize(300, 30);
    const QImage empty = renderedImage(note);
    // Red 1.0, green 0.9, blue 0.63 at the top.
    EXPECT_NEAR(qRed(empty.pixel(150, 0)), 255, 2);
    EXPECT_NEAR(qGreen(empty.pixel(150, 0)), 229, 2);
    EXPECT_NEAR(qBlue(empty.pixel(150, 0)), 161, 2);
    // The yellow background keeps red high everywhere, so a low red can only come from the text.
    // The smallest red in the image is therefore above 220 while the note is empty and below 150
    // once it has a message.
    auto darkestRed = [](const QImage& image) {
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qRed(image.pixel(x, y)));
        return darkest;
    };
    EXPECT_GT(darkestRed(empty), 220);

    note.setMessage(QStringLiteral("Library folder not found"));
    EXPECT_LT(darkestRed(renderedImage(note)), 150);
}

TEST_F(ZRGradientViewsTest, GreyViewsPickTheirGreyByHeightDarknessAndWindow)
{
    ZRMainController* controller = ZRMainController::defaultController();
    ZRMainWindow mainWindow;
    controller->setMainWindow(&mainWindow);
    QWidget otherWindow;

    struct Case {
        const char* name;
        QWidget* window;
        int height;
        bool flat;
        // Empty means that no delegate is set and the view has to judge darkness by its window.
        std::optional<bool> dark;
        int expected;
    };
    // In the main window the same height and mode give 26 without a delegate and 173 when one
    // reports a light interface, so the delegate outranks the window. A height of 1 in turn
    // outranks darkness and gives 170.
    const Case cases[] = {
        {"separator line, even when dark", &otherWindow, 1, true, true, 170},
        {"dark", &otherWindow, 20, true, true, 26},
        {"in a player window (the main window is one)", &mainWindow, 20, true, std::nullopt, 26},
        {"flat in the main window with a light interface", &mainWindow, 20, true, false, 173},
        {"flat elsewhere", &otherWindow, 20, true, std::nullopt, 204},
        {"not flat", &otherWindow, 20, false, false, 128},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        setFlat(test.flat);
        auto* view = new ZRAdaptiveGrayView(test.window);
        if (test.dark)
            view->setInterfaceDelegate([dark = *test.dark] { return dark; });
        view->resize(50, test.height);
        EXPECT_NEAR(grey(renderedImage(*view), 0), test.expected, 1);
        // Deleted at once, because the parent window would otherwise keep it until the test ends.
        delete view;
    }
    ZRVeryLightGrayView veryLight;
    veryLight.resize(20, 20);
    // 0.95 * 255 is 242.
    EXPECT_NEAR(grey(renderedImage(veryLight), 10), 242, 1);
    controller->setMainWindow(nullptr);
}
