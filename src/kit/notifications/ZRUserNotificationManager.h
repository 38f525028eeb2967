#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

// Posts the application's messages (downloads and conversions finished or
// failed) as desktop notifications. With "Coalesce User Notifications" on, the
// messages of one name gather in a single notification that lists all their
// texts (newest last, or newest first with "Invert User Notifications"), each new
// message replacing the notification before it, until the user clicks it. Main
// thread only; the lists live in memory.
class ZRUserNotificationManager : public QObject {
    Q_OBJECT
public:
    static ZRUserNotificationManager& defaultManager();
    // Whether the desktop's notification service is there.
    static bool canSendStandardNotifications();

    // The name is the untranslated key of the title ("Download Complete", ...), the
    // title its localized text. An appendix goes below the list after an empty
    // line. False when nothing could be shown.
    bool sendNotification(const QString& name, const QString& title, const QString& informativeText, bool asAppendix);
    // "<bundle identifier>: <name>"; the prefix is "unknown" without an identifier.
    QString identifierForNotificationName(const QString& name);
    // The texts collected for the identifier (made empty on first request); null
    // for a null identifier.
    QStringList* coalescedInformativeTextsForNotification(const QString& identifier);
    // The user clicked the notification: the next message of its kind starts a new list.
    void userNotificationCenterDidActivateNotification(quint32 notificationID);

private:
    ZRUserNotificationManager();
    QString identifierPrefix();

    QString m_identifierPrefix;
    QHash<QString, QStringList> m_coalescedInformativeTextsByIdentifier;
    QHash<QString, quint32> m_notificationIDsByIdentifier;
};
