#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QEventLoop;

// The overlay over the player's container while the user drags out an area of the
// movie: it tints the container, writes "Select Area" (or the dragged area's
// ratio), and holds the pointer and the keyboard so that a click anywhere, also
// outside Movra's windows, reaches it. A key press, a first event that is not a
// left press, or the window going away cancels.
class ZRMovieAreaSelectionWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZRMovieAreaSelectionWindow(QWidget* container);
    ~ZRMovieAreaSelectionWindow() override;

    // The text shown for a dragged area (none: "Select Area" throughout).
    void setRatioText(std::function<QString(const QRect&)> ratioText) { m_ratioText = std::move(ratioText); }
    // Runs until the selection ends: the area in the container's coordinates, cut
    // to it, or nothing when cancelled.
    std::optional<QRect> run();
    QRect selectedArea() const { return m_area; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void finish(bool selected);
    void updateArea(const QPoint& position);

    std::function<QString(const QRect&)> m_ratioText;
    QEventLoop* m_loop = nullptr;
    QPoint m_start;
    QRect m_area;
    bool m_dragging = false;
    bool m_selected = false;
};
