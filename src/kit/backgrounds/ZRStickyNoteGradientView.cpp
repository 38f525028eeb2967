/*
 * Paints a message over a yellow gradient. The inherited paintEvent calls the overridden
 * drawGradientInRect, so neither the flat drawing mode nor the black look changes the colours.
 */
#include "kit/backgrounds/ZRStickyNoteGradientView.h"

#include "foundation/gui/ZRStringDrawing.h"
#include "kit/backgrounds/ZRGradientImages.h"

#include <QPainter>

ZRStickyNoteGradientView::ZRStickyNoteGradientView(QWidget* parent)
    : ZRLightGradientView(parent)
{
}

void ZRStickyNoteGradientView::setMessage(const QString& message)
{
    m_message = message;
    update();
}

void ZRStickyNoteGradientView::drawGradientInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect,
        ZRGradientImages::verticalGradient(QColor::fromRgbF(1.0f, 0.9f, 0.63f), QColor::fromRgbF(0.9f, 0.8f, 0.55f)));
}

void ZRStickyNoteGradientView::paintEvent(QPaintEvent* event)
{
    // The background must come first, since it covers the whole view and would hide the text.
    ZRLightGradientView::paintEvent(event);
    if (m_message.isEmpty())
        return;
    static ZRTextAttributes attributes = [] {
        ZRTextAttributes made;
        made.truncation = Qt::ElideRight;
        return made;
    }();
    // Laid out in the whole view, whatever part of it is redrawn, so that the text
    // keeps its place and size.
    QPainter painter(this);
    // The margins are 10 at the sides and 2 above and below: a 200 x 30 view leaves 180 x 26 for
    // the text.
    scaleToFitAndDrawInRect(painter, m_message, QRectF(rect()).adjusted(10, 2, -10, -2), &attributes,
        QColor::fromRgbF(0, 0, 0, 0.7f), nullptr, 0);
}
