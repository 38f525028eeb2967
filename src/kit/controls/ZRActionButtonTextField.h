#pragma once

#include "kit/controls/ZRActionButtonTextFieldCell.h"
#include "kit/controls/ZRShadowedTextField.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ZRActionButtonPressTracker;

// A one-line text field with a small image right after its text that behaves as a
// button: the pointer over it lights a dark plate behind text and image, a press
// darkens it, and the release over it sends the field's action to its target. A
// press can be taken back by dragging out before the release.
//
// A click on the text (not the button) may toggle "Path Link Display Mode" when
// the field allows it (canChangePathLinkDisplayMode) and then tells the delegate
// (a ZRStatusFieldsDelegate) to refresh the status lines.
//
// The tool tip shows only over the button: a tool tip given to the field moves
// onto the button. The tag chooses the idle text's shadow (ZRShadowedTextField)
// and two details of the drawing: 1 draws the pressed rim at half strength, -1
// draws the idle text twice and the idle image at 0.95 instead of 0.8.
class ZRActionButtonTextField : public ZRShadowedTextField {
    Q_OBJECT
public:
    using Action = std::function<void(ZRActionButtonTextField* sender)>;

    explicit ZRActionButtonTextField(QWidget* parent = nullptr);
    ~ZRActionButtonTextField() override;

    // The button's image (none: no button) and its tool tip.
    QImage actionButtonImage() const { return m_actionButtonImage; }
    void setActionButtonImage(const QImage& image);
    QString actionButtonToolTip() const { return m_actionButtonToolTip; }
    void setActionButtonToolTip(const QString& toolTip) { m_actionButtonToolTip = toolTip; }
    // The text counts as part of the button for hover and clicks.
    bool extendActionButtonClickArea() const { return m_extendActionButtonClickArea; }
    void setExtendActionButtonClickArea(bool extend);

    // The action and its target; the action is sent only while the target lives.
    QObject* target() const { return m_target; }
    void setTarget(QObject* target) { m_target = target; }
    const Action& action() const { return m_action; }
    void setAction(Action action);
    bool hasAction() const { return bool(m_action); }

    // Any object; it may be a ZRStatusFieldsDelegate. Not owned.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    ZRActionButtonTextFieldCell* actionButtonTextFieldCell() { return &m_cell; }
    const ZRActionButtonTextFieldCell* actionButtonTextFieldCell() const { return &m_cell; }
    // The button's frame (with the text when the click area is extended), grown by
    // 3 points on every side; empty for no cell or no button.
    QRectF effectiveActionButtonFrameForCell(const ZRActionButtonTextFieldCell* cell) const;
    // Where hovering and the tool tip apply: the effective button frame, taken
    // afresh from the text, image and size of the moment.
    QRectF trackingArea() const { return effectiveActionButtonFrameForCell(&m_cell); }

    virtual bool canChangePathLinkDisplayMode() const { return false; }
    // Sets the text; the button moves with it.
    virtual void setStringValue(const QString& text);

    // Whether dragging the field moves its window: a window that is moved by
    // dragging its background says so with the property
    // "movableByWindowBackground"; then the first drag of a press moves the
    // window instead of tracking the button.
    bool movesWindowWhenDragged() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHoveredAndRedraw(bool hovered);
    void updateHover(const QPointF& position);
    void trackPress(int phase, const QPointF& position);
    void finishPress();
    void sendAction();
    void togglePathLinkDisplayMode();

    ZRActionButtonTextFieldCell m_cell;
    QImage m_actionButtonImage;
    QString m_actionButtonToolTip;
    bool m_extendActionButtonClickArea = false;
    QPointer<QObject> m_target;
    Action m_action;
    QPointer<QObject> m_delegate;
    std::unique_ptr<ZRActionButtonPressTracker> m_press;
    bool m_pushedCursor = false;
};
