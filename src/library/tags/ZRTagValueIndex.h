#pragma once

#include "platform/values/ZRValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The movies of the library by the components of their value of one tag, so that
// listing the movies that share a value (the tag browser) is a look-up rather than
// a walk of every movie at every opening. The table of a tag is made at its first
// request, from the movies the index was made with; the library drops the index at
// every model rebuild (every edit of tags ends in one).
class ZRTagValueIndex {
public:
    // The movies (originals, in the library's order) the tables are made from.
    explicit ZRTagValueIndex(const ZRArray& movies);

    // The movies whose value of the tag has the component (both lower case,
    // trimmed), once for every such component of a movie's value, sorted in the
    // library's default order. An empty array for an unknown tag or component.
    ZRArray sortedMoviesWithComponent(const QString& lowercaseTag, const QString& lowercaseComponent);

    // The value split at the stored separator (";") into trimmed, non-empty
    // components, in order.
    static QStringList valueComponents(const QString& value);

private:
    struct Table {
        QHash<QString, ZRArray> moviesByComponent;
        // The components whose lists are sorted already.
        QHash<QString, bool> sorted;
    };
    Table& tableForTag(const QString& lowercaseTag);

    ZRArray m_movies;
    QHash<QString, Table> m_tables;
};
