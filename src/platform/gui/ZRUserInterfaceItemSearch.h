#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

// Answers the search field of the application's Help menu with items of its own
// (help pages, for example).
class ZRUserInterfaceItemSearchHandler {
public:
    virtual ~ZRUserInterfaceItemSearchHandler() = default;
    // Calls the handler once with the items that match the query (at most the
    // limit when it is positive).
    virtual void searchForItemsWithSearchString(
        const QString& searchString, int resultLimit, const std::function<void(const ZRArray& items)>& matchedItemHandler)
        = 0;
    // The titles an item is listed with (the first is shown).
    virtual QStringList localizedTitlesForItem(const ZRValue& item) = 0;
    // The user chose the item.
    virtual void performActionForItem(const ZRValue& item) = 0;
};

// The search of the Help menu: a search field at the top of the menu; what it
// finds is listed below it, the items of every registered handler in turn, and
// choosing one performs it.
class ZRUserInterfaceItemSearch {
public:
    static constexpr int kResultLimit = 10;
    // A handler is registered once; it must outlive its registration.
    static void registerUserInterfaceItemSearchHandler(ZRUserInterfaceItemSearchHandler* handler);
    static void unregisterUserInterfaceItemSearchHandler(ZRUserInterfaceItemSearchHandler* handler);
    static QList<ZRUserInterfaceItemSearchHandler*> handlers();

    // Puts the search field at the top of the menu (once per menu).
    static void installSearchField(QMenu* helpMenu);
    // Replaces the result items of the menu with those that match the text.
    static void showResultsForSearchString(QMenu* helpMenu, const QString& searchString);
};
