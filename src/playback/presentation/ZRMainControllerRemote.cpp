// The infrared remote's buttons: with the remote interface hidden they set the
// volume, wind, play, present and move to the neighbouring movies; with it shown
// they move through the library in it.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/gui/ZRCursorExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>

namespace {
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }

// Each name is the key under which a button's next repetition is requested, so the release has to
// cancel with the very same string.
const QString kPlus = QStringLiteral("remoteInterfacePlus");
const QString kMinus = QStringLiteral("remoteInterfaceMinus");
const QString kRight = QStringLiteral("remoteInterfaceRight");
const QString kLeft = QStringLiteral("remoteInterfaceLeft");

ZRRemoteInterfaceWindow* overlay() { return ZRRemoteInterfaceWindow::remoteInterfaceWindow(); }
} // namespace

// Makes the remote control once; later calls change nothing. Until then starting and stopping to
// listen do nothing and isListeningToRemoteControl() is false.
void ZRMainControllerPlayback::createRemoteControl()
{
    if (m_remoteControl)
        return;
    ZRMainController& controller = controllerOf(this);
    m_remoteControl = new ZRRemoteControl(&controller);
    // The controller is the connection's context, so no button press reaches the captured
    // reference after the controller is gone.
    QObject::connect(m_remoteControl, &ZRRemoteControl::buttonChanged, &controller,
        [&controller](int identifier, bool pressedDown) { controller.remoteButton(identifier, pressedDown); });
}

void ZRMainControllerPlayback::startListeningToRemoteControl()
{
    if (m_remoteControl)
        m_remoteControl->startListening();
}

void ZRMainControllerPlayback::stopListeningToRemoteControl()
{
    if (m_remoteControl)
        m_remoteControl->stopListening();
}

bool ZRMainControllerPlayback::isListeningToRemoteControl() const
{
    return m_remoteControl && m_remoteControl->isListening();
}

// Both edges of a button arrive here. A press acts at once; a release only stops the repetition
// that repeatRemoteStep keeps going for plus, minus, right and left.
void ZRMainControllerPlayback::remoteButton(int identifier, bool pressedDown)
{
    ZRMainController& controller = controllerOf(this);
    const bool shown = ZRRemoteInterfaceWindow::isVisible();
    if (!pressedDown) {
        // Only the repeating buttons care about their release.
        const QString name = identifier == ZRRemoteControl::ZRPlus ? kPlus
            : identifier == ZRRemoteControl::ZRMinus              ? kMinus
            : identifier == ZRRemoteControl::ZRRight              ? kRight
            : identifier == ZRRemoteControl::ZRLeft               ? kLeft
                                                                  : QString();
        if (!name.isEmpty())
            ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, name);
        return;
    }
    switch (identifier) {
    case ZRRemoteControl::ZRPlus:
        // A null sender marks the first step of a press, which gets the longer wait before it
        // repeats.
        remoteInterfacePlus(nullptr);
        break;
    case ZRRemoteControl::ZRMinus:
        remoteInterfaceMinus(nullptr);
        break;
    case ZRRemoteControl::ZRRight:
        remoteInterfaceRight(nullptr);
        break;
    case ZRRemoteControl::ZRLeft:
        remoteInterfaceLeft(nullptr);
        break;
    case ZRRemoteControl::ZRMenu:
        // With the interface shown, Menu goes one level up and closes it at the top; otherwise it
        // opens it.
        if (shown)
            remoteInterfaceEscape();
        else
            showRemoteInterface();
        break;
    case ZRRemoteControl::ZRPlay:
        if (shown) {
            remoteInterfaceEnter();
        } else {
            // The player window is brought up before the click, so the movie doesn't start out of
            // sight.
            showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
            if (m_playPauseSwitch)
                m_playPauseSwitch->click();
        }
        break;
    case ZRRemoteControl::ZRMenuHeld:
        // Holding Menu backs out of everything in turn: the interface, playing, presentation, then
        // the movie. Pausing before the toggle keeps it from starting the movie again in the
        // player window.
        ZRRemoteInterfaceWindow::vanishAndClose();
        if (isPlaying())
            pause();
        if (m_isPresenting)
            togglePresentation(nullptr);
        if (!m_currentMovieRepresentation.isNil()) {
            chooseNoMovie();
        } else {
            // Movra hides itself: its windows go to the task bar.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->isWindow() && !(window->windowFlags() & Qt::Tool))
                    window->showMinimized();
            }
        }
        break;
    case ZRRemoteControl::ZRPlayHeld:
        // Going through the switch, where there is one, takes the same path as a click on it.
        if (m_presentationSwitch)
            m_presentationSwitch->click();
        else
            togglePresentation(nullptr);
        break;
    case ZRRemoteControl::ZRRightHeld:
    case ZRRemoteControl::ZRLeftHeld:
        // Holding right or left moves to the next or previous movie, but does nothing while the
        // interface is shown.
        if (!shown)
            walkPlaylistWithSortedIndexDelta(identifier == ZRRemoteControl::ZRRightHeld ? 1 : -1);
        break;
    default:
        break;
    }
}

// Keeps a held button going: each step requests the next one under the button's name until the
// release cancels it. The first press has a null sender and waits 0.4; repetitions pass the
// controller as sender and wait 0.1. Steps thus come at 0, 0.4, 0.5, 0.6 and so on.
void ZRMainControllerPlayback::repeatRemoteStep(
    const QString& name, QObject* sender, void (ZRMainControllerPlayback::*step)(QObject*))
{
    ZRMainController& controller = controllerOf(this);
    ZRDelayedPerformer::performSelector(
        &controller, name, [this, step, &controller] { (this->*step)(&controller); }, sender ? 0.1 : 0.4);
}

// The interface is asked for again at each step, so a button held while it opens or closes changes
// what it does midway. Plus steps by -1 through the list, Minus by 1.
void ZRMainControllerPlayback::remoteInterfacePlus(QObject* sender)
{
    if (ZRRemoteInterfaceWindow::isVisible())
        overlay()->step(-1);
    else
        increaseVolume(nullptr);
    repeatRemoteStep(kPlus, sender, &ZRMainControllerPlayback::remoteInterfacePlus);
}

void ZRMainControllerPlayback::remoteInterfaceMinus(QObject* sender)
{
    if (ZRRemoteInterfaceWindow::isVisible())
        overlay()->step(1);
    else
        decreaseVolume(nullptr);
    repeatRemoteStep(kMinus, sender, &ZRMainControllerPlayback::remoteInterfaceMinus);
}

// Right enters the selected list or winds forward. On a selected movie
// remoteInterfaceSelectChild() returns false and nothing moves, though the repetition goes on.
void ZRMainControllerPlayback::remoteInterfaceRight(QObject* sender)
{
    if (ZRRemoteInterfaceWindow::isVisible())
        remoteInterfaceSelectChild();
    else
        windCheckForFullWind(true, false);
    repeatRemoteStep(kRight, sender, &ZRMainControllerPlayback::remoteInterfaceRight);
}

// The counterpart of Right: one level up, or winding backward. At the top level it does nothing,
// unlike Menu, which closes the interface there.
void ZRMainControllerPlayback::remoteInterfaceLeft(QObject* sender)
{
    if (ZRRemoteInterfaceWindow::isVisible())
        remoteInterfaceSelectParent();
    else
        windCheckForFullWind(false, false);
    repeatRemoteStep(kLeft, sender, &ZRMainControllerPlayback::remoteInterfaceLeft);
}

// --- The remote interface's navigation ---

ZRArray ZRMainControllerPlayback::remoteInterfaceItemsForParent(const ZRArray& items, const ZRValue& parent)
{
    ZRMainController& controller = controllerOf(this);
    // A container as parent decides alone and the items handed in are ignored; its children come
    // in their sorted order.
    if (ZRLibraryContainer::isContainerValue(parent)) {
        // Only what can be played or entered from across the room.
        ZRArray shown = ZRArray::create();
        for (const ZRValue& child : ZRLibraryContainer::fromValue(parent).sortedChildren()) {
            std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(child);
            if (!item || item->isOnlineItem())
                continue;
            // Only movies are asked whether they can play; a nested container is no movie and
            // passes.
            if (auto movie = child.objectAs<ZRMovieRepresentationPrototype>(); movie && !movie->canPlay())
                continue;
            shown.addObject(child);
        }
        return shown;
    }
    // Any list but the library is shown as it is. Nil and the library itself both mean the top
    // level, which is put together below.
    if (!items.isNil() && !items.isIdenticalTo(controller.library()))
        return items;
    // Listing only looks: storages the library lacks are not made for it.
    const ZRDictionary downloads = controller.existingTopLevelStorage(QStringLiteral("Downloads"));
    const ZRDictionary conversions = controller.existingTopLevelStorage(QStringLiteral("Conversions"));
    ZRArray shown = ZRArray::create();
    for (const ZRValue& item : controller.visibleTopLevelItems()) {
        // Downloads and Conversions are left out by identity, so a list of the user's that happens
        // to bear one of these names stays.
        if (!item.isIdenticalTo(downloads) && !item.isIdenticalTo(conversions))
            shown.addObject(item);
    }
    return shown;
}

// Opens the interface where the current movie lies: its siblings, with the first ancestor as their
// parent. Without a movie, or with one the library doesn't hold, it opens at the top level.
void ZRMainControllerPlayback::showRemoteInterface()
{
    ZRMainController& controller = controllerOf(this);
    ZRArray items = controller.library();
    ZRValue parent;
    if (!m_currentMovieRepresentation.isNil()) {
        ZRArray ancestors;
        const ZRArray siblings = controller.siblingsOfLibraryItem(
            m_currentMovieRepresentation, controller.library(), nullptr, nullptr, &ancestors);
        if (!siblings.isNil()) {
            items = siblings;
            if (!ancestors.isNil() && !ancestors.isEmpty())
                parent = ancestors.firstObject();
        }
    }
    ZRRemoteInterfaceWindow* window = overlay();
    // The current movie goes along as third argument, just as remoteInterfaceSelectParent passes
    // the list it comes out of.
    window->setDisplayedItems(remoteInterfaceItemsForParent(items, parent), parent, m_currentMovieRepresentation);
    ZRPlayerWindowPrototype* player = playerWindow();
    // Shown on the player's screen; without a player window the choice is left to the interface by
    // passing null.
    window->showOnScreen(player ? player->screen() : nullptr);
    setCursorHiddenUntilMouseMoves(true);
}

void ZRMainControllerPlayback::toggleRemoteControlInterface(QObject*)
{
    if (ZRRemoteInterfaceWindow::isVisible()) {
        ZRRemoteInterfaceWindow::vanishAndClose();
        setCursorHiddenUntilMouseMoves(false);
    } else {
        showRemoteInterface();
    }
}

// Returns false, changing nothing, when the selected item is no container.
bool ZRMainControllerPlayback::remoteInterfaceSelectChild()
{
    ZRRemoteInterfaceWindow* window = overlay();
    const ZRValue selected = window->selectedItem();
    if (!ZRLibraryContainer::isContainerValue(selected))
        return false;
    // The empty array is enough, since the container passed as parent supplies the items.
    window->setDisplayedItems(remoteInterfaceItemsForParent(ZRArray(), selected), selected, ZRValue());
    return true;
}

// Goes one level up and returns false when it can't, which remoteInterfaceEscape takes as the sign
// to close. From the movies of "Season 1" inside "Series" it shows the contents of "Series", and
// from there the top level.
bool ZRMainControllerPlayback::remoteInterfaceSelectParent()
{
    ZRMainController& controller = controllerOf(this);
    ZRRemoteInterfaceWindow* window = overlay();
    // A nil parent means the top level is on display already.
    const ZRValue parent = window->displayedItemsParent();
    if (parent.isNil())
        return false;
    ZRArray ancestors;
    // The search is for the displayed parent itself, so the siblings found are the list one level
    // up and the first ancestor is the grandparent. If the library no longer holds the parent, the
    // display stays.
    const ZRArray siblings = controller.siblingsOfLibraryItem(parent, controller.library(), nullptr, nullptr, &ancestors);
    if (siblings.isNil())
        return false;
    const ZRValue grandparent = ancestors.isNil() || ancestors.isEmpty() ? ZRValue() : ancestors.firstObject();
    const ZRArray items = grandparent.isNil() ? controller.library() : siblings;
    window->setDisplayedItems(remoteInterfaceItemsForParent(items, grandparent), grandparent, parent);
    return true;
}

bool ZRMainControllerPlayback::remoteInterfaceEscape()
{
    if (!remoteInterfaceSelectParent())
        ZRRemoteInterfaceWindow::vanishAndClose();
    return true;
}

// Opens the selected container, or chooses the selected movie, closes the interface, presents and
// plays. It returns true on each path, even where it only beeps.
bool ZRMainControllerPlayback::remoteInterfaceEnter()
{
    const ZRValue selected = overlay()->selectedItem();
    if (selected.isNil()) {
        QApplication::beep();
        return true;
    }
    if (ZRLibraryContainer::isContainerValue(selected)) {
        remoteInterfaceSelectChild();
        return true;
    }
    // When the movie can't be chosen the interface stays open, so another one can be picked.
    if (!chooseMovieRepresentation(selected, true, false, false)) {
        QApplication::beep();
        return true;
    }
    ZRRemoteInterfaceWindow::vanishAndClose();
    if (!m_isPresenting && !ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Remote Does Not Trigger Presentation"))) {
        // The player knows whether the movie shows a picture once it loaded it.
        if (m_currentMovieHasVideo)
            togglePresentation(nullptr);
        else
            m_movieToPresentWhenPlayable = m_currentMovieRepresentation;
    }
    // Called after the toggle, which pauses while it moves the view and may leave the movie
    // paused, depending on the settings.
    play();
    return true;
}

// Makes good on the wish remoteInterfaceEnter left behind, provided the same movie is still
// current, has a picture and isn't presented yet.
void ZRMainControllerPlayback::presentMovieIfWaitingToBePresented()
{
    const ZRValue waiting = m_movieToPresentWhenPlayable;
    // Cleared before anything else, so a wish counts once: it is dropped when another movie was
    // chosen meanwhile, and a call arriving during the toggle finds nothing to do.
    m_movieToPresentWhenPlayable = ZRValue();
    if (!waiting.isNil() && waiting.isIdenticalTo(m_currentMovieRepresentation) && m_currentMovieHasVideo
        && !m_isPresenting)
        togglePresentation(nullptr);
}
