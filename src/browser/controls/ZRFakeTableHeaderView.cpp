/*
 * Paints a strip either with a vertical two-colour gradient or with the kit's image, as the
 * overridable gradientColors() decides.
 */
#include "browser/controls/ZRFakeTableHeaderView.h"

#include "kit/backgrounds/ZRLightGradientView.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include <QLinearGradient>
#include <QPainter>

ZRFakeTableHeaderView::ZRFakeTableHeaderView(QWidget* parent) : QWidget(parent)
{
    // Qt doesn't clear the background first, so each path of paintEvent has to cover the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::pair<QColor, QColor> ZRFakeTableHeaderView::gradientColors() const
{
    // Default-constructed colours are invalid, which paintEvent reads as the request for the
    // image.
    if (!ZRDrawFlatUserInterface())
        return {};
    return { QColor::fromRgbF(1, 1, 1), QColor::fromRgbF(0.96, 0.96, 0.96) };
}

void ZRFakeTableHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto [top, bottom] = gradientColors();
    if (!top.isValid()) {
        painter.drawImage(QRectF(rect()), ZRLightGradientView::gradientImage());
        return;
    }
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(rect(), gradient);
}
