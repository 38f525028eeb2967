#pragma once

#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

// The desktop's notification service, "org.freedesktop.Notifications" on the
// session bus. Notifications are shown with a default action, so that a click on
// one is reported back as "activated". Bodies are sent as plain text: when the
// service reads markup in bodies, the text's markup characters are escaped.
//
// Clicks count only when the service's current owner reports them, and only for
// notifications sent from here: anybody on the bus can emit the signal. Without
// a session bus or a service nothing is shown and nothing fails.
class ZRDesktopNotifications : public QObject {
    Q_OBJECT
public:
    static const QString kService;   // "org.freedesktop.Notifications"
    static const QString kPath;      // "/org/freedesktop/Notifications"
    static const QString kInterface; // "org.freedesktop.Notifications"
    static constexpr int kCallTimeoutMilliseconds = 2000;

    static ZRDesktopNotifications& sharedService();

    // Whether the service runs or can be started on the session bus.
    bool isAvailable() const;
    // Shows a notification, replacing the one of replacesId when it is not 0;
    // answers the notification's id, or 0 when none was shown.
    quint32 notify(const QString& applicationName, quint32 replacesId, const QString& summary, const QString& body);
    // The text with &, < and > written as entities.
    static QString escapedMarkup(const QString& text);

signals:
    // The user clicked the notification.
    void activated(quint32 notificationID);

private:
    ZRDesktopNotifications();
    Q_SLOT void handleActionInvoked(const QDBusMessage& message);
    QString serviceOwner() const;
    bool serviceReadsBodyMarkup(const QString& owner);

    QSet<quint32> m_sentIDs;
    QHash<QString, bool> m_bodyMarkupByOwner;
};
