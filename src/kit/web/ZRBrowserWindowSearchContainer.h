#pragma once

#include <QWidget>

class QPainter;

// The find bar of the browser window: an opaque strip, white at the top fading
// to a very light grey, with a light grey line along its bottom edge.
class ZRBrowserWindowSearchContainer : public QWidget {
    Q_OBJECT
public:
    explicit ZRBrowserWindowSearchContainer(QWidget* parent = nullptr);

    // The background of the bars above a page: a vertical gradient between two
    // greys (white 1.0 is white) and a 1-point line of a third along the bottom.
    static void drawBarBackground(QPainter& painter, const QRect& bounds, qreal topWhite, qreal bottomWhite,
        qreal lineWhite);

protected:
    void paintEvent(QPaintEvent* event) override;
};
