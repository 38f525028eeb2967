/*
 * Computes the geometry of a horizontal slider and paints it, and converts pointer positions back
 * to values. Measurements come from the control view's current rectangle, not from the frames
 * passed in, so without a view the bounds are empty. Drawing runs from back to front: track
 * images, then the two bars, then the knob over their joint. knobRectFlipped() and valueAtX() are
 * inverses up to rounding and must use the same knob width.
 */
#include "kit/slider/ZRPlasticSliderCell.h"

#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZRImageResources.h"
#include "foundation/images/ZRImageExtensions.h"

#include <QPainter>
#include <QSlider>

#include <cmath>

namespace {
constexpr double kKnobWidth = 12;
constexpr double kKnobHeight = 13;
constexpr double kTrackCapWidth = 4;
constexpr double kBarHeight = 4;
constexpr double kBarStart = 1.5;

QColor grey(double level) { return QColor::fromRgbF(level, level, level); }

const QGradientStops& filledBarGradient()
{
    static const QGradientStops stops { { 0.0, grey(0.03) }, { 0.5, grey(0.12) }, { 1.0, grey(0.16) } };
    return stops;
}

const QGradientStops& remainingBarGradient()
{
    static const QGradientStops stops { { 0.0, grey(0.18) }, { 1.0, grey(0.0) } };
    return stops;
}

const QGradientStops& disabledBarGradient()
{
    static const QGradientStops stops { { 0.0, grey(0.25) }, { 1.0, grey(0.5) } };
    return stops;
}

const QImage& sliderImage(int index)
{
    // Loaded on first use and then kept. The order must match the enum below, whose values index
    // this array unchecked.
    static const QImage images[] = {
        ZRImageNamed(QStringLiteral("ZRPlasticSliderTrackLeft")),
        ZRImageNamed(QStringLiteral("ZRPlasticSliderTrackRight")),
        ZRImageNamed(QStringLiteral("ZRPlasticSliderTrackMiddle")),
        ZRImageNamed(QStringLiteral("ZRPlasticSliderKnob")),
        ZRImageNamed(QStringLiteral("ZRPlasticSliderKnobHighlight")),
    };
    return images[index];
}
enum { TrackLeft, TrackRight, TrackMiddle, Knob, KnobHighlight };
} // namespace

ZRPlasticSliderCell::ZRPlasticSliderCell(QSlider* controlView)
    : m_controlView(controlView)
{
}

QRectF ZRPlasticSliderCell::bounds() const
{
    return m_controlView ? QRectF(m_controlView->rect()) : QRectF();
}

bool ZRPlasticSliderCell::startTrackingAt(const QPointF&)
{
    m_isTracking = true;
    return true;
}

void ZRPlasticSliderCell::stopTracking(const QPointF&, bool)
{
    m_isTracking = false;
}

QRectF ZRPlasticSliderCell::knobRectFlipped(bool) const
{
    const QRectF b = bounds();
    double x = 0;
    if (m_controlView) {
        const double minimum = m_controlView->minimum();
        // Computed in double, because the difference of two extreme int limits could overflow.
        const double range = double(m_controlView->maximum()) - minimum;
        // An empty range has no position of its own: the knob rests at the start.
        if (range > 0)
            x = std::floor((b.width() - kKnobWidth) * (m_controlView->value() - minimum) / range);
    }
    // This y is the knob's lower edge. At a height of 20 it is 10 + 7 = 17, and the 13-point image
    // reaches up to 4.
    return QRectF(x, b.y() + std::floor(b.height() / 2) + 7, kKnobWidth, kKnobHeight);
}

int ZRPlasticSliderCell::valueAtX(double x) const
{
    if (!m_controlView)
        return 0;
    const int minimum = m_controlView->minimum();
    const double span = bounds().width() - kKnobWidth;
    // A slider no wider than its knob has no travel, and dividing by it would be meaningless.
    if (span <= 0)
        return minimum;
    // Half a knob is taken off so that the knob's centre follows the pointer. At a width of 100, x
    // = 50 gives 44 / 88 = 0.5; x up to 6 gives the minimum and x from 94 on the maximum.
    const double fraction = std::clamp((x - kKnobWidth / 2) / span, 0.0, 1.0);
    return minimum + int(std::lround(fraction * (double(m_controlView->maximum()) - minimum)));
}

void ZRPlasticSliderCell::drawWithFrame(QPainter& painter, const QRectF&) const
{
    const QRectF knob = knobRectFlipped(true);
    drawBarInside(painter, bounds(), true);
    drawKnob(painter, knob);
}

void ZRPlasticSliderCell::drawBarInside(QPainter& painter, const QRectF&, bool) const
{
    const QRectF b = bounds();
    // The common lower edge of the three track pieces, 13 at a height of 20.
    const double y = b.y() + std::floor(b.height() / 2) + 3;
    const QImage& left = sliderImage(TrackLeft);
    const QImage& right = sliderImage(TrackRight);
    const QImage& middle = sliderImage(TrackMiddle);
    deprecatedCompositeToPoint(painter, left, QPointF(b.x(), y), QPainter::CompositionMode_SourceOver);
    deprecatedCompositeToPoint(painter, right, QPointF(b.width() - kTrackCapWidth, y), QPainter::CompositionMode_SourceOver);
    const double middleHeight = middle.deviceIndependentSize().height();
    // The middle piece is stretched between the two caps. This call takes a top-down rectangle
    // instead of a lower-left point, so the image height is subtracted to line up the lower edges.
    drawFlippedInRect(painter, middle, QRectF(kTrackCapWidth, y - middleHeight, b.width() - 2 * kTrackCapWidth, middleHeight),
        QRectF(), 1.0);
}

QRectF ZRPlasticSliderCell::filledBarRect(const QRectF& knobRect) const
{
    const double centre = knobRect.x() + std::floor(knobRect.width() / 2);
    // The third value is a width, so the bar ends 1.5 points past the knob's centre. With the knob
    // at 44 the centre is 50 and the bar runs from 1.5 to 51.5.
    return QRectF(kBarStart, std::floor(bounds().height() / 2) - 2.5, centre, kBarHeight);
}

QRectF ZRPlasticSliderCell::remainingBarRect(const QRectF& knobRect) const
{
    const double centre = knobRect.x() + std::floor(knobRect.width() / 2);
    // Starts at the knob's centre and stops 1.5 points before the right end: with centre 50 and
    // width 100 it is 48.5 wide and ends at 98.5. The overlap with the filled bar lies under the
    // knob.
    return QRectF(centre, std::floor(bounds().height() / 2) - 2.5, bounds().width() - (centre + kBarStart), kBarHeight);
}

void ZRPlasticSliderCell::drawKnob(QPainter& painter, const QRectF& knobRect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A cell without a control view counts as disabled.
    const bool enabled = m_controlView && m_controlView->isEnabled();
    if (enabled || drawKnobIfDisabled()) {
        ZRDrawIdenticalRadiiBezel(painter, filledBarRect(knobRect), 2, 0, QColor(), filledBarGradient(), QColor());
        ZRDrawIdenticalRadiiBezel(painter, remainingBarRect(knobRect), 2, 0, QColor(), remainingBarGradient(), QColor());
        // Drawn after both bars to cover their joint; the highlighted image shows while tracking
        // is on.
        deprecatedCompositeToPoint(painter, sliderImage(m_isTracking ? KnobHighlight : Knob), knobRect.topLeft(),
            QPainter::CompositionMode_SourceOver);
    } else {
        // Without a knob the filled bar alone shows the value, still ending near where the knob's
        // centre would be.
        ZRDrawBezel(painter, filledBarRect(knobRect), 2, 0, 2, 0, 0, QColor(), disabledBarGradient(), QColor());
    }
    painter.restore();
}
