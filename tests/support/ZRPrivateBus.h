#pragma once

// A D-Bus session bus of a test's own (dbus-daemon), so that a bus name such as
// the crawler's is not shared with the other test programs that run meanwhile.
// The test talks to it through connection(); child processes started while it
// lives find it as their session bus.

#include "support/ZRWaitUntil.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>

class ZRPrivateBus {
public:
    explicit ZRPrivateBus(const QString& connectionName)
        : m_connectionName(connectionName)
        , m_previousAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        if (!m_daemon.waitForStarted() || !ZRWaitUntil([&] { return m_daemon.canReadLine(); }, 10000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, connectionName));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~ZRPrivateBus()
    {
        m_connection.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_daemon.kill();
        m_daemon.waitForFinished();
        if (m_previousAddress.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress);
    }
    ZRPrivateBus(const ZRPrivateBus&) = delete;
    ZRPrivateBus& operator=(const ZRPrivateBus&) = delete;

    bool isConnected() const { return m_connection && m_connection->isConnected(); }
    QString address() const { return m_address; }
    QDBusConnection& connection() { return *m_connection; }
    // Another connection to the same bus (a second process's view, say).
    QDBusConnection connectAgain(const QString& name) { return QDBusConnection::connectToBus(m_address, name); }

private:
    QString m_connectionName;
    QByteArray m_previousAddress;
    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<QDBusConnection> m_connection;
};
