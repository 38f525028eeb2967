/*
 * Posts desktop notifications and, when coalescing is on, gathers the texts of one name into a
 * single notification. Two tables share the same identifier as key: one holds the texts gathered
 * so far, the other the number the service gave the notification last shown. Sending extends the
 * first and updates the second; a click looks the number up, empties the texts and forgets the
 * number.
 */
#include "kit/notifications/ZRUserNotificationManager.h"

#include "platform/ZRBundleInfo.h"
#include "platform/ZRDesktopNotifications.h"
#include "platform/values/ZRUserDefaults.h"

ZRUserNotificationManager& ZRUserNotificationManager::defaultManager()
{
    // Never deleted, so the manager outlives all other static objects' destruction.
    static ZRUserNotificationManager* const manager = new ZRUserNotificationManager;
    return *manager;
}

ZRUserNotificationManager::ZRUserNotificationManager()
{
    connect(&ZRDesktopNotifications::sharedService(), &ZRDesktopNotifications::activated, this,
        &ZRUserNotificationManager::userNotificationCenterDidActivateNotification);
}

bool ZRUserNotificationManager::canSendStandardNotifications()
{
    return ZRDesktopNotifications::sharedService().isAvailable();
}

QString ZRUserNotificationManager::identifierPrefix()
{
    if (m_identifierPrefix.isEmpty()) {
        m_identifierPrefix = ZRBundleInfo::bundleIdentifier();
        if (m_identifierPrefix.isEmpty())
            m_identifierPrefix = QStringLiteral("unknown");
    }
    return m_identifierPrefix;
}

QString ZRUserNotificationManager::identifierForNotificationName(const QString& name)
{
    return QStringLiteral("%1: %2").arg(identifierPrefix(), name);
}

QStringList* ZRUserNotificationManager::coalescedInformativeTextsForNotification(const QString& identifier)
{
    if (identifier.isNull())
        return nullptr;
    // The pointer leads into the hash and may become invalid once another identifier is inserted,
    // so use it at once and don't keep it.
    return &m_coalescedInformativeTextsByIdentifier[identifier];
}

bool ZRUserNotificationManager::sendNotification(
    const QString& name, const QString& title, const QString& informativeText, bool asAppendix)
{
    // Checked before any text is gathered, so messages sent without a service do not pile up in
    // the lists.
    if (!canSendStandardNotifications())
        return false;
    QString text = informativeText;
    // Stays null for a message that is not coalesced, which makes it replace nothing and leaves no
    // number behind.
    QString identifier;
    const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    if (!name.isNull() && !informativeText.isEmpty()
        && defaults.boolForKey(QStringLiteral("Coalesce User Notifications"))) {
        identifier = identifierForNotificationName(name);
        QStringList& texts = *coalescedInformativeTextsForNotification(identifier);
        if (texts.isEmpty())
            texts.append(informativeText);
        else if (asAppendix)
            texts.append(QLatin1Char('\n') + informativeText);
        else if (defaults.boolForKey(QStringLiteral("Invert User Notifications")))
            texts.prepend(informativeText);
        else
            texts.append(informativeText);
        // An appendix brings its own line break, so "A" followed by the appendix "B" becomes A, an
        // empty line, B.
        text = texts.join(QLatin1Char('\n'));
    }
    // A coalesced notification replaces the one shown before for its identifier.
    const quint32 replaces = identifier.isNull() ? 0 : m_notificationIDsByIdentifier.value(identifier);
    const quint32 shown
        = ZRDesktopNotifications::sharedService().notify(ZRBundleInfo::bundleName(), replaces, title, text);
    // Zero means not shown. The text stays in its list, so the next message of that name carries
    // it too.
    if (shown == 0)
        return false;
    if (!identifier.isNull())
        m_notificationIDsByIdentifier.insert(identifier, shown);
    return true;
}

void ZRUserNotificationManager::userNotificationCenterDidActivateNotification(quint32 notificationID)
{
    // Numbers of notifications that were not coalesced are not in the table, so clicking those
    // changes nothing.
    for (auto entry = m_notificationIDsByIdentifier.begin(); entry != m_notificationIDsByIdentifier.end(); ++entry) {
        if (entry.value() != notificationID)
            continue;
        if (QStringList* texts = coalescedInformativeTextsForNotification(entry.key()))
            texts->clear();
        // Comes after the key's last use, and the loop ends here because erasing invalidates the
        // iterator.
        m_notificationIDsByIdentifier.erase(entry);
        return;
    }
}
