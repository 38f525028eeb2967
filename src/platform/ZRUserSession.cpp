/*
 * Follows over D-Bus whether the process's login session is active. The constructor looks the
 * session up by process id, subscribes to its property changes and reads the first value; when a
 * step before the subscription fails, it stops with an empty path and the state left at true.
 * Later changes arrive in propertiesChanged and pass through setActive, the one place that emits
 * the signals.
 */
#include "platform/ZRUserSession.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

#include <unistd.h>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

ZRUserSession::ZRUserSession(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusInterface manager(kService, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!manager.isValid())
        return;
    const QDBusReply<QDBusObjectPath> session
        = manager.call(QStringLiteral("GetSessionByPID"), quint32(::getpid()));
    if (!session.isValid())
        return;
    m_sessionPath = session.value().path();
    // logind sends the new value of "Active" with the change.
    bus.connect(kService, m_sessionPath, kProperties, QStringLiteral("PropertiesChanged"), this,
        SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // Read after subscribing, so that a change in between is not missed. This sets the state
    // without a signal.
    readActive();
}

ZRUserSession::~ZRUserSession() = default;

void ZRUserSession::readActive()
{
    QDBusInterface properties(kService, m_sessionPath, kProperties, QDBusConnection::systemBus());
    const QDBusReply<QDBusVariant> reply
        = properties.call(QStringLiteral("Get"), kSessionInterface, QStringLiteral("Active"));
    // A failed read keeps the last known state.
    if (reply.isValid())
        m_active = reply.value().variant().toBool();
}

void ZRUserSession::propertiesChanged(
    const QString& interface, const QVariantMap& changed, const QStringList& invalidated)
{
    if (interface != kSessionInterface)
        return;
    if (changed.contains(QStringLiteral("Active")))
        setActive(changed.value(QStringLiteral("Active")).toBool());
    else if (invalidated.contains(QStringLiteral("Active"))) {
        // readActive overwrites m_active, so the old value is put back first; otherwise setActive
        // would see no difference and emit nothing.
        const bool before = m_active;
        readActive();
        const bool after = m_active;
        m_active = before;
        setActive(after);
    }
}

void ZRUserSession::setActive(bool active)
{
    if (active == m_active)
        return;
    // Stored before the signal, so that a slot asking isActive gets the new state.
    m_active = active;
    if (active)
        emit sessionDidBecomeActive();
    else
        emit sessionDidResignActive();
}
