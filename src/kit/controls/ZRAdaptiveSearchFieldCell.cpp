/*
 * Paints a rounded, translucent plate and an outline behind a frameless line edit, and keeps the
 * text, placeholder and icon colours in step with a yes-or-no answer asked afresh at each paint.
 * paintEvent first calls textColor, which compares the new answer with the remembered one and
 * recolours only when they differ. Then the plate and outline are drawn, and last the line edit
 * puts its text on top. The constructor colours the field once, so the remembered answer and the
 * palette agree from the start.
 */
#include "kit/controls/ZRAdaptiveSearchFieldCell.h"

#include "foundation/gui/ZRDrawingUtilities.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kCornerRadius = 3.0;

QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, alpha); }

// Each plate is made on first use and kept; the flat-drawing choice of the dark one
// is the one in force then.
const QGradientStops& blackInterfaceGradient()
{
    static const QGradientStops stops { { 0.0, black(ZRDrawFlatUserInterface() ? 0.6 : 0.5) }, { 1.0, black(0.65) } };
    return stops;
}

const QGradientStops& lightInterfaceGradient()
{
    static const QGradientStops stops { { 0.0, black(0.0) }, { 1.0, black(0.09) } };
    return stops;
}

// A magnifying glass in the colour, 16 x 16 points.
QIcon searchIcon(const QColor& color, qreal ratio)
{
    // The pixmap is sized in device pixels, but with the ratio set the drawing keeps to 16-point
    // coordinates: at ratio 2 the same numbers fill 32 x 32 pixels.
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(QPointF(7, 7), 3.6, 3.6);
    // On the diagonal the circle's edge lies at 7 + 3.6 x 0.707, about 9.55, so a handle starting
    // at 9.7 still touches the ring's stroke.
    painter.drawLine(QPointF(9.7, 9.7), QPointF(12.8, 12.8));
    return QIcon(pixmap);
}
} // namespace

ZRAdaptiveSearchFieldCell::ZRAdaptiveSearchFieldCell(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setClearButtonEnabled(true);
    setTextMargins(2, 0, 2, 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The action must exist before applyColors runs, which sets its icon without a null check.
    m_searchIcon = addAction(QIcon(), QLineEdit::LeadingPosition);
    m_hadBlackInterface = hasBlackInterface();
    applyColors(m_hadBlackInterface);
}

void ZRAdaptiveSearchFieldCell::setInterfaceDelegate(std::function<bool()> hasBlackInterface)
{
    m_interfaceDelegate = std::move(hasBlackInterface);
    // A repaint is enough: the next paintEvent asks the new delegate and recolours if its answer
    // differs.
    update();
}

bool ZRAdaptiveSearchFieldCell::hasBlackInterface() const
{
    return m_interfaceDelegate ? m_interfaceDelegate() : true;
}

QColor ZRAdaptiveSearchFieldCell::textColor()
{
    const bool blackInterface = hasBlackInterface();
    // Recolouring sets a palette and an icon, which can ask for another paint. Doing it only on a
    // change keeps paintEvent, which calls this, from setting itself off again and again.
    if (blackInterface != m_hadBlackInterface) {
        m_hadBlackInterface = blackInterface;
        applyColors(blackInterface);
    }
    return blackInterface ? QColor(Qt::white) : QColor(Qt::black);
}

void ZRAdaptiveSearchFieldCell::applyColors(bool blackInterface)
{
    QPalette colors = palette();
    const QColor text = blackInterface ? QColor(Qt::white) : QColor(Qt::black);
    // The disabled group is left out, so a disabled field keeps the palette's own disabled text
    // colours.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
        colors.setColor(group, QPalette::Text, text);
        colors.setColor(group, QPalette::PlaceholderText, blackInterface ? QColor::fromRgbF(1, 1, 1, 0.5) : black(0.4));
    }
    // The plate is drawn by the field; the line edit's own ground stays clear.
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    m_searchIcon->setIcon(searchIcon(blackInterface ? QColor::fromRgbF(1, 1, 1, 0.7) : black(0.5), devicePixelRatioF()));
}

void ZRAdaptiveSearchFieldCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const
{
    const bool blackInterface = hasBlackInterface();
    const bool flat = ZRDrawFlatUserInterface();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The dark plate is drawn in both styles; the light one is skipped when flat, which leaves
    // just the outline.
    if (blackInterface)
        ZRDrawIdenticalRadiiBezel(painter, frame, kCornerRadius, 0, QColor(), blackInterfaceGradient(), QColor());
    else if (!flat)
        ZRDrawIdenticalRadiiBezel(painter, frame, kCornerRadius, 0, QColor(), lightInterfaceGradient(), QColor());
    painter.restore();
}

void ZRAdaptiveSearchFieldCell::paintEvent(QPaintEvent* event)
{
    textColor();
    {
        // The block ends this painter before the line edit opens its own, as Qt allows one active
        // painter on a widget at a time.
        QPainter painter(this);
        // A one-point line is centred on its path, so the half-point inset keeps it whole and
        // sharp: in a 100 x 22 field the path runs from 0.5 to 99.5 and from 0.5 to 21.5.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        drawInteriorWithFrame(painter, frame);
        // The field's outline, as the platform's search field has one.
        painter.setRenderHint(QPainter::Antialiasing);
        QPen outline(hasBlackInterface() ? black(0.55) : black(hasFocus() ? 0.45 : 0.25), 1);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
    }
    QLineEdit::paintEvent(event);
}

QSize ZRAdaptiveSearchFieldCell::sizeHint() const
{
    const QSize hint = QLineEdit::sizeHint();
    return QSize(hint.width(), std::max(hint.height(), 22));
}
