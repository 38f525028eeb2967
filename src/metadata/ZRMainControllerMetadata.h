#pragma once

#include "metadata/autotag/ZRMainControllerAutoTagging.h"
#include "metadata/completion/ZRTagCompletion.h"
#include "metadata/info/ZRMainControllerInfoEditor.h"
#include "metadata/smarteditor/ZRMainControllerSmartPlaylistEditor.h"
#include "platform/gui/ZRTokenField.h"
#include "platform/values/ZRValue.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QObject;
class QWidget;
class ZRAutoTagLookup;

// Metadata and tagging's part of the application controller: the info editor
// (metadata/info/ZRMainControllerInfoEditor.h), the smart playlist editor
// (metadata/smarteditor/ZRMainControllerSmartPlaylistEditor.h), auto-tagging
// (metadata/autotag/ZRMainControllerAutoTagging.h) and the rest below.
class ZRMainControllerMetadata : public ZRMainControllerInfoEditor,
                                 public ZRMainControllerSmartPlaylistEditor,
                                 public ZRMainControllerAutoTagging,
                                 public ZRTokenFieldDelegate {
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

    // Writes the name, location, rating and every tag of the sender's movies to a
    // CSV file the user chooses (src/metadata/export/).
    void exportMetadataCSV(QObject* sender);

    // === Tag completion and tag values (ZRMainControllerTagCompletion.cpp) ===

    // The display names of the census's tags beginning with the prefix (null or
    // empty: all), sorted.
    QStringList tagNamesWithPrefix(const QString& prefix);
    // The tag's known value components beginning with the prefix (null or empty:
    // all), sorted, those the movies have first (ZRTagCompletion).
    QStringList valuesForTagPrefixPreferValuesFromMovieRepresentations(
        const QString& tag, const QString& prefix, const ZRArray& movies);
    // The action of a value's check box (a ZRTagValueButton, already toggled) in the
    // value menu of the selected tag row: adds its value to the row's value or
    // removes it. A tag without known values offers the check mark alone.
    void toggleTagValue(QObject* sender);

    // What completes the prefix typed into a control: tag names in the subdividing
    // tag field and in the rule table's tag column (1), the tag's values in the
    // tag tables' value columns and the rule table's value column (5); nothing
    // elsewhere, for an empty prefix, or when the one completion is the prefix.
    // The row to preselect becomes -1 (none) unless "Auto-Auto-Complete" is on.
    QStringList controlCompletionsForPrefixIndexOfSelectedItem(
        QWidget* control, const QString& prefix, int* selectedIndex);
    // The same for the partial word typed into a cell of the control (a table).
    QStringList controlTextViewCompletionsForPartialWordRangeIndexOfSelectedItem(
        QWidget* control, const QString& partialWord, int* selectedIndex);

    // The token fields' delegate: completions as for the field as a control; a
    // paste of one piece goes in as text (it can still be completed), of several
    // as tokens.
    QStringList tokenFieldCompletionsForSubstringIndexOfTokenIndexOfSelectedItem(
        ZRTokenField* field, const QString& substring, qsizetype tokenIndex, int* selectedIndex) override;
    std::optional<QStringList> tokenFieldCellReadFromPasteboard(ZRTokenField* field, const QMimeData* pasteboard) override;
    QStringList tokenFieldCellShouldAddObjectsAtIndex(
        ZRTokenField* field, const QStringList& tokens, qsizetype index) override;
    // Ends a paste's tokens when the paste went in as text: no token is added.
    static inline const QString IgnoreToken = QStringLiteral("com.orbitfold.Movra.IgnoreToken");

    // The info panel's keys, asked before the panel's own handling
    // (ZRMainControllerPropertyEditorKeys.cpp): Space toggles the selected row's
    // check box (several movies), the arrows open the edited row's value menu,
    // Return confirms the panel, Tab goes through both tag tables' values. True
    // when the key was taken.
    bool handlePopertyEditorKeyDown(QKeyEvent* event, QWidget* window);

protected:
    ZRMainControllerMetadata() = default;
    ~ZRMainControllerMetadata() = default;

private:
    bool handleInfoTagSpace();
    bool handleInfoTagArrow();
    bool handleInfoTagTab(bool backwards);

    ZRTagCompletion m_tagCompletion;
    ZRDictionary m_autoTagNames;
};
