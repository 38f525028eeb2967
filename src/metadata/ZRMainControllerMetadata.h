#pragma once

#include "metadata/info/ZRMainControllerInfoEditor.h"
#include "platform/values/ZRValue.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// Metadata and tagging's part of the application controller: the info editor
// (metadata/info/ZRMainControllerInfoEditor.h) and the rest below.
//
// Still to come with metadata editing: tag completion, the auto-tag lookup and its
// background queue, batch rename, CSV export and the smart playlist editor.
class ZRMainControllerMetadata : public ZRMainControllerInfoEditor {
public:
    // The auto-tag keyword map, product-search attribute -> tag name, kept in the
    // user default "Auto-Tag Keywords": made with its default entries and stored
    // there on first use when the default is absent, and kept for the process.
    ZRDictionary autoTagNames();

    // Makes a new smart playlist and opens the smart playlist editor on it.
    // Still to come with the smart playlist editor.
    void addSmartPlaylist(QObject* sender);

    // === The smart playlist editor's table (its table operations: app/tables/ZRMainControllerTables.h) ===

    QAbstractItemView* smartPlaylistTagList() const { return m_smartPlaylistTagList; }
    // The rule table's explanation of the value column and its delete button.
    QWidget* smartPlaylistTagExplanationField() const { return m_smartPlaylistTagExplanationField; }
    QWidget* smartPlaylistTagDeleteButton() const { return m_smartPlaylistTagDeleteButton; }
    // The rules the smart playlist editor edits: mutable records {"Tag", "Value",
    // "Enabled", "Action"} (set by the editor).
    ZRArray currentlyEditedSmartPlaylistTags() const { return m_currentlyEditedSmartPlaylistTags; }
    void setCurrentlyEditedSmartPlaylistTags(const ZRArray& rules) { m_currentlyEditedSmartPlaylistTags = rules; }

    // Tag completion: the known tag names beginning with the prefix (null: all), and
    // a tag's known values beginning with the prefix, those of the movies first.
    // Still to come with tag completion: the tag census; until then none.
    QStringList tagNamesWithPrefix(const QString& prefix);
    QStringList valuesForTagPrefixPreferValuesFromMovieRepresentations(
        const QString& tag, const QString& prefix, const ZRArray& movies);

protected:
    ZRMainControllerMetadata() = default;
    ~ZRMainControllerMetadata() = default;

    QPointer<QAbstractItemView> m_smartPlaylistTagList;
    QPointer<QWidget> m_smartPlaylistTagExplanationField;
    QPointer<QWidget> m_smartPlaylistTagDeleteButton;

private:
    ZRArray m_currentlyEditedSmartPlaylistTags;
    ZRDictionary m_autoTagNames;
};
