#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the context browser ("Other Contexts") shows of a movie: every other place
// of the library tree where the same movie occurs (the original in its groups, its
// proxies in static playlists, smart playlists and their subgroups), as an
// indented tree of the groups that lead there.
//
// The search walks the Library and Smart Groups storages and descends only into
// groups whose movies (without proxies) contain the movie, so its cost follows the
// branches that hold it, not the size of the library.
class ZRContextBrowser {
public:
    struct Entry {
        enum Kind { Heading, Place, Separator };
        Kind kind = Heading;
        QString title; // a heading's group name; a place's container name
        // A heading's group or storage; a place's movie item (the match).
        ZRValue item;
        // A place's container.
        ZRValue container;
        int indentation = 0;
        // A place's 1-based position among the container's sorted movies and
        // their number; 0 when positions are not shown or it is not among them.
        qsizetype position = 0;
        qsizetype count = 0;
    };

    // The entries for the movie; the very item given (the place that was clicked)
    // is not listed. The storages are those of the library searched at the top.
    static QList<Entry> entriesForMovie(
        const ZRValue& movie, const ZRArray& topLevelStorages, const ZRValue& libraryStorage,
        const ZRValue& smartGroupStorage, bool showPositions);

    static inline const QString DelegateKey = QStringLiteral("_ContextBrowserMenuDelegate_");

private:
    struct Search;
};
