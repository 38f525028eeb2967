#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

class ZRMovieRepresentationPrototype;

// The metadata of movies as comma-separated text for spreadsheets: a header
// "Name", "Location", "Rating" and one column per tag of the library's census
// (allTagTypes: lower-case name -> ZRTagTypeEntry, in the order of the lower-case
// names by ZRSortStrings, headed by each tag's display name), then one line per
// movie. Fields are quoted as ZRCSVStringWithField does (comma, double quote or
// any line break); lines are joined by "\n", with none after the last.
class ZRMetadataCSV {
public:
    explicit ZRMetadataCSV(const ZRDictionary& tagTypes);

    QString headerLine() const;
    // Display name, location key, rating (0 when unrated), the value of each tag
    // column (empty when the movie lacks the tag).
    QString lineForMovie(ZRMovieRepresentationPrototype& movie) const;
    // The header and a line for each movie of the list, in its order.
    QString stringWithMovies(const ZRArray& movies) const;

    // Writes the text as UTF-8 without byte-order mark, replacing the file only
    // once all of it is written; false when it cannot be written.
    static bool writeToPath(const QString& text, const QString& path);

private:
    void appendLineForMovie(QString& text, ZRMovieRepresentationPrototype& movie) const;

    QStringList m_tagKeys;   // lower-case tag names, in column order
    QStringList m_tagNames;  // their display names
};
