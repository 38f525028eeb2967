/*
 * Subscribes to the Update signal on a second session-bus connection and keeps the properties sent
 * by this process's main one. The constructor blocks until a probe has come back through update or
 * ten seconds have passed, so tests should check isListening before sending updates of their own.
 */
#include "support/ZRLauncherListener.h"

#include "platform/ZRLauncherEntry.h"
#include "support/ZRWaitUntil.h"

#include <QDBusMessage>

namespace {
const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
QString probeURI() { return QStringLiteral("application://launcher-probe.desktop"); }
} // namespace

ZRLauncherListener::ZRLauncherListener()
    : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("launcher listener")))
{
    m_listening = m_connection.connect(QString(), ZRLauncherEntry::objectPath(), kInterface, QStringLiteral("Update"),
                      this, SLOT(update(QString, QVariantMap)))
        && waitUntilListening();
}

ZRLauncherListener::~ZRLauncherListener()
{
    m_connection.disconnect(QString(), ZRLauncherEntry::objectPath(), kInterface, QStringLiteral("Update"), this,
        SLOT(update(QString, QVariantMap)));
    QDBusConnection::disconnectFromBus(QStringLiteral("launcher listener"));
}

// The listening connection's match rule takes effect some time after connect
// returns: probe until a signal of the sending connection comes through.
bool ZRLauncherListener::waitUntilListening()
{
    // A signal sent before the match rule is in place is lost, so each round sends a new probe and
    // waits 100 ms for it.
    return ZRWaitUntil(
        [this] {
            QDBusMessage probe = QDBusMessage::createSignal(ZRLauncherEntry::objectPath(), kInterface, QStringLiteral("Update"));
            probe << probeURI() << QVariantMap();
            QDBusConnection::sessionBus().send(probe);
            return ZRWaitUntil([this] { return m_heardProbe; }, 100);
        },
        10000);
}

void ZRLauncherListener::update(const QString& uri, const QVariantMap& properties)
{
    // The sender's unique bus name tells this process's signals from those of other programs.
    // Probes only set the flag and never reach updates.
    if (calledFromDBus() && message().service() != QDBusConnection::sessionBus().baseService())
        return;
    if (uri == probeURI())
        m_heardProbe = true;
    else if (uri == ZRLauncherEntry::applicationURI())
        updates.append(properties);
}
