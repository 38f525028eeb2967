#include "playback/ZRMovieView.h"

#include "platform/values/ZRUserDefaults.h"

#include <QPainter>

#include <algorithm>

ZRMovieView::ZRMovieView(QWidget* parent)
    : QWidget(parent)
{
}

ZRMovieView::~ZRMovieView() = default;

QColor ZRMovieView::backgroundColorWithAlpha(double alpha, double darken)
{
    const ZRValue stored = ZRUserDefaults::standardUserDefaults().objectForKey(QStringLiteral("Stage Gray"));
    double grey = stored.isNumber() ? stored.doubleValue() : 0.15;
    if (darken > 0)
        grey = std::max(0.0, grey - darken);
    grey = std::clamp(grey, 0.0, 1.0);
    return QColor::fromRgbF(float(grey), float(grey), float(grey), float(std::clamp(alpha, 0.0, 1.0)));
}

QColor ZRMovieView::backgroundColor()
{
    static const QColor color = backgroundColorWithAlpha(1.0);
    return color;
}

void ZRMovieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}
