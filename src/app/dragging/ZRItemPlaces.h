#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>

#include <vector>

class ZRMainController;

// Where dragged items stand in the library tree: the list that holds each (its
// parent's raw children, or the top-level storages), the parent and the chain of
// ancestors. The items of a drag mostly come from few lists, so every list found is
// remembered with a table of its items (by identity) and asked first; the tree is
// searched only for an item that is in none of them. A remembered place whose list
// no longer holds the item there is searched again. One instance serves one drag:
// the validations while it hovers, or one drop.
class ZRItemPlaces {
public:
    struct Place {
        ZRArray list;        // nil: the item is no longer in the tree
        ZRDictionary parent; // nil at the top level
        ZRArray ancestors;   // from the parent up to the storage; empty at the top level
        qsizetype index = -1;

        bool isInTree() const { return !list.isNil(); }
        // The storage at the top of the ancestry (nil at the top level).
        ZRDictionary storage() const;
    };

    explicit ZRItemPlaces(ZRMainController& controller);

    Place placeOf(const ZRValue& item);

private:
    struct KnownList {
        Place place;
        QHash<const void*, qsizetype> indexes;
    };
    void remember(const Place& place);

    ZRMainController& m_controller;
    std::vector<KnownList> m_lists;
};
