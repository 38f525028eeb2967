/*
 * Shared drag and drop help for the item views: it turns an operation code into the answer Qt
 * expects, tells when a drag is near enough to an edge to scroll, and paints the drop mark.
 */
#include "browser/ZRDropIndicator.h"

#include "app/ZRMimeDataExtensions.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QPainter>

void ZRAnswerDragEvent(QDropEvent* event, int operation)
{
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(ZRDropActionForOperation(operation, event->possibleActions()));
    event->accept();
}

bool ZRDragWantsAutoScroll(const QAbstractItemView* view, const QPoint& position)
{
    const int margin = view->autoScrollMargin();
    return view->hasAutoScroll()
        && (position.y() < margin || position.y() > view->viewport()->height() - margin);
}

void ZRDrawDropIndicator(QWidget* viewport, const QRect& indicator, bool rounded)
{
    if (indicator.isNull())
        return;
    QPainter painter(viewport);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(viewport->palette().color(QPalette::Active, QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // The height picks the shape: a 2-pixel strip between rows becomes the line below, a 20-pixel
    // row a frame. The inset of 1 keeps the 2-wide pen inside the rectangle.
    if (indicator.height() > 4) {
        const QRectF frame = QRectF(indicator).adjusted(1, 1, -1, -1);
        if (rounded)
            painter.drawRoundedRect(frame, 4, 4);
        else
            painter.drawRect(frame);
        return;
    }
    const QPointF start(indicator.left() + 4, indicator.center().y());
    painter.drawEllipse(start, 3, 3);
    painter.drawLine(start + QPointF(3, 0), QPointF(indicator.right(), start.y()));
}
