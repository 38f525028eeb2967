/*
 * Checks the signature that stands for a picture: a string of digits, read row by row from a small
 * gray raster of the picture. Whole images with and without a signature come first, then single
 * colours traced to their digits, then one picture at several sizes and in several formats. The
 * tests keep no state between them.
 */
#include "foundation/images/ZRImageAnalysis.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage filled(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(ZRImageAnalysis, DescribesImagesByTheirRaster)
{
    const struct {
        const char* label;
        QImage image;
        // The raster is ten wide and its height is rounded down: 150 x 10 / 200 = 7.5 gives 7
        // rows, so 70 digits, while 100 x 10 / 2000 = 0.5 gives no row and no signature.
        QString signature; // null: none
    } cases[] = {
        { "white", filled(100, 100, Qt::white), QString(100, u'9') },
        { "black", filled(100, 100, Qt::black), QString() },
        { "transparent", filled(100, 100, Qt::transparent), QString() },
        { "200 x 150 gives 10 x 7", filled(200, 150, Qt::white), QString(70, u'9') },
        { "wider than ten times its height", filled(2000, 100, Qt::white), QString() },
        { "empty", QImage(), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRImageAnalysis::grayScaleRasterString(c.image), c.signature) << c.label;
}

TEST(ZRImageAnalysis, WeighsTheColours)
{
    // A red pixel is gray 76 (0.3 x 255, truncated): digit 2 beside white.
    QImage image = filled(10, 10, Qt::white);
    // At 10 x 10 each pixel is one digit. The digits fit 9 x gray / brightest, rounded down: 76 x
    // 9 / 255 = 2.7 gives 2, and 28 x 9 / 255 stays just under 1 and gives 0.
    image.setPixel(3, 0, qRgb(255, 0, 0));
    image.setPixel(4, 0, qRgb(0, 255, 0)); // 150: digit 5
    image.setPixel(5, 0, qRgb(0, 0, 255)); // 28: digit 0
    image.setPixel(9, 9, qRgb(128, 128, 128)); // 127: digit 4
    const QString signature = ZRImageAnalysis::grayScaleRasterString(image);
    EXPECT_EQ(signature, QString("9992509999") + QString(89, u'9') + "4");

    QString digits = "untouched";
    const QImage gray
        = ZRImageAnalysis::grayScaleImageWithSize(filled(4, 2, QColor(128, 128, 128)), QSizeF(4.9, 2.9), &digits);
    EXPECT_EQ(gray.size(), QSize(4, 2));
    EXPECT_EQ(qRed(gray.pixel(1, 1)), 127);
    EXPECT_EQ(qBlue(gray.pixel(1, 1)), 127);
    // An even gray is its own brightest value, so every digit is 9 although the gray is 127. The
    // size 4.9 x 2.9 is cut to 4 x 2, hence eight digits.
    EXPECT_EQ(digits, "99999999");
    // All black leaves the out-value alone; a size below one pixel gives nothing.
    digits = "untouched";
    EXPECT_FALSE(ZRImageAnalysis::grayScaleImageWithSize(filled(4, 4, Qt::black), QSizeF(4, 4), &digits).isNull());
    EXPECT_EQ(digits, "untouched");
    EXPECT_TRUE(ZRImageAnalysis::grayScaleImageWithSize(filled(4, 4, Qt::white), QSizeF(4, 0.5)).isNull());
    EXPECT_EQ(ZRImageAnalysis::grayScaleImage(filled(30, 20, Qt::red)).size(), QSize(30, 20));
}

// The point of the signature: the same picture at another size, or stored in
// another format, gives the same string; another picture does not.
TEST(ZRImageAnalysis, MatchesThePictureAtOtherSizes)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        // The edge at half height falls inside the fourth of seven rows (7 x 0.5 = 3.5), a row
        // that scaling must not tip. Left and right differ in both halves, so mirroring changes
        // the string.
        painter.fillRect(0, 0, 200, 150, Qt::white);
        painter.fillRect(200, 150, 200, 150, QColor(90, 140, 200));
    }
    const QString signature = ZRImageAnalysis::grayScaleRasterString(picture);
    EXPECT_EQ(signature.size(), 70);
    EXPECT_EQ(ZRImageAnalysis::grayScaleRasterString(picture.scaled(800, 600)), signature);
    EXPECT_EQ(ZRImageAnalysis::grayScaleRasterString(
                  picture.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        signature);
    EXPECT_EQ(ZRImageAnalysis::grayScaleRasterString(picture.convertToFormat(QImage::Format_RGB888)), signature);
    EXPECT_NE(ZRImageAnalysis::grayScaleRasterString(picture.mirrored(true, false)), signature);
}

} // namespace
