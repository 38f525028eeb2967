#pragma once

#include "app/dragging/ZRItemPlaces.h"
#include "platform/values/ZRValue.h"

class ZRMainController;

// The operations a drag may have: none, copy (into static playlists, a new
// playlist, files from outside) and move (everything else). The values are Qt's
// drop actions.
enum class ZRDragOperation { None = 0, Copy = 1, Move = 2 };

// Which operation dragging library items to a place may have: the items X, the
// proposed parent P (nil: the top level), the index among P's raw children (-1: onto
// P), whether the library outline asks (its display mode limits where movies may go)
// and whether a new playlist may be made (then the storage it is to be made in is
// answered). Items that are no longer in the tree are left out; with none left the
// drag is none.
class ZRDragOperationRule {
public:
    ZRDragOperationRule(ZRMainController& controller, ZRItemPlaces& places);

    ZRDragOperation operation(const ZRArray& items, const ZRDictionary& parent, qsizetype index, bool inOutlineView,
        ZRDictionary* createPlaylist);

    // Whether a drop from outside that offers the library's types may go onto the
    // parent (nil, or no container: anywhere). Generated subgroups take files only
    // in the smart-group storage with a branch; other containers only in the Library
    // or the Temporary storage.
    static bool shouldDragExternalItemsToProposedParent(ZRMainController& controller, const ZRValue& parent);

private:
    struct Target;
    bool allowsItem(const ZRValue& item, const ZRItemPlaces::Place& place, const Target& target, bool single,
        bool& copy) const;
    bool allowsMovie(const ZRValue& item, const ZRItemPlaces::Place& place, const Target& target, bool& copy) const;
    bool allowsContainer(const ZRValue& item, const ZRItemPlaces::Place& place, const Target& target) const;

    ZRMainController& m_controller;
    ZRItemPlaces& m_places;
};
