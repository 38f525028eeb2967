/*
 * Checks the image helpers by their pixels: flipping, scaling, tinting, shadows, drawing into
 * rectangles, and writing files. The drawing tests paint on a transparent canvas and then compare
 * the bounding box of what became visible, or single pixels, with positions worked out by hand.
 * Each painter lives in a block of its own, since it has to be finished before the image is read.
 * The file tests write into a temporary folder and read the result back.
 */
#include "foundation/images/ZRImageExtensions.h"

#include "images/ZRImageTestFixture.h"
#include "platform/ZRLog.h"
#include "support/ZRTestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {
const QColor kClear(0, 0, 0, 0);

// A canvas to draw into, cleared to transparent.
QImage canvas(int width, int height)
{
    // Premultiplied ARGB keeps the alpha channel and is a format that QPainter can draw into.
    return ZRSolidImage(width, height, kClear).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The bounding box of the pixels that are not transparent.
QRect opaqueBounds(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores, so the first visible pixel sets the
    // bounds. A fully transparent image gives an invalid rectangle.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
} // namespace

TEST(ZRImageExtensions, FlippedImageMirrorsTopAndBottom)
{
    QImage image = ZRSolidImage(4, 6, Qt::red);
    // A single blue pixel in the top row; in an image 6 high it has to move from row 0 to row 5
    // and keep its column.
    image.setPixel(1, 0, QColor(Qt::blue).rgba());
    const QImage flipped = flippedImage(image);
    ASSERT_EQ(flipped.size(), QSize(4, 6));
    EXPECT_TRUE(ZRNearColour(flipped.pixel(1, 5), Qt::blue, 0));
    EXPECT_TRUE(ZRNearColour(flipped.pixel(1, 0), Qt::red, 0));
    EXPECT_TRUE(flippedImage(QImage()).isNull());
}

TEST(ZRImageExtensions, ImageWithMaximumSizeScalesDownIntoCanvasOrSnugly)
{
    const QImage wide = ZRSolidImage(32, 16, Qt::green);
    // 32 x 16 is halved to 16 x 8 and centred in the canvas: (16 - 8) / 2 = 4 clear rows above and
    // below.
    const QImage centred = imageWithMaximumSize(wide, QSizeF(16, 16));
    ASSERT_EQ(centred.size(), QSize(16, 16));
    EXPECT_EQ(opaqueBounds(centred), QRect(0, 4, 16, 8));
    EXPECT_TRUE(ZRNearColour(centred.pixel(8, 8), Qt::green));

    // With the last argument true the result has the size of the scaled picture, without the clear
    // border.
    const QImage snug = imageWithMaximumSize(wide, QSizeF(16, 16), 1.0, true);
    EXPECT_EQ(snug.size(), QSize(16, 8));

    // Small enough already: the image itself, or a transparent copy.
    const QImage small = ZRSolidImage(10, 10, Qt::green);
    // Equal cache keys mean that the very same image data came back and no copy was drawn.
    EXPECT_EQ(imageWithMaximumSize(small, QSizeF(16, 16)).cacheKey(), small.cacheKey());
    const QImage faded = imageWithMaximumSize(small, QSizeF(16, 16), 0.5, false);
    EXPECT_NE(faded.cacheKey(), small.cacheKey());
    EXPECT_NEAR(qAlpha(faded.pixel(5, 5)), 128, 2);
    // A side that would shrink below one point leaves the image as it is.
    EXPECT_EQ(imageWithMaximumSize(ZRSolidImage(400, 1, Qt::red), QSizeF(16, 16)).size(), QSize(400, 1));
}

TEST(ZRImageExtensions, DerivedCopiesTintFadeAndShadow)
{
    // One white pixel on a clear canvas, so a tint that keeps to the shape can be told from one
    // that fills the whole image.
    QImage shape = canvas(10, 10);
    shape.setPixel(2, 2, QColor(Qt::white).rgba());
    const QImage darkened = imageDarkenedWithColor(shape, QColor(0, 0, 255));
    EXPECT_TRUE(ZRNearColour(darkened.pixel(2, 2), Qt::blue, 0));
    EXPECT_EQ(qAlpha(darkened.pixel(5, 5)), 0); // source-atop: only where the image is

    // With source-over the colour also covers the clear parts, so a pixel outside the shape turns
    // red.
    const QImage filled = imageTintedWithColor(shape, QColor(255, 0, 0), QPainter::CompositionMode_SourceOver);
    EXPECT_TRUE(ZRNearColour(filled.pixel(5, 5), Qt::red, 0));

    EXPECT_NEAR(qAlpha(imageWithAlpha(ZRSolidImage(3, 3, Qt::red), 0.25).pixel(1, 1)), 64, 2);

    const QImage plain = ZRSolidImage(10, 10, Qt::red);
    EXPECT_EQ(imageWithShadow(plain, std::nullopt).cacheKey(), plain.cacheKey());
    const QImage shadowed = imageWithShadow(plain, ZRShadow{QPointF(2, 3), 4.0, QColor(0, 0, 0, 255)});
    // The blur is added on both sides: 10 + 2 * 4 = 18.
    ASSERT_EQ(shadowed.size(), QSize(18, 18));
    // The image sits at (blur - dx, blur - dy), its shadow at (blur, blur).
    EXPECT_TRUE(ZRNearColour(shadowed.pixel(2, 1), Qt::red, 0));
    // The image starts at (4 - 2, 4 - 3) = (2, 1), so this is its last pixel. The shadow starts at
    // (4, 4) and reaches to (13, 13), which lies outside the image and shows shadow alone.
    EXPECT_TRUE(ZRNearColour(shadowed.pixel(11, 10), Qt::red, 0));
    const QRgb shadowOnly = shadowed.pixel(13, 13);
    EXPECT_GT(qAlpha(shadowOnly), 0);
    EXPECT_EQ(qRed(shadowOnly), 0);
}

TEST(ZRImageExtensions, FittedTrimmedAndSquareDrawingLandWhereExpected)
{
    // Fitted: a 200 x 100 picture in a 100 x 100 rectangle fills the middle band.
    QImage fitted = canvas(100, 100);
    {
        QPainter painter(&fitted);
        // The factor is 100 / 200 = 0.5, which gives 100 x 50 with 25 clear rows above and below.
        fitAndDrawFlippedInRect(painter, ZRSolidImage(200, 100, Qt::red), QRectF(0, 0, 100, 100), 1.0);
    }
    EXPECT_EQ(opaqueBounds(fitted), QRect(0, 25, 100, 50));

    // Trimmed: the middle 200 x 200 of a 400 x 200 picture (blue there, red at the sides).
    QImage picture = ZRSolidImage(400, 200, Qt::red);
    {
        QPainter painter(&picture);
        painter.fillRect(100, 0, 200, 200, Qt::blue);
    }
    QImage trimmed = canvas(140, 100);
    {
        QPainter painter(&trimmed);
        // The square target takes the middle square of the picture at half size. Any red in the
        // corners tested below would mean that too much of the width was used.
        trimAndDrawFlippedInRect(painter, picture, QRectF(20, 0, 100, 100), true, 1.0);
    }
    for (const QPoint point : {QPoint(20, 0), QPoint(119, 99), QPoint(70, 50)})
        EXPECT_TRUE(ZRNearColour(trimmed.pixel(point), Qt::blue)) << point.x() << "," << point.y();
    // Side shadows just outside both edges, darker toward the picture.
    EXPECT_GT(qAlpha(trimmed.pixel(19, 50)), qAlpha(trimmed.pixel(9, 50)));
    EXPECT_GT(qAlpha(trimmed.pixel(120, 50)), qAlpha(trimmed.pixel(130, 50)));
    // 18 pixels away from the picture's edge the shadow has ended.
    EXPECT_EQ(qAlpha(trimmed.pixel(2, 50)), 0);

    // Square: factor 0.8 in 100 x 60 with at most 40 gives a 40 x 40 square at (30, 10).
    QImage squared = canvas(100, 60);
    QRectF square;
    {
        QPainter painter(&squared);
        drawAsSquareInRect(painter, ZRSolidImage(80, 20, Qt::green), QRectF(0, 0, 100, 60),
            QPainter::CompositionMode_SourceOver, 0.8, 40, 1.0, &square);
    }
    // The limit of 40 decides, because 0.8 of even the shorter side would be 48. Centring gives
    // (100 - 40) / 2 = 30 and (60 - 40) / 2 = 10.
    EXPECT_EQ(square, QRectF(30, 10, 40, 40));
    // The 80 x 20 picture covers the whole square, with no clear bands left above or below it.
    EXPECT_EQ(opaqueBounds(squared), QRect(30, 10, 40, 40));
}

TEST(ZRImageExtensions, TemplateDrawingColoursTheOpaquePartsOnly)
{
    QImage mask = canvas(10, 10);
    {
        QPainter painter(&mask);
        painter.fillRect(0, 0, 5, 10, Qt::black);
    }
    QImage drawn = canvas(20, 20);
    {
        QPainter painter(&drawn);
        // The mask is drawn at twice its size, so its opaque left half covers columns 0 to 9. Its
        // black serves only as shape; the colour comes from the argument.
        drawInRect(painter, mask, QRectF(0, 0, 20, 20), QColor(Qt::yellow), 1.0);
    }
    EXPECT_TRUE(ZRNearColour(drawn.pixel(4, 10), Qt::yellow, 0));
    EXPECT_EQ(qAlpha(drawn.pixel(15, 10)), 0);

    // At a fraction the opaque parts fade and the clear parts stay clear.
    QImage faded = canvas(20, 20);
    {
        QPainter painter(&faded);
        drawInRect(painter, mask, QRectF(0, 0, 20, 20), QColor(Qt::yellow), 0.8);
    }
    // 0.8 * 255 = 204.
    EXPECT_NEAR(qAlpha(faded.pixel(4, 10)), 204, 2);
    EXPECT_EQ(qAlpha(faded.pixel(15, 10)), 0);

    // The older call puts the lower-left corner at the point.
    QImage composited = canvas(20, 20);
    {
        QPainter painter(&composited);
        deprecatedCompositeToPoint(painter, ZRSolidImage(4, 3, Qt::red), QPointF(5, 10), QPainter::CompositionMode_SourceOver);
    }
    // A height of 3 above the bottom edge at 10 puts the top row at 7.
    EXPECT_EQ(opaqueBounds(composited), QRect(5, 7, 4, 3));
}

TEST(ZRImageExtensions, FilesAreWrittenAtomicallyAndReadBack)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QImage image = ZRTwoColourImage(20, 10, Qt::red, Qt::blue);
    const struct {
        const char* name;
        const char* format;
        // A plain function pointer, so one loop can drive all three writers. The lambda captures
        // nothing and therefore converts to this type.
        bool (*write)(const QImage&, const QString&);
        // JPEG is lossy and may miss the colour a little; the other two formats have to return it
        // exactly.
        int tolerance;
    } cases[] = {
        {"cover.jpg", "jpeg", [](const QImage& i, const QString& p) { return writeToJPEGFile(i, p); }, 24},
        {"cover.tiff", "tiff", writeToTIFFFile, 0},
        {"cover.png", "png", writeToPNGFile, 0},
    };
    for (const auto& c : cases) {
        const QString path = folder->filePath(c.name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Each writer has to replace a file that already exists, not only create a new one.
        old.write("old content");
        old.close();

        ASSERT_TRUE(c.write(image, path)) << c.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), QSize(20, 10)) << c.name;
        EXPECT_TRUE(ZRNearColour(back.pixel(2, 5), Qt::red, c.tolerance)) << c.name;
        EXPECT_TRUE(ZRNearColour(back.pixel(17, 5), Qt::blue, c.tolerance)) << c.name;

        // An image with no size writes nothing and leaves the file as it was.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        EXPECT_FALSE(c.write(QImage(), path)) << c.name;
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << c.name;
    }
    // One file for each of the three cases; a leftover from writing to a temporary file first
    // would raise the count.
    EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files).size(), 3); // no temporary files left

    QStringList logged;
    const ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { logged.append(line); });
    // The folder "missing" does not exist, so the file cannot be created there.
    const QString unwritable = folder->filePath("missing/cover.png");
    EXPECT_FALSE(writeToPNGFile(image, unwritable));
    EXPECT_FALSE(writeToPNGFile(QImage(), folder->filePath("none.png")));
    ZRSetLogHandler(previous);
    // The two failures are logged differently and in the order of the calls: a target that cannot
    // be written, then an image that yields no data.
    EXPECT_EQ(logged, QStringList({"cannot write PNG data to <" + unwritable + ">", "no PNG data"}));
    EXPECT_FALSE(writeToJPEGFile(image, unwritable));
}

TEST(ZRImageExtensions, OnlyDataThatDecodesAsAnImageIsWritten)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ZRSolidImage(3, 3, Qt::red).save(&buffer, "png"));
    }
    EXPECT_TRUE(writeImageDataToFile(png, folder->filePath("good.png")));
    EXPECT_EQ(QImage(folder->filePath("good.png")).size(), QSize(3, 3));
    EXPECT_FALSE(writeImageDataToFile("<html>not an image</html>", folder->filePath("bad.png")));
    // The first 20 bytes still contain the complete 8-byte PNG signature, so a look at the
    // signature alone would let this through; only decoding exposes it.
    EXPECT_FALSE(writeImageDataToFile(png.left(20), folder->filePath("cut.png")));
    EXPECT_FALSE(QFile::exists(folder->filePath("bad.png")));
    EXPECT_FALSE(QFile::exists(folder->filePath("cut.png")));
}

TEST(ZRImageExtensions, SharedIconsAreSixteenPoints)
{
    for (const QImage& icon : {folderImage(), genericApplicationImage()}) {
        ASSERT_FALSE(icon.isNull());
        // Measured in points: an icon of 32 pixels with a device pixel ratio of 2 also counts as
        // 16.
        EXPECT_EQ(icon.deviceIndependentSize().toSize(), QSize(16, 16));
        EXPECT_TRUE(opaqueBounds(icon).isValid());
    }
    // Two calls return the same image data, so the icon is not drawn anew for each caller.
    EXPECT_EQ(folderImage().cacheKey(), folderImage().cacheKey());
}
