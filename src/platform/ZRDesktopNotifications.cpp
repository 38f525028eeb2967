/*
 * Sends desktop notifications over the session bus and reports clicks on them. notify checks that
 * a service can be reached, learns whether it reads bodies as markup, sends the text and remembers
 * the returned ID. handleActionInvoked later compares each ActionInvoked signal with the service's
 * current owner and those IDs before it emits activated. The calls to the service block the
 * calling thread, for up to two seconds each.
 */
#include "platform/ZRDesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QVariantMap>

const QString ZRDesktopNotifications::kService = QStringLiteral("org.freedesktop.Notifications");
const QString ZRDesktopNotifications::kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString ZRDesktopNotifications::kInterface = QStringLiteral("org.freedesktop.Notifications");

ZRDesktopNotifications& ZRDesktopNotifications::sharedService()
{
    static ZRDesktopNotifications* const service = new ZRDesktopNotifications;
    return *service;
}

ZRDesktopNotifications::ZRDesktopNotifications()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Every sender is heard; handleActionInvoked keeps only the service's owner.
    if (bus.isConnected())
        bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
            SLOT(handleActionInvoked(QDBusMessage)));
}

bool ZRDesktopNotifications::isAvailable() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(kService))
        return true;
    // A service that is not running may still be started by the bus when it is first called, so
    // the activatable names count as well.
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kService);
}

QString ZRDesktopNotifications::serviceOwner() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return {};
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(kService);
    return owner.isValid() ? owner.value() : QString();
}

bool ZRDesktopNotifications::serviceReadsBodyMarkup(const QString& owner)
{
    // The key is the owner's unique bus name, so a restarted or replaced service is asked again.
    const auto known = m_bodyMarkupByOwner.constFind(owner);
    if (known != m_bodyMarkupByOwner.constEnd())
        return *known;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> capabilities
        = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMilliseconds);
    // When the service does not say, it may read markup: escaping is the safe guess.
    const bool readsMarkup = !capabilities.isValid() || capabilities.value().contains(QStringLiteral("body-markup"));
    // Without an owner, as when the service was not yet running, there is no name to keep the
    // answer under, so it serves this one call.
    if (!owner.isEmpty())
        m_bodyMarkupByOwner.insert(owner, readsMarkup);
    return readsMarkup;
}

QString ZRDesktopNotifications::escapedMarkup(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass, so the "&" of an entity just written is not escaped a second time.
    for (QChar character : text) {
        if (character == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (character == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (character == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += character;
    }
    return escaped;
}

quint32 ZRDesktopNotifications::notify(
    const QString& applicationName, quint32 replacesId, const QString& summary, const QString& body)
{
    if (!isAvailable())
        return 0;
    const QString owner = serviceOwner();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints = {{QStringLiteral("desktop-entry"), QStringLiteral("com.orbitfold.Movra")}};
    // The service expects fixed argument types, so the ID has to be unsigned and the timeout a
    // signed 32-bit integer; -1 leaves the duration to the service. The actions are pairs of key
    // and label, here "default" with an empty label. Only the body is escaped.
    call << applicationName << replacesId << QString() << summary
         << (serviceReadsBodyMarkup(owner) ? escapedMarkup(body) : body)
         << QStringList({QStringLiteral("default"), QString()}) << hints << qint32(-1);
    const QDBusReply<quint32> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMilliseconds);
    if (!reply.isValid())
        return 0;
    m_sentIDs.insert(reply.value());
    return reply.value();
}

void ZRDesktopNotifications::handleActionInvoked(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // With no owner both names could be empty and would compare equal, hence the separate test.
    if (arguments.size() < 2 || message.service().isEmpty() || message.service() != serviceOwner())
        return;
    bool ok = false;
    const quint32 notificationID = arguments.at(0).toUInt(&ok);
    // The service's signals can also concern other programs' notifications, whose IDs were not
    // stored by notify.
    if (!ok || !m_sentIDs.contains(notificationID))
        return;
    emit activated(notificationID);
}
