// The menu-bar strip on a screen of device pixel ratio 2. The scale is set before
// the test main makes the application object, which reads it once.

#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "kit/views/ZRMenuBarView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
const bool scaled = qputenv("QT_SCALE_FACTOR", "2");
} // namespace

TEST(ZRMenuBarViewRetina, BorderIsHalfAPointOnAHighResolutionScreen)
{
    ASSERT_TRUE(scaled);
    QWidget window;
    auto* view = new ZRBorderedMenuBarView(&window);
    view->resize(100, 22);
    window.resize(100, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.devicePixelRatioF(), 2.0);
    EXPECT_TRUE(isOnRetinaDisplay(&window));

    const QImage image = view->grab().toImage();
    ASSERT_EQ(image.height(), 44);
    // The bottom device row is the border (white 0.65), the one above still the
    // gradient (about 0.94).
    EXPECT_NEAR(qRed(image.pixel(100, 43)), 166, 3);
    EXPECT_GT(qRed(image.pixel(100, 42)), 230);
}
