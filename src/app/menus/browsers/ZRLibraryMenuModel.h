#pragma once

#include "platform/values/ZRValue.h"

#include <QSet>

// What the library menu lists: which storages and containers appear, how a
// group's submenu is laid out (its groups, a separator, its movies), and the
// filtered list's limit. The menu is filled lazily: a submenu asks for its
// layout only when it opens.
class ZRLibraryMenuModel {
public:
    // A filtered list shows this many movies, then a line with the number left.
    static constexpr qsizetype kFilteredMovieLimit = 25;

    // Top-level storages that the menu lists: not the Online, Downloads and
    // Conversions storages, and none without children.
    static bool listsStorage(const ZRValue& storage);
    // Containers below the storages that the menu lists: not the online ones
    // (online role "Online" or "YouTube").
    static bool listsContainer(const ZRValue& container);

    // The lines of a group's submenu: its sorted children, with a separator
    // between the leading groups and the movies that follow them.
    struct SubmenuLayout {
        ZRArray children;
        // 0: no separator; else the line at which it stands.
        qsizetype separatorIndex = 0;
        // The number of lines: 1 for an empty group (its "Empty" line).
        qsizetype lineCount = 0;
        // The child a line stands for (nil for the separator and the "Empty" line).
        ZRValue childAtLine(qsizetype line) const;
        bool isSeparatorLine(qsizetype line) const { return separatorIndex > 0 && line == separatorIndex; }
    };
    static SubmenuLayout submenuLayoutForContainer(const ZRValue& container);

    // The identities of the containers above the current movie (they show the
    // mixed state).
    static QSet<const void*> identities(const ZRArray& items);
};
