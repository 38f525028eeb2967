#pragma once

#include "kit/windows/ZRAlphaValueAnimationWindow.h"

#include <QPointer>
#include <QRect>

#include <memory>

class QPainter;

// Draws a one-point frame along the inside of the rectangle with the colour; no
// pixel is painted twice, so a translucent colour stays even in the corners.
void ZRDrawBorderFrameInRect(QPainter& painter, const QRectF& rect, const QColor& color);

// A transparent, borderless window that clicks fall through, floating at its
// level, whose whole content one drawing operation paints; it carries no
// controls and never becomes the active window. Subclasses override the drawing
// and fade in and out with the engine, whose steps are twice the default here
// (a whole fade takes 0.2 s). Closing only hides it, so it can be shown again.
class ZRSelfDrawingOverlayWindow : public ZRAlphaValueAnimationWindow {
    Q_OBJECT
public:
    // An overlay over the frame (screen coordinates) at the level, not yet shown.
    ZRSelfDrawingOverlayWindow(const QRect& frame, int level);
    static std::unique_ptr<ZRSelfDrawingOverlayWindow> overlayWindowWithFrame(const QRect& frame, int level);

    // The view that fills the window and draws it (owned by the window).
    QWidget* drawingView() const { return m_drawingView; }
    void setDrawingView(QWidget* view) { m_drawingView = view; }

    // Paints the overlay into the drawing view's bounds. The base draws a light
    // frame and a faint dark fill; subclasses that keep the frame call it first.
    virtual void drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget* view);
    static void drawBaseOverlayInBounds(QPainter& painter, const QRectF& bounds);

    float alphaValueAnimationQuantum() const override { return 0.1f; }

protected:
    // For the panel twin.
    ZRSelfDrawingOverlayWindow(const QRect& frame, int level, Qt::WindowFlags type);
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_drawingView;
};

// The panel twin of the overlay: a utility window (Qt::Tool) of the application.
// Like every overlay it never takes the focus, so it is always non-activating.
class ZRSelfDrawingOverlayPanel : public ZRSelfDrawingOverlayWindow {
    Q_OBJECT
public:
    ZRSelfDrawingOverlayPanel(const QRect& frame, int level);
    static std::unique_ptr<ZRSelfDrawingOverlayPanel> overlayPanelWithFrame(const QRect& frame, int level);
};

// The drawing view of the overlays: asks its window to draw, or draws the base
// overlay when it sits in another window.
class ZRSelfDrawingOverlayWindowView : public QWidget {
    Q_OBJECT
public:
    explicit ZRSelfDrawingOverlayWindowView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
