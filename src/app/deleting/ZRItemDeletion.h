#pragma once

#include "app/deleting/ZRDeletionPlan.h"
#include "library/items/ZRLibraryItem.h"

#include <QSet>

class ZRMainController;

// One deletion of library items, from deciding what each item's "delete" means
// through the confirmation and the Trash question to the removal, the Trash and
// the blacklist. The plan is acted on only once the questions are answered, so
// Cancel at any alert changes nothing. While the alerts are open, refreshes asked
// for meanwhile wait (the removal acts on the tree it collected) and run once after.
class ZRItemDeletion {
public:
    ZRItemDeletion(ZRMainController& controller, bool confirm, bool confirmTrash, bool updateUI);

    // Answers whether the library changed.
    bool run(const ZRArray& items);
    // Whether deleting the items would ask the Trash question (an end of the
    // application nobody asked for cannot ask it).
    bool wouldAskTrashQuestion(const ZRArray& items);
    // Whether the run took the item out of the tree.
    bool removedItem(const ZRValue& item) const { return m_removed.contains(ZRLibraryItemIdentity(item)); }

private:
    ZRDeletionPlan sortItems(const ZRArray& items);
    // Steps after the plan; false when the user cancelled.
    bool confirmRemoval(const ZRDeletionPlan& plan, bool someMoviesCameThroughProxies, bool collectedMovies);
    ZRArray moviesInLibraryFolders(const ZRArray& movies);
    bool asksTrashQuestion() const;
    bool chooseFilesToTrash(const ZRArray& movies, QStringList* filesToTrash, QStringList* keptFiles);
    void pauseCurrentMovieWhenAmong(const ZRArray& movies);
    void resumePausedMovie();
    bool actOnSortedItems(const ZRDeletionPlan& plan);
    void closeCurrentMovieWhenDeleted(const ZRArray& deleteList);
    bool removeFromTree(const ZRArray& deleteList);
    void stopWhatDependsOn(const ZRArray& movies);
    void closeCurrentMovie();
    void moveFilesToTrash(const QStringList& files);
    bool finish(bool changed);

    ZRMainController& m_controller;
    const bool m_confirm;
    const bool m_confirmTrash;
    const bool m_updateUI;
    bool m_confirmationShown = false;
    bool m_pausedCurrentMovie = false;
    QSet<const void*> m_removed;
};
