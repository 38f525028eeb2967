#pragma once

#include "metadata/info/ZRMainControllerInfoEditor.h"
#include "metadata/smarteditor/ZRMainControllerSmartPlaylistEditor.h"
#include "platform/values/ZRValue.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class ZRAutoTagLookup;

// Metadata and tagging's part of the application controller: the info editor
// (metadata/info/ZRMainControllerInfoEditor.h), the smart playlist editor
// (metadata/smarteditor/ZRMainControllerSmartPlaylistEditor.h) and the rest below.
//
// Still to come with metadata editing: tag completion, the auto-tag menu and
// applying matches, batch rename.
class ZRMainControllerMetadata : public ZRMainControllerInfoEditor, public ZRMainControllerSmartPlaylistEditor {
public:
    // The auto-tag keyword map, product-search attribute -> tag name, kept in the
    // user default "Auto-Tag Keywords": made with its default entries and stored
    // there on first use when the default is absent, and kept for the process.
    ZRDictionary autoTagNames();
    // Stores the trimmed tag name for the attribute and writes the whole map back.
    void setAutoTagName(const QString& name, const QString& keyword);
    // The attribute's tag name, else the fallback attribute's; empty when none.
    QString autoTagNameForKeyword(const QString& keyword);
    QString autoTagNameForKeywordFallBackToKeyword(const QString& keyword, const QString& fallbackKeyword);

    // The product search (src/metadata/autotag/, docs/auto-tagging.md): the
    // matches for a title, blocking for up to 5 s; the error is "Internet
    // Connection Failed" or "No Matches" (not localized here). The movie's form
    // searches for its display name without extension unless given a name.
    ZRArray autoTagMatchesForName(const QString& name, QString* error);
    ZRArray autoTagMatchesForItem(const ZRValue& movie, const QString& name, QString* error);
    // The search with the settings of now, for a thread to run.
    ZRAutoTagLookup autoTagLookup();
    // Gives the movie the match's tags (its first match when none is given);
    // with requireEmptyTags, only a movie without tags of its own.
    // Still to come with the auto-tag menu and applying matches: the tags, the raw
    // items and the cover address; until then the movie is left as it is (false).
    bool autoTagItem(const ZRValue& movie, const ZRDictionary& match, const QString& separator, bool requireEmptyTags);

    // Writes the name, location, rating and every tag of the sender's movies to a
    // CSV file the user chooses (src/metadata/export/).
    void exportMetadataCSV(QObject* sender);

    // Tag completion: the known tag names beginning with the prefix (null: all), and
    // a tag's known values beginning with the prefix, those of the movies first.
    // Still to come with tag completion: the tag census; until then none.
    QStringList tagNamesWithPrefix(const QString& prefix);
    QStringList valuesForTagPrefixPreferValuesFromMovieRepresentations(
        const QString& tag, const QString& prefix, const ZRArray& movies);
    // The completions of the partial word typed into a cell of the control (a
    // table), the one to preselect in the index (-1: none).
    // Still to come with tag completion: none until then.
    QStringList controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        QWidget* control, const QString& partialWord, int* selectedIndex);

protected:
    ZRMainControllerMetadata() = default;
    ~ZRMainControllerMetadata() = default;

private:
    ZRDictionary m_autoTagNames;
};
