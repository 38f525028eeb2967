/*
 * Paints the menu-bar strip into a transparent image and checks its grey and alpha levels, first
 * standing alone and then inside a menu. Each case writes the user default that selects the look,
 * builds a new view, renders it and samples the middle column at a few rows. The fixture clears
 * the defaults around each test, while the cases within a test overwrite one another's value.
 */
#include "kit/views/ZRMenuBarView.h"
#include "ZRKitWindowsFixture.h"

#include <QMenu>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

int grey(const QImage& image, int y)
{
    // The expected colours are neutral, so red alone gives the level. The image is not
    // premultiplied, so a faint pixel still reports its own colour.
    return qRed(image.pixel(image.width() / 2, y));
}

int alpha(const QImage& image, int y)
{
    return qAlpha(image.pixel(image.width() / 2, y));
}

using ZRMenuBarViewTest = ZRFreshDefaultsTest;

} // namespace

TEST_F(ZRMenuBarViewTest, StripIsALightGradientWithAGreyLineAlongTheBottomWhenBordered)
{
    struct Case {
        bool flat;
        bool bordered;
        int bottomGrey; // the last row: border, or the gradient's end
    };
    const Case cases[] = {
        {true, false, 240}, // 0.94
        {true, true, 166}, // 0.65
        {false, false, 179}, // 0.7
        {false, true, 128}, // the platform's grey, 0.5
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << (test.flat ? "flat" : "gradient") << (test.bordered ? ", bordered" : ""));
        setFlat(test.flat);
        std::unique_ptr<ZRMenuBarView> view
            = test.bordered ? std::make_unique<ZRBorderedMenuBarView>() : std::make_unique<ZRMenuBarView>();
        view->resize(200, 22);
        const QImage image = renderedImage(*view);
        EXPECT_NEAR(grey(image, 0), 252, 2); // 0.99
        EXPECT_NEAR(grey(image, 21), test.bottomGrey, 3);
        EXPECT_EQ(alpha(image, 21), 255);
        // The gradient darkens from top to bottom.
        EXPECT_GT(grey(image, 2), grey(image, 18));

        // Resized, the whole gradient spans the new height.
        view->resize(200, 44);
        const QImage taller = renderedImage(*view);
        EXPECT_NEAR(grey(taller, 0), 252, 2);
        EXPECT_NEAR(grey(taller, 43), test.bottomGrey, 3);
    }
}

TEST_F(ZRMenuBarViewTest, InAMenuItDrawsAFaintShadowAndNothingInDarkMode)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ZRUserDefaults::standardUserDefaults().setObject(
            dark ? ZRValue(QStringLiteral("Dark")) : ZRValue(), QStringLiteral("AppleInterfaceStyle"));
        QMenu menu;
        auto* view = new ZRBorderedMenuBarView;
        view->resize(200, 22);
        auto* item = new QWidgetAction(&menu);
        item->setDefaultWidget(view);
        menu.addAction(item);
        // The view belongs to the action and the action to the menu, so neither is deleted here.
        // The menu must be the view's window, or the strip would be painted as if it stood alone.
        ASSERT_EQ(view->window(), &menu);
        const QImage image = renderedImage(*view);
        EXPECT_EQ(alpha(image, 0), 0);
        // Black at alpha 0.08 at the end of the gradient, with the border's 0.02 on top.
        EXPECT_NEAR(alpha(image, 21), dark ? 0 : 25, 2);
        // Black has no red, and a fully transparent pixel also reads back as 0, so this holds in
        // both modes.
        EXPECT_EQ(grey(image, 21), 0);
        // Row 11 is halfway down, where half of 0.08 gives 0.04 * 255, about 10.
        EXPECT_NEAR(alpha(image, 11), dark ? 0 : 10, 3);
    }
}
