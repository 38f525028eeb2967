#pragma once

#include "playback/ZRMovieView.h"

// The movie view inside a movie tile that plays its hover preview. It draws the
// tile's error text where there is no picture, shows the pointing hand, and lets
// clicks, scrolling and the context menu through to the tile and the grid, except
// a press on the slider strip, whose press, moves and release go to the shared
// slider window.
class ZRMoviePreviewMovieView : public ZRMovieView {
    Q_OBJECT
public:
    explicit ZRMoviePreviewMovieView(QWidget* parent = nullptr);

protected:
    void drawBackgroundWithBounds(QPainter& painter, const QRectF& bounds) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_tracksSlider = false;
};
