/*
 * Asks the desktop's screen saver service over the session bus to keep the display awake, and
 * withdraws the request with the cookie it was given. The request is asynchronous: m_wanted holds
 * what the caller last asked for, m_pending whether a call is still unanswered, and m_cookie the
 * request in force, 0 for none.
 */
#include "platform/ZRDisplaySleepInhibitor.h"

#include "platform/ZRLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}
} // namespace

ZRDisplaySleepInhibitor& ZRDisplaySleepInhibitor::sharedInhibitor()
{
    static ZRDisplaySleepInhibitor* inhibitor = new ZRDisplaySleepInhibitor;
    return *inhibitor;
}

void ZRDisplaySleepInhibitor::setInhibited(bool inhibited)
{
    if (inhibited == m_wanted)
        return;
    m_wanted = inhibited;
    if (inhibited) {
        // Switching off and on again while a call is unanswered sends no second one; its reply
        // finds m_wanted true and keeps the cookie.
        if (!m_pending && m_cookie == 0)
            inhibit();
    } else if (m_cookie != 0) {
        uninhibit(m_cookie);
        m_cookie = 0;
    }
}

void ZRDisplaySleepInhibitor::inhibit()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Movra") << QStringLiteral("Movie Playback");
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        m_pending = false;
        QDBusPendingReply<quint32> reply = *finished;
        // m_wanted is left as it was after a failure, so a new attempt comes only after a switch
        // off and on.
        if (reply.isError())
            return;
        if (!m_wanted) {
            // Playback stopped while the call was on its way.
            uninhibit(reply.value());
            return;
        }
        m_cookie = reply.value();
        ZRLog(QStringLiteral("enabled display sleep prevention"));
    });
}

void ZRDisplaySleepInhibitor::uninhibit(quint32 cookie)
{
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << cookie;
    QDBusConnection::sessionBus().asyncCall(call);
    ZRLog(QStringLiteral("disabled display sleep prevention"));
}
