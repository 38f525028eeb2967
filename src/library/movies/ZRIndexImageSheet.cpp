/*
 * Paints an index image in layers: a blurred shadow at the bottom, the frames in the border colour
 * over it, then the pictures with their times on top. compose() makes the sheet and its painter
 * and lends the painter to drawShadow(), which builds the shadow in images of its own and paints
 * it in one go. Both take their rectangles from the same layout and the same count, so the shadow,
 * frame and picture of an index stay together.
 */
#include "library/movies/ZRIndexImageSheet.h"

#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "library/movies/ZRIndexImageSettings.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {
constexpr qreal kShadowBlurRadius = 5.0;
constexpr int kShadowOffset = 1; // points down
constexpr int kDummyInset = 4;
constexpr qreal kTimeMargin = 8.0;

// One pass of a box blur over an 8-bit mask, along rows (or columns).
void boxBlur(QImage& mask, int radius, bool horizontal)
{
    const int width = mask.width();
    const int height = mask.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // Holds the values of the line as they were before this pass; the writes below go into the
    // mask itself and would otherwise feed blurred values back into the window.
    std::vector<uchar> line(length);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> uchar& {
            return horizontal ? mask.scanLine(l)[i] : mask.scanLine(i)[l];
        };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum = 0;
        // Places outside the mask count as zero while the divisor stays the full window, so the
        // blur fades out at the sheet's edges. With radius 2 a window of full bytes gives 5 * 255
        // / 5 = 255, which still fits a byte.
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = uchar(sum / window);
            // Slides the window on by one: with radius 2 at i = 4, line[2] leaves and line[7]
            // enters, which makes the sum right for i = 5.
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
}
} // namespace

void ZRIndexImageSheet::drawShadow(QPainter& painter, const ZRIndexImageLayout& layout, int count)
{
    // Three box blurs come close to the gaussian of the blur radius.
    QImage mask(layout.sheetSize, QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The painter lives in its own block so that it has ended before boxBlur writes to the
        // pixels directly.
        QPainter maskPainter(&mask);
        for (int index = 0; index < count; ++index)
            maskPainter.fillRect(layout.frameRect(index).translated(0, kShadowOffset), Qt::black);
    }
    // 5.0 / 2 cut to a whole number gives a radius of 2, a window of 5 pixels.
    const int radius = std::max(1, int(kShadowBlurRadius / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, radius, true);
        boxBlur(mask, radius, false);
    }
    QImage shadow(layout.sheetSize, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shadowPainter(&shadow);
        shadowPainter.drawImage(0, 0, mask);
        // SourceIn keeps the fill only where the mask has coverage, which turns the mask into
        // black at about half strength.
        shadowPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shadowPainter.fillRect(shadow.rect(), QColor(0, 0, 0, 128));
    }
    painter.drawImage(0, 0, shadow);
}

QImage ZRIndexImageSheet::compose(const ZRIndexImageLayout& layout, const ZRDictionary& settings, const ZRIndexImageFrames& frames)
{
    QImage sheet(layout.sheetSize, QImage::Format_ARGB32_Premultiplied);
    // A size that is empty or too large to allocate gives a null image, and the caller gets that
    // null back.
    if (sheet.isNull())
        return {};
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    // With fewer frames than places in the layout, the remaining places stay transparent.
    const int count = int(std::min<qsizetype>(layout.numberOfImages, frames.count()));
    if (layout.drawsFrames()) {
        if (settings.integerForKey(ZRIndexImageSettings::kShadow) > 0)
            drawShadow(painter, layout, count);
        const QColor color = ZRIndexImageSettings::borderColor(settings);
        for (int index = 0; index < count; ++index)
            painter.fillRect(layout.frameRect(index), color);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int index = 0; index < count; ++index) {
        const QRect rect = layout.pictureRect(index);
        const QImage picture = frames.imageAt(index, rect.size());
        if (picture.isNull())
            ZRDrawDummyInRect(painter, rect.adjusted(kDummyInset, kDummyInset, -kDummyInset, -kDummyInset), Qt::lightGray);
        else
            painter.drawImage(rect, picture);
        if (layout.drawsTimes)
            drawAsBezelTextInRect(painter, ZRDurationStringFromTimeInterval(double(frames.at(index).seconds), false, false),
                rect, std::nullopt, 0.0, 0.0, kTimeMargin, kTimeMargin, false);
    }
    return sheet;
}
