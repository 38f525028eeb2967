#pragma once

#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/controls/ZRTabSegmentedControl.h"
#include "metadata/smarteditor/ZRSmartCriterionControls.h"
#include "metadata/smarteditor/ZRSmartPlaylistPanel.h"
#include "platform/gui/ZRTokenField.h"
#include "platform/values/ZRValue.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class QObject;
class QStackedWidget;
class QWidget;

// The smart playlist editor: the application-modal panel "Smart" in which the user
// sets the criteria of a new or an existing smart playlist, and the subdivision of
// its movies into generated subgroups (src/metadata/smarteditor/). The panel shows
// a ZRSmartCriteriaRecord; OK writes the whole record as the playlist's "Criteria"
// and the flatten switch as its "Flatten", and refreshes the library. The rules are
// a working copy that the rule table (smartPlaylistTagList, the controller's table
// operations) edits in place.
class ZRMainControllerSmartPlaylistEditor {
public:
    // Opens the editor for the container (a generated subgroup: for its smart
    // playlist) and runs it modally. Answers whether the user confirmed; false when
    // cancelled or when it could not open (a beep).
    bool runSmartPlaylistEditor(QObject* sender, const ZRDictionary& item);
    // Adds an untitled smart playlist to the playlists and edits it; cancelling the
    // editor takes it away again. Confirmed, its name is edited in the outline.
    void addSmartPlaylist(QObject* sender);
    // Edits the selected smart playlist. A sender other than the edit button whose
    // tag is 1 clicks the button instead, while the button is in a window.
    void editSmartPlaylist(QObject* sender);

    // Actions of the panel.
    void smartPlaylistTagAdd(QObject* sender);
    void smartPlaylistTagDelete(QObject* sender);
    void smartPlaylistOK(QObject* sender);
    void smartPlaylistCancel(QObject* sender);
    // The subdivision controls changed: the flatten switch, the tag names and the
    // explanation follow the mode and the separator.
    void smartPlaylistUpdateSubdividerSettings(QObject* sender);
    // A page of the editor's page view was selected.
    void tabViewDidSelectTabViewItem(QStackedWidget* tabView, int index);

    // Whether a fixed criterion is on or a rule is enabled.
    bool currentlyEditedSmartPlaylistHasCriterion();
    // The warning shows exactly while there is no criterion: after every change of
    // a criterion or a rule (the panel's controls and the rule table's model call it).
    void updateSmartPlaylistCriterionWarning();

    // The playlist being edited (nil while the editor is closed) and the rules it
    // edits: mutable records {"Tag", "Value", "Enabled", "Action"}.
    ZRDictionary currentlyEditedSmartPlaylist() const { return m_currentlyEditedSmartPlaylist; }
    ZRArray currentlyEditedSmartPlaylistTags() const { return m_currentlyEditedSmartPlaylistTags; }
    void setCurrentlyEditedSmartPlaylistTags(const ZRArray& rules) { m_currentlyEditedSmartPlaylistTags = rules; }

    // Outlets of "Smart" --------------------------------------------------------------
    // The rule table's three are in the controller's outlet table; these the rest.
    bool setSmartPlaylistEditorOutlet(const QString& name, QObject* object);
    QAbstractItemView* smartPlaylistTagList() const { return m_smartPlaylistTagList; }
    // The rule table's explanation of the value column and its delete button.
    QWidget* smartPlaylistTagExplanationField() const { return m_smartPlaylistTagExplanationField; }
    QWidget* smartPlaylistTagDeleteButton() const { return m_smartPlaylistTagDeleteButton; }
    ZRSmartPlaylistPanel* smartPlaylistPanel() const { return m_smartPlaylistPanel; }
    ZRTabSegmentedControl* smartPlaylistChapterSelector() const { return m_smartPlaylistChapterSelector; }
    QComboBox* smartPlaylistMatchModeSelector() const { return m_smartPlaylistMatchModeSelector; }
    // The fixed criteria's controls.
    ZRSmartCriterionControls smartPlaylistNameControls() const;
    ZRSmartCriterionControls smartPlaylistRatingControls() const;
    ZRSmartCriterionControls smartPlaylistTimeControls() const;
    ZRSmartCriterionControls smartPlaylistDateControls() const;
    ZRSmartCriterionControls smartPlaylistPlaybackDateControls() const;
    QComboBox* smartPlaylistDividerModeSelector() const { return m_smartPlaylistDividerModeSelector; }
    ZRTokenField* smartPlaylistDividerTagTokenField() const { return m_smartPlaylistDividerTagTokenField; }
    QComboBox* smartPlaylistDividerTagOtherBehaviorSelector() const { return m_smartPlaylistDividerTagOtherBehaviorSelector; }
    QComboBox* smartPlaylistDividerTagThresholdSelector() const { return m_smartPlaylistDividerTagThresholdSelector; }
    QComboBox* smartPlaylistDividerTagSeparatorSelector() const { return m_smartPlaylistDividerTagSeparatorSelector; }
    QLabel* smartPlaylistSubdividerExplanationField() const { return m_smartPlaylistSubdividerExplanationField; }
    QCheckBox* smartPlaylistFlattenSwitch() const { return m_smartPlaylistFlattenSwitch; }
    QWidget* smartPlaylistCriterionWarning() const { return m_smartPlaylistCriterionWarning; }

protected:
    ZRMainControllerSmartPlaylistEditor();
    ~ZRMainControllerSmartPlaylistEditor();

    QPointer<QAbstractItemView> m_smartPlaylistTagList;
    QPointer<QWidget> m_smartPlaylistTagExplanationField;
    QPointer<QWidget> m_smartPlaylistTagDeleteButton;

private:
    // Loads "Smart" the first time and sets it up; false when it cannot be loaded.
    bool loadSmartPlaylistPanel();
    void showSmartCriteriaRecord(const ZRSmartCriteriaRecord& record, bool flatten);
    ZRSmartCriteriaRecord smartCriteriaRecordFromControls() const;
    void reloadSmartPlaylistRules();
    // Commits a running edit of the rule table.
    void commitSmartPlaylistRuleEdit();
    // Hides the panel and lets go of the playlist and its rules.
    void closeSmartPlaylistEditor(bool confirmed);
    // The separator index of tag values (the user default "Auto-Tag Separator").
    static int tagValueSeparatorIndex();

    QPointer<ZRSmartPlaylistPanel> m_smartPlaylistPanel;
    QPointer<ZRTabSegmentedControl> m_smartPlaylistChapterSelector;
    QPointer<QComboBox> m_smartPlaylistMatchModeSelector;
    QPointer<QCheckBox> m_smartPlaylistNameSwitch;
    QPointer<QComboBox> m_smartPlaylistNameAction;
    QPointer<QLineEdit> m_smartPlaylistNameField;
    QPointer<ZROnStateViaActionSwitch> m_smartPlaylistRatingSwitch;
    QPointer<QComboBox> m_smartPlaylistRatingAction;
    QPointer<ZRRatingView> m_smartPlaylistRatingNumber;
    QPointer<QCheckBox> m_smartPlaylistTimeSwitch;
    QPointer<QComboBox> m_smartPlaylistTimeAction;
    QPointer<QLineEdit> m_smartPlaylistTimeField;
    QPointer<QComboBox> m_smartPlaylistTimeUnit;
    QPointer<QCheckBox> m_smartPlaylistDateSwitch;
    QPointer<QComboBox> m_smartPlaylistDateAction;
    QPointer<QLineEdit> m_smartPlaylistDateField;
    QPointer<QComboBox> m_smartPlaylistDateUnit;
    QPointer<QCheckBox> m_smartPlaylistPlaybackDateSwitch;
    QPointer<QComboBox> m_smartPlaylistPlaybackDateAction;
    QPointer<QLineEdit> m_smartPlaylistPlaybackDateField;
    QPointer<QComboBox> m_smartPlaylistPlaybackDateUnit;
    QPointer<QComboBox> m_smartPlaylistDividerModeSelector;
    QPointer<ZRTokenField> m_smartPlaylistDividerTagTokenField;
    QPointer<QComboBox> m_smartPlaylistDividerTagOtherBehaviorSelector;
    QPointer<QComboBox> m_smartPlaylistDividerTagThresholdSelector;
    QPointer<QComboBox> m_smartPlaylistDividerTagSeparatorSelector;
    QPointer<QLabel> m_smartPlaylistSubdividerExplanationField;
    QPointer<QCheckBox> m_smartPlaylistFlattenSwitch;
    QPointer<QWidget> m_smartPlaylistCriterionWarning;

    ZRDictionary m_currentlyEditedSmartPlaylist;
    ZRArray m_currentlyEditedSmartPlaylistTags;
    bool m_smartPlaylistPanelCentred = false;
};
