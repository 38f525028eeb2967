// The outline's row cell: its geometry, stored status and what it paints, checked
// by the pixels of cells drawn into images.

#include "browser/ZRMovieCell.h"

#include "foundation/gui/ZRColorExtensions.h"
#include "foundation/gui/ZRStringDrawing.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr int kRowHeight = 20;

ZRMovieCellDrawingContext context(bool flat, bool active = true)
{
    ZRMovieCellDrawingContext result;
    result.view = ZRMovieCellDrawingContext::View::OutlineView;
    result.isFlat = flat;
    result.isActive = active;
    return result;
}

QImage render(const ZRMovieCell& cell, int width)
{
    QImage image(width, kRowHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    cell.drawWithFrame(painter, QRectF(0, 0, width, kRowHeight));
    painter.end();
    return image;
}

bool isInk(QRgb pixel) { return qRed(pixel) < 235 || qGreen(pixel) < 235 || qBlue(pixel) < 235; }

// The leftmost column from x on that holds ink, or -1.
int firstInkColumn(const QImage& image, int from, int to)
{
    for (int x = from; x < to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isInk(image.pixel(x, y)))
                return x;
        }
    }
    return -1;
}

int pixelsNear(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 12 && std::abs(pixel.green() - colour.green()) < 12
                && std::abs(pixel.blue() - colour.blue()) < 12)
                ++count;
        }
    }
    return count;
}
} // namespace

TEST(ZRMovieCell, TheBezelTakesAtMostFortyPercentAndNoneBelowTwentySixPoints)
{
    ZRMovieCell cell;
    const QString status = QStringLiteral("A rather long status text of a download");
    cell.setStatus(status);
    const double wanted = bezelTextWidthWithPercentage(status, 0);
    const struct {
        double width;
        double bezel;
    } cases[] = {
        { wanted * 4, wanted }, // room enough: the text's own width
        { 200, std::floor(200 * 0.4) }, // shortened to 40 %
        { 65, 26 }, // 40 % is 26: still drawn
        { 64, 0 }, // 40 % is 25: left out
    };
    for (const auto& c : cases) {
        const QRectF frame = cell.statusFrameForCellFrame(QRectF(10, 0, c.width, kRowHeight));
        EXPECT_DOUBLE_EQ(frame.width(), c.bezel) << c.width;
        if (c.bezel > 0) {
            EXPECT_DOUBLE_EQ(frame.right(), 10 + c.width) << "flush right at " << c.width;
        }
    }
    // Without a bezel the text keeps the room (less the 5-point gap).
    EXPECT_DOUBLE_EQ(cell.textFrameForCellFrame(QRectF(0, 0, 64, kRowHeight), true).width(), 64);
    EXPECT_DOUBLE_EQ(cell.textFrameForCellFrame(QRectF(0, 0, 64, kRowHeight), false).width(), 59);
}

TEST(ZRMovieCell, TheCancelGlyphEndsTheStoredStatus)
{
    ZRMovieCell cell;
    cell.setStatus(QString(), 40, true, false);
    EXPECT_EQ(cell.status(), QString(QChar(0x2716)));
    EXPECT_EQ(cell.percentage(), 40);
    EXPECT_TRUE(cell.canCancel());
    cell.setStatus(QStringLiteral("2 MB of 9"), 20, true, true);
    EXPECT_EQ(cell.status(), QStringLiteral("2 MB of 9  ") + QChar(0x2716));
    EXPECT_TRUE(cell.isCancelButtonHighlighted());
    cell.setStatus(QStringLiteral("12"));
    EXPECT_EQ(cell.status(), "12");
    EXPECT_FALSE(cell.canCancel());
    EXPECT_EQ(cell.percentage(), 0);
}

TEST(ZRMovieCell, ThePlayingMarkStandsFivePointsLeftOfTheBezel)
{
    constexpr int width = 240;
    ZRMovieCell cell;
    cell.setDrawingContext(context(true));
    cell.setPlaying(true);
    const QImage alone = render(cell, width);
    const int markAlone = firstInkColumn(alone, width / 2, width);
    ASSERT_GE(markAlone, 0);
    // 15 points from the right edge (the mark's image may leave a transparent margin).
    EXPECT_GE(markAlone, width - 15);
    EXPECT_LE(markAlone, width - 15 + 3);

    cell.setStatus(QStringLiteral("12"));
    const QRectF bezel = cell.statusFrameForCellFrame(QRectF(0, 0, width, kRowHeight));
    ASSERT_GT(bezel.width(), 0);
    const QImage withCount = render(cell, width);
    const int mark = firstInkColumn(withCount, width / 2, int(bezel.x()));
    EXPECT_NEAR(markAlone - mark, bezel.width() + 5, 1.0); // the bezel is a fraction of a point wide
    // The text makes room for both.
    EXPECT_DOUBLE_EQ(cell.textFrameForCellFrame(QRectF(0, 0, width, kRowHeight), false).width(),
        width - (bezel.width() + 5) - 17);
}

TEST(ZRMovieCell, ClassicHeadingsAreUpperCaseOnlyWhenDrawn)
{
    const auto heading = [](const QString& text, bool flat) {
        ZRMovieCell cell;
        cell.setDrawingContext(context(flat));
        cell.setGroupItem(true);
        cell.setStringValue(text);
        return cell;
    };
    const ZRMovieCell classic = heading(QStringLiteral("Library"), false);
    const QImage lower = render(classic, 200);
    EXPECT_EQ(classic.stringValue(), "Library");
    EXPECT_EQ(lower, render(heading(QStringLiteral("LIBRARY"), false), 200));
    // The flat look keeps the name's own case.
    EXPECT_NE(render(heading(QStringLiteral("Library"), true), 200), render(heading(QStringLiteral("LIBRARY"), true), 200));
    // Headings are bold, other rows not.
    EXPECT_TRUE(classic.font().bold());
    ZRMovieCell row;
    EXPECT_FALSE(row.font().bold());
}

TEST(ZRMovieCell, AMissingMoviesMarkUsesTheErrorColourUnlessItsGlyphIsPressed)
{
    constexpr int width = 200;
    ZRMovieCell cell;
    cell.setDrawingContext(context(true));
    cell.setStatus(QStringLiteral("?"));
    EXPECT_EQ(cell.bezelColor(), errorColor());
    const QRect bezel = cell.statusFrameForCellFrame(QRectF(0, 0, width, kRowHeight)).toAlignedRect();
    EXPECT_GT(pixelsNear(render(cell, width), bezel, errorColor()), bezel.width() * 4);

    // Every state of the row: a pressed glyph is never in the error colour, an
    // ordinary count never.
    for (const bool flat : { false, true }) {
        for (const bool active : { false, true }) {
            cell.setDrawingContext(context(flat, active));
            cell.setStatus(QStringLiteral("?"));
            EXPECT_EQ(cell.bezelColor(), errorColor());
            cell.setStatus(QStringLiteral("?"), 0, true, true);
            EXPECT_NE(cell.bezelColor(), errorColor());
            cell.setStatus(QStringLiteral("3"));
            EXPECT_NE(cell.bezelColor(), errorColor());
        }
    }
}

TEST(ZRMovieCell, IconAreasAndTheEditedTextFrame)
{
    ZRMovieCell cell;
    const QRectF frame(30, 0, 200, kRowHeight);
    EXPECT_EQ(cell.imageFrameForCellFrame(frame), QRectF(32, 0, 16, kRowHeight));
    cell.setShifted(true);
    EXPECT_EQ(cell.imageFrameForCellFrame(frame), QRectF(20, 0, 28, kRowHeight));
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::blue);
    cell.setImage(icon);
    cell.setDrawingContext(context(true));
    // Editing: the name's frame after the icon, moved back for the shifted row, 2
    // points lower in a flat outline; the bezel's room is not taken from it.
    cell.setStatus(QStringLiteral("12"));
    EXPECT_EQ(cell.textFrameForCellFrame(frame, true), QRectF(30 + 19 - 12, 2, 200 - 19 + 12, kRowHeight - 2));
    // The icon is drawn in its area, centred: rows 2 to 17 of a 20-point row.
    cell.setShifted(false);
    const QImage image = render(cell, 200);
    EXPECT_EQ(image.pixelColor(10, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 17), QColor(Qt::blue));
    EXPECT_NE(image.pixelColor(10, 1), QColor(Qt::blue));
    EXPECT_NE(image.pixelColor(10, 18), QColor(Qt::blue));
}
