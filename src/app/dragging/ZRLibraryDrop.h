#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QUrl>

#include <vector>

class QMimeData;
class ZRMainController;

// One drop into the library: the dragged library items of this process's drag, or
// files, tracks and web addresses from outside, put into the target list T (the raw
// children of the parent P) at an index (-1: appended). Answers whether the library
// changed; a drop that cannot be placed changes nothing.
//
// Dragged items are moved (taken out of their lists), copied into a static playlist
// (its "Static Proxies" gains their unique IDs, T their static-playlist proxies), or
// tag the movies with a generated subgroup's branch; onto the Playlists storage they
// make a new static playlist. Items that left the tree while the drag went on are
// skipped. Drops from outside become new movies (in the downloads container when P
// is a generated subgroup, tagged with its branch). Crawling waits while the drop
// runs; moved or added files are organised into the library folder as the settings
// ask.
class ZRLibraryDrop {
public:
    explicit ZRLibraryDrop(ZRMainController& controller);

    bool drop(const QList<QUrl>& fileURLs, const QMimeData* dragged, qsizetype index, const ZRArray& siblings,
        const ZRDictionary& parent, bool dropOnParent);

    // The index in the raw children that an index in the displayed (filtered or
    // sorted) list stands for: 0 for a negative index, the raw count at or past the
    // displayed list's end, else the raw position of the displayed item there (0 when
    // it is not among the raw children).
    static qsizetype dropIndexInRawArray(const ZRArray& raw, qsizetype index, const ZRArray& filtered);

private:
    bool dropDraggedItems(const ZRArray& items, qsizetype index, ZRArray siblings, const ZRDictionary& parent,
        bool dropOnParent);
    bool makePlaylist(const ZRArray& items, const ZRDictionary& storage);
    bool dropFromOutside(const QList<QUrl>& fileURLs, const QMimeData* dragged, qsizetype index, ZRArray siblings,
        ZRDictionary parent);
    // The dropped items with the chain of ancestors they stand under now, so that
    // updating their files' locations needs no search of the tree per item.
    void addDropped(const ZRValue& item, const ZRArray& ancestors);
    ZRArray targetAncestors(const ZRDictionary& parent);
    void organise(const ZRDictionary& parent);

    struct DroppedRun {
        ZRArray items;
        ZRArray ancestors;
    };
    ZRMainController& m_controller;
    bool m_moveOrCopyToLibrary = false;
    ZRArray m_organiseList;
    std::vector<DroppedRun> m_dropped;
    ZRArray m_targetAncestors;
};
