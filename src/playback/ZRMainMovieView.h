#pragma once

#include "playback/ZRClickCounter.h"
#include "playback/ZRMovieView.h"

// The player's movie view (the controller's playerView) in the main window, the
// dedicated player window and presentation: its placeholder text comes from the
// controller, and a double click toggles presentation.
class ZRMainMovieView : public ZRMovieView {
    Q_OBJECT
public:
    explicit ZRMainMovieView(QWidget* parent = nullptr);
    // A press forwarded from the dedicated window's stand-in container.
    void handleMouseDown(const QPoint& globalPosition, Qt::MouseButton button);

protected:
    QString placeholderMessage() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ZRClickCounter m_clicks;
};
