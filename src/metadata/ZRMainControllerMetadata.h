#pragma once

#include "platform/values/ZRValue.h"

#include <functional>

class QKeyEvent;
class QObject;
class ZRAutoTagLookup;

// Metadata and tagging's part of the application controller.
//
// Still to come with metadata editing: the info editor, tag completion, the
// auto-tag menu and applying matches, batch rename and the smart playlist editor.
class ZRMainControllerMetadata {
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

    // A modifier key went down or up (null: the main window became key): switches
    // the images of the rotate button, the library add button and the info
    // editor's tag delete button.
    // Still to come with the info editor: the switching; a test's stand-in is
    // called in its place.
    void flagsChanged(QKeyEvent* event);
    // Opens the info panel for the current movie or the selection.
    // Still to come with the info editor.
    void showMovieInfo(QObject* sender);
    // Makes a new smart playlist and opens the smart playlist editor on it.
    // Still to come with the smart playlist editor.
    void addSmartPlaylist(QObject* sender);
    using ZRFlagsChangedStandIn = std::function<void(QKeyEvent* event)>;
    void setFlagsChangedStandIn(ZRFlagsChangedStandIn standIn) { m_flagsChangedStandIn = std::move(standIn); }

protected:
    ZRMainControllerMetadata() = default;
    ~ZRMainControllerMetadata() = default;

private:
    ZRDictionary m_autoTagNames;
    ZRFlagsChangedStandIn m_flagsChangedStandIn;
};
