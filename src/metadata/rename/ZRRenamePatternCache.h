#pragma once

#include <QHash>
#include <QString>

class ZRMovieRepresentationPrototype;

// The expansions of rename patterns while the info panel is open: pattern text ->
// the movie's unique library ID -> expanded text. A movie's expansion of a pattern
// is made once, so the names stay as the movie's tags were when first asked, even
// after the tags were edited in the panel; the panel empties the cache when it
// closes.
class ZRRenamePatternCache {
public:
    // The pattern expanded for the movie; the pattern itself without a movie or
    // for an empty pattern.
    QString expandedPattern(const QString& pattern, ZRMovieRepresentationPrototype* movie);

    void clear() { m_expansions.clear(); }
    bool isEmpty() const { return m_expansions.isEmpty(); }

private:
    struct Expansions {
        bool hasPlaceholders = false;
        QHash<QString, QString> byUniqueID;
    };
    QHash<QString, Expansions> m_expansions;
};
