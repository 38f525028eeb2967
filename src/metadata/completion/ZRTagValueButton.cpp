#include "metadata/completion/ZRTagValueButton.h"

#include "platform/gui/ZRAutoresizing.h"

#include <QWidgetAction>

ZRTagValueButton::ZRTagValueButton(const QString& title, QWidget* parent)
    : QCheckBox(title, parent)
{
    setTag(0);
    // Only the user's toggle sends the action; setChecked() while the menu is
    // filled does not.
    connect(this, &QAbstractButton::clicked, this, [this] { sendAction(); });
}

int ZRTagValueButton::tag() const { return property("tag").toInt(); }

void ZRTagValueButton::setTag(int tag) { setProperty("tag", tag); }

bool ZRTagValueButton::sendAction()
{
    if (!m_action || !m_target)
        return false;
    m_action(this);
    return true;
}

QWidgetAction* ZRTagValueButton::makeMenuItem(QObject* parent)
{
    adjustSize();
    auto* view = new QWidget;
    view->resize(width() + 2 * MenuItemInset, height());
    // A menu sizes a view item by its size hints, which a view without a layout
    // lacks: its minimum size stands for them.
    view->setMinimumSize(view->size());
    setParent(view);
    setFrame(this, QRect(QPoint(MenuItemInset, 0), size()), ZRViewFlexibleRightMargin | ZRViewFlexibleBottomMargin);
    auto* item = new QWidgetAction(parent);
    item->setDefaultWidget(view);
    return item;
}
