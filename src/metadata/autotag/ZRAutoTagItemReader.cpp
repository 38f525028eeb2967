/*
 * Turns one item element of a product-search answer into a match record: title, cover address, tag
 * values and the item's XML. The item's children are visited once, and each known kind goes to its
 * own reader. Attributes and reviews pass through storeValue, which maps the attribute to a tag
 * name by the options and tidies the text, while genres are gathered by climbing the browse nodes'
 * ancestors. The visit also removes bulky parts from the document, so the XML is taken last.
 */
#include "metadata/autotag/ZRAutoTagItemReader.h"

#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "metadata/autotag/ZRAutoTagMatch.h"

#include <QUrl>

#include <algorithm>

namespace {
using Node = ZRXMLDocument::Node;

// Addresses from an answer are used only when they are web addresses.
bool isWebAddress(const QString& text)
{
    // Text without a scheme, such as a relative path, fails here as well.
    const QString scheme = QUrl(text).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

ZRAutoTagItemReader::ZRAutoTagItemReader(ZRAutoTagOptions options)
    : m_options(std::move(options))
{
}

ZRDictionary ZRAutoTagItemReader::infoAutoTagValuesForXMLItem(const ZRXMLDocument& document, Node item) const
{
    const QList<Node> children = ZRXMLDocument::childElements(item);
    if (children.isEmpty())
        return {};
    ZRDictionary match = ZRDictionary::create();
    ZRDictionary tags = ZRDictionary::create();
    // The tags go into the match while still empty, and the readers fill them afterwards, so both
    // must stay the same record.
    match.setObject(tags, ZRAutoTagMatch::TagsKey);
    for (Node child : children) {
        const QString name = ZRXMLDocument::localName(child);
        if (name == QLatin1String("ItemAttributes")) {
            readAttributes(child, match, tags);
        } else if (name == QLatin1String("LargeImage")) {
            const QString address = ZRXMLDocument::stringValue(ZRXMLDocument::firstChildElement(child, QStringLiteral("URL"))).trimmed();
            if (isWebAddress(address))
                match.setObject(address, ZRAutoTagMatch::CoverURLKey);
        } else if (name == QLatin1String("EditorialReviews")) {
            readReviews(child, tags);
        } else if (name == QLatin1String("BrowseNodes")) {
            readGenres(child, tags);
        } else if (name == QLatin1String("OfferSummary") || name == QLatin1String("Offers")
            || name == QLatin1String("SimilarProducts") || name == QLatin1String("ListmaniaLists")) {
            // This changes the caller's document despite the const reference. The list of children
            // was collected before the loop, so the removal does not disturb the walk.
            ZRXMLDocument::removeNode(child);
        }
    }
    // Has to follow the loop, or the removed elements would still be in the stored text.
    match.setObject(ZRArray { document.xmlString(item) }, ZRAutoTagMatch::RawXMLItemsKey);
    return match;
}

void ZRAutoTagItemReader::readAttributes(Node attributes, ZRDictionary& match, ZRDictionary& tags) const
{
    for (Node attribute : ZRXMLDocument::childElements(attributes)) {
        const QString value = ZRXMLDocument::stringValue(attribute);
        if (value.isEmpty())
            continue;
        const QString name = ZRXMLDocument::localName(attribute);
        if (name == QLatin1String("Title"))
            match.setObject(value, ZRAutoTagMatch::TitleKey);
        // A title is stored twice over: as the match's title above and, if the options name a tag
        // for it, as a tag value.
        storeValue(value, name, tags);
    }
}

void ZRAutoTagItemReader::readReviews(Node reviews, ZRDictionary& tags) const
{
    for (Node review : ZRXMLDocument::childElements(reviews, QStringLiteral("EditorialReview"))) {
        const Node content = ZRXMLDocument::firstChildElement(review, QStringLiteral("Content"));
        if (content)
            storeValue(ZRXMLDocument::stringValue(content), ReviewAttribute, tags);
    }
}

void ZRAutoTagItemReader::readGenres(Node browseNodes, ZRDictionary& tags) const
{
    // Without a tag name for genres the walk would have nowhere to put its result.
    const QString genreTag = m_options.tagNameForKeyword(GenreAttribute);
    if (genreTag.isEmpty())
        return;
    QStringList genres;
    collectGenres(genres, ZRXMLDocument::childElements(browseNodes), QString(), 0);
    if (genres.isEmpty())
        return;
    // ZRSortStrings compares three ways; "< 0" makes it the strict order std::sort requires.
    std::sort(genres.begin(), genres.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    // Sets the whole list, replacing one already stored under this tag, whereas storeValue
    // appends.
    tags.setObject(ZRArray::fromStringList(genres), genreTag);
}

void ZRAutoTagItemReader::storeValue(QString value, const QString& attributeName, ZRDictionary& tagValues) const
{
    const QString tagName = m_options.tagNameForKeyword(attributeName);
    if (value.isEmpty() || tagName.isEmpty())
        return;
    // Cuts a date to its year, "1999-03-31" to "1999", and a rating at its first parenthesis,
    // "PG-13 (violence)" to "PG-13"; a rating without one is kept whole.
    if (attributeName.endsWith(QLatin1String("ReleaseDate")))
        value = value.left(4);
    else if (attributeName == QLatin1String("AudienceRating") && m_options.cutRatingExplanations)
        value = value.left(value.indexOf(u'(') < 0 ? value.size() : value.indexOf(u'(')).trimmed();
    else if (attributeName == ReviewAttribute)
        value = stringByTidyingHTML(value);
    // Tested again because the cutting can leave nothing, as with the rating "(none)"; no list has
    // been made for the tag yet.
    if (value.isEmpty())
        return;
    // Attributes mapped to the same tag name share one list, in document order.
    ZRArray values = tagValues.arrayForKey(tagName);
    if (values.isNil()) {
        values = ZRArray::create();
        tagValues.setObject(values, tagName);
    }
    // The cap counts every value under the tag; with a cap of 3 the fourth is dropped, and 0 or
    // less means no limit.
    if (attributeName == QLatin1String("Actor") && m_options.actorsCap > 0 && values.count() >= m_options.actorsCap)
        return;
    values.addObject(value);
}

// Finds the names directly below a "Genres" node. For "Crime" with the ancestor "Drama", whose
// ancestor is "Genres", the third level adds "Drama", not "Crime".
void ZRAutoTagItemReader::collectGenres(
    QStringList& genres, const QList<Node>& browseNodes, const QString& parentName, int recursion)
{
    for (Node node : browseNodes) {
        const QString name = ZRXMLDocument::stringValue(ZRXMLDocument::firstChildElement(node, QStringLiteral("Name")));
        const Node ancestors = ZRXMLDocument::firstChildElement(node, QStringLiteral("Ancestors"));
        if (name == QLatin1String("Genres")) {
            // Several browse nodes can lead to the same genre, which is listed once.
            if (!parentName.isEmpty() && !genres.contains(parentName))
                genres.append(parentName);
            return;
        }
        // Levels 0, 1 and 2 are visited, which bounds the climb however deep the ancestors nest.
        if (recursion < 2 && !name.isEmpty() && ancestors)
            collectGenres(genres, ZRXMLDocument::childElements(ancestors), name, recursion + 1);
    }
}
