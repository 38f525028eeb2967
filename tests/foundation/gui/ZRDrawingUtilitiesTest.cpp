/*
 * Draws bezels and the dashed placeholder into small in-memory images and reads single pixels
 * back. Each image starts out transparent, so alpha tells whether a spot was painted, and colour
 * tells which of line, gradient or fill did it.
 */
#include "foundation/gui/ZRDrawingUtilities.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
QImage canvas()
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the alpha checks would be meaningless without this
    // fill.
    image.fill(Qt::transparent);
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}
} // namespace

TEST(ZRBezel, CornersFollowTheirRadii)
{
    // Each radius is tested alone to show that it reaches its own corner. With radius 10 the
    // centre of the corner pixel lies about 13.4 from the centre of the arc, so it stays empty.
    const struct {
        double topLeft, topRight, bottomLeft, bottomRight;
        bool filledTopLeft, filledTopRight, filledBottomLeft, filledBottomRight;
    } cases[] = {
        {10, 10, 10, 10, false, false, false, false},
        {0.5, 0.5, 0.5, 0.5, true, true, true, true}, // below 1: square corners
        {10, 0, 0, 0, false, true, true, true},
        {0, 10, 0, 0, true, false, true, true},
        {0, 0, 10, 0, true, true, false, true},
        {0, 0, 0, 10, true, true, true, false},
    };
    for (const auto& c : cases) {
        QImage image = canvas();
        {
            // The painter lives in its own block so that it has finished before the pixels are
            // read.
            QPainter painter(&image);
            // The invalid line colour and the empty gradient leave only the red fill to be seen.
            ZRDrawBezel(painter, QRectF(0, 0, 40, 40), c.topLeft, c.topRight, c.bottomLeft, c.bottomRight, 1, QColor(),
                {}, Qt::red);
        }
        EXPECT_EQ(alphaAt(image, 0, 0) > 0, c.filledTopLeft) << c.topLeft;
        EXPECT_EQ(alphaAt(image, 39, 0) > 0, c.filledTopRight) << c.topRight;
        EXPECT_EQ(alphaAt(image, 0, 39) > 0, c.filledBottomLeft) << c.bottomLeft;
        EXPECT_EQ(alphaAt(image, 39, 39) > 0, c.filledBottomRight) << c.bottomRight;
        EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(Qt::red));
    }
    EXPECT_EQ(ZRBezel(QRectF(5, 6, 30, 20), 4, 4, 4, 4).boundingRect(), QRectF(5, 6, 30, 20));
    EXPECT_EQ(ZRRetainedBezel(QRectF(0, 0, 10, 10), 2, 0, 2, 0), ZRBezel(QRectF(0, 0, 10, 10), 2, 0, 2, 0));
}

TEST(ZRBezel, GradientRunsTopToBottomAndLineStrokes)
{
    QImage image = canvas();
    {
        QPainter painter(&image);
        // Gradient and fill colour are both given, and the gradient must win. Red would show up as
        // unequal red and green values near the bottom.
        ZRDrawIdenticalRadiiBezel(painter, QRectF(0, 0, 40, 40), 0, 2, Qt::green,
            {{0.0, Qt::white}, {1.0, Qt::black}}, Qt::red);
    }
    // Rows 3 and 36 lie clear of the line of width 2 but close to the ends, where the gradient
    // gives roughly 233 and 22.
    EXPECT_GT(qRed(image.pixel(20, 3)), 200);   // white at the top
    EXPECT_LT(qRed(image.pixel(20, 36)), 60);   // black at the bottom
    EXPECT_EQ(qGreen(image.pixel(20, 36)), qRed(image.pixel(20, 36))); // the gradient, not the fill colour
    EXPECT_EQ(QColor(image.pixel(0, 20)), QColor(Qt::green)); // the line

    QImage outline = canvas();
    {
        QPainter painter(&outline);
        // Without gradient or valid fill colour only the line is drawn, so the centre stays
        // transparent.
        ZRDrawIdenticalRadiiBezel(painter, QRectF(0, 0, 40, 40), 0, 2, Qt::blue, {}, QColor());
    }
    EXPECT_EQ(QColor(outline.pixel(0, 20)), QColor(Qt::blue));
    EXPECT_EQ(alphaAt(outline, 20, 20), 0);
}

TEST(ZRDummy, DashedRoundedOutline)
{
    QImage image = canvas();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ZRDrawDummyInRect(painter, QRectF(2, 2, 36, 36), Qt::black);
    }
    int inked = 0;
    int gaps = 0;
    // Walks down the left edge, away from the rounded corners, so that an empty pixel here can
    // only be a gap between dashes.
    for (int y = 14; y < 26; ++y) {
        (alphaAt(image, 2, y) > 0 ? inked : gaps) += 1;
    }
    EXPECT_GT(inked, 0);
    EXPECT_GT(gaps, 0); // dashed, not solid
    EXPECT_EQ(alphaAt(image, 20, 20), 0);
    EXPECT_EQ(alphaAt(image, 2, 2), 0); // a rounded corner
    EXPECT_FALSE(ZRIsShiftHeld());
}
