#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// What the widget draws (without its children) over a ground of one colour.
inline QImage renderedOver(QWidget& widget, const QColor& ground)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}
