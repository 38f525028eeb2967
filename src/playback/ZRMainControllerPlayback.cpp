#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRRemoteInterfaceWindow.h"
#include "platform/gui/ZRAutoresizing.h"

#include <QRegularExpression>
#include <QSlider>

#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

ZRMainControllerPlayback::ZRMainControllerPlayback() = default;
ZRMainControllerPlayback::~ZRMainControllerPlayback() = default;

bool ZRMainControllerPlayback::chooseMovieRepresentation(
    const ZRValue& movie, const QUrl& url, bool changeSelection, bool startPlaying, bool byContinuing)
{
    auto chosen = movie.objectAs<ZRMovieRepresentationPrototype>();
    if (!chosen)
        return false;
    m_currentMovieRepresentation = movie;
    invalidateCurrentMovieRepresentationAncestors();
    m_currentMovieIsPlayable = chosen->canPlay();
    m_currentMovieHasVideo = chosen->canPlay() && !chosen->isConsideredStillImage();
    ZRMainController& controller = controllerOf(this);
    controller.updateWindowTitles();
    controller.updateStatusFields();
    controller.updateButtons();
    return true;
}

void ZRMainControllerPlayback::invalidateCurrentMovieRepresentationAncestors()
{
    ZRMainController& controller = controllerOf(this);
    if (m_currentMovieRepresentation.isNil()) {
        m_currentMovieRepresentationAncestors = ZRArray();
        return;
    }
    ZRArray ancestors = controller.ancestorsOfLibraryItem(m_currentMovieRepresentation);
    auto movie = m_currentMovieRepresentation.objectAs<ZRMovieRepresentationPrototype>();
    if (ancestors.isNil() && movie && movie->isProxy()) {
        // The proxy left the tree with the refresh: its place's new proxy, else the
        // original.
        ZRValue replacement;
        if (!m_currentMovieRepresentationAncestors.isNil() && !m_currentMovieRepresentationAncestors.isEmpty()) {
            ZRLibraryContainer formerParent
                = ZRLibraryContainer::fromValue(m_currentMovieRepresentationAncestors.firstObject());
            replacement = formerParent.childWithUniqueLibraryID(movie->uniqueLibraryID());
        }
        m_currentMovieRepresentation = replacement.isNil() ? movie->proxyOriginal() : replacement;
        ancestors = controller.ancestorsOfLibraryItem(m_currentMovieRepresentation);
    }
    m_currentMovieRepresentationAncestors = ancestors;
}

void ZRMainControllerPlayback::resetPlayerStateForLaunch()
{
    m_currentMagnification = 1.0;
    m_currentMagnificationQuantum = 1.0;
    m_isPresenting = false;
    m_isMuted = false;
}

bool ZRMainControllerPlayback::showPlayerWindowAndPlaybackControlsByFadingIn(
    bool fadeIn, bool inResponseToUserActivity, QInputEvent* ifActiveOnSameScreenOnly)
{
    // Still to come with the playback controls: fading in the hovering controls.
    return m_standIns.showPlaybackControls ? m_standIns.showPlaybackControls(ifActiveOnSameScreenOnly) : false;
}

bool ZRMainControllerPlayback::handleKeyDown(QKeyEvent* event, bool isRemoteInterfaceEvent)
{
    // Still to come with the keyboard handling: the player's and the browser's keys.
    return m_standIns.handleKeyDown ? m_standIns.handleKeyDown(event, isRemoteInterfaceEvent) : false;
}

void ZRMainControllerPlayback::userSessionDidBecomeActive()
{
    // Still to come with the media keys: resuming what fast user switching paused.
}

void ZRMainControllerPlayback::userSessionDidResign()
{
    // Still to come with the media keys: pausing for fast user switching.
}

void ZRMainControllerPlayback::movieLoadStateDidChange()
{
    // Still to come with choosing movies: starting playback once the movie loaded.
}

void ZRMainControllerPlayback::clearSystemEventTap()
{
    m_systemEventTapRegistered = false;
    m_systemEventTapEnabled = true;
}

void ZRMainControllerPlayback::createRemoteControl()
{
    // Still to come with the remote control: the input device in exclusive mode and
    // its multi-click behaviour, with the controller as their delegate.
    m_hasRemoteControl = true;
}

void ZRMainControllerPlayback::startListeningToRemoteControl()
{
    if (m_hasRemoteControl)
        m_isListeningToRemoteControl = true;
}

void ZRMainControllerPlayback::stopListeningToRemoteControl() { m_isListeningToRemoteControl = false; }

void ZRMainControllerPlayback::showRemoteInterface() { ZRRemoteInterfaceWindow::showWindow(); }

void ZRMainControllerPlayback::positionAspectRatioLockSwitchForWindow(QWidget* window, bool forceUpdate)
{
    // Still to come with the aspect ratio: the switch's place beside the title.
}

void ZRMainControllerPlayback::updateAspectRatioLockSwitch()
{
    // Still to come with the aspect ratio: the switch's image and state.
}

void ZRMainControllerPlayback::updatePlayerViewFrame()
{
    // Still to come with the visible area: the movie's frame in its container.
}

void ZRMainControllerPlayback::updateAspectRatioWindow()
{
    // Still to come with the aspect ratio: the size read-out while resizing.
}

QWidget* ZRMainControllerPlayback::resizeWindowForSize(QWidget* window, const QSizeF& size)
{
    ZRMainWindow* mainWindow = controllerOf(this).mainWindow();
    QWidget* target = window ? window : static_cast<QWidget*>(mainWindow);
    if (!target || target != mainWindow || !mainWindow->playerContainer())
        return nullptr;
    // Still to come with the player sizing: the magnification, the controls' room
    // and the screen's limits. The window keeps its chrome around the container.
    const QSize container = mainWindow->playerContainer()->size();
    const QSize chrome = target->size() - container;
    const QSize wanted(int(std::lround(size.width())), int(std::lround(size.height())));
    setFrameSize(target, (wanted + chrome).expandedTo(target->minimumSize()));
    return target;
}

QWidget* ZRMainControllerPlayback::resizeWindowForCustomSize(QWidget* window, const QString& sizeText)
{
    // The platform's text form of a size: "{width, height}".
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*\\{\\s*([-+0-9.eE]+)\\s*,\\s*([-+0-9.eE]+)\\s*\\}\\s*$"));
    const QRegularExpressionMatch match = pattern.match(sizeText);
    if (!match.hasMatch())
        return nullptr;
    const double width = match.captured(1).toDouble();
    const double height = match.captured(2).toDouble();
    if (!(width >= 1 && height >= 1 && width < 100000 && height < 100000))
        return nullptr;
    return resizeWindowForSize(window, QSizeF(width, height));
}

void ZRMainControllerPlayback::updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(bool maintainPlayerFrame)
{
    // Still to come with the playback controls: the static strip below the player
    // or the hovering window over it.
}

void ZRMainControllerPlayback::pause()
{
    // Still to come with the player: pausing the current movie.
}

void ZRMainControllerPlayback::chooseNoMovie()
{
    // Still to come with choosing movies: closing the current movie, its windows
    // and its state.
    m_currentMovieRepresentation = ZRValue();
    m_currentMovieRepresentationAncestors = ZRArray();
    m_currentMovieIsPlayable = false;
    m_currentMovieHasVideo = false;
}

void ZRMainControllerPlayback::updatePresentationWindowForScreen(QScreen* screen)
{
    // Still to come with presentation mode: refitting the presentation window.
}

void ZRMainControllerPlayback::updatePresentationShieldWindows()
{
    // Still to come with presentation mode: the shields over the other screens.
}

void ZRMainControllerPlayback::makeDedicatedPlayerWindowKeyAndOrderFrontByFadingIn(bool fadeIn)
{
    if (m_dedicatedPlayerWindow) {
        m_dedicatedPlayerWindow->showNormal();
        m_dedicatedPlayerWindow->raise();
        m_dedicatedPlayerWindow->activateWindow();
    }
}
