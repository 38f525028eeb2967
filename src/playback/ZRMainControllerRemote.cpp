// The infrared remote's buttons: with the remote interface hidden they set the
// volume, wind, play, present and move to the neighbouring movies; with it shown
// they move through the library in it.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "foundation/ZRDelayedPerformer.h"
#include "playback/ZRRemoteInterfaceWindow.h"

#include <QApplication>

namespace {
// The cast is unchecked, so it holds only for a facet that is the base part of a real
// ZRMainController.
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }

// These names identify the pending repeats. Each step schedules its next run under its name and
// remoteButton cancels by the same name on release, so both sides must use the same constant.
const QString kPlus = QStringLiteral("remoteInterfacePlus");
const QString kMinus = QStringLiteral("remoteInterfaceMinus");
const QString kRight = QStringLiteral("remoteInterfaceRight");
const QString kLeft = QStringLiteral("remoteInterfaceLeft");
} // namespace

void ZRMainControllerPlayback::createRemoteControl()
{
    // A second call keeps the existing remote; connecting again would run each button press twice.
    if (m_remoteControl)
        return;
    ZRMainController& controller = controllerOf(this);
    m_remoteControl = new ZRRemoteControl(&controller);
    // The controller is also the context object of the connection, so Qt drops it with the
    // controller and the captured reference can't be used afterwards.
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

// A press of plus, minus, right or left acts at once and starts a chain of timed repeats; the
// release ends that chain. The other buttons act once, on the press.
void ZRMainControllerPlayback::remoteButton(int identifier, bool pressedDown)
{
    ZRMainController& controller = controllerOf(this);
    const bool overlay = ZRRemoteInterfaceWindow::isVisible();
    if (!pressedDown) {
        // Only the repeating buttons care about their release.
        const QString name = identifier == ZRRemoteControl::ZRPlus ? kPlus
            : identifier == ZRRemoteControl::ZRMinus              ? kMinus
            : identifier == ZRRemoteControl::ZRRight              ? kRight
            : identifier == ZRRemoteControl::ZRLeft               ? kLeft
                                                                  : QString();
        // Menu, play and the held identifiers leave the name empty, so their release does nothing.
        if (!name.isEmpty())
            ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&controller, name);
        return;
    }
    switch (identifier) {
    case ZRRemoteControl::ZRPlus:
        // The null sender marks a first press, which gives the longer wait before repeating
        // starts.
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
        if (overlay)
            remoteInterfaceEscape();
        else
            showRemoteInterface();
        break;
    case ZRRemoteControl::ZRPlay:
        if (overlay) {
            remoteInterfaceEnter();
        } else {
            // Passing user activity as true lets the controls appear at activation threshold 1,
            // and the null event skips the pointer checks.
            showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
            if (m_playPauseSwitch)
                m_playPauseSwitch->click();
        }
        break;
    // The overlay goes first, then playback pauses and presentation ends. With a movie current,
    // the press ends by choosing no movie and leaves the windows alone; with none, it minimises
    // them.
    case ZRRemoteControl::ZRMenuHeld:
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
                // Hidden windows and tool windows are passed over, so minimising doesn't bring up
                // a window that was closed.
                if (window->isVisible() && window->isWindow() && !(window->windowFlags() & Qt::Tool))
                    window->showMinimized();
            }
        }
        break;
    case ZRRemoteControl::ZRPlayHeld:
        // Clicking the switch keeps its own state in step with the mode; the direct call serves
        // when there is no switch.
        if (m_presentationSwitch)
            m_presentationSwitch->click();
        else
            togglePresentation(nullptr);
        break;
    case ZRRemoteControl::ZRRightHeld:
    case ZRRemoteControl::ZRLeftHeld:
        // Right moves one movie forward and left one back. With the overlay shown, holding does
        // nothing here.
        if (!overlay)
            walkPlaylistWithSortedIndexDelta(identifier == ZRRemoteControl::ZRRightHeld ? 1 : -1);
        break;
    default:
        break;
    }
}

void ZRMainControllerPlayback::repeatRemoteStep(
    const QString& name, QObject* sender, void (ZRMainControllerPlayback::*step)(QObject*))
{
    ZRMainController& controller = controllerOf(this);
    ZRDelayedPerformer::performSelector(
        &controller, name, [this, step, &controller] { (this->*step)(&controller); }, sender ? 0.1 : 0.4);
}

void ZRMainControllerPlayback::remoteInterfacePlus(QObject* sender)
{
    // Visibility is read on each run, so a repeat follows the overlay if it opens or closes while
    // the button is held.
    if (ZRRemoteInterfaceWindow::isVisible())
        ZRRemoteInterfaceWindow::step(-1);
    else
        increaseVolume(nullptr);
    repeatRemoteStep(kPlus, sender, &ZRMainControllerPlayback::remoteInterfacePlus);
}

void ZRMainControllerPlayback::remoteInterfaceMinus(QObject* sender)
{
    if (ZRRemoteInterfaceWindow::isVisible())
        ZRRemoteInterfaceWindow::step(1);
    else
        decreaseVolume(nullptr);
    repeatRemoteStep(kMinus, sender, &ZRMainControllerPlayback::remoteInterfaceMinus);
}

void ZRMainControllerPlayback::remoteInterfaceRight(QObject* sender)
{
    if (ZRRemoteInterfaceWindow::isVisible())
        remoteInterfaceSelectChild();
    else
        windCheckForFullWind(true, false);
    repeatRemoteStep(kRight, sender, &ZRMainControllerPlayback::remoteInterfaceRight);
}

void ZRMainControllerPlayback::remoteInterfaceLeft(QObject* sender)
{
    if (ZRRemoteInterfaceWindow::isVisible())
        remoteInterfaceSelectParent();
    else
        windCheckForFullWind(false, false);
    repeatRemoteStep(kLeft, sender, &ZRMainControllerPlayback::remoteInterfaceLeft);
}
