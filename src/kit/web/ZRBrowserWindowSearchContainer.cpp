/*
 * Paints the find bar's strip by handing the widget's own rectangle to a static gradient painter
 * that takes its greys from the caller.
 */
#include "kit/web/ZRBrowserWindowSearchContainer.h"

#include <QLinearGradient>
#include <QPainter>

ZRBrowserWindowSearchContainer::ZRBrowserWindowSearchContainer(QWidget* parent)
    : QWidget(parent)
{
    // Qt then skips erasing the background, so paintEvent must cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZRBrowserWindowSearchContainer::drawBarBackground(
    QPainter& painter, const QRect& bounds, qreal topWhite, qreal bottomWhite, qreal lineWhite)
{
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(topWhite, topWhite, topWhite));
    gradient.setColorAt(1, QColor::fromRgbF(bottomWhite, bottomWhite, bottomWhite));
    painter.fillRect(bounds, gradient);
    // QRect::bottom() is the last row inside: top 0 and height 31 give row 30.
    painter.fillRect(QRect(bounds.left(), bounds.bottom(), bounds.width(), 1),
        QColor::fromRgbF(lineWhite, lineWhite, lineWhite));
}

void ZRBrowserWindowSearchContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawBarBackground(painter, rect(), 1.0, 0.97, 0.9);
}
