/*
 * Draws a small toggle button with a recessed bezel and reports a fitting size for it. Setters and
 * pointer events store state and schedule a repaint or a new layout. At paint time currentBezel()
 * reduces that state to one Bezel value, which picks both the plate's darkness and the title
 * colour. sizeHint() and paintEvent() lay out the same paddings and image slot separately, so a
 * change to one has to be matched in the other.
 */
#include "kit/scopebar/ZRLTScopeButton.h"

#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/images/ZRImageExtensions.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kHorizontalPadding = 8;
constexpr int kImageSize = 16;
constexpr int kImageGap = 3;
constexpr int kRegularHeight = 19;
constexpr int kSmallHeight = 17;
} // namespace

ZRLTScopeButton::ZRLTScopeButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

void ZRLTScopeButton::setImage(const QImage& image)
{
    // A null image clears the slot, and sizeHint() then stops reserving room for it.
    m_image = image.isNull() ? QImage() : imageWithMaximumSize(image, QSizeF(kImageSize, kImageSize));
    updateGeometry();
    update();
}

void ZRLTScopeButton::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    update();
}

void ZRLTScopeButton::setSmallControlSize(bool small)
{
    m_small = small;
    updateGeometry();
}

int ZRLTScopeButton::controlHeight() const
{
    return m_small ? kSmallHeight : kRegularHeight;
}

QSize ZRLTScopeButton::sizeHint() const
{
    // The text width is rounded up so that the cast to int below cannot cut it: an advance of 40.3
    // gives 41 + 16 = 57, and 76 with an image beside the text.
    double width = 2 * kHorizontalPadding + std::ceil(QFontMetricsF(font()).horizontalAdvance(text()));
    if (!m_image.isNull())
        width += kImageSize + (text().isEmpty() ? 0 : kImageGap);
    return QSize(int(width), controlHeight());
}

void ZRLTScopeButton::sizeToFit()
{
    resize(sizeHint());
}

void ZRLTScopeButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void ZRLTScopeButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

ZRLTScopeButton::Bezel ZRLTScopeButton::currentBezel() const
{
    // The order is the priority: a press hides the checked look, and the checked look hides the
    // hover. A disabled button can still show On, but not Hovered.
    if (isDown())
        return Bezel::Pressed;
    if (isChecked())
        return Bezel::On;
    if (m_hovered && isEnabled() && m_showsBorderOnlyWhileMouseInside)
        return Bezel::Hovered;
    return Bezel::None;
}

void ZRLTScopeButton::drawRecessedBezel(QPainter& painter, const QRectF& rect, Bezel bezel)
{
    if (bezel == Bezel::None)
        return;
    const double alpha = bezel == Bezel::Pressed ? 0.55 : bezel == Bezel::On ? 0.42 : 0.14;
    // The half-point inset keeps the plate inside the rectangle. For a 19-point button the plate
    // is 18 high and its radius 9, which makes the ends full half circles.
    const QRectF plate = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::floor(plate.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ZRDrawIdenticalRadiiBezel(painter, plate, radius, 0, QColor(), {}, QColor::fromRgbF(0, 0, 0, alpha));
    if (bezel != Bezel::Hovered) {
        // The recess: a faint shadow along the upper inside edge.
        painter.setClipRect(QRectF(plate.x(), plate.y(), plate.width(), 2));
        ZRDrawIdenticalRadiiBezel(painter, plate, radius, 1, QColor::fromRgbF(0, 0, 0, 0.18), {}, QColor());
    }
    painter.restore();
}

QColor ZRLTScopeButton::titleColorForBezel(Bezel bezel) const
{
    if (!isEnabled())
        return QColor::fromRgbF(0, 0, 0, 0.3);
    if (bezel == Bezel::On || bezel == Bezel::Pressed)
        return Qt::white;
    return m_titleColor.isValid() ? m_titleColor : QColor::fromRgbF(0, 0, 0, 0.78);
}

void ZRLTScopeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Bezel bezel = currentBezel();
    drawRecessedBezel(painter, rect(), bezel);

    double x = kHorizontalPadding;
    if (!m_image.isNull()) {
        const QSizeF size = m_image.deviceIndependentSize();
        drawFlippedInRect(painter, m_image, QRectF(QPointF(x, std::floor((height() - size.height()) / 2)), size), QRectF(),
            isEnabled() ? 1.0 : 0.5);
        // Advances by the full slot even when the image is narrower, as sizeHint() counted it.
        x += kImageSize + kImageGap;
    }
    painter.setFont(font());
    // One point wider than the text sizeHint() measured: at a width of 57 without an image this
    // gives 42 for a text of 41.
    const QRectF titleRect(x, 0, width() - x - kHorizontalPadding + 1, height());
    if (bezel == Bezel::On || bezel == Bezel::Pressed) {
        painter.setPen(QColor::fromRgbF(0, 0, 0, 0.35));
        // The dark copy sits one point higher and is drawn first, so the white title covers all
        // but its upper edge.
        painter.drawText(titleRect.translated(0, -1), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    painter.setPen(titleColorForBezel(bezel));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}
