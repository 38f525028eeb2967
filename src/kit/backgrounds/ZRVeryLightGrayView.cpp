/*
 * Fills the view with one light grey. Only the rectangle to be redrawn is filled, which is enough
 * for a plain colour.
 */
#include "kit/backgrounds/ZRVeryLightGrayView.h"

#include <QPaintEvent>
#include <QPainter>

ZRVeryLightGrayView::ZRVeryLightGrayView(QWidget* parent)
    : QWidget(parent)
{
    // Qt skips clearing the background, so paintEvent must fill all of the exposed rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZRVeryLightGrayView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), QColor::fromRgbF(0.95f, 0.95f, 0.95f));
}
