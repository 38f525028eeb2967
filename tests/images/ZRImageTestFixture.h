#pragma once

// Helpers of the image tests: waiting on the main thread's event loop, and small
// images whose pixels tell where they came from.

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

// Runs the event loop until the condition holds or the time is up; answers the condition.
inline bool ZRWaitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while (to let answers that should not come arrive).
inline void ZRSpinEventLoop(int milliseconds = 100)
{
    ZRWaitUntil([] { return false; }, milliseconds);
}

// An image of the size filled with the colour.
inline QImage ZRSolidImage(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// An image whose left and right halves have different colours.
inline QImage ZRTwoColourImage(int width, int height, const QColor& left, const QColor& right)
{
    QImage image = ZRSolidImage(width, height, left);
    QPainter painter(&image);
    painter.fillRect(width / 2, 0, width - width / 2, height, right);
    return image;
}

inline bool ZRNearColour(QRgb pixel, const QColor& expected, int tolerance = 8)
{
    const QColor actual = QColor::fromRgba(pixel);
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

#include <QSize>
#include <QRectF>
#include <ostream>

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}

inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}
