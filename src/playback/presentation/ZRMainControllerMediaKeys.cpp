// The keyboard's media keys: the tap that brings them to the application while a
// movie is current and the application is active, its nesting disable requests,
// and what the play, fast-forward and rewind keys do.

#include "playback/ZRMainControllerPlayback.h"

#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>

namespace {
ZRMainController& controllerOf(ZRMainControllerPlayback* facet) { return static_cast<ZRMainController&>(*facet); }
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
} // namespace

void ZRMainControllerPlayback::setSystemEventTapRegistered(bool registered)
{
    if (!registered || defaults().boolForKey(QStringLiteral("Ignore Media Keys"))) {
        removeSystemEventTap();
        return;
    }
    if (m_systemEventTap) {
        updateSystemEventTapState();
        return;
    }
    ZRMainController& controller = controllerOf(this);
    auto* tap = new ZRMediaKeyTap(&controller);
    if (tap->serviceName().isEmpty()) {
        // The next registration tries again.
        delete tap;
        return;
    }
    m_systemEventTap = tap;
    QObject::connect(tap, &ZRMediaKeyTap::mediaKeyPressed, &controller,
        [&controller](ZRMediaKeyTap::ZRMediaKey key, bool isRepeat) { controller.handleMediaKeyEvent(key, isRepeat); });
    if (m_systemEventTapDisabledLevel >= 1)
        m_systemEventTapEnabled = false;
    tap->setEnabled(m_systemEventTapEnabled);
    updateSystemEventTapState();
}

void ZRMainControllerPlayback::setSystemEventTapEnabledAfterChangingDisabledLevel(bool enabled, bool changeLevel)
{
    if (changeLevel)
        m_systemEventTapDisabledLevel += enabled ? -1 : 1;
    if (enabled == m_systemEventTapEnabled)
        return;
    if (enabled && m_systemEventTapDisabledLevel > 0)
        return;
    m_systemEventTapEnabled = enabled;
    if (m_systemEventTap)
        m_systemEventTap->setEnabled(enabled);
}

void ZRMainControllerPlayback::enableSystemEventTapWithoutChangingDisabledLevel()
{
    setSystemEventTapEnabledAfterChangingDisabledLevel(true, false);
}

void ZRMainControllerPlayback::removeSystemEventTap()
{
    // The tap may be answering a call of its own right now: it leaves the bus at
    // once and goes once that call is over.
    if (ZRMediaKeyTap* tap = m_systemEventTap) {
        m_systemEventTap = nullptr;
        tap->unregister();
        tap->deleteLater();
    }
}

void ZRMainControllerPlayback::clearSystemEventTap()
{
    removeSystemEventTap();
    m_systemEventTapEnabled = true;
    m_systemEventTapDisabledLevel = 0;
}

void ZRMainControllerPlayback::updateSystemEventTapState()
{
    if (!m_systemEventTap)
        return;
    m_systemEventTap->setPlaying(isPlaying());
    auto movie = m_currentMovieRepresentation.objectAs<ZRMovieRepresentationPrototype>();
    m_systemEventTap->setMetadata(movie ? movie->displayName() : QString(), movie ? movie->URL() : QUrl());
}

bool ZRMainControllerPlayback::handleMediaKeyEvent(ZRMediaKeyTap::ZRMediaKey key, bool isRepeat)
{
    if (!QApplication::activeWindow())
        return false;
    switch (key) {
    case ZRMediaKeyTap::ZRFastForwardKey:
        windCheckForFullWind(true, false);
        return true;
    case ZRMediaKeyTap::ZRRewindKey:
        windCheckForFullWind(false, false);
        return true;
    case ZRMediaKeyTap::ZRPlayKey:
        if (isRepeat)
            return false;
        if (m_playPauseSwitch && m_playPauseSwitch->isEnabled()) {
            showPlayerWindowAndPlaybackControlsByFadingIn(false, true, nullptr);
            m_playPauseSwitch->click();
        }
        return true;
    }
    return false;
}
