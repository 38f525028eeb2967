#pragma once

#include <QRectF>

class QPainter;

// The bezel of a collapsed scope-bar group that allows several selected items:
// drawn as a recessed button held pressed, so the pop-up reads as a selected scope.
class LTRecessedPopUpButtonCell {
public:
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame) const;
};
