#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QMouseEvent;

// The family of background views for bars, footers and panes: a vertical gradient
// from a shared gradient image stretched over the view or, with flat drawing on, a
// plain gradient. The dark view draws a white line along its top row; the light
// variants do not; the black and adaptive ones take the black look (always, or
// while the main window shows its black interface). Every image and flat gradient
// is made once and shared by all views. Main thread only.
class ZRDarkGradientView : public QWidget {
    Q_OBJECT
public:
    explicit ZRDarkGradientView(QWidget* parent = nullptr);

    // The gradient images of this class, also used by other drawing code (playback
    // controls, sliders, footers, table headers).
    static QImage gradientImageForBlackInterface(bool black);
    static QImage gradientImage();

    // Run with the press of a click on the view; without one a click does nothing
    // (it does not reach the window either).
    std::function<void(QMouseEvent*)> mouseDownActionBlock() const { return m_mouseDownActionBlock; }
    void setMouseDownActionBlock(std::function<void(QMouseEvent*)> block) { m_mouseDownActionBlock = std::move(block); }

    virtual bool hasBlackInterface() const { return false; }
    virtual bool drawWhiteStripeAtTop() const { return true; }
    // The view's image: its class's image for its interface.
    QImage currentGradientImage() const;

    virtual void drawGradientInRect(QPainter& painter, const QRectF& rect);

protected:
    // The class's gradientImageForBlackInterface.
    virtual QImage gradientImageOfClassForBlackInterface(bool black) const;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(QMouseEvent*)> m_mouseDownActionBlock;
};
