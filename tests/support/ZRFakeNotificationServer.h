/*
 * Stands in for the desktop's notification service on the session bus, so tests can see what was
 * sent and answer with clicks. The server object owns a thread and a named bus connection; calls
 * arriving over the bus run on that thread and are recorded under a mutex, while the test reads
 * copies from its own thread. Check isRegistered before relying on it.
 */
#pragma once

#include "kit/notifications/ZRUserNotificationManager.h"
#include "platform/ZRDesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

// A notification service on the test's session bus that records what it is asked.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString applicationName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
    };
    explicit FakeNotificationService(QStringList capabilities) : m_capabilities(std::move(capabilities)) {}

    QList<Call> calls() const
    {
        // Notify appends on the server's thread while a test reads here, so the list is copied
        // under the lock.
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }

public slots:
    uint Notify(const QString& applicationName, uint replacesId, const QString&, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap&, int)
    {
        QMutexLocker locker(&m_mutex);
        m_calls.append({applicationName, replacesId, summary, body, actions});
        // A replacement keeps the ID it names; new notifications count up from 101, so the first
        // click can be sent with 101.
        return replacesId != 0 ? replacesId : ++m_lastID;
    }
    // Needs no lock, since the list is const after construction.
    QStringList GetCapabilities() const { return m_capabilities; }
    void CloseNotification(uint) {}

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    uint m_lastID = 100;
    const QStringList m_capabilities;
};

// Runs the fake service on a connection and thread of its own, as the desktop's
// service would run in a process of its own.
class FakeNotificationServer {
public:
    explicit FakeNotificationServer(const QString& connectionName, QStringList capabilities = {"body", "body-markup"})
        : m_name(connectionName)
        , m_service(new FakeNotificationService(std::move(capabilities)))
        , m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        // The move comes before the registration, so no bus call can reach the service on the
        // test's thread.
        m_service->moveToThread(&m_thread);
        m_thread.start();
        m_connection.registerObject(ZRDesktopNotifications::kPath, m_service, QDBusConnection::ExportAllSlots);
        m_registered = m_connection.registerService(ZRDesktopNotifications::kService);
    }
    ~FakeNotificationServer()
    {
        // The order matters: the service leaves the bus first, then its thread ends, and only
        // after wait returns is it deleted, when no slot can still be running.
        m_connection.unregisterService(ZRDesktopNotifications::kService);
        m_connection.unregisterObject(ZRDesktopNotifications::kPath);
        QDBusConnection::disconnectFromBus(m_name);
        m_thread.quit();
        m_thread.wait();
        delete m_service;
        // The bus tells the name's new state to everybody soon after.
        EXPECT_TRUE(QTest::qWaitFor([] { return !ZRUserNotificationManager::canSendStandardNotifications(); }, 2000));
    }
    bool isRegistered() const { return m_registered; }
    QList<FakeNotificationService::Call> calls() const { return m_service->calls(); }
    QStringList bodies() const
    {
        QStringList bodies;
        for (const auto& call : calls())
            bodies.append(call.body);
        return bodies;
    }
    QList<uint> replacedIDs() const
    {
        QList<uint> ids;
        for (const auto& call : calls())
            ids.append(call.replacesId);
        return ids;
    }
    // The service reports a click on the notification.
    void click(uint id) { emitActionInvoked(m_connection, id); }
    // Takes the connection as a parameter so that a click can also be sent from one other than the
    // server's.
    static void emitActionInvoked(QDBusConnection& connection, uint id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            ZRDesktopNotifications::kPath, ZRDesktopNotifications::kInterface, QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        connection.send(signal);
    }

private:
    QString m_name;
    QThread m_thread;
    FakeNotificationService* m_service;
    QDBusConnection m_connection;
    bool m_registered = false;
};
