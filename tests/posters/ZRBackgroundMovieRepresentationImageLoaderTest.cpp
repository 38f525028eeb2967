/*
 * Builds posters from plain coloured images and checks their size and pixels, then checks how a
 * loader keeps its maximum size and orders a batch. Most construction tests call the static form
 * of posterImageFromImage, which gets image, settings, angle and maximum as arguments and needs no
 * loader; the three-argument form takes the maximum from the loader it is called on. The last test
 * goes through the shared loader, which outlives the test, so the launch step comes first and the
 * signal connection is removed at the end.
 */
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"

#include "app/ZRMainController.h"
#include "browser/ZRGroupView.h"
#include "posters/ZRPosterTestFixture.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
using Loader = ZRBackgroundMovieRepresentationImageLoader;

// The tolerance is 0, so the pixel must match black exactly.
bool isOneBlackPixel(const QImage& image)
{
    return image.size() == QSize(1, 1) && ZRNearColour(image.pixel(0, 0), Qt::black, 0);
}

// Opens the batch-order hook to the test.
class OrderLoader : public Loader {
public:
    using Loader::enumerationSequenceForRequests;
};
} // namespace

TEST(ZRPosterConstruction, SizesFollowRotationCropAspectAndMaximum)
{
    QImage retina = ZRSolidImage(2000, 1000, Qt::red);
    retina.setDevicePixelRatio(2.0); // 1000 points wide, 2000 pixels
    const QSizeF none;
    const struct {
        const char* name;
        QImage image;
        ZRDictionary settings;
        int angle;
        // A default QSizeF means no maximum. Otherwise the larger of the two side ratios is the
        // scale, so the poster covers the maximum: 1000 by 500 against 100 by 100 gives max(0.1,
        // 0.2) = 0.2 and so 200 by 100. For 1000 by 80 that ratio would be 1.25, an enlargement,
        // and the image keeps its size.
        QSizeF maximum;
        // The combined cases fix the order of steps. With a turn of 90, 640 by 480 becomes 480 by
        // 640, the half-height area leaves 480 by 320, and the scale max(100/480, 100/320) =
        // 0.3125 gives 150 by 100. Cropping before the turn would give another shape. An aspect of
        // 0.5 keeps the cropped width of 320 and makes the height 320 * 0.5 = 160.
        QSizeF size;
    } cases[] = {
        { "scaled to cover the maximum", ZRSolidImage(1000, 500, Qt::red), {}, 0, { 100, 100 }, { 200, 100 } },
        { "tall image", ZRSolidImage(300, 900, Qt::red), {}, 0, { 100, 100 }, { 100, 300 } },
        { "never enlarged", ZRSolidImage(50, 50, Qt::red), {}, 0, { 100, 100 }, { 50, 50 } },
        { "one side below the maximum", ZRSolidImage(1000, 80, Qt::red), {}, 0, { 100, 100 }, { 1000, 80 } },
        { "full pixel size", retina, {}, 0, none, { 2000, 1000 } },
        { "quarter turn", ZRSolidImage(640, 480, Qt::red), {}, 90, none, { 480, 640 } },
        { "three quarters", ZRSolidImage(640, 480, Qt::red), {}, 270, none, { 480, 640 } },
        { "half turn", ZRSolidImage(640, 480, Qt::red), {}, 180, none, { 640, 480 } },
        { "visible area", ZRSolidImage(640, 480, Qt::red), { { "Visible Area", ZRVisibleArea(0.25, 0, 0.5, 1) } }, 0,
            none, { 320, 480 } },
        { "visible area and aspect", ZRSolidImage(640, 480, Qt::red),
            { { "Visible Area", ZRVisibleArea(0.25, 0, 0.5, 1) }, { "Aspect Ratio", 0.5 } }, 0, none, { 320, 160 } },
        { "turned, cropped and scaled", ZRSolidImage(640, 480, Qt::red),
            { { "Visible Area", ZRVisibleArea(0, 0, 1, 0.5) } }, 90, { 100, 100 }, { 150, 100 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage poster = Loader::posterImageFromImage(c.image, c.settings, c.angle, c.maximum);
        // Sizes are compared in points. The retina source is 1000 points wide, yet 2000 is
        // expected, so a poster that kept both its pixels and the ratio of 2 would fail here.
        EXPECT_EQ(poster.deviceIndependentSize(), c.size);
    }
}

TEST(ZRPosterConstruction, DegenerateImagesGiveOneBlackPixel)
{
    QImage narrow = ZRSolidImage(1, 40, Qt::red);
    narrow.setDevicePixelRatio(2.0); // half a point wide
    const struct {
        const char* name;
        QImage image;
        ZRDictionary settings;
    } cases[] = {
        { "no image", QImage(), {} },
        { "narrower than a point", narrow, {} },
        { "area without width", ZRSolidImage(64, 48, Qt::red), { { "Visible Area", ZRVisibleArea(0.5, 0, 0, 1) } } },
        { "area without height", ZRSolidImage(64, 48, Qt::red), { { "Visible Area", ZRVisibleArea(0, 0.5, 1, 0) } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An area with a zero side leaves nothing to draw, so the result is a valid 1 by 1 image
        // instead of a null one.
        EXPECT_TRUE(isOneBlackPixel(Loader::posterImageFromImage(c.image, c.settings, 0, QSizeF(100, 100))));
    }
}

TEST(ZRPosterConstruction, PicturesTurnClockwiseAndAreasCountFromTheBottom)
{
    // An image that fits and needs nothing is answered itself.
    const QImage small = ZRSolidImage(50, 50, Qt::red);
    // Copies of a QImage that share their data have the same cache key, so equality shows that no
    // new image was drawn.
    EXPECT_EQ(Loader::posterImageFromImage(small, {}, 0, QSizeF(100, 100)).cacheKey(), small.cacheKey());

    // A quarter turn brings the left half to the top.
    const QImage turned = Loader::posterImageFromImage(ZRTwoColourImage(64, 48, Qt::red, Qt::blue), {}, 90, QSizeF());
    ASSERT_EQ(turned.size(), QSize(48, 64));
    EXPECT_TRUE(ZRNearColour(turned.pixel(24, 4), Qt::red));
    EXPECT_TRUE(ZRNearColour(turned.pixel(24, 60), Qt::blue));

    // The middle of the picture, from a quarter to three quarters of its width.
    QImage stripes = ZRSolidImage(80, 40, Qt::black);
    {
        // The inner block ends the painter before the image is handed on, so all drawing is
        // finished by then.
        QPainter painter(&stripes);
        painter.fillRect(20, 0, 20, 40, Qt::red);
        painter.fillRect(40, 0, 20, 40, Qt::blue);
    }
    const QImage middle
        = Loader::posterImageFromImage(stripes, { { "Visible Area", ZRVisibleArea(0.25, 0, 0.5, 1) } }, 0, QSizeF());
    ASSERT_EQ(middle.size(), QSize(40, 40));
    // The area spans source columns 20 to 59, so column 2 comes from 22 (red) and column 37 from
    // 57 (blue). A crop shifted to either side would bring in black.
    EXPECT_TRUE(ZRNearColour(middle.pixel(2, 20), Qt::red));
    EXPECT_TRUE(ZRNearColour(middle.pixel(37, 20), Qt::blue));

    // y = 0 and h = 0.5 is the lower half.
    const QImage lower = Loader::posterImageFromImage(ZRTopBottomImage(40, 40, Qt::green, Qt::yellow),
        { { "Visible Area", ZRVisibleArea(0, 0, 1, 0.5) } }, 0, QSizeF());
    ASSERT_EQ(lower.size(), QSize(40, 20));
    // Rows 2 and 17 come from source rows 22 and 37. Testing near both edges catches a crop that
    // reaches into the upper half.
    EXPECT_TRUE(ZRNearColour(lower.pixel(20, 2), Qt::yellow));
    EXPECT_TRUE(ZRNearColour(lower.pixel(20, 17), Qt::yellow));
}

TEST(ZRPosterConstruction, TheLoadersMaximumDefaultsTo500)
{
    Loader loader;
    const QImage image = ZRSolidImage(2000, 1000, Qt::red);
    // The height is the side that meets the maximum: max(500/2000, 500/1000) = 0.5 gives 1000 by
    // 500.
    EXPECT_EQ(loader.posterImageFromImage(image, {}, 0).size(), QSize(1000, 500));
    loader.setMaximumSize(QSizeF(100, 100));
    EXPECT_EQ(loader.posterImageFromImage(image, {}, 0).size(), QSize(200, 100));
}

TEST(ZRBackgroundMovieRepresentationImageLoader, OnlyAChangeAfterTheFirstSizeIsAnnounced)
{
    Loader loader;
    int announced = 0;
    QObject::connect(&loader, &Loader::maximumSizeChange, [&] { ++announced; });
    loader.setMaximumSize(QSizeF(120, 90));
    EXPECT_EQ(announced, 0);
    loader.setMaximumSize(QSizeF(160, 120));
    EXPECT_EQ(announced, 1);
    // Setting an equal size again is no change and must not announce anything.
    loader.setMaximumSize(QSizeF(160, 120));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(loader.maximumSize(), QSizeF(160, 120));
}

TEST(ZRBackgroundMovieRepresentationImageLoader, LongBatchesAreWorkedOnNewestFirst)
{
    OrderLoader loader;
    // 300 and 301 lie on both sides of the limit: a batch of 300 keeps its order and one more
    // request reverses it. The numbered paths make the requests distinguishable.
    for (const int count : { 300, 301 }) {
        QList<ZRImageLoadRequest> requests;
        for (int i = 0; i < count; ++i)
            requests.append(ZRImageLoadRequest(QUrl::fromLocalFile(QStringLiteral("/p/%1.jpg").arg(i)),
                ZRImageLoadRequest::Source::ImageData, false, {}, {}, {}));
        const QList<ZRImageLoadRequest> order = loader.enumerationSequenceForRequests(requests);
        ASSERT_EQ(order.size(), count);
        const bool reversed = count > 300;
        EXPECT_TRUE(order.first().isIdenticalTo(reversed ? requests.last() : requests.first())) << count;
        EXPECT_TRUE(order.last().isIdenticalTo(reversed ? requests.first() : requests.last())) << count;
    }
}

TEST(ZRBackgroundMovieRepresentationImageLoader, TheGroupViewsPreviewSizeIsTheSharedMaximum)
{
    ZRMainController::defaultController()->applicationWillFinishLaunching();
    Loader* loader = Loader::sharedLoader();
    ASSERT_TRUE(loader);
    // The accessor of the base class must give the same object, so that callers of either one
    // share a single maximum.
    EXPECT_EQ(ZRBackgroundImageLoader::sharedLoader(), loader);
    int announced = 0;
    const QMetaObject::Connection connection
        = QObject::connect(loader, &Loader::maximumSizeChange, [&] { ++announced; });
    ZRGroupView view;
    // One announcement is expected from two sizes because the first one only fills an unset
    // maximum.
    view.setPreviewSize(QSize(120, 90));
    view.setPreviewSize(QSize(160, 120));
    EXPECT_EQ(loader->maximumSize(), QSizeF(160, 120));
    EXPECT_EQ(announced, 1);
    // The lambda refers to a counter on this stack frame while the loader lives on, so the
    // connection must not survive the test.
    QObject::disconnect(connection);
}
