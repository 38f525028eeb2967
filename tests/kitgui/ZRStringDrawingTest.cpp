#include "foundation/gui/ZRStringDrawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The columns and rows that hold any painted pixel.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

template <class Draw>
QImage drawn(int width, int height, Draw draw)
{
    QImage image = blankImage(width, height);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

} // namespace

TEST(ZRScaledText, FillsTheRectangleAndCentresVertically)
{
    const QRectF rect(0, 0, 400, 100);
    const ZRScaledTextLayout layout = scaledTextLayout(QStringLiteral("Empty"), rect, 0);
    EXPECT_GE(layout.fontSize, 10);
    EXPECT_EQ(layout.fontSize, layout.chosenSize);
    EXPECT_LE(layout.rect.height(), 100);
    EXPECT_NEAR(layout.rect.center().y(), 50, 1);

    const QImage image = drawn(400, 100, [](QPainter& painter) {
        scaleToFitAndDrawInRect(painter, QStringLiteral("Empty"), QRectF(0, 0, 400, 100));
    });
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // About 85 % as wide as the rectangle (17 / 20), unless the height limits it.
    EXPECT_LE(ink.width(), 400 * 0.9);
    EXPECT_TRUE(ink.width() >= 400 * 0.75 || ink.height() >= 100 * 0.6) << ink.width() << " x " << ink.height();
    EXPECT_NEAR(ink.center().x(), 200, 4);

    // A maximum size limits the text.
    EXPECT_EQ(scaledTextLayout(QStringLiteral("Empty"), rect, 12).chosenSize, 12);
}

TEST(ZRScaledText, OverlongTextDropsToTenPointsWithSideMargins)
{
    const QString text = QStringLiteral("A message far too long to fit into its little rectangle at any size");
    const QRectF rect(0, 0, 120, 40);
    const ZRScaledTextLayout layout = scaledTextLayout(text, rect, 0);
    EXPECT_LT(layout.chosenSize, 10);
    EXPECT_EQ(layout.fontSize, 10);
    EXPECT_EQ(layout.rect.left(), 10);
    EXPECT_EQ(layout.rect.width(), 100);

    QColor color;
    const QImage image = drawn(120, 40, [&](QPainter& painter) {
        scaleToFitAndDrawInRect(painter, text, rect, nullptr, std::nullopt, &color, 0);
    });
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LT(ink.right(), 110);
    // Ten-pixel glyphs: well under the rectangle's height.
    EXPECT_LE(ink.height(), 14);
    // The colour follows the size the rectangle asked for, not the 10 points drawn.
    EXPECT_NEAR(color.redF(), scaledTextColorForSize(layout.chosenSize).redF(), 0.002);
}

TEST(ZRScaledText, SmallerTextsAreLighter)
{
    const struct {
        qreal size;
        double white;
    } cases[] = {{12, 0.394}, {100, 0.25}, {48, 0.25}, {0, 0.442}, {-200, 0.7}};
    for (const auto& c : cases)
        EXPECT_NEAR(scaledTextColorForSize(c.size).redF(), c.white, 0.001) << c.size;
}

TEST(ZRBezelText, PlateWidthAndPlacement)
{
    const QString text = QStringLiteral("12:34");
    const qreal textWidth = bezelTextAttributes().sizeOfString(text).width();
    EXPECT_DOUBLE_EQ(bezelTextWidth(text), textWidth + 10);
    EXPECT_DOUBLE_EQ(bezelTextWidthWithPercentage(text, 50), textWidth + 24);
    EXPECT_DOUBLE_EQ(bezelTextWidthWithPercentage(text, -1), textWidth + 10);

    // Right-aligned with a right margin of 4, bottom margin 3, not flipped.
    const QImage image = drawn(200, 60, [&](QPainter& painter) {
        drawAsBezelTextInRect(painter, text, QRectF(0, 0, 200, 60), std::nullopt, 4, 3);
    });
    const QRect plate = inkBounds(image);
    EXPECT_EQ(plate.right() + 1, 196);
    EXPECT_EQ(plate.bottom() + 1, 57);
    EXPECT_NEAR(plate.width(), textWidth + 10, 1);

    // Flipped and aligned left: the plate hangs from the top edge.
    const QImage flipped = drawn(200, 60, [&](QPainter& painter) {
        drawAsBezelTextInRect(painter, text, QRectF(0, 0, 200, 60), nullptr, std::nullopt, std::nullopt, 0, 0, 0, 0, 3,
            -1, -1, true, true);
    });
    EXPECT_EQ(inkBounds(flipped).topLeft(), QPoint(0, 3));

    // A narrow rectangle limits the plate to its width.
    const QImage narrow = drawn(200, 60, [&](QPainter& painter) {
        drawAsBezelTextInRect(painter, text, QRectF(10, 0, 20, 60), std::nullopt, 0, 0);
    });
    EXPECT_EQ(inkBounds(narrow).left(), 10);
    EXPECT_EQ(inkBounds(narrow).right(), 29);
}

TEST(ZRBezelText, ProgressPies)
{
    // Opaque colours make the pie easy to see against the plate.
    auto pie = [](int percentage) {
        return drawn(120, 40, [&](QPainter& painter) {
            ZRTextAttributes attributes = bezelTextAttributes();
            attributes.font.setPixelSize(30);
            drawAsBezelTextInRect(painter, QStringLiteral("x"), QRectF(0, 0, 120, 40), &attributes, QColor(Qt::white),
                QColor(Qt::black), percentage, 0, 0, 0, 0, 0, 5, true, true);
        });
    };
    const QImage half = pie(50);
    const qreal th = [] {
        ZRTextAttributes attributes = bezelTextAttributes();
        attributes.font.setPixelSize(30);
        return attributes.sizeOfString(QStringLiteral("x")).height();
    }();
    const QPoint center(int(th / 2 + 0.5), int(th / 2));
    const int r = int(th / 2 - 2);
    // Half a disc: the right half is filled, the left half is not.
    EXPECT_EQ(QColor(half.pixel(center.x() + r / 2, center.y())), QColor(Qt::white));
    EXPECT_EQ(QColor(half.pixel(center.x() - r / 2, center.y())), QColor(Qt::black));
    // 100 % draws what 96 % draws: a wedge that leaves a gap just left of 12 o'clock.
    EXPECT_EQ(pie(100), pie(96));
    EXPECT_NE(pie(96), pie(50));
    // An active pie: a highlight disc inside a ring.
    const QImage active = pie(-1);
    EXPECT_EQ(QColor(active.pixel(center)).rgb(),
        QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb());
}
