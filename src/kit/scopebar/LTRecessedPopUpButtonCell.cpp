/*
 * Paints the pop-up's bezel through the scope button's shared drawing routine, so both look alike.
 */
#include "kit/scopebar/LTRecessedPopUpButtonCell.h"

#include "kit/scopebar/ZRLTScopeButton.h"

void LTRecessedPopUpButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame) const
{
    ZRLTScopeButton::drawRecessedBezel(painter, frame, ZRLTScopeButton::Bezel::Pressed);
}
