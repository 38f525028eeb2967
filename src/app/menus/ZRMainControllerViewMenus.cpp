// The pop-up menus of a few of the controller's views (menuForView): the aspect
// ratio lock button, the two library-location buttons and the time slider.

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLocalizedString.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"

#include <QMenu>

namespace {
// The downcast is unchecked, so it holds only while the facet is the base part of a
// ZRMainController; calling it on a facet that stands alone would be undefined behaviour.
ZRMainController& controllerOf(ZRMainControllerApplication* facet) { return static_cast<ZRMainController&>(*facet); }

// The title does double duty: translated, it is the visible text, and untranslated it is the
// object name, which therefore stays the same in every language. The menu gets no parent, so no Qt
// parent will delete it.
QMenu* newViewMenu(const char* title)
{
    auto* menu = new QMenu(ZRLocalizedString(title));
    menu->setObjectName(QString::fromLatin1(title));
    setValidatesItems(menu, true);
    return menu;
}

QMenu* aspectRatioLockMenu(ZRMainController& controller)
{
    QMenu* menu = newViewMenu("Lock");
    // True only when the ratio is unlocked and a custom one can be set. Locked gives false
    // whatever canSetCustomAspectRatio says, and unlocked without a settable ratio gives false and
    // ends in the last branch. The flag passed with the presets is the opposite of this value in
    // all three branches.
    const bool reset = !controller.isAspectRatioLocked() && controller.canSetCustomAspectRatio();
    if (controller.isAspectRatioLocked()) {
        addActionItem(menu, ZRLocalizedString("Unlock Aspect Ratio"), &controller,
            QStringLiteral("toggleAspectRatioLock"), &ZRMainController::toggleAspectRatioLock);
        addSeparator(menu);
        controller.addAspectRatioPresetsToMenu(menu, true);
    } else if (reset) {
        addActionItem(menu, ZRLocalizedString("Define Aspect Ratio"), &controller,
            QStringLiteral("setCustomAspectRatio"), &ZRMainController::setCustomAspectRatio);
        addSeparator(menu);
        controller.addAspectRatioPresetsToMenu(menu, false);
        addSeparator(menu);
        addActionItem(menu, ZRLocalizedString("Reset Aspect Ratio"), &controller,
            QStringLiteral("toggleAspectRatioLock"), &ZRMainController::toggleAspectRatioLock);
    } else {
        addActionItem(menu, ZRLocalizedString("Lock Aspect Ratio"), &controller,
            QStringLiteral("toggleAspectRatioLock"), &ZRMainController::toggleAspectRatioLock);
        addSeparator(menu);
        controller.addAspectRatioPresetsToMenu(menu, true);
    }
    const auto movie = controller.currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>();
    // The cast yields null when there is no current movie of this type, hence the test before the
    // settings are read. The key's presence decides, not the value stored under it.
    if (movie && movie->userSettings().containsKey(ZRMovieUserSettings::AspectRatio)) {
        // After a reset branch the menu ends with "Reset Aspect Ratio", already set off by a
        // separator, and the clear item joins that group. In the other two branches the presets
        // come last and need a separator.
        if (!reset)
            addSeparator(menu);
        addActionItem(menu, ZRLocalizedString("Clear Custom Aspect Ratio"), &controller,
            QStringLiteral("clearCustomAspectRatio"), &ZRMainController::clearCustomAspectRatio);
    }
    return menu;
}

QMenu* timeSliderMenu(ZRMainController& controller)
{
    QMenu* menu = newViewMenu("Time Slider Options");
    // Read once, so all the items carry the same representation, the one that was current when the
    // menu was built, even if the current movie changes while it is open.
    const ZRValue movie = controller.currentMovieRepresentation();
    using Action = void (ZRMainController::*)(QObject*);
    const auto add = [&](const char* title, const char* name, Action action) {
        setRepresentedObject(
            addActionItem(menu, ZRLocalizedString(title), &controller, QString::fromLatin1(name), action), movie);
    };
    add("Set Selection Start", "setSelectionStart", &ZRMainController::setSelectionStart);
    add("Set Selection End", "setSelectionEnd", &ZRMainController::setSelectionEnd);
    add("Clear Selection", "clearSelection", &ZRMainController::clearSelection);
    addSeparator(menu);
    add("Save Selection as QuickTime Movie...", "saveSelectionAs", &ZRMainController::saveSelectionAs);
    add("Export Selection...", "exportSelection", &ZRMainController::exportSelection);
    addSeparator(menu);
    add("Cut", "cut", &ZRMainController::cut);
    add("Copy", "copy", &ZRMainController::copy);
    add("Paste", "paste", &ZRMainController::paste);
    // The action name and the method differ here because delete is a reserved word in C++ and
    // cannot name a method.
    add("Delete", "delete", &ZRMainController::deleteSelection);
    add("Trim to Selection", "trimToTimeRange", &ZRMainController::trimToTimeRange);
    addSeparator(menu);
    add("Revert to Original", "undoEditing", &ZRMainController::undoEditing);
    return menu;
}
} // namespace

// Views are matched by pointer identity, and each match builds a new menu from the controller's
// present state. No reference to it is kept here, so it passes to the caller, who must also expect
// null.
QMenu* ZRMainControllerApplication::menuForView(QWidget* view)
{
    ZRMainController& controller = controllerOf(this);
    // This has to precede the comparisons: a control lookup that gave null would otherwise equal a
    // null view and produce that control's menu.
    if (!view)
        return nullptr;
    if (view == controller.aspectRatioLockSwitch())
        return aspectRatioLockMenu(controller);
    if (view == controller.preferencesControl(QStringLiteral("libraryLocationButton"))) {
        QMenu* menu = newViewMenu("Library Location");
        controller.addLibraryLocationsToMenu(menu, false);
        return menu;
    }
    if (view == controller.preferencesControl(QStringLiteral("supplementaryLibraryLocationsButton"))) {
        QMenu* menu = newViewMenu("Supplementary Library Locations");
        controller.addSupplementaryLibraryLocationsToMenu(menu, false);
        return menu;
    }
    if (view == controller.timeSlider()) {
        const auto movie = controller.currentMovie();
        const bool replacing = controller.playerView() && !controller.playerView()->movieReplacingImage().isNull();
        // The slider has a menu only for a linear movie that no image is replacing. The null test
        // stands before isLinearMovie because there may be no current movie.
        if (replacing || !movie || !movie->isLinearMovie())
            return nullptr;
        return timeSliderMenu(controller);
    }
    // Still to come with the auto-tag menu: the info panel's auto-tag button's menu
    // (infoAutoTagMenu).
    return nullptr;
}
