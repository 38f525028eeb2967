/*
 * Leaves its background to the list bar's shared drawing, with the flip on so that the top edge
 * sits one point lower.
 */
#include "browser/controls/ZRListBarButton.h"

#include "browser/controls/ZRListBarView.h"

ZRListBarButton::ZRListBarButton(QWidget* parent) : ZRContextButton(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void ZRListBarButton::drawBackgroundInBounds(QPainter& painter, const QRectF& bounds, bool highlight)
{
    ZRListBarView::drawBackgroundInBounds(painter, bounds, this, highlight, true);
}
