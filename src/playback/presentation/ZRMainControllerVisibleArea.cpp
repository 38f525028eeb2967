// The picture's shape: the aspect-ratio lock, custom aspect ratios and their
// presets, cropping to an area dragged over the player, and quarter turns.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "foundation/ZRStringExtensions.h"
#include "app/ZRButtonImage.h"
#include "foundation/gui/ZRControlExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/ZRDelayedPerformer.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "kit/windows/ZRFullScreenMessageWindow.h"
#include "kit/windows/ZRShieldWindow.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "playback/ZRMovie.h"
#include "playback/presentation/ZRMovieAreaSelectionWindow.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
using Settings = ZRMovieUserSettings;

// Stored the other way round from what the menus say: true means the lock is off.
const QString kVariableAspectRatio = QStringLiteral("Variable Aspect Ratio");

std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}

// An odd number of quarter turns swaps width and height: 90, 270 and -90 count as sideways, 0 and
// 180 don't. Without a movie the answer is false.
bool isTurnedSideways(const std::shared_ptr<ZRMovie>& movie) { return movie && (movie->angle() / 90) % 2 != 0; }
} // namespace

// --- The lock ---

bool ZRMainControllerPlayback::isAspectRatioLocked() const
{
    return !defaults().boolForKey(kVariableAspectRatio);
}

// Flips the lock and lets the switch, the menu item and the window follow. Unlocking leaves the
// player window as it is; only locking brings it back to the movie's shape.
void ZRMainControllerPlayback::toggleAspectRatioLock(QObject*)
{
    const bool wasVariable = defaults().boolForKey(kVariableAspectRatio);
    defaults().setBool(!wasVariable, kVariableAspectRatio);
    // The setting was just inverted, so what was variable before is locked now.
    const bool locked = wasVariable;
    if (m_aspectRatioLockSwitch)
        m_aspectRatioLockSwitch->setChecked(locked);
    if (QAction* item = controllerOf(this).aspectRatioLockMenuItem())
        item->setChecked(locked);
    if (m_isPresenting)
        updatePresentationWindowForScreen(nullptr);
    else if (locked) {
        // The argument is the lock state the window was sized under, which was off until this
        // call; the setting already says otherwise.
        if (playerWindowIsZoomedWithAspectRatioLock(false))
            fitPlayerWindowToScreen(nullptr);
        else
            resizePlayerWindowForCurrentMagnification();
    }
}

void ZRMainControllerPlayback::updateAspectRatioLockSwitch()
{
    if (!m_aspectRatioLockSwitch)
        return;
    m_aspectRatioLockSwitch->setChecked(isAspectRatioLocked());
    // Without a picture there is no shape to lock, and in presentation the window has the screen's
    // shape, so the switch goes away in both cases.
    setHiddenAndDisabled(m_aspectRatioLockSwitch, !m_currentMovieHasVideo || m_isPresenting);
}

void ZRMainControllerPlayback::positionAspectRatioLockSwitchForWindow(QWidget*, bool)
{
    // The desktop draws the title bars itself: the switch keeps its place at the
    // right end of the controls.
}

// --- The player view in its container ---

void ZRMainControllerPlayback::updatePlayerViewFrame()
{
    // The player cuts a visible area out of the picture itself, so the view never
    // grows beyond its container (a small area would make a huge picture).
    if (m_playerView && m_playerView->parentWidget())
        m_playerView->setGeometry(m_playerView->parentWidget()->rect());
}

// --- Ratios ---

QString ZRMainControllerPlayback::aspectRatioDescription(const QSizeF& size, bool sideways, bool trim)
{
    // Gives the ratio as width to height with two decimals: 1920x1080 reads 1.78:1. For a movie on
    // its side the two are swapped, so the same frame reads 0.56:1.
    double ratio = 0;
    if (sideways) {
        // Sizes below about a pixel give an empty text; this also keeps the divisor from being
        // zero.
        if (!(size.width() > 0.9))
            return {};
        ratio = size.height() / size.width();
    } else {
        if (!(size.height() > 0.9))
            return {};
        ratio = size.width() / size.height();
    }
    return QStringLiteral("%1:1").arg(stringWithFloat(ratio, 2, trim));
}

QString ZRMainControllerPlayback::currentAspectRatioDescriptionWithFrame(const QRectF& frame, bool trim)
{
    return aspectRatioDescription(frame.size(), isTurnedSideways(currentMovie()), trim);
}

// Tells whether a ratio, here height over width, differs visibly from the one the movie has now. A
// negative ratio stands for the container's own shape. Without a picture or a container of some
// size the answer is false.
bool ZRMainControllerPlayback::isNotCustomAspectRatio(double ratio)
{
    QWidget* container = m_playerView ? m_playerView->parentWidget() : nullptr;
    if (!m_currentMovieHasVideo || std::abs(ratio) <= 0.0001 || !container || container->width() <= 1
        || container->height() <= 1)
        return false;
    std::shared_ptr<ZRMovie> movie = currentMovie();
    if (ratio < 0)
        ratio = double(container->height()) / container->width();
    // For a movie on its side the ratio is turned over before it is compared.
    if (isTurnedSideways(movie))
        ratio = 1.0 / ratio;
    const bool replacing = !m_playerView->movieReplacingImage().isNull();
    if (!replacing && !movie)
        return false;
    auto item = movieOf(m_currentMovieRepresentation);
    const ZRDictionary settings = item ? item->userSettings() : ZRDictionary();
    double present = 0;
    // A stored custom ratio wins over the movie's natural size, which is asked only when none is
    // stored.
    if (!settings.isNil() && settings.objectForKey(Settings::AspectRatio).isNumber()) {
        present = settings.floatForKey(Settings::AspectRatio);
    } else {
        const QSizeF size = movie ? movie->rotationAdjustedNaturalMovieSize() : QSizeF();
        if (!(size.width() > 1 && size.height() > 1))
            return false;
        present = size.height() / size.width();
    }
    // The difference is measured in pixels of height at the container's width, so rounding doesn't
    // count. At 1600 wide, 0.625 against 0.5625 is 100 pixels and differs; less than a pixel
    // doesn't.
    return container->width() * std::abs(present - ratio) > 0.99;
}

// Sets or removes the movie's custom ratio, stored as height over width. Without a given ratio the
// container's present shape is taken. It returns false when there was nothing to do, on which
// toggleCustomAspectRatio beeps.
bool ZRMainControllerPlayback::setCustomAspectRatioEnabled(bool enabled, std::optional<double> givenRatio)
{
    auto item = movieOf(m_currentMovieRepresentation);
    ZRDictionary settings = item ? item->userSettings() : ZRDictionary();
    QWidget* container = m_playerView ? m_playerView->parentWidget() : nullptr;
    if (settings.isNil() || !container)
        return false;
    // Asked before anything changes, because after a new ratio the window's size no longer tells
    // whether it was zoomed.
    const bool zoomed = playerWindowIsZoomedWithAspectRatioLock(isAspectRatioLocked());
    std::shared_ptr<ZRMovie> movie = currentMovie();
    if (enabled) {
        if (container->width() <= 1 || container->height() <= 1)
            return false;
        // A container of 1600x900 gives 0.5625.
        double ratio = givenRatio ? *givenRatio : double(container->height()) / container->width();
        // A given ratio describes the picture as seen, so for a movie on its side it is turned
        // over: 9/16 becomes 16/9.
        if (givenRatio && isTurnedSideways(movie))
            ratio = 1.0 / ratio;
        if (movie)
            movie->setAspectRatio(float(ratio));
        // Stored even when no movie is loaded, as with an image standing in for it.
        settings.setFloat(float(ratio), Settings::AspectRatio);
        // Fixing a ratio also turns the lock on, and the setting, the switch and the menu item
        // have to agree on that. toggleAspectRatioLock isn't used, as it would resize the window
        // too.
        if (!isAspectRatioLocked()) {
            defaults().setBool(false, kVariableAspectRatio);
            updateAspectRatioLockSwitch();
            if (QAction* menuItem = controllerOf(this).aspectRatioLockMenuItem())
                menuItem->setChecked(true);
            if (m_isPresenting)
                updatePresentationWindowForScreen(nullptr);
        }
        // A ratio taken from the container needs no resizing, since the window has that shape
        // already.
        if (givenRatio)
            refitOrResizePlayerWindow(zoomed);
    } else {
        // With no number stored there is no custom ratio to clear.
        if (!settings.objectForKey(Settings::AspectRatio).isNumber())
            return false;
        settings.removeObjectForKey(Settings::AspectRatio);
        // Takes the movie back to its natural shape; the crop is passed along because clearing the
        // ratio must not undo it.
        if (movie)
            movie->invalidateNaturalMovieSizeWithCustomVisibleArea(settings.dictionaryForKey(Settings::VisibleArea));
        refitOrResizePlayerWindow(zoomed);
    }
    // The item exists here: without one the settings would have been nil and the method left
    // above.
    item->invalidatePosterImageIfNotCustom();
    updatePlayerViewFrame();
    controllerOf(this).updateWindowTitles();
    if (m_timeSlider)
        m_timeSlider->update();
    return true;
}

// Applies a changed shape to whichever window plays: the presentation is laid out again, a zoomed
// window fitted to the screen, any other resized at its magnification. The zoomed state has to be
// found out before the shape changes.
void ZRMainControllerPlayback::refitOrResizePlayerWindow(bool zoomed)
{
    if (m_isPresenting)
        updatePresentationWindowForScreen(nullptr);
    else if (zoomed)
        fitPlayerWindowToScreen(nullptr);
    else
        resizePlayerWindowForCurrentMagnification();
}

void ZRMainControllerPlayback::setCustomAspectRatio(QObject* sender)
{
    // A preset's action carries its ratio as a number. "Define Aspect Ratio" carries none, and
    // then the shape the window was dragged to becomes the ratio.
    auto* item = qobject_cast<QAction*>(sender);
    const ZRValue represented = item ? representedObject(item) : ZRValue();
    setCustomAspectRatioEnabled(
        true, represented.isNumber() ? std::optional<double>(represented.doubleValue()) : std::nullopt);
}

void ZRMainControllerPlayback::clearCustomAspectRatio(QObject*) { setCustomAspectRatioEnabled(false, std::nullopt); }

void ZRMainControllerPlayback::toggleCustomAspectRatio(QObject*)
{
    auto item = movieOf(m_currentMovieRepresentation);
    const ZRDictionary settings = item ? item->userSettings() : ZRDictionary();
    // What is stored decides the direction, not the state of the lock.
    const bool stored = !settings.isNil() && settings.objectForKey(Settings::AspectRatio).isNumber();
    if (!setCustomAspectRatioEnabled(!stored, std::nullopt))
        QApplication::beep();
}

// Appends the presets and, if asked, ticks the one matching the current shape. When none is
// ticked, the current ratio is written behind the menu's first item instead.
void ZRMainControllerPlayback::addAspectRatioPresetsToMenu(QMenu* menu, bool checkCurrentRatio)
{
    if (!menu)
        return;
    static const int presets[][2] = { { 21, 9 }, { 16, 9 }, { 16, 10 }, { 11, 8 }, { 4, 3 } };
    bool ticked = false;
    for (const auto& preset : presets) {
        // The value is height over width while the title reads width to height: 16 and 9 give
        // 0.5625 and the title "16:9 (1.78:1)".
        const double ratio = double(preset[1]) / preset[0];
        QAction* item = menu->addAction(QStringLiteral("%1:%2 (%3:1)")
                .arg(preset[0])
                .arg(preset[1])
                .arg(stringWithFloat(double(preset[0]) / preset[1], 2, false)));
        // setCustomAspectRatio reads this number back from the action when it is triggered.
        setRepresentedObject(item, ZRValue(ratio));
        QObject::connect(item, &QAction::triggered, &controllerOf(this),
            [this, item] { setCustomAspectRatio(item); });
        // The first match takes the tick, so no more than one preset is ticked.
        if (checkCurrentRatio && !ticked && !isNotCustomAspectRatio(ratio)) {
            item->setCheckable(true);
            item->setChecked(true);
            ticked = true;
        }
    }
    QWidget* container = m_playerView ? m_playerView->parentWidget() : nullptr;
    if (ticked || !container || menu->actions().isEmpty())
        return;
    const QString text = currentAspectRatioDescriptionWithFrame(QRectF(container->rect()), true);
    // aspectRatioLockMenu adds its command before the presets, so the first item is that command,
    // which then reads for example "Lock Aspect Ratio (1.85:1)".
    QAction* first = menu->actions().first();
    if (!text.isEmpty())
        first->setText(QStringLiteral("%1 (%2)").arg(first->text(), text));
}

// Builds the menu anew for the present state: locked, unlocked with a shape that can become
// custom, or unlocked otherwise. It has no parent, so the caller has to see to its deletion.
QMenu* ZRMainControllerPlayback::aspectRatioLockMenu()
{
    auto* menu = new QMenu(ZRLocalizedString("Lock"));
    ZRMainController& controller = controllerOf(this);
    const auto add = [this, menu, &controller](const char* title, void (ZRMainControllerPlayback::*command)(QObject*)) {
        QAction* item = menu->addAction(ZRLocalizedString(title));
        // The inner lambda holds copies, since add and the reference it captured are gone by the
        // time an item is triggered.
        QObject::connect(item, &QAction::triggered, &controller, [this, item, command] { (this->*command)(item); });
    };
    bool endsWithReset = false;
    if (isAspectRatioLocked()) {
        add("Unlock Aspect Ratio", &ZRMainControllerPlayback::toggleAspectRatioLock);
        menu->addSeparator();
        addAspectRatioPresetsToMenu(menu, true);
    } else if (canSetCustomAspectRatio()) {
        add("Define Aspect Ratio", &ZRMainControllerPlayback::setCustomAspectRatio);
        menu->addSeparator();
        // No preset is ticked here, so the shape the window has now is always written behind
        // "Define Aspect Ratio" if it can be measured.
        addAspectRatioPresetsToMenu(menu, false);
        menu->addSeparator();
        // Resetting is locking again: toggleAspectRatioLock brings the window back to the movie's
        // ratio.
        add("Reset Aspect Ratio", &ZRMainControllerPlayback::toggleAspectRatioLock);
        endsWithReset = true;
    } else {
        add("Lock Aspect Ratio", &ZRMainControllerPlayback::toggleAspectRatioLock);
        menu->addSeparator();
        addAspectRatioPresetsToMenu(menu, true);
    }
    const auto current = movieOf(m_currentMovieRepresentation);
    if (current && current->userSettings().objectForKey(Settings::AspectRatio).isNumber()) {
        // Behind "Reset Aspect Ratio" the clearing command joins the same group and needs no
        // separator of its own.
        if (!endsWithReset)
            menu->addSeparator();
        add("Clear Custom Aspect Ratio", &ZRMainControllerPlayback::clearCustomAspectRatio);
    }
    return menu;
}

// --- Cropping ---

void ZRMainControllerPlayback::cropMovie(QObject*)
{
    // Works as a toggle: an existing crop is removed, otherwise an area is dragged out and stored.
    // Both ways end in updateForEditedCurrentMovie.
    QWidget* container = m_playerView ? m_playerView->parentWidget() : nullptr;
    auto item = movieOf(m_currentMovieRepresentation);
    ZRDictionary settings = item ? item->userSettings() : ZRDictionary();
    if (!container || settings.isNil())
        return;
    const ZRDictionary area = settings.dictionaryForKey(Settings::VisibleArea);
    const bool hasRatio = settings.objectForKey(Settings::AspectRatio).isNumber();
    const double ratio = hasRatio ? settings.floatForKey(Settings::AspectRatio) : 0;
    // The width and the zoomed state are taken before the edit, because the re-laying needs them
    // as they were.
    const int containerWidth = container->width();
    const bool zoomed = playerWindowIsZoomedWithAspectRatioLock(isAspectRatioLocked());
    // Stays negative unless a custom ratio has to change with the crop;
    // updateForEditedCurrentMovie leaves the ratio alone then.
    double newRatio = -1;
    bool changed = false;
    if (!area.isNil()) {
        settings.removeObjectForKey(Settings::VisibleArea);
        const double w = area.doubleForKey(QStringLiteral("w"));
        const double h = area.doubleForKey(QStringLiteral("h"));
        // The stored ratio belongs to the cropped picture, so uncropping undoes the factor applied
        // on cropping: 1.125 with w 0.5 and h 1 goes back to 0.5625.
        if (hasRatio && w > 0 && h > 0)
            newRatio = ratio * w / h;
        changed = true;
    } else {
        const bool picture = !m_playerView->movieReplacingImage().isNull() || currentMovie();
        if (!picture || container->width() <= 1 || container->height() <= 1)
            return;
        setButtonImageNamed(m_cropButton, QStringLiteral("ZRCropActive"));
        QRect selected;
        // A drag of 10 pixels or less either way counts as none, so a mere click doesn't crop to a
        // speck.
        if (selectMovieArea(&selected, true, false) && selected.width() > 10 && selected.height() > 10) {
            // Stored with y from the bottom edge, as the exporter reads it.
            const double w = double(selected.width()) / container->width();
            const double h = double(selected.height()) / container->height();
            const double x = double(selected.x()) / container->width();
            // Fractions of the container make the crop independent of the window's size. In a
            // container 900 high, a selection 450 high starting at 90 has h 0.5 and y 1 - 0.1 -
            // 0.5 = 0.4.
            const double y = 1.0 - double(selected.y()) / container->height() - h;
            settings.setObject(ZRDictionary { { QStringLiteral("x"), x }, { QStringLiteral("y"), y },
                                   { QStringLiteral("w"), w }, { QStringLiteral("h"), h } },
                Settings::VisibleArea);
            // Keeps the picture undistorted under a custom ratio: cropping 1600x900 at 0.5625 to
            // its left half, w 0.5 and h 1, gives 1.125, which is 900 to 800.
            if (hasRatio)
                newRatio = ratio * h / w;
            changed = true;
        }
    }
    if (changed)
        updateForEditedCurrentMovie(settings, newRatio, zoomed, containerWidth);
    // Set from what is stored now, so a cancelled drag also takes the button out of its active
    // look.
    setButtonImageNamed(m_cropButton,
        settings.dictionaryForKey(Settings::VisibleArea).isNil() ? QStringLiteral("ZRCropOff")
                                                                 : QStringLiteral("ZRCropOn"));
}

// Lets the user drag an area over the player and returns false if there is no player or the drag
// is given up; area is written only on success and may be null. The result is relative to the
// container, or to the screen if asked.
bool ZRMainControllerPlayback::selectMovieArea(QRect* area, bool displayAspectRatio, bool useScreenCoordinates)
{
    ZRPlayerWindowPrototype* window = playerWindow();
    QWidget* container = window ? window->playerContainerForControls(true) : nullptr;
    if (!window || !container)
        return false;
    if (!window->isVisible())
        window->show();
    const bool controlsShown = m_playbackControlWindow && m_playbackControlWindow->isVisible();
    // The controls would lie over the part of the picture to be selected.
    if (controlsShown)
        m_playbackControlWindow->hide();
    ZRMovieAreaSelectionWindow selection(container);
    if (displayAspectRatio) {
        const bool sideways = isTurnedSideways(currentMovie());
        selection.setRatioText([sideways](const QRect& rect) {
            return aspectRatioDescription(QSizeF(rect.size()), sideways, false);
        });
    }
    // The selection window lives on the stack, so the drag is over, one way or the other, when
    // run() returns.
    const std::optional<QRect> selected = selection.run();
    // Done before the result is looked at, so the controls are laid out again after a cancelled
    // drag too.
    if (controlsShown)
        updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    if (!selected)
        return false;
    if (area)
        *area = useScreenCoordinates ? QRect(container->mapToGlobal(selected->topLeft()), selected->size()) : *selected;
    return true;
}

// --- Re-laying after an edit, and turning ---

void ZRMainControllerPlayback::updateForEditedCurrentMovie(
    ZRDictionary settings, double updatedRatio, bool fit, int containerWidth)
{
    std::shared_ptr<ZRMovie> movie = currentMovie();
    const bool replacing = m_playerView && !m_playerView->movieReplacingImage().isNull();
    // In presentation the jump to the new shape happens behind a shield, which the caller needn't
    // keep track of.
    if (!replacing && m_isPresenting && !defaults().boolForKey(QStringLiteral("Disable Presentation Fading")))
        ZRShieldWindow::fadeInSelfDestroyingShieldWindowForWindow(playerWindow());
    if (auto item = movieOf(m_currentMovieRepresentation))
        item->invalidatePosterImageIfNotCustom();
    if (movie) {
        // Comes before the ratio is set, since this same call is how setCustomAspectRatioEnabled
        // gets rid of a custom ratio.
        movie->invalidateNaturalMovieSizeWithCustomVisibleArea(settings.dictionaryForKey(Settings::VisibleArea));
        if (updatedRatio > 0) {
            movie->setAspectRatio(float(updatedRatio));
            settings.setFloat(float(updatedRatio), Settings::AspectRatio);
        }
    }
    if (!fit) {
        const QSizeF size = rotationAdjustedNaturalMovieSize();
        // Keeps the picture as wide as it was: if a crop leaves 960 of the natural width and the
        // container was 1600 wide, the magnification becomes about 1.67. Presentation notes it
        // too, though it resizes no window.
        if (size.width() > 0 && containerWidth > 0)
            m_currentMagnification = containerWidth / size.width();
        if (!m_isPresenting)
            resizePlayerWindowForCurrentMagnification();
    } else if (!m_isPresenting) {
        fitPlayerWindowToScreen(nullptr);
    }
    if (m_isPresenting) {
        updatePresentationWindowForScreen(nullptr);
        // Static controls share the screen with the movie, so they are placed again along with it.
        if (defaults().boolForKey(QStringLiteral("Static Presentation Playback Controls")))
            updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
    } else {
        updatePlayerViewFrame();
    }
    controllerOf(this).updateWindowTitles();
    if (m_timeSlider)
        m_timeSlider->update();
}

// Turns the current movie a quarter, in the direction set in the preferences.
void ZRMainControllerPlayback::rotate(QObject* sender)
{
    if (!m_currentMovieHasVideo) {
        QApplication::beep();
        return;
    }
    bool counterclockwise = defaults().boolForKey(QStringLiteral("Rotate Counterclockwise"));
    // Alt or Shift reverses the direction, but only for a click on a button; with a menu shortcut
    // the same keys may belong to the shortcut.
    if (sender && qobject_cast<QAbstractButton*>(sender)
        && (QApplication::keyboardModifiers() & (Qt::AltModifier | Qt::ShiftModifier)))
        counterclockwise = !counterclockwise;
    showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
    rotateMovieRepresentation(m_currentMovieRepresentation, counterclockwise ? -90 : 90);
    controllerOf(this).saveLibrarySoon();
}

void ZRMainControllerPlayback::rotateFromMenuItem(QObject* menuItem)
{
    auto* item = qobject_cast<QAction*>(menuItem);
    // The menu item carries the movies as an array and the angle as its tag; anything else is
    // ignored.
    const ZRValue represented = item ? representedObject(item) : ZRValue();
    if (!represented.isArray())
        return;
    const ZRArray movies = represented.toArray();
    const int angle = tagOfItem(item);
    for (qsizetype index = 0; index < movies.count(); ++index)
        rotateMovieRepresentation(movies.objectAtIndex(index), angle);
    // Asked for once after the loop rather than for each movie.
    controllerOf(this).saveLibrarySoon();
}

// Turns any movie of the library; only the current one, when it has a container, needs the player
// laid out again. Saving is left to the callers.
void ZRMainControllerPlayback::rotateMovieRepresentation(const ZRValue& movieValue, int angle)
{
    auto movie = movieOf(movieValue);
    if (!movie)
        return;
    auto current = movieOf(m_currentMovieRepresentation);
    // The same movie can be reached through different proxies, so the objects behind them are
    // compared.
    const bool isCurrent = current && movie->unproxiedSelf().isIdenticalTo(current->unproxiedSelf());
    QWidget* container = m_playerView ? m_playerView->parentWidget() : nullptr;
    // Has to be known before the turn, which changes the shape the window is measured against.
    const bool zoomed = isCurrent && container && playerWindowIsZoomedWithAspectRatioLock(isAspectRatioLocked());
    movie->rotateByAngle(angle);
    if (isCurrent && container) {
        // The turn drops the crop and the custom ratio.
        updateForEditedCurrentMovie(movie->userSettings(), -1, zoomed, container->width());
        setButtonImageNamed(m_cropButton, QStringLiteral("ZRCropOff"));
    } else {
        // Its tile in the grid plays the movie turned.
        controllerOf(this).updateMovieRepresentationPreview(movieValue, true);
    }
}

// --- The ratio read-out while resizing ---

void ZRMainControllerPlayback::updateAspectRatioWindow()
{
    QWidget* container = m_playerView ? m_playerView->parentWidget() : nullptr;
    // With the lock on the ratio can't change while resizing, so there is nothing to read out.
    if (!container || !container->window()->isVisible() || isAspectRatioLocked())
        return;
    // The read-out is a window of its own and needs the container's place in screen coordinates.
    const QRect frame(container->mapToGlobal(QPoint(0, 0)), container->size());
    const QString text = currentAspectRatioDescriptionWithFrame(QRectF(frame), false);
    // Made at the first step of a resize and reused for the following ones, which only change its
    // text and place.
    if (!m_aspectRatioWindow) {
        m_aspectRatioWindow = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(text, nullptr, false, 0.5f);
        m_aspectRatioWindow->setTintColor(Qt::transparent);
        m_aspectRatioWindow->setGeometry(frame);
        orderFrontWithAlpha(m_aspectRatioWindow.get(), 0.5f);
    } else {
        m_aspectRatioWindow->setMessage(text);
        m_aspectRatioWindow->setGeometry(frame);
        m_aspectRatioWindow->update();
    }
    // It goes a moment after the last step.
    ZRMainController& controller = controllerOf(this);
    const QString close = QStringLiteral("closeAspectRatioWindow");
    // Each step puts the closing off: the pending request is dropped and a new one made, so the
    // read-out stays while steps come faster than the 0.1 delay.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, close);
    ZRDelayedPerformer::performSelector(&controller, close, [this] { closeAspectRatioWindow(); }, 0.1);
}

void ZRMainControllerPlayback::closeAspectRatioWindow()
{
    // Letting go of the pointer first means a resize starting during the fade gets a new read-out
    // and leaves the fading one alone.
    ZRFullScreenMessageWindow* window = m_aspectRatioWindow.release();
    if (!window)
        return;
    // The fade ends in closing, which deletes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->isVisible())
        ::vanishAndClose(window);
    else
        delete window;
}

// Null while no read-out is up; the controller keeps ownership, and the pointer is good only until
// closeAspectRatioWindow() runs.
QWidget* ZRMainControllerPlayback::aspectRatioWindow() const { return m_aspectRatioWindow.get(); }
