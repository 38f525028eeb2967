/*
 * Paints the text with its shadow, then once more over it.
 */
#include "kit/controls/ZRDoubleDrawShadowedTextField.h"

#include <QPainter>

void ZRDoubleDrawShadowedTextField::paintEvent(QPaintEvent* event)
{
    ZRShadowedTextField::paintEvent(event);
    QPainter painter(this);
    drawText(painter);
}
