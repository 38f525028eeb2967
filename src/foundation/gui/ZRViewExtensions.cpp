/*
 * Renders part of a widget into an image, tests whether the pointer is over a widget, and hides a
 * widget while closing the gap below it. The functions share no state.
 */
#include "foundation/gui/ZRViewExtensions.h"

#include <QCursor>
#include <QPainter>
#include <QWidget>

QImage screenshotInRect(QWidget* view, const QRect& rect)
{
    if (!view || rect.isEmpty())
        return QImage();
    const qreal ratio = view->devicePixelRatioF();
    // At a ratio of 2, a rectangle of 100 by 50 needs 200 by 100 pixels.
    QImage image((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Polishes and lays out a view that was never shown, then paints it.
    view->ensurePolished();
    view->render(&image, QPoint(), QRegion(rect), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

bool isBelowMouseOutsideOfEventStream(const QWidget* view)
{
    return view && view->rect().contains(view->mapFromGlobal(QCursor::pos(view->screen())));
}

void setHiddenAndMoveSiblingsBelowUpByDelta(QWidget* view, int delta)
{
    if (!view)
        return;
    view->hide();
    QWidget* parent = view->parentWidget();
    if (!parent)
        return;
    for (QObject* child : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        // A child that is a window has its position in screen coordinates, so it stays where it
        // is.
        if (!sibling || sibling == view || sibling->isWindow())
            continue;
        if (sibling->y() > view->y())
            sibling->move(sibling->x(), sibling->y() - delta);
    }
}
