#pragma once

#include "metadata/autotag/ZRAutoTagOptions.h"
#include "platform/ZRXMLDocument.h"

#include <QStringList>

// Makes a match (ZRAutoTagMatch) of one "Item" of a product search's answer:
// its title, the values of the mapped attributes, the reviews, the genres found in
// its browse nodes and the large image's address. Elements are matched by their
// local names. Any thread; the options are its own.
class ZRAutoTagItemReader {
public:
    explicit ZRAutoTagItemReader(ZRAutoTagOptions options);

    // The match; nil for an item without children. Removes the item's offers and
    // recommendations from the document before taking its XML text.
    ZRDictionary infoAutoTagValuesForXMLItem(const ZRXMLDocument& document, ZRXMLDocument::Node item) const;
    // Appends the value to the attribute's tag in the tag values (tag name ->
    // array), shaped as the attribute wants: the year of a release date, the
    // rating without its explanation (when asked), a review as plain text; nothing
    // for an empty value, an attribute without tag name, or an actor beyond the cap.
    void storeValue(QString value, const QString& attributeName, ZRDictionary& tagValues) const;
    // Adds the names of browse nodes that lie directly under a node named
    // "Genres", at most two ancestor steps above the given nodes.
    static void collectGenres(
        QStringList& genres, const QList<ZRXMLDocument::Node>& browseNodes, const QString& parentName, int recursion);

    // The attribute names with a role of their own.
    static inline const QString GenreAttribute = QStringLiteral("Genre");
    static inline const QString ReviewAttribute = QStringLiteral("EditorialReviews");

private:
    void readAttributes(ZRXMLDocument::Node attributes, ZRDictionary& match, ZRDictionary& tags) const;
    void readReviews(ZRXMLDocument::Node reviews, ZRDictionary& tags) const;
    void readGenres(ZRXMLDocument::Node browseNodes, ZRDictionary& tags) const;

    ZRAutoTagOptions m_options;
};
