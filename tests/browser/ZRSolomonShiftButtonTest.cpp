#include "browser/ZRSolomonShiftButton.h"

#include "app/ZRMainController.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
// A window with the list (left), the handle and the browser (right).
struct SplitWindow {
    QWidget window;
    QWidget* left = new QWidget(&window);
    ZRSolomonShiftButton* handle = new ZRSolomonShiftButton(&window);
    QWidget* right = new QWidget(&window);

    SplitWindow(int leftWidth, int rightWidth)
    {
        window.resize(leftWidth + rightWidth, 400);
        left->setGeometry(0, 0, leftWidth, 400);
        handle->setGeometry(leftWidth - 4, 0, 8, 400);
        right->setGeometry(leftWidth, 0, rightWidth, 400);
        handle->setLeftView(left);
        handle->setRightView(right);
        handle->setDelegate(ZRMainController::defaultController());
    }
};
} // namespace

TEST(ZRSolomonShiftButton, KeyComesFromTheDelegate)
{
    SplitWindow split(150, 600);
    EXPECT_EQ(split.handle->leftColumnAutoSaveName(), "ZRSolomonShiftButton Left Width PlaylistDivider");
    EXPECT_EQ(
        ZRSolomonShiftButton::leftColumnAutoSaveNameForButtonName("Info"), "ZRSolomonShiftButton Left Width Info");
    split.handle->setDelegate(nullptr);
    EXPECT_TRUE(split.handle->leftColumnAutoSaveName().isNull());
}

TEST(ZRSolomonShiftButton, SavedWidthIsAppliedWithinTheMinimums)
{
    const struct {
        const char* label;
        double saved; // < 0: nothing saved
        int leftWidth, rightWidth, windowWidth;
    } cases[] = {
        { "nothing saved: 185, raised to the minimum", -1, 200, 550, 750 },
        { "saved width", 260, 260, 490, 750 },
        { "right view at its minimum: the window grows", 600, 600, 200, 800 },
    };
    for (const auto& c : cases) {
        ZRTestEnvironment::resetUserDefaults();
        SplitWindow split(150, 600);
        if (c.saved >= 0)
            ZRUserDefaults::standardUserDefaults().setDouble(c.saved, split.handle->leftColumnAutoSaveName());
        split.handle->tileWithLeftWidthUserDefault();
        EXPECT_EQ(split.left->width(), c.leftWidth) << c.label;
        EXPECT_EQ(split.right->width(), c.rightWidth) << c.label;
        EXPECT_EQ(split.right->x(), c.leftWidth) << c.label;
        EXPECT_EQ(split.window.width(), c.windowWidth) << c.label;
    }
}
