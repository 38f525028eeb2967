#pragma once

#include "platform/values/ZRValue.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "kit/controls/ZRLinkTextField.h"
#include "metadata/info/ZRAutoTagButton.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/info/ZRPropertyEditorTableView.h"
#include "metadata/rename/ZRBatchRenameOptions.h"
#include "metadata/rename/ZRRenamePatternCache.h"
#include "browser/table/ZRTableColumn.h"
#include "platform/gui/ZRImageWell.h"
#include "platform/gui/ZRTokenField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>

class QAbstractItemView;
class QKeyEvent;
class QObject;
class QWidget;
class ZRContextButton;
class ZRMovieRepresentationPrototype;
struct ZRTableCellAppearance;

// The info editor: one application-modal panel ("Meta") that edits the name,
// rating, images, application, notes and tags of one movie or of several movies at
// once (src/metadata/info/, docs/info-editor.md). This part of the controller
// prepares the panel, handles its small actions and applies the edits; the tag
// rows are merged and written back by ZRInfoTagRows and ZRInfoTagApplication.
//
// The panel holds its movies by shared reference, so a library refresh while it is
// open (timers and D-Bus run while it shows) loses no edit.
class ZRMainControllerInfoEditor {
public:
    // Opening and preparing (ZRMainControllerInfoEditor.cpp) ----------------------
    // Opens the panel for the sender's movies (a menu item's info record), else for
    // the movies an action applies to; with the panel open, only selects the
    // chapter the sender's tag names. No movies or an online one: a beep.
    void showMovieInfo(QObject* sender);
    // Fills the panel for the movies (also when stepping); the pool is what the
    // previous and next buttons step through.
    void prepareInfoWithChapter(
        int chapter, const ZRArray& movies, const ZRArray& pool, bool checkBatchRenameSwitchIfAppropriate);
    // Rebuilds the tag rows and the notes from the edited movies, and with the flag
    // the rating controls.
    void prepareInfoTagEditorIncludingRating(bool includingRating);
    // Balances the heights of the notes and the properties; with the flag the notes
    // get the panel's text attributes again.
    void updateInfoTagNotesFieldAndFixAttributes(bool fixAttributes);

    // Tag rows ------------------------------------------------------------------------
    bool canDeleteTag(const ZRDictionary& row) const;
    bool canDeleteSelectedTagListItem() const;
    bool canClearTagList() const;
    bool deleteTag(const ZRDictionary& row);
    // The row selected in either tag table (the tag list's is the "Tags" row); nil
    // without a selection.
    ZRDictionary selectedTagListItem() const;

    // Actions of the panel ----------------------------------------------------------
    void infoAddTag(QObject* sender);
    void infoDeleteTag(QObject* sender);
    void infoClearTags(QObject* sender);
    void infoChangeCoverImage(QObject* sender);
    void infoChangePreviewImage(QObject* sender);
    void infoChangeApplication(QObject* sender);
    void infoChangeBatchRenameAction(QObject* sender);
    void infoResetCounter(QObject* sender) {}
    // Sets the sender's tag as the rating of its represented movies, else of the
    // edited movies, and refreshes the library. No movies or an online one: a beep.
    void setRating(QObject* sender);
    void updateInfoTagDeleteButtonForAlternateFunctionality(bool alternate);
    // A modifier key went down or up (null: the main window became key): Shift or
    // Alt switch the rotate button's direction and the tag delete button to
    // clearing; Alt turns the library add button into the smart playlist button.
    void flagsChanged(QKeyEvent* event);
    // Tests watch the modifier changes that reach the controller.
    using ZRFlagsChangedObserver = std::function<void(QKeyEvent* event)>;
    void setFlagsChangedStandIn(ZRFlagsChangedObserver observer) { m_flagsChangedObserver = std::move(observer); }

    // Applying (ZRMainControllerInfoApplying.cpp) -----------------------------------
    // Writes every edit of the panel to the edited movies, releases the editing
    // state and refreshes the library.
    void absorbInfo();
    void infoOK(QObject* sender);
    void infoCancel(QObject* sender);
    void infoStep(QObject* sender);
    // Ends the running cell edit of the first control that has one, storing its text.
    void cleanUpCurrentEditorForControls(const QList<QWidget*>& controls);

    // State -----------------------------------------------------------------------------
    // The movies being edited (the field the panel fills; not the movies an action
    // applies to, which the application part answers).
    ZRArray infoMovieRepresentations() const { return m_infoMovieRepresentations; }
    void setInfoMovieRepresentations(const ZRArray& movies) { m_infoMovieRepresentations = movies; }
    ZRArray infoMovieRepresentationsPool() const { return m_infoMovieRepresentationsPool; }
    // The rows of both tag tables, the "Tags" row first.
    ZRArray infoTags() const { return m_infoTags; }
    // Redraws both tag tables after the rows changed.
    void infoTagRowsChanged();
    ZRArray infoAutoTagXMLValues() const { return m_infoAutoTagXMLValues; }
    void setInfoAutoTagXMLValues(const ZRArray& values) { m_infoAutoTagXMLValues = values; }
    QUrl infoAutoTagCoverURL() const { return m_infoAutoTagCoverURL; }
    void setInfoAutoTagCoverURL(const QUrl& url) { m_infoAutoTagCoverURL = url; }
    // Per edited movie, the name the batch rename last computed.
    ZRArray infoBatchRenameNewNames() const { return m_infoBatchRenameNewNames; }
    void setInfoBatchRenameNewNames(const ZRArray& names) { m_infoBatchRenameNewNames = names; }

    // The tag tables' branches of the table operations (ZRMainControllerInfoTagTables.cpp)
    // The "Tags" table has the one row infoTags[0]; the property table's row r is
    // infoTags[r + 1]. Columns: "Enabled" (several movies only), "Tag" (property
    // table), "Value" (tokens), "ChooseValue" (the value pop-up).
    qsizetype infoTagTableNumberOfRows(QAbstractItemView* table);
    ZRValue infoTagTableObjectValue(QAbstractItemView* table, const QString& column, qsizetype row);
    // An edit: a rename (asked about after the editor closed when other movies use
    // the tag), the check box, the value pop-up ("New..." opens the new-values
    // sheet, "Clear" empties) or the value; Tab goes on in the property table.
    void infoTagTableSetObjectValue(QAbstractItemView* table, const ZRValue& value, const QString& column, qsizetype row);
    bool infoTagTableCanEditColumn(QAbstractItemView* table, const QString& column, qsizetype row);
    bool infoTagTableShouldEditColumn(QAbstractItemView* table, const QString& column, qsizetype row);
    void infoTagTableWillDisplayCell(
        QAbstractItemView* table, ZRTableCellAppearance& cell, const QString& column, qsizetype row);
    void infoTagTableSelectionDidChange(QAbstractItemView* table);
    // The row a tag table's row stands for; nil for none.
    ZRDictionary infoTagTableRow(QAbstractItemView* table, qsizetype row) const;
    // Enters the values in the tag census under the row's tag (each lower-case
    // spelling once); a row without name is logged.
    void storeTagTypeValuesForTag(const QStringList& values, const ZRDictionary& row);
    // The new-values sheet ("NewTagValue") of a row's value pop-up: OK adds the
    // sheet's tokens to the selected row's value.
    void newTagValueOK(QObject* sender);
    void newTagValueCancel(QObject* sender);
    QDialog* infoNewTagPanel() const { return m_infoNewTagPanel; }
    ZRTokenField* infoNewTagTokenField() const { return m_infoNewTagTokenField; }
    QPushButton* infoNewTagOKButton() const { return m_infoNewTagOKButton; }
    QLabel* infoNewTagTitleField() const { return m_infoNewTagTitleField; }

    // Batch rename (the names chapter, src/metadata/rename/) ---------------------------
    // Refreshes the status line of the names chapter; with the batch-rename switch
    // on, the names are computed first.
    void updateBatchRenameStatus();
    // Computes the new names into infoBatchRenameNewNames and answers how many
    // names change; with perform, renames those movies; with an array, collects
    // the movies whose new name is another edited movie's present name.
    int updateBatchRenameNamesAndPerformRenaming(bool perform, ZRArray* conflictingItems);
    // The pattern with its placeholders filled from the movie's tags, through the
    // panel's pattern cache.
    QString decodeRenamePattern(const QString& pattern, ZRMovieRepresentationPrototype* movie);
    // A rename control changed: the names, the preview and the status line are
    // brought up to date once the events of the moment are handled.
    void batchRenameControlDidChange();
    // What the rename controls ask for now.
    ZRBatchRenameOptions batchRenameOptions() const;

    // Outlets of "Meta" ------------------------------------------------------------------
    bool setInfoEditorOutlet(const QString& name, QObject* object);
    ZRPropertyEditorPanel* infoWindow() const { return m_infoWindow; }
    ZRTabSegmentedControl* infoChapterSelector() const { return m_infoChapterSelector; }
    QStackedWidget* infoSingleMultipleTabView() const { return m_infoSingleMultipleTabView; }
    QLineEdit* infoNameField() const { return m_infoNameField; }
    QLabel* infoSizeField() const { return m_infoSizeField; }
    QLabel* infoMultipleItemsSizeField() const { return m_infoMultipleItemsSizeField; }
    ZRLinkTextField* infoLocationField() const { return m_infoLocationField; }
    ZRRatingView* infoRatingSelector() const { return m_infoRatingSelector; }
    ZROnStateViaActionSwitch* infoRatingSwitch() const { return m_infoRatingSwitch; }
    QComboBox* infoApplicationSelector() const { return m_infoApplicationSelector; }
    ZRImageWell* infoCoverImageWell() const { return m_infoCoverImageWell; }
    ZRImageWell* infoPreviewImageWell() const { return m_infoPreviewImageWell; }
    ZRTagEditorTableView* infoTagTagList() const { return m_infoTagTagList; }
    ZRPropertyEditorTableView* infoTagPropertyList() const { return m_infoTagPropertyList; }
    QTextEdit* infoTagNotesField() const { return m_infoTagNotesField; }
    QCheckBox* infoTagNotesSwitch() const { return m_infoTagNotesSwitch; }
    QWidget* infoTagNotesContainer() const { return m_infoTagNotesContainer; }
    QWidget* infoTagPropertiesContainer() const { return m_infoTagPropertiesContainer; }
    ZRContextButton* infoTagDeleteButton() const { return m_infoTagDeleteButton; }
    ZRAutoTagButton* infoAutoTagButton() const { return m_infoAutoTagButton; }
    QPushButton* infoPreviousButton() const { return m_infoPreviousButton; }
    QPushButton* infoNextButton() const { return m_infoNextButton; }
    QCheckBox* infoBatchRenameSwitch() const { return m_infoBatchRenameSwitch; }
    QComboBox* infoBatchRenameActionSelector() const { return m_infoBatchRenameActionSelector; }
    QStackedWidget* infoBatchRenameOptionsTabView() const { return m_infoBatchRenameOptionsTabView; }
    QTableView* infoBatchRenameList() const { return m_infoBatchRenameList; }
    QLineEdit* infoBatchRenameNPrefixField() const { return m_infoBatchRenameNPrefixField; }
    QLineEdit* infoBatchRenameNIdentifierField() const { return m_infoBatchRenameNIdentifierField; }
    QCheckBox* infoBatchRenameNIdentifierSwitch() const { return m_infoBatchRenameNIdentifierSwitch; }
    QComboBox* infoBatchRenameNDigitsSelector() const { return m_infoBatchRenameNDigitsSelector; }
    QComboBox* infoBatchRenameNStartSelector() const { return m_infoBatchRenameNStartSelector; }
    QComboBox* infoBatchRenameNIncrementSelector() const { return m_infoBatchRenameNIncrementSelector; }
    QCheckBox* infoBatchRenameNPrependNameSwitch() const { return m_infoBatchRenameNPrependNameSwitch; }
    QCheckBox* infoBatchRenameNAppendNameSwitch() const { return m_infoBatchRenameNAppendNameSwitch; }
    QLineEdit* infoBatchRenameNSuffixField() const { return m_infoBatchRenameNSuffixField; }
    QLineEdit* infoBatchRenameAPrefixField() const { return m_infoBatchRenameAPrefixField; }
    QLineEdit* infoBatchRenameASuffixField() const { return m_infoBatchRenameASuffixField; }
    QLineEdit* infoBatchRenameFFindField() const { return m_infoBatchRenameFFindField; }
    QLineEdit* infoBatchRenameFReplaceField() const { return m_infoBatchRenameFReplaceField; }
    QCheckBox* infoBatchRenameFIgnoreCaseSwitch() const { return m_infoBatchRenameFIgnoreCaseSwitch; }
    QCheckBox* infoBatchRenameFRegExSwitch() const { return m_infoBatchRenameFRegExSwitch; }
    QLabel* infoBatchRenameStatusField() const { return m_infoBatchRenameStatusField; }

protected:
    ZRMainControllerInfoEditor();
    ~ZRMainControllerInfoEditor();

    // The editing state the panel consumes: rows, movies, caches.
    void releaseEditingState();

private:
    void setUpInfoPanel();
    void prepareInfoForSingleMovie(const ZRArray& pool);
    void prepareInfoForSeveralMovies();
    void updateInfoTagTableColumns();
    void absorbBatchRename();
    void updateBatchRenamePreview();
    void updateEnabledColumn(ZRTagEditorTableView* table, int position, bool present);
    bool editsSeveralMovies() const;
    bool canToggleInfoTagRow(const ZRDictionary& row) const;
    void setInfoTagRowValue(
        QAbstractItemView* table, ZRDictionary record, const QString& value, const QStringList& tokens, bool keptTokens);
    void renameInfoTagRow(ZRDictionary record, const QString& typedName);
    void askAndRenameInfoTagRow(ZRDictionary record, const QString& oldKey, const QString& newName);
    void finishRenamingInfoTagRow(ZRDictionary record, const QString& newName);
    void showNewTagValueSheetForRow(const ZRDictionary& record);
    void absorbSingleMovieInfo(ZRMovieRepresentationPrototype& movie);

protected:

    QPointer<ZRPropertyEditorPanel> m_infoWindow;
    QPointer<ZRTabSegmentedControl> m_infoChapterSelector;
    QPointer<QStackedWidget> m_infoSingleMultipleTabView;
    QPointer<QLineEdit> m_infoNameField;
    QPointer<QLabel> m_infoSizeField;
    QPointer<QLabel> m_infoMultipleItemsSizeField;
    QPointer<ZRLinkTextField> m_infoLocationField;
    QPointer<ZRRatingView> m_infoRatingSelector;
    QPointer<ZROnStateViaActionSwitch> m_infoRatingSwitch;
    QPointer<QComboBox> m_infoApplicationSelector;
    QPointer<ZRImageWell> m_infoCoverImageWell;
    QPointer<ZRImageWell> m_infoPreviewImageWell;
    QPointer<ZRTagEditorTableView> m_infoTagTagList;
    QPointer<ZRPropertyEditorTableView> m_infoTagPropertyList;
    QPointer<QTextEdit> m_infoTagNotesField;
    QPointer<QCheckBox> m_infoTagNotesSwitch;
    QPointer<QWidget> m_infoTagNotesContainer;
    QPointer<QWidget> m_infoTagPropertiesContainer;
    QPointer<ZRContextButton> m_infoTagDeleteButton;
    QPointer<ZRAutoTagButton> m_infoAutoTagButton;
    QPointer<QPushButton> m_infoPreviousButton;
    QPointer<QPushButton> m_infoNextButton;
    QPointer<QCheckBox> m_infoBatchRenameSwitch;
    QPointer<QComboBox> m_infoBatchRenameActionSelector;
    QPointer<QStackedWidget> m_infoBatchRenameOptionsTabView;
    QPointer<QTableView> m_infoBatchRenameList;
    QPointer<QLineEdit> m_infoBatchRenameNPrefixField;
    QPointer<QLineEdit> m_infoBatchRenameNIdentifierField;
    QPointer<QCheckBox> m_infoBatchRenameNIdentifierSwitch;
    QPointer<QComboBox> m_infoBatchRenameNDigitsSelector;
    QPointer<QComboBox> m_infoBatchRenameNStartSelector;
    QPointer<QComboBox> m_infoBatchRenameNIncrementSelector;
    QPointer<QCheckBox> m_infoBatchRenameNPrependNameSwitch;
    QPointer<QCheckBox> m_infoBatchRenameNAppendNameSwitch;
    QPointer<QLineEdit> m_infoBatchRenameNSuffixField;
    QPointer<QLineEdit> m_infoBatchRenameAPrefixField;
    QPointer<QLineEdit> m_infoBatchRenameASuffixField;
    QPointer<QLineEdit> m_infoBatchRenameFFindField;
    QPointer<QLineEdit> m_infoBatchRenameFReplaceField;
    QPointer<QCheckBox> m_infoBatchRenameFIgnoreCaseSwitch;
    QPointer<QCheckBox> m_infoBatchRenameFRegExSwitch;
    QPointer<QLabel> m_infoBatchRenameStatusField;
    QPointer<QDialog> m_infoNewTagPanel;
    QPointer<QLabel> m_infoNewTagTitleField;
    QPointer<ZRTokenField> m_infoNewTagTokenField;
    QPointer<QPushButton> m_infoNewTagOKButton;
    // The row whose new-values sheet shows.
    ZRDictionary m_infoNewTagRow;
    // The "Enabled" columns taken out of the tag tables while one movie is edited.
    std::optional<ZRTableColumn> m_removedEnabledColumns[2];

    ZRArray m_infoMovieRepresentations;
    ZRArray m_infoMovieRepresentationsPool;
    ZRArray m_infoTags;
    ZRArray m_infoAutoTagXMLValues;
    QUrl m_infoAutoTagCoverURL;
    ZRArray m_infoBatchRenameNewNames;
    ZRRenamePatternCache m_infoBatchRenamePatternCache;
    bool m_infoPanelSetUp = false;
    ZRFlagsChangedObserver m_flagsChangedObserver;
};
