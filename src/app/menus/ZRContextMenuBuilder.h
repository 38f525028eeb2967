#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class ZRMainController;

// Builds the context menu "Context" of library items (the grid's, the group list's,
// the outline's and the player's menus all come from here): the header for a
// single item, the online part for online items, the movie items with their
// represented objects (docs/menus.md), and the delete item. Every item carries what
// its action needs, so that nothing depends on the selection when it runs.
class ZRContextMenuBuilder {
public:
    explicit ZRContextMenuBuilder(ZRMainController& controller);
    // A new menu; the caller owns it.
    QMenu* build(const ZRArray& items, const ZRArray& infoPool, bool addSortAndRearrangeMenus);

private:
    // What one pass over the collected movies found.
    struct Scan {
        QStringList onlineURLStrings;
        ZRValue firstOnlineMovie;
        bool sawUnwatched = false;
        bool sawWatched = false;
        bool anyMissing = false;
    };
    Scan scanMovies(const ZRArray& movies) const;
    // The header for one item (smart playlist, playlist folder, presentation mode);
    // answers the delete item's title it chose, or a null string.
    QString addHeader(const ZRArray& items, const ZRArray& infoPool);
    void addPresentationModeItems();
    void addOnlinePart(const ZRArray& movies, const Scan& scan);
    void addMovieItems(const ZRArray& items, const ZRArray& movies, const Scan& scan, bool addSortAndRearrangeMenus);
    void addSaveAndConvertItems(const ZRArray& movies);
    void addSingleMovieItems(const ZRValue& movie);
    void addOpenWithSubmenus(const ZRArray& movies, bool anyMissing);
    void addDeleteItem(const ZRArray& items, const QString& headerDeleteTitle);
    // An item aimed at the controller's named action.
    template <class Owner, class Sender>
    QAction* addItem(const QString& title, const char* actionName, void (Owner::*action)(Sender*),
        const ZRValue& represented, int tag = 0);

    ZRMainController& m_controller;
    QMenu* m_menu = nullptr;
    ZRDictionary m_infoRecord;
};
