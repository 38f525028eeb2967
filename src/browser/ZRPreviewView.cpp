/*
 * Draws a poster through one fitting call, choosing by the suffix of the image's name whether it
 * gets the poster itself or a flipped copy.
 */
#include "browser/ZRPreviewView.h"

#include "foundation/images/ZRImageExtensions.h"

#include <QPainter>

ZRPreviewView::ZRPreviewView(QWidget* parent) : QWidget(parent)
{
}

void ZRPreviewView::drawPosterImage(QPainter& painter, const QImage& poster, const QRectF& rect, qreal fraction)
{
    if (imageName(poster).endsWith(QLatin1String("_ARD_")))
        fitAndDrawFlippedInRect(painter, flippedImage(poster), rect, fraction);
    else
        fitAndDrawFlippedInRect(painter, poster, rect, fraction);
}
