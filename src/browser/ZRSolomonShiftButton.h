#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class ZRSolomonShiftButtonDelegate;

// The handle between the library outline (the left view) and the browser or player
// area (the right view) of the main window. Dragging it changes the left view's
// width; the right view gives way down to its minimum, and beyond it the window
// grows (with a right minimum of 0 or less the window follows the list and the
// right view keeps its size). Dragging far to the left hides the list through the
// visibility toggler, dragging back shows it; a double click toggles it. The width
// is kept in the user defaults under a key named after the delegate's name for the
// handle. While the list shows, the handle and a thin strip along the list's edge
// (in the additional view) grab the pointer with the left-right resize cursor.
class ZRSolomonShiftButton : public QWidget {
    Q_OBJECT
public:
    explicit ZRSolomonShiftButton(QWidget* parent = nullptr);
    ~ZRSolomonShiftButton() override;

    void setLeftView(QWidget* view) { m_leftView = view; }
    void setRightView(QWidget* view) { m_rightView = view; }
    QWidget* leftView() const { return m_leftView; }
    QWidget* rightView() const { return m_rightView; }
    // The control whose click hides or shows the left view.
    void setVisibilityTogglerControl(QAbstractButton* control) { m_visibilityTogglerControl = control; }
    // The view in which a strip along the left view's edge also grabs the handle.
    void setAdditionalSolomonShiftRectView(QWidget* view);
    void setDelegate(ZRSolomonShiftButtonDelegate* delegate) { m_delegate = delegate; }

    // "ZRSolomonShiftButton Left Width %@" with the name, or "PlaylistDivider".
    static QString leftColumnAutoSaveNameForButtonName(const QString& name);
    // The key of this handle; null when the delegate gives no name.
    QString leftColumnAutoSaveName() const;

    static double defaultMinimumWidth() { return 200.0; }
    static double defaultLeftWidth() { return 185.0; }
    double leftMinimumWidth() const;
    double rightMinimumWidth() const;
    // While the list shows: the handle lies right of the window's left edge.
    bool canShift() const;

    // Lays both views and the window out for a width change d from the original
    // frames; with display, reports the right view's resize and lets the window
    // keep its player and its minimum size in line.
    void tileLeftFrame(const QRect& originalLeftFrame, const QRect& originalRightFrame,
        const QRect& originalWindowFrame, double widthDifference, bool display);
    // The same from the current frames, without display.
    void tileWithWidthDifference(double difference);
    // Applies the saved width (185 points when none is saved or it is no number).
    void tileWithLeftWidthUserDefault();

    // The grab strip: 7 points from 3 points left of the left view's right edge,
    // the additional view's height; in its coordinates or the window's.
    QRect additionalSolomonRectInWindowCoordinates(bool windowCoordinates) const;
    // A press the window routes here (window coordinates): taken when the handle can
    // shift and the press lies in the grab strip.
    bool handleMouseDown(const QPoint& windowPosition, int clickCount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The cursor follows whether the list shows.
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        bool active = false;
        int startX = 0;
        QRect left, right, window;
        bool leftShown = true;
        double lastLeftWidth = -1;
    };
    void beginDrag(int windowX);
    void dragTo(int windowX);
    void endDrag();
    void toggleLeftView();
    void updateCursors();
    // The widest the left view may be: what the screen leaves after the right minimum.
    double leftMaximumWidth() const;

    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    QPointer<QAbstractButton> m_visibilityTogglerControl;
    QPointer<QWidget> m_additionalView;
    QPointer<QWidget> m_watchedWindow;
    ZRSolomonShiftButtonDelegate* m_delegate = nullptr;
    Drag m_drag;
    bool m_tiling = false;
};
