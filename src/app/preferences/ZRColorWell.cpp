/*
 * Runs a colour button: a click reaches choose(), which asks the shared panel function for a
 * colour, stores it through setColor and then emits activated(). Wells share one panel function,
 * held in a static, so replacing it affects them all. Setting a colour from code repaints but
 * emits nothing, so filling a well does not run its action.
 */
#include "app/preferences/ZRColorWell.h"

#include "foundation/gui/ZRArchivedColor.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

namespace {
ZRColorWell::ColorPanel& colorPanel()
{
    static ZRColorWell::ColorPanel panel = [](QWidget* parent, const QColor& current) {
        return QColorDialog::getColor(current, parent, QString(), QColorDialog::ShowAlphaChannel);
    };
    return panel;
}

} // namespace

ZRColorWell::ZRColorWell(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &ZRColorWell::choose);
}

void ZRColorWell::setColor(const QColor& color)
{
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    update();
}

void ZRColorWell::setColorPanel(ColorPanel panel) { colorPanel() = std::move(panel); }

void ZRColorWell::choose()
{
    // The signal follows a valid answer even when it equals the present colour, where setColor
    // returns early.
    const QColor chosen = colorPanel()(window(), m_color);
    if (!chosen.isValid())
        return;
    setColor(chosen);
    emit activated();
}

QByteArray ZRColorWell::archivedData(const QColor& color) { return ZRArchivedColorData(color); }

QColor ZRColorWell::colorFromArchivedData(const QByteArray& data, const QColor& fallback)
{
    return ZRColorFromArchivedData(data, fallback);
}

void ZRColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(6, 5, -6, -5);
    // A checkerboard below shows how transparent the colour is.
    const int square = 5;
    for (int y = swatch.top(); y < swatch.bottom(); y += square)
        for (int x = swatch.left(); x < swatch.right(); x += square)
            painter.fillRect(QRect(x, y, square, square).intersected(swatch),
                ((x - swatch.left()) / square + (y - swatch.top()) / square) % 2 ? Qt::lightGray : Qt::white);
    painter.fillRect(swatch, m_color);
    painter.setPen(QColor(0, 0, 0, 90));
    // An outline covers one pixel more to the right and below than its rectangle, hence the -1 on
    // both sides.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
