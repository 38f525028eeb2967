#include "kit/web/ZRBrowserWindowSearchContainer.h"

#include <QLinearGradient>
#include <QPainter>

ZRBrowserWindowSearchContainer::ZRBrowserWindowSearchContainer(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ZRBrowserWindowSearchContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgbF(1.0, 1.0, 1.0));
    gradient.setColorAt(1, QColor::fromRgbF(0.97, 0.97, 0.97));
    painter.fillRect(rect(), gradient);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgbF(0.9, 0.9, 0.9));
}
