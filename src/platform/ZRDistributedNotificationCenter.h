#pragma once

#include "platform/values/ZRValue.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>

// Notifications between processes of the session (the application, its helper
// tools and anybody who listens), carried as D-Bus signals on the session bus:
//
//   path "/com/orbitfold/Movra/DistributedNotifications",
//   interface "com.orbitfold.Movra.DistributedNotifications",
//   signal Notification(s name, s object, ay userInfo)
//
// where userInfo is a binary property list of a record, or empty for none
// (docs/distributed-notifications.md). Posting does nothing when there is no
// session bus. Observers are called on the thread of the center (the main thread).
class ZRDistributedNotificationCenter : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    struct Notification {
        QString name;
        QString object;        // empty when posted without object
        ZRDictionary userInfo; // nil when posted without user info
        qint64 senderProcessIdentifier = 0; // 0 when the bus does not tell
        // The sender's unique name on the bus (empty when not known); it still names
        // the sender when the bus can no longer tell its process, once it has ended.
        QString senderName;
    };
    using Observer = std::function<void(const Notification&)>;

    static ZRDistributedNotificationCenter& defaultCenter();

    // Answers whether the notification went out on the bus.
    bool postNotificationName(const QString& name, const QString& object = {}, const ZRDictionary& userInfo = {});
    // Waits until everything posted so far has reached the bus (one round trip to
    // it), so that a process may end right after posting. False without a bus.
    bool flush();

    // Calls the observer for every notification of that name (and of that object,
    // unless object is empty). Answers a token for removeObserver.
    int addObserver(const QString& name, const QString& object, Observer observer);
    void removeObserver(int token);

    static const char* const kPath;
    static const char* const kInterface;
    static const char* const kSignal;

private:
    ZRDistributedNotificationCenter();
    Q_INVOKABLE void handleSignal(const QString& name, const QString& object, const QByteArray& userInfo);
    bool connectToBus();

    struct Registration {
        int token;
        QString name;
        QString object;
        Observer observer;
    };
    QList<Registration> m_observers;
    int m_nextToken = 1;
    bool m_connected = false;
};
