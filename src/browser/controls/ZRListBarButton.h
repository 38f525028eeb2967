#pragma once

#include "kit/buttons/ZRContextButton.h"

// A button of the list bar: it draws the bar's background (darkened while pressed)
// and pops its menu up above itself.
class ZRListBarButton : public ZRContextButton {
    Q_OBJECT
public:
    explicit ZRListBarButton(QWidget* parent = nullptr);
    QPointF primaryMenuLocation() const override { return QPointF(-4, 28); }
    void drawBackgroundInBounds(QPainter& painter, const QRectF& bounds, bool highlight) override;
};
