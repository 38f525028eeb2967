#include "foundation/gui/ZRMenuExtensions.h"

#include "foundation/gui/ZRFontExtensions.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QPalette>
#include <QSinglePointEvent>
#include <QWidgetAction>

#include <cmath>

namespace {

void discardItem(QMenu* menu, QAction* item)
{
    menu->removeAction(item);
    if (item->parent() == menu)
        item->deleteLater();
}

QFont smallSystemFont(bool bold)
{
    const qreal size = ZRSystemFontSizeForControlSize(ZRSmallControlSize);
    return bold ? ZRBoldSystemFontOfSize(size) : ZRSystemFontOfSize(size);
}

ZRTextAttributes attributesWithFont(const QFont& font, std::optional<QColor> color = std::nullopt)
{
    ZRTextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    return attributes;
}

} // namespace

void removeItemsSparingAtTop(QMenu* menu, int top, int bottom)
{
    if (!menu)
        return;
    while (menu->actions().size() > top + bottom)
        discardItem(menu, menu->actions().at(top));
}

void addItems(QMenu* menu, const QList<QAction*>& items)
{
    if (!menu)
        return;
    for (QAction* item : items) {
        if (!item->parent())
            item->setParent(menu);
        menu->addAction(item);
    }
}

QAction* addItemWithTitle(QMenu* menu, const QString& title, const ZRTextAttributes* attributes,
    const std::function<void()>& action)
{
    if (!menu)
        return nullptr;
    auto* item = new QAction(title, menu);
    if (attributes)
        item->setFont(attributes->font);
    if (action)
        QObject::connect(item, &QAction::triggered, menu, [action] { action(); });
    else
        item->setEnabled(false);
    menu->addAction(item);
    return item;
}

QAction* addNonActionItemWithTitle(QMenu* menu, const QString& title)
{
    return addItemWithTitle(menu, title, nullptr, {});
}

QAction* addNonActionItemWithSmallTitle(QMenu* menu, const QString& title)
{
    return addItemWithTitle(menu, title, &smallMenuAttributes(), {});
}

QAction* addPseudoSeparatorWithHeight(QMenu* menu, qreal height)
{
    if (!menu)
        return nullptr;
    auto* item = new QWidgetAction(menu);
    auto* gap = new QWidget;
    gap->setFixedSize(1, int(std::lround(height)));
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    item->setDefaultWidget(gap);
    item->setEnabled(false);
    menu->addAction(item);
    return item;
}

QAction* addPseudoSeparator(QMenu* menu)
{
    return addPseudoSeparatorWithHeight(menu, 4);
}

QAction* addSeparator(QMenu* menu)
{
    return menu ? menu->addSeparator() : nullptr;
}

void addSeparatorIfNecessary(QMenu* menu)
{
    if (!menu || menu->actions().isEmpty() || menu->actions().last()->isSeparator())
        return;
    menu->addSeparator();
}

void removeTrailingSeparators(QMenu* menu)
{
    if (!menu)
        return;
    while (!menu->actions().isEmpty() && menu->actions().last()->isSeparator())
        discardItem(menu, menu->actions().last());
}

QList<QAction*> autoreleasedCopiedMenuItems(const QMenu* menu)
{
    return menu ? menu->actions() : QList<QAction*>();
}

const ZRTextAttributes& smallMenuAttributes()
{
    static const ZRTextAttributes attributes = attributesWithFont(smallSystemFont(false));
    return attributes;
}

const ZRTextAttributes& emphasizedSmallMenuAttributes()
{
    static const ZRTextAttributes attributes = attributesWithFont(smallSystemFont(true));
    return attributes;
}

const ZRTextAttributes& disabledSmallMenuAttributes()
{
    static const ZRTextAttributes attributes = attributesWithFont(smallSystemFont(false),
        QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    return attributes;
}

const ZRTextAttributes& italicSmallMenuAttributes()
{
    static const ZRTextAttributes attributes = [] {
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(int(ZRSystemFontSizeForControlSize(ZRSmallControlSize)));
        font.setItalic(true);
        if (!QFontInfo(font).italic())
            return disabledSmallMenuAttributes();
        return attributesWithFont(font);
    }();
    return attributes;
}

QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view, const QPointF& location,
    int controlSize)
{
    if (!menu || !view)
        return nullptr;
    const QFont previousFont = menu->font();
    const bool hadOwnFont = menu->testAttribute(Qt::WA_SetFont);
    if (controlSize != ZRRegularControlSize)
        menu->setFont(ZRSystemFontOfSize(ZRSystemFontSizeForControlSize(controlSize)));
    QAction* chosen = menu->exec(view->mapToGlobal(location.toPoint()));
    if (controlSize != ZRRegularControlSize) {
        if (hadOwnFont)
            menu->setFont(previousFont);
        else
            menu->setFont(QFont());
    }
    return chosen;
}

QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view, int controlSize)
{
    const QPointF location = event && view ? view->mapFromGlobal(event->globalPosition()) : QPointF();
    return popUpWithEvent(menu, event, view, location, controlSize);
}

QAction* popUpWithEvent(QMenu* menu, const QSinglePointEvent* event, QWidget* view)
{
    return popUpWithEvent(menu, event, view, ZRRegularControlSize);
}
