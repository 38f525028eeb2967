#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// The star rating control drawn inside other views (grid tiles, the rating view):
// a value of 0 to 5 stars, drawn in a tint, set by pressing and dragging across the
// stars. It is no widget: its owner draws it in a frame and feeds it the pointer.
class ZRRatingCell {
public:
    enum Tint { DefaultTint = 0, WhiteTint = 1, GrayTint = 2, GoldenTint = 3 };
    static constexpr int maximumValue() { return 5; }

    // The cell follows the mouse until the button is released, even outside.
    static bool prefersTrackingUntilMouseUp() { return true; }

    int value() const { return m_value; }
    void setValue(int value);
    int tint() const { return m_tint; }
    // 1 white, 2 gray, 3 gold; any other value draws the plain default stars.
    void setTint(int tint) { m_tint = tint; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    // The value a pointer at the point sets in the frame: the stars up to the one
    // under it, none left of the first star's middle.
    static int valueAtPoint(const QPointF& point, const QRectF& frame);
    // The first press already sets the stars; both answer whether the value changed.
    bool startTrackingAt(const QPointF& point, const QRectF& frame);
    bool continueTracking(const QPointF& point, const QRectF& frame);

    // The stars of the value in the tint; while highlighted, the empty places show
    // as small dots so that the control can be found.
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

    // The 13 x 16 star image in the tint (source-in), made once per tint; null for
    // the default tint.
    static QImage starImageForTint(int tint);

private:
    int m_value = 0;
    int m_tint = DefaultTint;
    bool m_highlighted = false;
};
