// What a change of a preferences control does besides storing its setting, the
// downloads-container pop-up and the blacklist sheet.

#include "app/preferences/ZRMainControllerPreferences.h"

#include "foundation/gui/ZRTextAttributes.h"

#include "app/ZRMainController.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "foundation/gui/ZRObjectExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "app/ZRButtonImage.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QApplication>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
// The cast is unchecked: it holds because the preferences object is a base part of a
// ZRMainController, so it must not be called on one that stands alone.
ZRMainController& controllerOf(ZRMainControllerPreferences* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// A missing control, or one that is not a button, counts as off.
bool isOn(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    return button && button->isChecked();
}

// The slider moves in whole steps and its "scale" property is the size of one step: 29 steps at a
// scale of 0.01 give 0.29. setSliderValue does the reverse when the window is filled.
double sliderValue(const QSlider* slider) { return slider->value() * slider->property("scale").toDouble(); }

// The right-pointing triangle between a base path and a name, with spaces.
const QString kPathSeparator = QStringLiteral(" \u25B8 ");
} // namespace

// The change handlers call this by outlet name. For rows with a plain key they have stored the new
// value already, so the branches may read it back from the defaults; sliders, the rotate buttons
// and rows with a rule of their own are stored here. A name without a branch needs no further
// effect and falls through.
void ZRMainControllerPreferences::runSideEffect(const QString& outlet, QWidget* control)
{
    ZRMainController& controller = controllerOf(this);
    const auto is = [&outlet](const char* name) { return outlet == QLatin1String(name); };
    // The selections are frozen around the update because it can add and remove items; the two
    // calls must stay paired, with the update between them.
    const auto refreshKeepingSelections = [&controller] {
        controller.freezeSelections();
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        controller.unfreezeSelections();
    };
    // Skips the work while the grid is in no window.
    const auto updateUserInterfaceWhenGridShows = [&controller] {
        if (ZRMainControllerApplication::windowOfView(controller.groupView()))
            controller.updateUserInterface();
    };

    // While presenting, the change is stored but the main window is not laid out again.
    if (is("hoverPlaybackControlsSwitch")) {
        if (controller.isPresenting())
            return;
        QWidget* window = controller.mainWindow();
        // The result of freeze is kept so that the window is unfrozen below only if this call
        // froze it.
        const bool frozen = window && freeze(window);
        controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(true);
        controller.showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
        if (frozen)
            unfreeze(window);
    } else if (is("dedicatedPlayerWindowSwitch")) {
        setUseDedicatedPlayer(isOn(control), control);
    } else if (is("rememberPlayerPositionSwitch")) {
        setDependentEnabled("rememberPlayerPositionCriterionSelector", isOn(control));
    } else if (is("includeITunesMoviesSwitch") || is("includeIPhotoMoviesSwitch") || is("includeApertureMoviesSwitch")) {
        // Only switching a source off asks for the clean-up of cached images. The flag is set
        // before the refresh, so it is already in place while the library updates.
        if (!isOn(control))
            defaults().setBool(true, QStringLiteral("Clean Up Cached Images"));
        refreshKeepingSelections();
    } else if (is("includeOnlineMoviesSwitch") || is("libraryDisplayModeSelector")) {
        refreshKeepingSelections();
    } else if (is("autoConvertSwitch")) {
        setDependentEnabled("autoConvertFormatSelector", isOn(control));
    } else if (is("autoConvertFormatSelector")) {
        // The title is stored, not the row number, as the list is sorted anew at each filling;
        // fillAutoConversionFormatSelector finds the row again by this text.
        if (auto* popUp = qobject_cast<QComboBox*>(control))
            defaults().setObject(popUp->currentText(), QStringLiteral("Auto-Conversion Format"));
    } else if (is("showFileExtensionsSwitch")) {
        // The names are invalidated through the whole tree first; the library update, the player
        // view, the window titles and the status fields that follow then work from fresh names.
        for (const ZRValue& storage : controller.library())
            ZRLibraryContainer::fromValue(storage).invalidateDisplayNameRecursively();
        controller.updateLibraryAndInvalidateDependencies(false, false, true);
        if (controller.playerView())
            controller.playerView()->update();
        controller.updateWindowTitles();
        controller.updateStatusFields();
    } else if (is("showItemCountsSwitch")) {
        setDependentEnabled("itemCountModeSelector", isOn(control));
        if (controller.libraryList())
            controller.libraryList()->viewport()->update();
    } else if (is("itemCountModeSelector")) {
        // The count mode changes what both the list and the grid draw, so each is repainted if it
        // exists.
        if (controller.libraryList())
            controller.libraryList()->viewport()->update();
        if (controller.groupView())
            controller.groupView()->update();
        if (defaults().boolForKey(QStringLiteral("_ud_frafniic")))
            controller.updateLibraryAndInvalidateDependencies(true, true, true);
    } else if (is("showNestedGroupsSwitch")) {
        setDependentEnabled("nestedGroupsPositionSelector", isOn(control));
        updateUserInterfaceWhenGridShows();
    } else if (is("nestedGroupsPositionSelector")) {
        updateUserInterfaceWhenGridShows();
    } else if (is("remoteControlInterfaceSizeSlider")) {
        auto* slider = qobject_cast<QSlider*>(control);
        // The new height is set before the preview, which sizes the interface to fit.
        ZRRemoteInterfaceWindow::setLineHeight(sliderValue(slider));
        previewRemoteControlInterface();
    } else if (is("continueModeSelector")) {
        controller.updateButtons();
    } else if (is("startPreviewOnHoverSwitch")) {
        updateHoverPreviewDelayControls(isOn(control));
    } else if (is("previewOnHoverDelaySlider")) {
        const double delay = sliderValue(qobject_cast<QSlider*>(control));
        ZRMoviePreviewView::setPreviewPlaybackDelay(delay);
        // One decimal, in the same form as showPreviewValues writes it, so the text does not
        // change its look between opening the window and moving the slider.
        if (auto* field = qobject_cast<QLabel*>(preferencesControl(QStringLiteral("previewOnHoverDelayField"))))
            field->setText(ZRLocalizedString("%1 seconds").arg(delay, 0, 'f', 1));
    } else if (is("previewTimeSlider")) {
        // Rounds to whole hundredths by adding a half and cutting off: 0.286 becomes 28.6, then
        // 29.1, then 29, and so 0.29.
        const double rounded = std::floor(sliderValue(qobject_cast<QSlider*>(control)) * 100.0 + 0.5) / 100.0;
        // The setting is what movies read (ZRMovie::previewImageRelativeTime).
        defaults().setDouble(rounded, QStringLiteral("Preview Image Relative Time"));
        // The whole percentage of the rounded value (truncating 0.29 x 100 would
        // show 28).
        if (auto* field = qobject_cast<QLabel*>(preferencesControl(QStringLiteral("previewTimeField"))))
            field->setText(ZRLocalizedString("%1% of the movie's duration").arg(std::lround(rounded * 100.0)));
    } else if (is("previewCoverAlphaSlider") || is("previewCoverPositionSlider")) {
        // The tiles read the overlay's alpha and position as they draw.
        const double value = sliderValue(qobject_cast<QSlider*>(control));
        // The setters belong to the class and not to one grid, so the value is set even when no
        // grid exists; the tiles are repainted afterwards, once it is in place.
        if (is("previewCoverAlphaSlider"))
            ZRGroupView::setCoverOverlayAlpha(value);
        else
            ZRGroupView::setCoverOverlayPosition(value);
        if (auto* grid = qobject_cast<ZRGroupView*>(controller.groupView())) {
            for (QWidget* tile : grid->previewViews())
                tile->update();
        }
    } else if (is("singleClickBehaviorSelector")) {
        // The pointing hand shows where a single click now acts, also under a
        // pointer that does not move.
        if (auto* grid = qobject_cast<ZRGroupView*>(controller.groupView())) {
            // The grid's list holds plain widgets, so each is checked to be a movie tile before
            // its cursor is renewed.
            for (QWidget* tile : grid->previewViews())
                if (auto* movieTile = qobject_cast<ZRMoviePreviewView*>(tile))
                    movieTile->cursorUpdate();
        }
    } else if (is("quitOnCloseSwitch")) {
        updateQuitOnCloseDependents(isOn(control));
    } else if (is("downloadsContainerSelector")) {
        auto* popUp = qobject_cast<QComboBox*>(control);
        // The row's data is the container's library ID. Separators and headings carry none, so
        // choosing a row without an ID stores nothing; the pop-up is refilled instead, which
        // selects the current container again if it is listed.
        const QString uniqueID = popUp ? popUp->currentData().toString() : QString();
        if (uniqueID.isEmpty())
            updateDownloadsContainerSelector();
        else
            defaults().setObject(uniqueID, QStringLiteral("Downloads Container"));
    } else if (is("numberOfConcurrentDownloadsSelector")) {
        // The queue starts waiting downloads at once when the number grew.
        if (auto* popUp = qobject_cast<QComboBox*>(control))
            ZRMovieRepresentationPrototype::setNumberOfConcurrentDownloads(popUp->currentData().toInt());
    } else if (is("listenToRemoteSwitch")) {
        if (isOn(control))
            controller.startListeningToRemoteControl();
        else
            controller.stopListeningToRemoteControl();
    } else if (is("presentationModeSelector")) {
        // The row number itself is the mode, so the order of the rows in the interface file
        // matters here. The control goes along as the sender.
        if (auto* popUp = qobject_cast<QComboBox*>(control))
            controller.setPresentationMode(popUp->currentIndex(), control);
    } else if (is("presentationShieldSwitch")) {
        controller.updatePresentationShieldWindows();
    } else if (is("missingMoviesBehaviorSelector")) {
        // Saves the mode and refreshes the library, but leaves the pop-up alone, since it is the
        // one that shows the choice already.
        if (auto* popUp = qobject_cast<QComboBox*>(control))
            setMissingMoviesMode(popUp->currentData().toInt(), true, false, true);
    } else if (is("organizeLibrarySwitch")) {
        if (isOn(control))
            controller.updateLibraryFileLocations(nullptr);
    } else if (is("moveCopyToLibrarySwitch") || is("moveCopyToLibrarySelector")) {
        if (is("moveCopyToLibrarySwitch"))
            setDependentEnabled("moveCopyToLibrarySelector", isOn(control));
        // Switching off ends here, after the selector was disabled: files already in the library
        // folder stay where they are. A change of the selector goes on to move or copy at once.
        if (is("moveCopyToLibrarySwitch") && !isOn(control))
            return;
        // Mode 1 copies; any other value, including 0 for a setting that was not made, moves.
        if (defaults().integerForKey(QStringLiteral("Move/Copy To Library Mode")) == 1)
            controller.copyAllToLibraryFolder(nullptr);
        else
            controller.moveAllToLibraryFolder(nullptr);
    } else if (is("checkForNonLibraryFilesSwitch")) {
        setDependentEnabled("nonLibraryFilesProcedureSelector", isOn(control));
        // Runs for both states of the switch, after its setting was stored.
        controller.autoDetectAndIncludeNonLibraryFiles();
    } else if (is("nonLibraryFilesProcedureSelector")) {
        // The pop-up's tags 1 and 0 stand for a yes/no setting; fillPreferenceControls turns the
        // setting back into the same tags.
        if (auto* popUp = qobject_cast<QComboBox*>(control))
            defaults().setBool(popUp->currentData().toInt() == 1, QStringLiteral("Include Non-Library Files Without Prompt"));
    } else if (is("rotateClockwiseButton") || is("rotateCounterclockwiseButton")) {
        // Two buttons share one setting. Both states are written here as opposites, so exactly one
        // is on whichever was clicked: a click on the counterclockwise button stores true, turns
        // it on and the other off. toggleBooleanPreference leaves the storing to this branch.
        const bool counterclockwise = is("rotateCounterclockwiseButton");
        defaults().setBool(counterclockwise, QStringLiteral("Rotate Counterclockwise"));
        setOnState(qobject_cast<QAbstractButton*>(preferencesControl(QStringLiteral("rotateClockwiseButton"))), !counterclockwise);
        setOnState(qobject_cast<QAbstractButton*>(preferencesControl(QStringLiteral("rotateCounterclockwiseButton"))), counterclockwise);
        setButtonImageNamed(controller.rotateButton(),
            counterclockwise ? QStringLiteral("ZRRotateCounterclockwise") : QStringLiteral("ZRRotateClockwise"));
    }
}

// --- Player mode and the menu items of settings ---

void ZRMainControllerPreferences::setUseDedicatedPlayer(bool useDedicated, QObject* sender)
{
    // Changes the player mode by taking the movie out of its player and choosing it again under
    // the new setting. Both the switch in the window and the menu item end here, with themselves
    // as sender.
    ZRMainController& controller = controllerOf(this);
    QWidget* window = controller.mainWindow();
    // The window is not frozen while presenting; the flag also tells the end of the method whether
    // there is something to unfreeze.
    const bool frozen = !controller.isPresenting() && window && freeze(window);
    // The setting has the opposite sense: a dedicated player means that "Single Window Mode" is
    // false. It is stored before the movie is chosen again, so that the later steps see the new
    // mode.
    defaults().setBool(!useDedicated, QStringLiteral("Single Window Mode"));
    const ZRValue current = controller.currentMovieRepresentation();
    if (!current.isNil()) {
        // Must be read before pause(), after which the movie no longer plays; it is handed to
        // chooseMovieRepresentation below so that playback resumes only if it was running.
        const bool wasPlaying = controller.isPlaying();
        controller.pause();
        // The dedicated window is closed only on the way back to the single window, and only if it
        // shows.
        if (!useDedicated && controller.dedicatedPlayerWindow() && controller.dedicatedPlayerWindow()->isVisible())
            controller.dedicatedPlayerWindow()->close();
        controller.chooseNoMovie();
        // The controls are laid out for the new mode between letting go of the movie and choosing
        // it again. The movie itself was copied into current above, as chooseNoMovie clears the
        // controller's choice.
        controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
        controller.chooseMovieRepresentation(current, QUrl(), false, wasPlaying, false);
    } else {
        controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    }
    auto* dedicatedSwitch = qobject_cast<QAbstractButton*>(preferencesControl(QStringLiteral("dedicatedPlayerWindowSwitch")));
    // A switch that sent the change shows it already; for the menu item the switch has to follow
    // by hand.
    if (dedicatedSwitch && dedicatedSwitch != sender)
        setOnState(dedicatedSwitch, useDedicated);
    controller.showPlayerWindowAndPlaybackControlsByFadingIn(true, true, nullptr);
    if (frozen)
        unfreeze(window);
}

// The flags let callers share one path: the pop-up asks for saving and a refresh, the menu item
// also for the pop-up to follow. Saving comes first, so the library update already works with the
// new mode.
void ZRMainControllerPreferences::setMissingMoviesMode(int mode, bool updateLibrary, bool updateSelector, bool saveSetting)
{
    if (saveSetting)
        defaults().setInteger(mode, QStringLiteral("Missing Movies Mode"));
    if (updateSelector) {
        if (auto* popUp = qobject_cast<QComboBox*>(preferencesControl(QStringLiteral("missingMoviesBehaviorSelector")))) {
            const int index = popUp->findData(mode);
            // A mode without a matching row leaves the pop-up as it is.
            if (index >= 0)
                popUp->setCurrentIndex(index);
        }
    }
    if (updateLibrary) {
        ZRMainController& controller = controllerOf(this);
        controller.freezeSelections();
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        controller.unfreezeSelections();
    }
}

void ZRMainControllerPreferences::setMissingMoviesModeFromMenuItem(QAction*)
{
    // Toggles between 0 and 1; any other stored value counts as not 1 and becomes 1.
    const int mode = defaults().integerForKey(QStringLiteral("Missing Movies Mode")) == 1 ? 0 : 1;
    setMissingMoviesMode(mode, true, true, true);
}

void ZRMainControllerPreferences::setBooleanSettingFromMenuItem(QAction* menuItem)
{
    // The menu item is recognised by its object name; an item with another name changes nothing.
    ZRMainController& controller = controllerOf(this);
    if (!menuItem)
        return;
    if (menuItem->objectName() == QLatin1String("hoverPlaybackControlsMenuItem")) {
        // The controls have separate settings for presentation and for the window, so the item
        // flips the one that applies now.
        const QString key = controller.isPresenting() ? QStringLiteral("Static Presentation Playback Controls")
                                                      : QStringLiteral("Static Window Playback Controls");
        // The key says static and the switch says hover, so the old static value equals the new
        // hover state. If before is true, the key becomes false, and true then hides the crop and
        // rotate buttons while presenting, or turns the hover switch on otherwise.
        const bool before = defaults().boolForKey(key);
        defaults().setBool(!before, key);
        QWidget* window = controller.mainWindow();
        bool frozen = false;
        if (controller.isPresenting()) {
            if (controller.cropButton())
                controller.cropButton()->setHidden(before);
            if (controller.rotateButton())
                controller.rotateButton()->setHidden(before);
        } else {
            setOnState(qobject_cast<QAbstractButton*>(preferencesControl(QStringLiteral("hoverPlaybackControlsSwitch"))), before);
            frozen = window && freeze(window);
        }
        controller.updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(true);
        controller.showPlayerWindowAndPlaybackControlsByFadingIn(true, true, nullptr);
        if (frozen)
            unfreeze(window);
    } else if (menuItem->objectName() == QLatin1String("dedicatedPlayerWindowMenuItem") && !controller.isPresenting()) {
        // The current value of "Single Window Mode" is the wanted value of its opposite: if it is
        // true, a dedicated player is asked for and the setting becomes false. While presenting,
        // the item does nothing.
        setUseDedicatedPlayer(defaults().boolForKey(QStringLiteral("Single Window Mode")), menuItem);
    }
}

// --- The downloads container pop-up ---

void ZRMainControllerPreferences::updateDownloadsContainerSelector()
{
    auto* popUp = qobject_cast<QComboBox*>(preferencesControl(QStringLiteral("downloadsContainerSelector")));
    if (!popUp)
        return;
    // Clearing and filling move the pop-up's selection, which must not count as a choice by the
    // user; the blocker holds to the end of the method.
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    addPossibleDownloadsContainers(controllerOf(this).library(), popUp, QString());
    const QString current = ZRLibraryContainer(controllerOf(this).downloadsContainer()).uniqueLibraryID();
    // Without an ID, or with one that is not listed, the selection is left as the filling made it.
    const int index = current.isEmpty() ? -1 : popUp->findData(current);
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

// Walks the container tree depth first, so each container comes directly before its children.
// Names grow along the way: a group "A" holding "B" gives the rows "A" and "A ▸ B". Below a
// top-level storage the path starts empty again, so the storage's own name is not repeated in
// front of its groups.
void ZRMainControllerPreferences::addPossibleDownloadsContainers(
    const ZRArray& items, QComboBox* menu, const QString& readableBasePath)
{
    auto* model = qobject_cast<QStandardItemModel*>(menu->model());
    // An empty menu gets no separator, so the list does not begin with a line.
    const auto addSeparatorIfNeeded = [menu] {
        if (menu->count() > 0)
            menu->insertSeparator(menu->count());
    };
    const auto titled = [&readableBasePath](const QString& name) {
        return readableBasePath.isEmpty() ? name : readableBasePath + kPathSeparator + name;
    };
    ZRMainController& controller = controllerOf(this);
    for (const ZRValue& value : items) {
        if (!ZRLibraryContainer::isContainerValue(value))
            continue;
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(value);
        // Skipping here leaves out the container's children too, as the recursion happens further
        // down.
        if (container.isSmartGroup() || container.isSpacer())
            continue;
        const QString role = container.topLevelRole();
        if (role == QLatin1String("Library")) {
            addSeparatorIfNeeded();
            // A heading that cannot be chosen.
            menu->addItem(titled(container.displayName()));
            // The heading is the row added last, hence count() - 1. Its item is disabled through
            // the model, which is null here if the pop-up uses another kind of model.
            if (model)
                model->item(menu->count() - 1)->setEnabled(false);
            const ZRDictionary movies = controller.libraryStorageMoviesSection();
            // The movies section is passed as a list of one, so it goes through the same checks as
            // other containers instead of having its children listed directly.
            if (!movies.isNil())
                addPossibleDownloadsContainers(ZRArray::fromList({ movies }), menu, QString());
        } else if (role == QLatin1String("Temporary")) {
            addSeparatorIfNeeded();
            // The ID is the row's data; it is what runSideEffect stores and what
            // updateDownloadsContainerSelector looks for.
            menu->addItem(QIcon(QPixmap::fromImage(container.icon())), titled(container.displayName()), container.uniqueLibraryID());
            addPossibleDownloadsContainers(container.sortedGroupChildren(), menu, QString());
        } else if (!role.isEmpty()) {
            continue; // the other storages take no downloads
        } else {
            const QString title = titled(container.displayName());
            menu->addItem(QIcon(QPixmap::fromImage(container.icon())), title, container.uniqueLibraryID());
            // The full title becomes the base path of the children, so a third level reads "A ▸ B
            // ▸ C".
            addPossibleDownloadsContainers(container.sortedGroupChildren(), menu, title);
        }
    }
}

// --- The blacklist sheet ---

void ZRMainControllerPreferences::showBlacklist(QObject*)
{
    if (!m_blacklistPanel) {
        // Loading connects the outlets through the controller, so the two members are checked
        // afterwards. The margins below are set once, directly after the loading.
        if (!ZRInterfaceFile::loadNibNamed(QStringLiteral("Blacklist"), &controllerOf(this)) || !m_blacklistPanel
            || !m_blacklistField)
            return;
        m_blacklistField->document()->setDocumentMargin(2);
        m_blacklistField->setContentsMargins(1, 0, 1, 0);
    }
    // The field is filled from the setting on every opening, so text left over from a cancelled
    // edit is gone.
    updateBlacklistField();
    QWidget* window = m_preferencesWindow ? static_cast<QWidget*>(m_preferencesWindow) : nullptr;
    // Giving a widget a new parent hides it and sets its window flags, so this is done only when
    // the parent differs and before show().
    if (window && m_blacklistPanel->parentWidget() != window)
        m_blacklistPanel->setParent(window, Qt::Sheet | Qt::Dialog);
    // Modality takes effect when a window is shown, so it has to be set before show().
    m_blacklistPanel->setWindowModality(Qt::WindowModal);
    m_blacklistPanel->show();
}

void ZRMainControllerPreferences::updateBlacklistField()
{
    if (!m_blacklistField)
        return;
    // Filling the field is no edit by the user, so its signals are held back.
    const QSignalBlocker blocker(m_blacklistField);
    m_blacklistField->setPlainText(defaults().stringArrayForKey(QStringLiteral("Blacklist")).join(QLatin1Char('\n')));
    updateBlacklistAttributes();
}

void ZRMainControllerPreferences::updateBlacklistAttributes()
{
    if (!m_blacklistField)
        return;
    // The font is given twice: to the field, as the default of its document, and to the text
    // already in it, together with the colour. New plain text has no such attributes, which is why
    // updateBlacklistField calls this after each filling.
    QFont font = QApplication::font();
    font.setPointSize(12);
    {
        const QSignalBlocker blocker(m_blacklistField);
        m_blacklistField->setFont(font);
    }
    ZRTextAttributes { font, QColor(Qt::white) }.applyToWholeTextOf(m_blacklistField.data());
}

void ZRMainControllerPreferences::blacklistOK(QObject*)
{
    if (!m_blacklistField)
        return;
    // Each line of the field is one entry. The comparison must be a strict "less than", as
    // std::sort requires, so equal entries answer false.
    QStringList entries = componentsSeparatedByNewlines(m_blacklistField->toPlainText());
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    // Stored before the refresh, so that the library update already works with the new list.
    defaults().setObject(ZRArray::fromStringList(entries), QStringLiteral("Blacklist"));
    ZRMainController& controller = controllerOf(this);
    controller.freezeSelections();
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    controller.unfreezeSelections();
    if (m_blacklistPanel)
        m_blacklistPanel->hide();
}

void ZRMainControllerPreferences::blacklistCancel(QObject*)
{
    // Hiding is enough to cancel: the setting is written by blacklistOK alone, and showBlacklist
    // fills the field again.
    if (m_blacklistPanel && m_blacklistPanel->isVisible())
        m_blacklistPanel->hide();
}
