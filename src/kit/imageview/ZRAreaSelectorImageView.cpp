/*
 * Converts an image area between pixel rectangles counted from the top and the fraction text kept
 * in between, so the text alone carries the selection.
 */
#include "kit/imageview/ZRAreaSelectorImageView.h"

#include "foundation/ZRUtilities.h"

#include <cmath>

void ZRAreaSelectorImageView::setImage(const QImage& image)
{
    m_areaDescription.clear();
    update();
    ZRDragSourceImageView::setImage(image);
}

void ZRAreaSelectorImageView::setAreaRect(const QRectF& rect)
{
    const double w = image().width();
    const double h = image().height();
    // A side must fall short of the image by more than 0.1 pixel to count as partial, which
    // absorbs rounding.
    const bool partial = w - 0.1 > rect.width() || h - 0.1 > rect.height();
    if (image().isNull() || w <= 0.1 || h <= 0.1 || !partial) {
        m_areaDescription.clear();
        return;
    }
    // With an image 100 high, y 10 and height 30 give 60 from the bottom, stored as 0.6.
    const double bottomUpY = h - (rect.y() + rect.height());
    m_areaDescription = ZRStringFromRect(QRectF(rect.x() / w, bottomUpY / h, rect.width() / w, rect.height() / h));
}

QRectF ZRAreaSelectorImageView::areaRect() const
{
    if (image().isNull())
        return {};
    const double w = image().width();
    const double h = image().height();
    if (m_areaDescription.isEmpty())
        return QRectF(0, 0, w, h);
    const QRectF f = ZRRectFromString(m_areaDescription);
    const double x = std::floor(f.x() * w);
    const double bottomUpY = std::floor(f.y() * h);
    const double width = std::floor(f.width() * w);
    const double height = std::floor(f.height() * h);
    return QRectF(x, h - bottomUpY - height, width, height);
}
