// The preferences window: loading and filling it, its toolbar, and the change
// handlers of its controls.

#include "app/preferences/ZRMainControllerPreferences.h"

#include "app/ZRMainController.h"
#include "app/preferences/ZRColorWell.h"
#include "app/preferences/ZRPreferenceControls.h"
#include "app/preferences/ZRPreferencesToolbarImages.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "foundation/gui/ZRObjectExtensions.h"
#include "foundation/gui/ZRViewExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "kit/updating/ZRUpdaterWrapper.h"
#include "kit/windows/ZRStaticMainPreferencesWindow.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/search/ZRSortStringCache.h"
#include "playback/ZRMovie.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerPreferences* facet) { return static_cast<ZRMainController&>(*facet); }

// The fields of the auto-tag names and the product database's field each names.
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QString kToolbarIdentifier = QStringLiteral("Preferences Toolbar 4013");
// The identifiers serve as the object names of the toolbar items and must equal the object names
// of the pages, by which changePreferencesSection finds them. Their order is the order in the
// toolbar.
const QStringList kSectionIdentifiers { QStringLiteral("General"), QStringLiteral("Appearance"),
    QStringLiteral("Controls"), QStringLiteral("Library"), QStringLiteral("iLife"), QStringLiteral("Advanced"),
    QStringLiteral("Updates") };

// The classes of the two files' outlets.
const QList<QPair<QString, QString>>& outletClasses()
{
    // Built once, at the first call, by a lambda that is called on the spot. The outlets without a
    // row in the controls table are listed by hand; the rest are derived from the table, so a new
    // row needs no entry here.
    static const QList<QPair<QString, QString>> classes = [] {
        QList<QPair<QString, QString>> list {
            { QStringLiteral("preferencesWindow"), QStringLiteral("ZRPreferencesWindow") },
            { QStringLiteral("preferencesTabView"), QStringLiteral("QStackedWidget") },
            { QStringLiteral("blacklistPanel"), QStringLiteral("QDialog") },
            { QStringLiteral("blacklistField"), QStringLiteral("QPlainTextEdit") },
            { QStringLiteral("previewOnHoverDelayField"), QStringLiteral("QLabel") },
            { QStringLiteral("previewTimeField"), QStringLiteral("QLabel") },
            { QStringLiteral("libraryLocationButton"), QStringLiteral("QPushButton") },
            { QStringLiteral("supplementaryLibraryLocationsButton"), QStringLiteral("QPushButton") },
            { QStringLiteral("autoUpdateCheckingButton"), QStringLiteral("QAbstractButton") },
            { QStringLiteral("updateStatusTextField"), QStringLiteral("QLabel") },
            { QStringLiteral("updateStatusDateTextField"), QStringLiteral("QLabel") },
            { QStringLiteral("checkForUpdatesButton"), QStringLiteral("QPushButton") },
            { QStringLiteral("blacklistButton"), QStringLiteral("QPushButton") },
        };
        // The ending of the name decides the class: "itemCountModeSelector" gives QComboBox and
        // "rotateClockwiseButton" gives QRadioButton, while a name with none of these endings is a
        // QLineEdit. A new row must follow this naming, or setPreferencesOutlet refuses its
        // widget. Should a name also be listed above, the entry above wins, as the search takes
        // the first match.
        for (const ZRPreferenceControl& row : ZRPreferenceControls()) {
            const QString& name = row.outlet;
            QString className = QStringLiteral("QLineEdit");
            if (name.endsWith(QLatin1String("Switch")))
                className = QStringLiteral("QCheckBox");
            else if (name.endsWith(QLatin1String("Selector")))
                className = QStringLiteral("QComboBox");
            else if (name.endsWith(QLatin1String("Slider")))
                className = QStringLiteral("QSlider");
            else if (name.endsWith(QLatin1String("ColorWell")))
                className = QStringLiteral("ZRColorWell");
            else if (name.endsWith(QLatin1String("Button")))
                className = QStringLiteral("QRadioButton");
            list.append({ name, className });
        }
        return list;
    }();
    return classes;
}

QComboBox* asPopUp(QWidget* widget) { return qobject_cast<QComboBox*>(widget); }
QAbstractButton* asSwitch(QWidget* widget) { return qobject_cast<QAbstractButton*>(widget); }
bool isOn(QWidget* widget)
{
    auto* button = asSwitch(widget);
    return button && button->isChecked();
}

// Tags are kept as int in the rows' data, so the stored number is turned into an int before the
// search. A tag that no row has leaves the selection unchanged.
void selectItemWithTag(QComboBox* popUp, qint64 tag)
{
    if (!popUp)
        return;
    const int index = popUp->findData(QVariant::fromValue(int(tag)));
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

// A stored index outside the list is ignored: with three rows, 3 or -1 changes nothing.
void selectItemAtIndex(QComboBox* popUp, qint64 index)
{
    if (popUp && index >= 0 && index < popUp->count())
        popUp->setCurrentIndex(int(index));
}

// No pop-up, and a row without a number as data, both give 0.
int selectedTag(const QComboBox* popUp) { return popUp ? popUp->currentData().toInt() : 0; }

// Turns a value into the slider's whole steps, the reverse of reading it. It rounds to the nearest
// step: 0.57 at a scale of 0.1 is 5.7 steps and so 6.
void setSliderValue(QSlider* slider, double value)
{
    if (!slider)
        return;
    // Showing a stored value must not run the slider's change handler, which would store and
    // preview it again.
    const QSignalBlocker blocker(slider);
    // A missing or zero scale counts as 1, which also avoids a division by zero.
    const double scale = slider->property("scale").toDouble();
    slider->setValue(int(std::lround(value / (scale > 0 ? scale : 1.0))));
}

// The field's text in the colour of enabled or disabled controls.
void setTextEnabledColor(QLabel* field, bool enabled)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    // The label itself stays enabled; only its text takes the application's colour for the wanted
    // state, and the rest of its palette is kept.
    palette.setColor(QPalette::WindowText,
        QApplication::palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    field->setPalette(palette);
}
} // namespace

ZRMainControllerPreferences::ZRMainControllerPreferences() = default;
ZRMainControllerPreferences::~ZRMainControllerPreferences() = default;

// --- Outlets ---

QList<QPair<QString, QString>> ZRMainControllerPreferences::preferencesOutletNamesAndClasses() { return outletClasses(); }

// Called with each name and object of an interface file. False means that the name is not one of
// the preferences or that the object is of the wrong class; nothing is stored then.
bool ZRMainControllerPreferences::setPreferencesOutlet(const QString& name, QObject* object)
{
    const auto& classes = outletClasses();
    const auto found = std::find_if(classes.begin(), classes.end(), [&name](const auto& entry) { return entry.first == name; });
    if (found == classes.end())
        return false;
    auto* widget = qobject_cast<QWidget*>(object);
    // inherits() accepts subclasses as well. This check is what makes the static casts below
    // valid, so the classes in outletClasses() must agree with the types of the members.
    if (!widget || !object->inherits(found->second.toLatin1().constData()))
        return false;
    if (name == QLatin1String("preferencesWindow"))
        m_preferencesWindow = static_cast<ZRPreferencesWindow*>(widget);
    else if (name == QLatin1String("preferencesTabView"))
        m_preferencesTabView = static_cast<QStackedWidget*>(widget);
    else if (name == QLatin1String("blacklistPanel"))
        m_blacklistPanel = static_cast<QDialog*>(widget);
    else if (name == QLatin1String("blacklistField"))
        m_blacklistField = static_cast<QPlainTextEdit*>(widget);
    // The four outlets with members of their own are entered here too, so preferencesControl finds
    // them by name like the others. A second object under the same name replaces the first.
    m_preferencesControls.insert(name, widget);
    return true;
}

// Null when no such outlet was connected. The callers rely on this, as the casts and helpers they
// use pass null on or ignore it.
QWidget* ZRMainControllerPreferences::preferencesControl(const QString& name) const
{
    return m_preferencesControls.value(name);
}

// --- The window ---

void ZRMainControllerPreferences::showPreferences(QObject*)
{
    // A preview of the remote interface that still shows is closed before the window comes up.
    ZRRemoteInterfaceWindow::vanishAndClose();
    // The file is loaded at the first opening; later openings show the same window with its
    // section as it was left. If the loading gives no window, the next call tries again.
    if (!m_preferencesWindow) {
        if (!ZRInterfaceFile::loadNibNamed(QStringLiteral("Preferences"), &controllerOf(this)) || !m_preferencesWindow
            || !m_preferencesTabView)
            return;
        preparePreferencesWindow();
    }
    m_preferencesWindow->makeKeyAndOrderFront();
}

void ZRMainControllerPreferences::preparePreferencesWindow()
{
    // Runs once for the window. The frame is fitted last, as filling can hide a control and move
    // the ones below it up, which changes the height needed.
    makePreferencesToolbar();
    m_preferencesTabView->setCurrentIndex(0);
    fillPreferenceControls();
    // Prefixes typed just before the window closes count.
    QObject::connect(m_preferencesWindow, &ZRPreferencesWindow::windowWillClose, &controllerOf(this),
        [this] { invalidateSortPrefixesIfPending(); });
    ZRUpdaterWrapper& updater = ZRUpdaterWrapper::sharedUpdaterWrapper();
    // The updater gets its button and fields before updateControls() is called below, which is to
    // show its state in them. An outlet that is missing is handed over as null.
    updater.setAutoUpdateCheckingButton(asSwitch(preferencesControl(QStringLiteral("autoUpdateCheckingButton"))));
    updater.setStatusTextField(qobject_cast<QLabel*>(preferencesControl(QStringLiteral("updateStatusTextField"))));
    updater.setStatusDateTextField(qobject_cast<QLabel*>(preferencesControl(QStringLiteral("updateStatusDateTextField"))));
    // The updater is the context of these connections, so they end with it.
    if (QAbstractButton* automatic = updater.autoUpdateCheckingButton())
        QObject::connect(automatic, &QAbstractButton::clicked, &updater, [&updater, automatic] { updater.toggleAutomaticChecking(automatic); });
    if (auto* check = asSwitch(preferencesControl(QStringLiteral("checkForUpdatesButton"))))
        QObject::connect(check, &QAbstractButton::clicked, &updater, [&updater, check] { updater.checkForUpdates(check); });
    updater.updateControls();
    updatePreferencesWindowFrame();
}

QStringList ZRMainControllerPreferences::toolbarAllowedItemIdentifiers(QToolBar*)
{
    // The platform's separator, space, flexible space and customise items are not
    // offered: the toolbar cannot be customised here.
    return kSectionIdentifiers;
}

QStringList ZRMainControllerPreferences::toolbarDefaultItemIdentifiers(QToolBar*) { return kSectionIdentifiers; }
QStringList ZRMainControllerPreferences::toolbarSelectableItemIdentifiers(QToolBar*) { return kSectionIdentifiers; }

// The last parameter is not used. The toolbar is the parent of the new item and so deletes it.
QAction* ZRMainControllerPreferences::toolbarItemForItemIdentifier(QToolBar* toolbar, const QString& identifier, bool)
{
    auto* item = new QAction(toolbar);
    // This name is the link from the item to its page.
    item->setObjectName(identifier);
    item->setCheckable(true);
    const QString label = ZRPreferencesToolbarImages::labelForIdentifier(identifier);
    // An identifier without a label still gives a working item, but one without text and icon.
    if (!label.isEmpty()) {
        item->setText(label);
        item->setToolTip(label);
        item->setIcon(ZRPreferencesToolbarImages::iconForIdentifier(identifier));
    }
    // Only triggered is connected, so checking the item from code does not change the section a
    // second time.
    QObject::connect(item, &QAction::triggered, &controllerOf(this), [this, item] { changePreferencesSection(item); });
    return item;
}

void ZRMainControllerPreferences::makePreferencesToolbar()
{
    auto* toolbar = new QToolBar(m_preferencesWindow);
    toolbar->setObjectName(kToolbarIdentifier);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    // The group keeps one item checked at a time: checking one unchecks the one before. It belongs
    // to the toolbar and goes with it.
    auto* group = new QActionGroup(toolbar);
    group->setExclusive(true);
    for (const QString& identifier : toolbarDefaultItemIdentifiers(toolbar)) {
        QAction* item = toolbarItemForItemIdentifier(toolbar, identifier, true);
        group->addAction(item);
        toolbar->addAction(item);
    }
    // No layout places the toolbar; it fills the strip from the top of the window down to the tab
    // view, so the tab view's position decides its height.
    toolbar->setGeometry(0, 0, m_preferencesWindow->width(), m_preferencesTabView->y());
    // Agrees with page 0, chosen in preparePreferencesWindow. The first section identifier must
    // therefore belong to the first page of the interface file. setChecked does not emit
    // triggered, so no section change runs here.
    toolbar->actions().constFirst()->setChecked(true);
    m_preferencesToolbar = toolbar;
}

void ZRMainControllerPreferences::changePreferencesSection(QAction* toolbarItem)
{
    if (!toolbarItem || !m_preferencesTabView)
        return;
    // The page is found by name, so the pages need not stand in the order of the items. If none
    // matches, the present page stays.
    for (int index = 0; index < m_preferencesTabView->count(); ++index) {
        if (m_preferencesTabView->widget(index)->objectName() == toolbarItem->objectName()) {
            m_preferencesTabView->setCurrentIndex(index);
            break;
        }
    }
    // A click has checked the item already; this keeps the toolbar right when the section is
    // changed by code.
    toolbarItem->setChecked(true);
    updatePreferencesWindowFrame();
}

void ZRMainControllerPreferences::updatePreferencesWindowFrame()
{
    if (!m_preferencesWindow || !m_preferencesTabView || !m_preferencesTabView->currentWidget())
        return;
    // The pages differ in height, so the window is fitted to the one showing and has to be fitted
    // again after each change of section.
    updateFrameToFitSubviewsOfView(m_preferencesWindow, m_preferencesTabView->currentWidget(), 20.0);
}

// --- Filling the controls ---

void ZRMainControllerPreferences::fillPreferenceControls()
{
    // The rows with a plain rule are filled from the table first; controls marked Own are passed
    // over here and filled one by one below. A control missing from the interface file is skipped.
    for (const ZRPreferenceControl& row : ZRPreferenceControls()) {
        QWidget* control = preferencesControl(row.outlet);
        if (!control)
            continue;
        // Filling is not a change by the user. The blocker lives for one pass of the loop, so it
        // covers this control alone.
        const QSignalBlocker blocker(control);
        switch (row.rule) {
        case ZRPreferenceRule::OnWhenKey:
            setOnState(asSwitch(control), defaults().boolForKey(row.key));
            break;
        case ZRPreferenceRule::OnWhenNotKey:
            // The setting has the opposite sense of the switch: a stored false shows as on.
            // toggleBooleanPreference stores it the same way round.
            setOffState(asSwitch(control), defaults().boolForKey(row.key));
            break;
        case ZRPreferenceRule::ItemWithTag:
            selectItemWithTag(asPopUp(control), defaults().integerForKey(row.key));
            break;
        case ZRPreferenceRule::ItemAtIndex:
            selectItemAtIndex(asPopUp(control), defaults().integerForKey(row.key));
            break;
        case ZRPreferenceRule::Own:
            break;
        }
    }
    const auto field = [this](const char* name) { return qobject_cast<QLineEdit*>(preferencesControl(QLatin1String(name))); };
    // Without a positive setting the field shows 5; the setting itself is not written.
    const int vanish = defaults().integerForKey(QStringLiteral("Window Vanish Interval"));
    if (QLineEdit* interval = field("controlIntervalField"))
        interval->setText(QString::number(vanish > 0 ? vanish : 5));
    if (QLineEdit* interval = field("stepIntervalField"))
        interval->setText(QString::number(ZRMainController::stepInterval()));
    if (QLineEdit* location = field("libraryLocationField"))
        location->setText(controllerOf(this).libraryPath());
    if (QLineEdit* prefixes = field("sortPrefixesField"))
        prefixes->setText(sortPrefixesString());
    // The setting is a list; the field shows it as one line with spaces between the extensions.
    if (QLineEdit* whitelist = field("supportedFileExtensionsField"))
        whitelist->setText(defaults().stringArrayForKey(QStringLiteral("Whitelist")).join(QLatin1Char(' ')));
    // The tag names under which the product database's fields are stored.
    for (const auto& [name, keyword] : autoTagNameFields())
        if (QLineEdit* tagField = field(name))
            tagField->setText(controllerOf(this).autoTagNameForKeyword(QLatin1String(keyword)));

    // Switches that enable the control below them.
    setDependentEnabled("rememberPlayerPositionCriterionSelector", isOn(preferencesControl(QStringLiteral("rememberPlayerPositionSwitch"))));
    // These calls read the switches and not the settings, so they must come after the loop that
    // set them. They repeat what runSideEffect does on a click, which filling does not cause.
    setDependentEnabled("itemCountModeSelector", isOn(preferencesControl(QStringLiteral("showItemCountsSwitch"))));
    setDependentEnabled("nestedGroupsPositionSelector", isOn(preferencesControl(QStringLiteral("showNestedGroupsSwitch"))));
    setDependentEnabled("moveCopyToLibrarySelector", isOn(preferencesControl(QStringLiteral("moveCopyToLibrarySwitch"))));
    setDependentEnabled("nonLibraryFilesProcedureSelector", isOn(preferencesControl(QStringLiteral("checkForNonLibraryFilesSwitch"))));
    selectItemWithTag(asPopUp(preferencesControl(QStringLiteral("nonLibraryFilesProcedureSelector"))),
        defaults().boolForKey(QStringLiteral("Include Non-Library Files Without Prompt")) ? 1 : 0);
    // Besides enabling, this can turn the pause switch on and store its setting, so it has to
    // follow the loop, which would otherwise show the older value.
    updateQuitOnCloseDependents(defaults().boolForKey(QStringLiteral("Quit On Close")));
    updateHoverPreviewDelayControls(isOn(preferencesControl(QStringLiteral("startPreviewOnHoverSwitch"))));
    showPreviewValues();
    selectItemWithTag(asPopUp(preferencesControl(QStringLiteral("numberOfConcurrentDownloadsSelector"))),
        ZRMovieRepresentationPrototype::numberOfConcurrentDownloadsForSetting(true));
    if (auto* well = qobject_cast<ZRColorWell*>(preferencesControl(QStringLiteral("remoteControlInterfaceColorWell"))))
        well->setColor(ZRRemoteInterfaceWindow::backgroundColor());
    setSliderValue(qobject_cast<QSlider*>(preferencesControl(QStringLiteral("remoteControlInterfaceSizeSlider"))),
        ZRRemoteInterfaceWindow::lineHeight());
    // Without this setting the switch is hidden and the controls below it move up by 24 to close
    // the gap. The move shifts them from where they stand, so it may run only once for a window;
    // fillPreferenceControls is called from preparePreferencesWindow for that reason.
    if (!defaults().boolForKey(QStringLiteral("ZRWebMovieLoading: General"))) {
        if (QWidget* online = preferencesControl(QStringLiteral("includeOnlineMoviesSwitch")))
            setHiddenAndMoveSiblingsBelowUpByDelta(online, 24);
    }
    fillAutoConversionFormatSelector();
    updateDownloadsContainerSelector();
}

// An outlet that is not connected is ignored.
void ZRMainControllerPreferences::setDependentEnabled(const char* outlet, bool enabled)
{
    if (QWidget* control = preferencesControl(QLatin1String(outlet)))
        control->setEnabled(enabled);
}

void ZRMainControllerPreferences::showPreviewValues()
{
    auto* delaySlider = qobject_cast<QSlider*>(preferencesControl(QStringLiteral("previewOnHoverDelaySlider")));
    const double delay = ZRMoviePreviewView::previewPlaybackDelay();
    // The slider stands on whole steps, while the text beside it is made from the exact delay, so
    // the two can differ slightly for a value between steps.
    setSliderValue(delaySlider, delay);
    if (auto* field = qobject_cast<QLabel*>(preferencesControl(QStringLiteral("previewOnHoverDelayField"))))
        field->setText(ZRLocalizedString("%1 seconds").arg(delay, 0, 'f', 1));
    const double relativeTime = ZRMovie::previewImageRelativeTime();
    setSliderValue(qobject_cast<QSlider*>(preferencesControl(QStringLiteral("previewTimeSlider"))), relativeTime);
    if (auto* field = qobject_cast<QLabel*>(preferencesControl(QStringLiteral("previewTimeField"))))
        field->setText(ZRLocalizedString("%1% of the movie's duration").arg(std::lround(relativeTime * 100.0)));
    // Tells a setting that was not made from a stored 0: without a number under the key the
    // fallback of 0.5 counts, while a stored 0 stays 0.
    const auto fraction = [](const char* key, double fallback) {
        const ZRValue stored = defaults().objectForKey(QLatin1String(key));
        return stored.isNumber() ? defaults().doubleForKey(QLatin1String(key)) : fallback;
    };
    setSliderValue(qobject_cast<QSlider*>(preferencesControl(QStringLiteral("previewCoverAlphaSlider"))),
        fraction("Cover Overlay Alpha", 0.5));
    setSliderValue(qobject_cast<QSlider*>(preferencesControl(QStringLiteral("previewCoverPositionSlider"))),
        fraction("Cover Overlay Position", 0.5));
}

void ZRMainControllerPreferences::updateQuitOnCloseDependents(bool quitOnClose)
{
    // Quitting on close implies pausing: the pause switch is turned on and locked. When quitting
    // is switched off again the switch is freed but stays on, as the earlier choice is not kept.
    // Without the switch the setting is left alone too.
    auto* pauseOnClose = asSwitch(preferencesControl(QStringLiteral("pauseOnCloseSwitch")));
    if (!pauseOnClose)
        return;
    pauseOnClose->setEnabled(!quitOnClose);
    if (quitOnClose) {
        pauseOnClose->setChecked(true);
        // Written directly, so that the setting agrees with the switch without depending on a
        // change handler. The key is the opposite of the switch, hence false.
        defaults().setBool(false, QStringLiteral("Do Not Pause On Close"));
    }
}

// The text beside the slider is a label, so it is dimmed by its colour while the slider is really
// disabled.
void ZRMainControllerPreferences::updateHoverPreviewDelayControls(bool enabled)
{
    setDependentEnabled("previewOnHoverDelaySlider", enabled);
    setTextEnabledColor(qobject_cast<QLabel*>(preferencesControl(QStringLiteral("previewOnHoverDelayField"))), enabled);
}

void ZRMainControllerPreferences::fillAutoConversionFormatSelector()
{
    QComboBox* popUp = asPopUp(preferencesControl(QStringLiteral("autoConvertFormatSelector")));
    auto* autoConvert = asSwitch(preferencesControl(QStringLiteral("autoConvertSwitch")));
    if (!popUp)
        return;
    popUp->clear();
    // Every exporter of the movie layer: the list restricted to portable players'
    // presets (ZRConversionQueue::addExportComponentNamesToMenu) would be empty here,
    // as the layer has none of those presets, and would leave nothing to convert to.
    QStringList names = m_exportComponentNames ? m_exportComponentNames()
                                                : ZRMovieConversion::availableExportComponents().allKeys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    popUp->addItems(names);
    // With no exporter there is nothing to choose: a "-" stands in the list and both controls are
    // locked. The stored settings are not changed, so they count again once exporters exist.
    if (names.isEmpty()) {
        popUp->addItem(QStringLiteral("-"));
        if (autoConvert) {
            autoConvert->setChecked(false);
            autoConvert->setEnabled(false);
        }
        popUp->setEnabled(false);
        return;
    }
    const QString stored = defaults().stringForKey(QStringLiteral("Auto-Conversion Format"));
    int index = -1;
    // Takes the first title that the list has, in this order: the stored one, "iPhone", "iPod".
    // With nothing stored and the list "iPod", "Movie", the search for "iPhone" gives -1 and
    // "iPod" then gives row 0.
    for (const QString& title : { stored, QStringLiteral("iPhone"), QStringLiteral("iPod") }) {
        if (index < 0 && !title.isEmpty())
            index = popUp->findText(title);
    }
    // If none was found, -1 becomes 0 and the first format is shown.
    popUp->setCurrentIndex(std::max(index, 0));
    const bool on = defaults().boolForKey(QStringLiteral("Auto-Convert"));
    if (autoConvert) {
        autoConvert->setEnabled(true);
        autoConvert->setChecked(on);
    }
    // The format can be chosen only while conversion is on; runSideEffect keeps to this when the
    // switch is clicked.
    popUp->setEnabled(on);
}

// --- The change handlers ---

void ZRMainControllerPreferences::toggleBooleanPreference(QObject* sender)
{
    auto* control = qobject_cast<QAbstractButton*>(sender);
    // The table row is found by the sender's object name, which must equal the outlet's name. A
    // sender without a row is ignored.
    const ZRPreferenceControl* row = control ? ZRPreferenceControlNamed(control->objectName()) : nullptr;
    if (!row)
        return;
    // These two share one setting that depends on which of them was clicked and not on its state,
    // so the side effect stores it.
    if (control->objectName() == QLatin1String("rotateClockwiseButton")
        || control->objectName() == QLatin1String("rotateCounterclockwiseButton")) {
        runSideEffect(control->objectName(), control);
        return;
    }
    // For a key of opposite sense the negated state is stored: a switch turned on writes false.
    // Rows with another rule store nothing here.
    if (row->rule == ZRPreferenceRule::OnWhenKey)
        defaults().setBool(control->isChecked(), row->key);
    else if (row->rule == ZRPreferenceRule::OnWhenNotKey)
        defaults().setBool(!control->isChecked(), row->key);
    // Must follow the storing, since the side effects refresh views and the library, which go by
    // the new setting.
    runSideEffect(row->outlet, control);
}

void ZRMainControllerPreferences::changeListPreference(QObject* sender)
{
    auto* popUp = qobject_cast<QComboBox*>(sender);
    const ZRPreferenceControl* row = popUp ? ZRPreferenceControlNamed(popUp->objectName()) : nullptr;
    if (!row)
        return;
    // The row's rule decides what is stored: the tag in the row's data, or its position. For other
    // rules the side effect reads the pop-up itself.
    if (row->rule == ZRPreferenceRule::ItemWithTag)
        defaults().setInteger(selectedTag(popUp), row->key);
    else if (row->rule == ZRPreferenceRule::ItemAtIndex)
        defaults().setInteger(popUp->currentIndex(), row->key);
    runSideEffect(row->outlet, popUp);
}

void ZRMainControllerPreferences::changeSliderPreference(QObject* sender)
{
    auto* slider = qobject_cast<QSlider*>(sender);
    if (!slider || !ZRPreferenceControlNamed(slider->objectName()))
        return;
    // Sliders have no storing step here: the side effect turns the steps into a value and hands
    // that on.
    runSideEffect(slider->objectName(), slider);
}

void ZRMainControllerPreferences::changeColorPreference(QObject* sender)
{
    auto* well = qobject_cast<ZRColorWell*>(sender);
    if (!well || !ZRColorWell::showsAlpha())
        return;
    // Set before the preview, so that the interface shows up in the new colour.
    ZRRemoteInterfaceWindow::setBackgroundColor(well->color());
    previewRemoteControlInterface();
}

void ZRMainControllerPreferences::previewRemoteControlInterface()
{
    // The interface shows the change for a second: resized in place while it shows,
    // else with the top level of the library.
    ZRMainController& controller = controllerOf(this);
    ZRRemoteInterfaceWindow* window = ZRRemoteInterfaceWindow::remoteInterfaceWindow();
    const QString hide = QStringLiteral("hideRemoteInterfacePreview");
    if (ZRRemoteInterfaceWindow::isVisible()) {
        // Takes back the hiding that an earlier change has planned, so the second starts anew:
        // with changes at 0 and 0.6 seconds the interface closes at 1.6 and not at 1.0.
        ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, hide);
        window->sizeToFitForScreen(window->screen(), false);
        window->update();
    } else {
        // The items are set before the window is shown, so it does not appear with older ones.
        window->setDisplayedItems(controller.visibleTopLevelItems(), ZRValue(), ZRValue());
        window->showOnScreen(window->screen());
    }
    // The target and the name must be the same as in the cancelling call above, which finds the
    // request by them.
    ZRDelayedPerformer::performSelector(&controller, hide, [] { ZRRemoteInterfaceWindow::vanishAndClose(); }, 1.0);
}

void ZRMainControllerPreferences::setIntervalFromTextField(QLineEdit* field, const QString& key)
{
    if (!field)
        return;
    int value = ZRStringConversion::intValue(field->text());
    // The smallest interval is 1. For "0" or "-3" the field is corrected as well, so that it shows
    // the number that is stored.
    if (value < 1) {
        value = 1;
        field->setText(QStringLiteral("1"));
    }
    defaults().setInteger(value, key);
}

