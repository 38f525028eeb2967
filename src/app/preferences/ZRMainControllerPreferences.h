#pragma once

#include "kit/windows/ZRPreferencesWindow.h"
#include "platform/values/ZRValue.h"

#include <QDialog>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <functional>

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QObject;
class QSlider;
class QWidget;

// The controller's preferences: the window of the interface file "Preferences",
// its toolbar of sections, its controls (each filled once from the user defaults
// and stored at once when changed, see ZRPreferenceControls.h), the downloads
// container pop-up and the blacklist sheet of the interface file "Blacklist".
// Implemented in ZRMainControllerPreferences*.cpp.
class ZRMainControllerPreferences {
public:
    // Opens the window (loading and filling it on first use) and brings it front.
    void showPreferences(QObject* sender);
    ZRPreferencesWindow* preferencesWindow() const { return m_preferencesWindow; }
    QStackedWidget* preferencesTabView() const { return m_preferencesTabView; }
    QToolBar* preferencesToolbar() const { return m_preferencesToolbar; }

    // The toolbar: its items select the section of the same identifier.
    static QStringList toolbarAllowedItemIdentifiers(QToolBar* toolbar);
    static QStringList toolbarDefaultItemIdentifiers(QToolBar* toolbar);
    static QStringList toolbarSelectableItemIdentifiers(QToolBar* toolbar);
    QAction* toolbarItemForItemIdentifier(QToolBar* toolbar, const QString& identifier, bool willBeInserted);
    void changePreferencesSection(QAction* toolbarItem);
    // Fits the window to the shown section with a bottom margin of 20 points.
    void updatePreferencesWindowFrame();

    // The change handlers of the controls (the sender is the control).
    void toggleBooleanPreference(QObject* sender);
    void changeListPreference(QObject* sender);
    void changeSliderPreference(QObject* sender);
    void changeColorPreference(QObject* sender);
    // The user's edits of the text fields and text views the controller is the
    // delegate of (the preferences', the info panel's, the smart playlist editor's,
    // the library menu's filter), one reaction per field
    // (ZRMainControllerPreferencesTextFields.cpp). A field not loaded yet has none.
    void controlTextDidChange(QObject* control);
    void textDidChange(QObject* textView);
    // Makes the controller the delegate of every line editor below the view: their
    // user edits (textEdited, never the controller's own setText) go to
    // controlTextDidChange.
    void observeTextFields(QWidget* view);
    // Stores the sort prefixes of the field and rebuilds every sort name: the
    // library refreshes. Typing schedules it a second after the last keystroke.
    void invalidateSortPrefixes();
    // Runs a scheduled invalidateSortPrefixes now (closing the preferences, quitting).
    void invalidateSortPrefixesIfPending();
    // Stores the field's integer, raised to 1 (and shown as 1) when below 1.
    void setIntervalFromTextField(QLineEdit* field, const QString& key);

    void setUseDedicatedPlayer(bool useDedicated, QObject* sender);
    void setMissingMoviesMode(int mode, bool updateLibrary, bool updateSelector, bool saveSetting);
    void setMissingMoviesModeFromMenuItem(QAction* menuItem);
    void setBooleanSettingFromMenuItem(QAction* menuItem);

    // The downloads container pop-up: the library's containers that may take
    // downloads, the present one selected.
    void updateDownloadsContainerSelector();
    void addPossibleDownloadsContainers(const ZRArray& items, QComboBox* menu, const QString& readableBasePath);

    // The blacklist sheet.
    void showBlacklist(QObject* sender);
    void blacklistOK(QObject* sender);
    void blacklistCancel(QObject* sender);
    void updateBlacklistAttributes();
    // Shows the stored "Blacklist" in the sheet's text (when it was loaded).
    void updateBlacklistField();
    QDialog* blacklistPanel() const { return m_blacklistPanel; }

    // A control of the window by its outlet name (null before the window loads).
    QWidget* preferencesControl(const QString& name) const;
    // Takes the window's and the sheet's named objects; false for other names.
    bool setPreferencesOutlet(const QString& name, QObject* object);
    // The outlets of the two files with their classes.
    static QList<QPair<QString, QString>> preferencesOutletNamesAndClasses();

    // The names of the exporters that auto-conversion may use (tests replace it).
    using ExportComponentNames = std::function<QStringList()>;
    void setExportComponentNamesForTesting(ExportComponentNames names) { m_exportComponentNames = std::move(names); }

protected:
    ZRMainControllerPreferences();
    ~ZRMainControllerPreferences();

private:
    // The auto-tag fields by outlet, with the product-database field each one
    // names the tag of.
    static const QList<std::pair<const char*, const char*>>& autoTagNameFields();
    void preparePreferencesWindow();
    void makePreferencesToolbar();
    void fillPreferenceControls();
    void fillAutoConversionFormatSelector();
    void updateQuitOnCloseDependents(bool quitOnClose);
    void updateHoverPreviewDelayControls(bool enabled);
    void showPreviewValues();
    void runSideEffect(const QString& outlet, QWidget* control);
    void previewRemoteControlInterface();
    void setDependentEnabled(const char* outlet, bool enabled);

    QPointer<ZRPreferencesWindow> m_preferencesWindow;
    QPointer<QStackedWidget> m_preferencesTabView;
    QPointer<QToolBar> m_preferencesToolbar;
    QPointer<QDialog> m_blacklistPanel;
    QPointer<QPlainTextEdit> m_blacklistField;
    QHash<QString, QPointer<QWidget>> m_preferencesControls;
    ExportComponentNames m_exportComponentNames;
};
