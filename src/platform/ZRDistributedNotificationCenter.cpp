/*
 * Posts notifications as D-Bus signals on the session bus and hands incoming ones to registered
 * observers. A post turns the record into binary property-list bytes and sends name, object and
 * bytes. The first addObserver subscribes the shared center to that signal; handleSignal then
 * rebuilds the record, asks the bus for the sender's process and calls the matching observers.
 * Registrations stay in m_observers until removeObserver is given their token.
 */
#include "platform/ZRDistributedNotificationCenter.h"

#include "platform/values/ZRPropertyList.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

const char* const ZRDistributedNotificationCenter::kPath = "/com/orbitfold/Movra/DistributedNotifications";
const char* const ZRDistributedNotificationCenter::kInterface = "com.orbitfold.Movra.DistributedNotifications";
const char* const ZRDistributedNotificationCenter::kSignal = "Notification";

ZRDistributedNotificationCenter& ZRDistributedNotificationCenter::defaultCenter()
{
    // Created on first use and never deleted, so the center stays valid while other static objects
    // are destroyed at exit.
    static ZRDistributedNotificationCenter* center = new ZRDistributedNotificationCenter;
    return *center;
}

ZRDistributedNotificationCenter::ZRDistributedNotificationCenter() = default;

bool ZRDistributedNotificationCenter::postNotificationName(
    const QString& name, const QString& object, const ZRDictionary& userInfo)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QByteArray info;
    // A nil record travels as an empty byte array, which handleSignal reads back as nil. A record
    // that cannot be written also becomes empty, so the notification still goes out, without its
    // user info.
    if (!userInfo.isNil())
        info = ZRPropertyList::write(userInfo, ZRPropertyList::Format::Binary).value_or(QByteArray());
    QDBusMessage message
        = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface), QString::fromLatin1(kSignal));
    message << name << object << info;
    // True means the message was queued for sending, not that a peer received it; flush() waits
    // for the bus.
    return bus.send(message);
}

bool ZRDistributedNotificationCenter::flush()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The bus handles one peer's messages in order: when it answers this call, it
    // has passed on every signal sent before it.
    const QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // Blocks the calling thread for at most 10 seconds. A timeout or an error comes back as a
    // message of another type and answers false.
    return bus.call(ping, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

bool ZRDistributedNotificationCenter::connectToBus()
{
    // A failed attempt leaves m_connected false, so the next addObserver tries again.
    if (m_connected)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The empty service name accepts the signal from any sender. The slot's text must keep
    // matching the declaration of handleSignal, because it is looked up at run time.
    m_connected = bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
        QString::fromLatin1(kSignal), this, SLOT(handleSignal(QString, QString, QByteArray)));
    return m_connected;
}

int ZRDistributedNotificationCenter::addObserver(const QString& name, const QString& object, Observer observer)
{
    // The result is not needed here: without a bus the observer is still kept, and it starts to
    // receive once a later addObserver manages to connect.
    connectToBus();
    // Removing an observer does not free its number for the next one.
    const int token = m_nextToken++;
    m_observers.append({token, name, object, std::move(observer)});
    return token;
}

void ZRDistributedNotificationCenter::removeObserver(int token)
{
    m_observers.removeIf([token](const Registration& r) { return r.token == token; });
}

void ZRDistributedNotificationCenter::handleSignal(const QString& name, const QString& object, const QByteArray& userInfo)
{
    Notification notification{name, object, {}, 0, {}};
    if (!userInfo.isEmpty())
        notification.userInfo = ZRPropertyList::read(userInfo).toDictionary();
    // Who sent it: peers such as the converter are trusted only when they are
    // processes this application started.
    const QDBusMessage message = QDBusContext::calledFromDBus() ? QDBusContext::message() : QDBusMessage();
    // Outside a D-Bus delivery the message is empty, so the name stays empty and the process
    // identifier stays 0.
    notification.senderName = message.service();
    if (!message.service().isEmpty()) {
        QDBusConnectionInterface* busInterface = QDBusConnection::sessionBus().interface();
        if (busInterface) {
            // This asks the bus and waits for its answer. It fails once the sender has left the
            // bus; the identifier then stays 0 while senderName is already set.
            const auto pid = busInterface->servicePid(message.service());
            if (pid.isValid())
                notification.senderProcessIdentifier = pid.value();
        }
    }
    const QList<Registration> observers = m_observers; // an observer may remove itself
    // A registration with an empty object gets every post of its name; one for "a" gets only posts
    // whose object is "a". Since the loop runs over the copy, an observer removed by an earlier
    // one in this round is still called.
    for (const Registration& registration : observers)
        if (registration.name == name && (registration.object.isEmpty() || registration.object == object))
            registration.observer(notification);
}
