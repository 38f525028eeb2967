/*
 * Puts the application on the session bus as a media player and turns both bus calls and key
 * events into mediaKeyPressed. Both ways end in handleMediaKey, which drops keys while the tap is
 * disabled. setPlaying and setMetadata store the state that the adaptors read and then announce
 * the change. An empty m_serviceName means the tap is not on the bus, and announce and unregister
 * then leave the bus alone.
 */
#include "platform/ZRMediaKeyTap.h"

#include "platform/ZRLog.h"
#include "platform/ZRMediaKeyTapAdaptors.h"
#include "platform/ZRRemoteControl.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QKeyEvent>

namespace {
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kName = QStringLiteral("org.mpris.MediaPlayer2.movra");
} // namespace

ZRMediaKeyTap::ZRMediaKeyTap(QObject* parent)
    : QObject(parent)
{
    // The adaptors are children of the tap, which deletes them. They are attached before
    // registerObject, which exports the adaptors of the object.
    new ZRMediaKeyTapRootAdaptor(this);
    m_player = new ZRMediaKeyTapPlayerAdaptor(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so a client that sees the name appear finds the
    // player behind it.
    if (bus.isConnected() && bus.registerObject(kPath, this)) {
        const QString instance = kName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        // With process 4711 the second choice is org.mpris.MediaPlayer2.movra.instance4711; the
        // loop stops at the first name granted.
        for (const QString& name : { kName, instance }) {
            if (bus.registerService(name)) {
                m_serviceName = name;
                break;
            }
        }
        // Without a name unregister() returns early, so the object has to be withdrawn here.
        if (m_serviceName.isEmpty())
            bus.unregisterObject(kPath);
    }
    if (m_serviceName.isEmpty())
        ZRLog(QStringLiteral("cannot create tap port"));
    // The filter is installed even when the bus refused the tap, so keys that reach a window still
    // work.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

ZRMediaKeyTap::~ZRMediaKeyTap() { unregister(); }

void ZRMediaKeyTap::unregister()
{
    // Reporting stops even when there is no bus name. A second call, such as the destructor's
    // after an explicit one, ends at the empty name.
    m_enabled = false;
    if (m_serviceName.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_serviceName);
    bus.unregisterObject(kPath);
    m_serviceName.clear();
}

void ZRMediaKeyTap::setEnabled(bool enabled) { m_enabled = enabled; }

void ZRMediaKeyTap::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    // Stored before announcing, because announce reads the new value back through the player
    // adaptor.
    m_playing = playing;
    announce(QStringLiteral("PlaybackStatus"));
}

void ZRMediaKeyTap::setMetadata(const QString& title, const QUrl& url)
{
    if (title == m_title && url == m_url)
        return;
    m_title = title;
    m_url = url;
    announce(QStringLiteral("Metadata"));
}

void ZRMediaKeyTap::handleMediaKey(ZRMediaKey key, bool isRepeat)
{
    if (m_enabled)
        emit mediaKeyPressed(key, isRepeat);
}

bool ZRMediaKeyTap::eventFilter(QObject* watched, QEvent* event)
{
    // Only the key press as it reaches a window, once.
    if (event->type() != QEvent::KeyPress || !m_enabled || !watched->isWindowType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The play key is the remote's while a remote listens.
    if (key->key() == Qt::Key_MediaPlay && ZRRemoteControl::isAnyListening())
        return false;
    // True keeps the key from the window, false lets it travel on.
    switch (key->key()) {
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
        // A held play key is swallowed but not reported again, otherwise playback would toggle
        // with each repeat. The next and previous keys do pass their repeats on, marked as such.
        if (!key->isAutoRepeat())
            handleMediaKey(ZRPlayKey, false);
        return true;
    case Qt::Key_MediaNext:
    case Qt::Key_AudioForward:
        handleMediaKey(ZRFastForwardKey, key->isAutoRepeat());
        return true;
    case Qt::Key_MediaPrevious:
    case Qt::Key_AudioRewind:
        handleMediaKey(ZRRewindKey, key->isAutoRepeat());
        return true;
    default:
        return false;
    }
}

void ZRMediaKeyTap::announce(const QString& property)
{
    if (m_serviceName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The value comes from the same getters that answer a client's own query, so both agree.
    const QVariant value = property == QLatin1String("Metadata") ? QVariant(m_player->metadata())
                                                                  : QVariant(m_player->playbackStatus());
    // The first argument names the interface whose property changed. The last would list
    // properties that changed without a value; it is empty because the value is sent along.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << QVariantMap { { property, value } } << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
