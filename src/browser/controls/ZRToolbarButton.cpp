/*
 * Paints the whole button itself in layers: a faint copy of the bezel, the bezel with its gradient
 * and outline, then the icon or, without one, the title. paintEvent() takes the shape from the tag
 * and the shades from the button's state, while the content picks its colour from
 * hasBlackInterface() and isOn(), which subclasses may override.
 */
#include "browser/controls/ZRToolbarButton.h"

#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/images/ZRImageExtensions.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include <QPainter>

#include <cmath>

ZRToolbarButton::ZRToolbarButton(QWidget* parent) : QToolButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void ZRToolbarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bezel = QRectF(rect()).adjusted(0, 1, 0, -1);
    const bool on = isOn() || isDown();
    // An eighth of the height: a button 26 high has a bezel of 24 and corners of 3.
    const double radius = bezel.height() * 0.125;
    const double left = (m_tag & 1) ? 0 : radius;
    const double right = (m_tag & 2) ? 0 : radius;
    ZRDrawBezel(painter, bezel.translated(0, 0.5), left, right, left, right, 0, QColor(), {},
        QColor::fromRgbF(0, 0, 0, 0.05));
    const bool black = hasBlackInterface();
    // The grey at the top; the bottom is darker by depth. The light style runs from 0.99 to 0.95
    // when off and 0.45 to 0.41 when on, the black one from 0.32 to 0.12 and 0.2 to 0.
    const double top = black ? (on ? 0.2 : 0.32) : (on ? 0.45 : 0.99);
    const double depth = black ? 0.2 : 0.04;
    const QGradientStops gradient { { 0.0, QColor::fromRgbF(top, top, top) },
        { 1.0, QColor::fromRgbF(top - depth, top - depth, top - depth) } };
    const double line = ZRDrawFlatUserInterface() && isOnRetinaDisplay(window()) ? 0.5 : 1.0;
    // Squared sides let their outline run on, so that touching buttons share one.
    QRectF outline = bezel.adjusted(line / 2, line / 2, -line / 2, -line / 2);
    if (m_tag & 1)
        outline.setLeft(outline.left() - line);
    if (m_tag & 2)
        outline.setRight(outline.right() + line);
    ZRDrawBezel(painter, outline, left, right, left, right, line, QColor::fromRgbF(0, 0, 0, black ? 0.6 : 0.3),
        gradient, QColor());
    drawContentInRect(painter, bezel.adjusted(0, 0, 0, -1));
}

void ZRToolbarButton::drawContentInRect(QPainter& painter, const QRectF& rect)
{
    // isDown() does not count here, so a plain press darkens the bezel but leaves the content's
    // colour.
    const bool whiteContent = hasBlackInterface() || isOn();
    const QIcon shown = icon();
    if (shown.isNull()) {
        drawTitleInRect(painter, rect, whiteContent);
        return;
    }
    const QSize size = iconSize();
    const QImage image = shown.pixmap(size, devicePixelRatioF()).toImage();
    // Rounded down to whole units: an icon 16 wide in a width of 31 starts at 7, as 7.5 could blur
    // it.
    const QRectF place(std::floor(rect.x() + (rect.width() - size.width()) / 2),
        std::floor(rect.y() + (rect.height() - size.height()) / 2), size.width(), size.height());
    const QColor color = whiteContent ? QColor(Qt::white) : QColor::fromRgbF(0, 0, 0, 0.7);
    drawInRect(painter, image, place, color, isEnabled() ? 1.0 : 0.5);
}

void ZRToolbarButton::drawTitleInRect(QPainter& painter, const QRectF& rect, bool whiteContent)
{
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    if (whiteContent)
        painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(Qt::gray));
    else
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // Measured after the smaller font is set, or the title would be cut too early.
    const QString title = painter.fontMetrics().elidedText(text(), Qt::ElideMiddle, int(rect.width()));
    painter.drawText(rect, Qt::AlignCenter, title);
}
