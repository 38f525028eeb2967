#pragma once

#include <QPointF>
#include <QPushButton>

class QAction;
class QMenu;
class QMouseEvent;

// A button that acts as a button or, when the application controller has a menu
// for it, pops that menu up under the press. It draws its own image, so that an
// image-only button looks pressed, dimmed when the application or its window is in
// the background, and faint when it has nothing to do. Clicks in an inactive
// window reach it at once.
class ZRContextButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZRContextButton(QWidget* parent = nullptr);

    // The menu to pop up, or null: the controller's menuForView, asked anew at every
    // press and every drawing. The caller owns the menu.
    virtual QMenu* primaryMenu();
    // Where the menu's top-left corner goes, in the button's coordinates.
    virtual QPointF primaryMenuLocation() const { return QPointF(16, 9); }
    // Pops the menu up at primaryMenuLocation() in the small system font; returns
    // when it closes.
    void showPrimaryMenu(QMenu* menu, const QMouseEvent* event);
    void showPrimaryMenuForEvent(const QMouseEvent* event);

    // A click asked for by a menu item or a key: the button's own click unless
    // handlePerformClickRequestFromSender() declines it.
    Q_INVOKABLE void performClick(QObject* sender = nullptr);
    // Highlights the button, sends its click and unhighlights it, when it is enabled
    // and someone listens; answers true in every case (subclasses may do otherwise).
    virtual bool handlePerformClickRequestFromSender(QObject* sender);

    // For menu items that click this button (setTargetControl): disabled while the
    // button is, or while the parent of its child window is hidden.
    bool validateMenuItem(const QAction* item) const;

protected:
    // Paints a background beneath the image; nothing here.
    virtual void drawBackgroundInBounds(QPainter& painter, const QRectF& bounds, bool highlight);
    // A press pops the menu up when there is one (even while the button is
    // disabled), else it is a button's press (ignored while disabled).
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasTarget() const;
    void drawImage(QPainter& painter, bool active, bool pressed);
};
