#pragma once

#include <QCheckBox>
#include <QPointer>

#include <functional>

class QWidgetAction;

// The check box of one value in a tag's value menu: its title is the value, its
// tag (the property "tag") the value's index in the menu's value list, and toggling
// it by the user sends its action to its target with the button itself, whose state
// is already the new one (the controller's toggleTagValue adds or removes the
// value). It lives in a menu as the view of a menu item (menuItem()), so the menu
// stays open while several values are ticked.
class ZRTagValueButton : public QCheckBox {
    Q_OBJECT
public:
    using Action = std::function<void(ZRTagValueButton* sender)>;

    explicit ZRTagValueButton(const QString& title = {}, QWidget* parent = nullptr);

    int tag() const;
    void setTag(int tag);

    // The action goes to the target only while the target lives.
    QObject* target() const { return m_target; }
    void setTarget(QObject* target) { m_target = target; }
    void setAction(Action action) { m_action = std::move(action); }

    // Calls the action with the button; false when there is no action or no
    // target. A click of the user sends it.
    bool sendAction();

    // A menu item, without title or action of its own, whose view holds the
    // button: sized to fit, at x = 18 in a view 18 points wider on each side. The
    // item owns the view and the button.
    QWidgetAction* makeMenuItem(QObject* parent);

    static constexpr int MenuItemInset = 18;

private:
    QPointer<QObject> m_target;
    Action m_action;
};
