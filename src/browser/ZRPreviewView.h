#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

// A preview tile of the group view: a movie's poster with its name.
//
// Still to come with the browser views: the tile itself (layout, name, status,
// selection, hover previews). What stands is how a tile draws its poster.
class ZRPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit ZRPreviewView(QWidget* parent = nullptr);

    // Draws the poster fitted into the rectangle. A poster read from a legacy
    // archive is kept as a vertically flipped copy whose name ends in "_ARD_"; it is
    // drawn with the flipped drawing call, which turns it upright again.
    static void drawPosterImage(QPainter& painter, const QImage& poster, const QRectF& rect, qreal fraction = 1.0);
};
