#pragma once

#include <QRectF>

class QPainter;
class QSlider;

// The look of a plastic slider, drawn with images of its own: a three-piece track
// ("ZRPlasticSliderTrackLeft", "...Middle", "...Right"), a dark filled bar from the
// left end to the knob, a lighter bar from the knob to the right end, and the knob
// ("ZRPlasticSliderKnob", "ZRPlasticSliderKnobHighlight" while dragged).
//
// Geometry comes from the slider's bounds (Wd wide, H high), in its top-down
// coordinates; images are placed by their lower-left corner, so an image reaches
// from its point toward smaller y. The knob is 12 x 13 points.
class ZRPlasticSliderCell {
public:
    explicit ZRPlasticSliderCell(QSlider* controlView = nullptr);
    virtual ~ZRPlasticSliderCell() = default;

    QSlider* controlView() const { return m_controlView; }
    void setControlView(QSlider* view) { m_controlView = view; }

    // Whether a press may start dragging the knob; it turns tracking on.
    virtual bool startTrackingAt(const QPointF& point);
    void stopTracking(const QPointF& point, bool mouseIsUp);
    bool isTracking() const { return m_isTracking; }

    void drawWithFrame(QPainter& painter, const QRectF& frame) const;
    void drawBarInside(QPainter& painter, const QRectF& rect, bool flipped) const;
    // The knob's place: its x follows the value (0 at the minimum, Wd - 12 at the
    // maximum, and 0 for an empty range); its y is the lower-left corner the knob
    // image is drawn at.
    QRectF knobRectFlipped(bool flipped) const;
    void drawKnob(QPainter& painter, const QRectF& knobRect) const;
    // A disabled slider that draws its knob looks like an enabled one.
    virtual bool drawKnobIfDisabled() const { return true; }

    // The filled bar left of the knob and the remaining bar right of it.
    QRectF filledBarRect(const QRectF& knobRect) const;
    QRectF remainingBarRect(const QRectF& knobRect) const;
    // The value a pointer at x stands for, the knob centred under it.
    int valueAtX(double x) const;

private:
    QRectF bounds() const;

    QSlider* m_controlView;
    bool m_isTracking = false;
};
