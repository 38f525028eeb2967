#pragma once

#include "kit/windows/ZRAlphaValueAnimationWindow.h"

#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <QLabel>
class QPainter;

// The view that carries the playback controls (play/pause, time slider, volume,
// winding and the movie title), in the static strip below the player or in the
// hovering controls window.
class ZRPlaybackControlView : public QWidget {
    Q_OBJECT
public:
    explicit ZRPlaybackControlView(QWidget* parent = nullptr);
    QLabel* titleField() const { return m_titleField; }
    void setTitleField(QLabel* field) { m_titleField = field; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QLabel> m_titleField;
};

// The hovering playback controls: a frameless, transparent tool window over the
// player window, either a floating bezel (dragged by its background, snapping to
// the edges, the gaps of 15 points and the centre, and put back where it was left
// by "Controls Bezel X" and "Controls Bezel Y") or a bar along the player's bottom.
// In the static arrangement it stays invisible. It lives for the whole run.
//
// Placement works in the player's coordinates with y measured upwards from its
// bottom edge, as the saved positions are.
class ZRPlaybackControlWindow : public ZRAlphaValueAnimationWindow {
    Q_OBJECT
public:
    explicit ZRPlaybackControlWindow(QWidget* parent = nullptr);
    ~ZRPlaybackControlWindow() override;

    static constexpr int staticControlViewHeight() { return 60; }
    static constexpr double snappingDistance() { return 15; }

    // What a placement decides (y upwards from the bottom).
    struct Placement {
        QRectF frame;
        bool floating = false;
        bool showsTitle = false;
        bool hasShadow = false;
    };
    // Places over the reference area R: static strip, full-width bar (the setting,
    // or R at most 560 wide or 100 high) or floating bezel at the descriptions.
    static Placement placementInReferenceRect(const QRectF& reference, bool isStatic, bool isPresenting,
        bool inPresentationWindow, bool fullWidthSetting, const QString& xDescription, const QString& yDescription);
    // Snaps a dragged frame against R; answers the snapped frame and the texts.
    static QRectF rasterFrame(const QRectF& frame, const QRectF& reference, QString* xDescription, QString* yDescription);
    // The reference view's bounds in the target's coordinates (screen when null),
    // and the static strip's or the presentation's frame from it.
    static QRect playbackControlViewFrameWithReferenceView(QWidget* referenceView, QWidget* targetView, bool isPresenting,
        bool isStatic, QRect* originalReferenceRect);
    // Converts between Qt's screen rectangles (y down) and placement rectangles.
    static QRectF flipped(const QRectF& rect) { return QRectF(rect.x(), -rect.y() - rect.height(), rect.width(), rect.height()); }

    ZRPlaybackControlView* controlView() const;
    QLabel* titleField() const;
    void setTitle(const QString& title);

    bool isStatic() const { return m_isStatic; }
    void setStatic(bool isStatic);
    bool isFloating() const { return m_isFloating; }
    void setFloating(bool floating) { m_isFloating = floating; }
    bool coversFullWidth() const { return m_isStatic || !m_isFloating; }
    QString xDescription() const { return m_xDescription; }
    QString yDescription() const { return m_yDescription; }
    QRectF referenceRect() const { return m_referenceRect; }
    // Places the window over the player view; after every change of the player's frame.
    void positionWithReferenceView(QWidget* referenceView, bool isPresenting);
    // The parent window whose picture the controls hover over (null: none).
    void setParentWindow(QWidget* window);
    QWidget* parentWindow() const { return m_parentWindow; }
    QWidget* alphaValueAnimationReferenceWindow() const override { return m_parentWindow; }

    // Drawing of the bar, the bezel and the static strip.
    void drawNonStaticGradientsInRect(QPainter& painter, const QRectF& rect) const;
    static void drawGradientsInRect(QPainter& painter, const QRectF& rect, bool isFloating, bool isStatic, bool inFullScreenMode);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool startsDrag(QWidget* hitView, const QPoint& position) const;
    void dragTo(const QPoint& globalPosition);
    void endDrag();
    bool inPresentationWindow() const;

    bool m_isStatic = false;
    bool m_isFloating = false;
    QRectF m_referenceRect; // y upwards
    QString m_xDescription;
    QString m_yDescription;
    QPointer<QWidget> m_parentWindow;
    bool m_dragging = false;
    QPoint m_dragStartMouse;
    QRect m_dragStartFrame;
};
