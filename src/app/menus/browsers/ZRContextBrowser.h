#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the context browser ("Other Contexts") shows of a movie: every other place
// of the library tree where the same movie occurs (the original in its groups, its
// proxies in static playlists, smart playlists and their subgroups), as an
// indented tree of the groups that lead there.
//
// The search walks the Library and Smart Groups storages and descends only into
// groups that lead to the movie (from an index made once after each change of the
// library), so an opening costs what the branches that hold it hold.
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

    // Where the movies stand in the searched storages (the Library and Smart
    // Groups storages): made in one walk, kept until the library changes.
    class Index {
    public:
        Index(const ZRArray& library, const ZRValue& libraryStorage, const ZRValue& smartGroupStorage);
        // Whether it was made from this library (the controller's array of storages).
        bool isOfLibrary(const ZRArray& library) const { return m_library.isIdenticalTo(library); }
        // The groups on the ways down to the containers that hold a movie
        // standing for the original (itself or a proxy of it).
        QSet<const void*> groupsLeadingTo(const void* original) const;

    private:
        void walk(const ZRValue& container);
        ZRArray m_library;
        QHash<const void*, QList<const void*>> m_holders;
        QHash<const void*, const void*> m_parents;
    };

    // The entries for the movie; the very item given (the place that was clicked)
    // is not listed. The storages are those of the library searched at the top.
    static QList<Entry> entriesForMovie(const ZRValue& movie, const ZRArray& topLevelStorages,
        const ZRValue& libraryStorage, const ZRValue& smartGroupStorage, bool showPositions, const Index& index);

    static inline const QString DelegateKey = QStringLiteral("_ContextBrowserMenuDelegate_");

private:
    struct Search;
};
