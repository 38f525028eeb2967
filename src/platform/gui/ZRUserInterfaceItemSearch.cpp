/*
 * Keeps the list of registered search handlers and shows their answers inside a menu.
 * installSearchField puts a line edit at the top, and each change of its text runs
 * showResultsForSearchString, which clears the previous results and inserts new ones behind the
 * field. The inserted actions carry a marker property, by which the next run finds them again.
 */
#include "platform/gui/ZRUserInterfaceItemSearch.h"

#include "platform/ZRLocalizedString.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>

namespace {
// The list is made at the first call, so a handler may register while other static objects are
// still being constructed.
QList<ZRUserInterfaceItemSearchHandler*>& registeredHandlers()
{
    static QList<ZRUserInterfaceItemSearchHandler*> handlers;
    return handlers;
}

const char* const kResultProperty = "ZRUserInterfaceItemSearchResult";
const char* const kFieldName = "ZRUserInterfaceItemSearchField";
} // namespace

void ZRUserInterfaceItemSearch::registerUserInterfaceItemSearchHandler(ZRUserInterfaceItemSearchHandler* handler)
{
    if (handler && !registeredHandlers().contains(handler))
        registeredHandlers().append(handler);
}

void ZRUserInterfaceItemSearch::unregisterUserInterfaceItemSearchHandler(ZRUserInterfaceItemSearchHandler* handler)
{
    registeredHandlers().removeAll(handler);
}

QList<ZRUserInterfaceItemSearchHandler*> ZRUserInterfaceItemSearch::handlers()
{
    return registeredHandlers();
}

void ZRUserInterfaceItemSearch::installSearchField(QMenu* helpMenu)
{
    if (!helpMenu || helpMenu->findChild<QLineEdit*>(QLatin1String(kFieldName)))
        return;
    auto* field = new QLineEdit(helpMenu);
    field->setObjectName(QLatin1String(kFieldName));
    field->setPlaceholderText(ZRLocalizedString("Search"));
    field->setClearButtonEnabled(true);
    auto* fieldItem = new QWidgetAction(helpMenu);
    fieldItem->setDefaultWidget(field);
    QAction* first = helpMenu->actions().value(0);
    helpMenu->insertAction(first, fieldItem);
    QPointer<QMenu> menu(helpMenu);
    QObject::connect(field, &QLineEdit::textChanged, helpMenu, [menu](const QString& text) {
        if (menu)
            showResultsForSearchString(menu, text);
    });
}

void ZRUserInterfaceItemSearch::showResultsForSearchString(QMenu* helpMenu, const QString& searchString)
{
    if (!helpMenu)
        return;
    // actions() returns a list of its own, so removing items from the menu does not disturb the
    // loop. The menu's own items lack the marker and stay.
    for (QAction* item : helpMenu->actions()) {
        if (item->property(kResultProperty).toBool()) {
            helpMenu->removeAction(item);
            item->deleteLater();
        }
    }
    if (searchString.trimmed().isEmpty())
        return;
    // The results follow the search field, before the menu's own items.
    QAction* before = helpMenu->actions().value(1);
    const auto insert = [helpMenu, &before](QAction* item) {
        item->setProperty(kResultProperty, true);
        helpMenu->insertAction(before, item);
    };
    bool found = false;
    for (ZRUserInterfaceItemSearchHandler* handler : registeredHandlers()) {
        // The callback refers to locals of this function, so a handler must call it before its
        // search returns, not later.
        handler->searchForItemsWithSearchString(searchString, kResultLimit, [&](const ZRArray& items) {
            for (const ZRValue& item : items) {
                auto* result = new QAction(handler->localizedTitlesForItem(item).value(0), helpMenu);
                // A result can stay in the menu after its handler was unregistered. The pointer is
                // therefore looked up in the list before it is used.
                QObject::connect(result, &QAction::triggered, helpMenu, [handler, item] {
                    if (registeredHandlers().contains(handler))
                        handler->performActionForItem(item);
                });
                insert(result);
                found = true;
            }
        });
    }
    if (!found) {
        auto* none = new QAction(ZRLocalizedString("No Matches"), helpMenu);
        none->setEnabled(false);
        insert(none);
    }
    auto* separator = new QAction(helpMenu);
    separator->setSeparator(true);
    insert(separator);
}
