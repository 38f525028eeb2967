/*
 * Claims a name on the session bus for one process and passes the command line of later processes
 * to it. registerService takes the name and exports the adaptor, which turns incoming D-Bus calls
 * into the service's signals; handOver is the calling side. Both sides derive the object path with
 * objectPathForServiceName, so a change there has to hold for the two together. The destructor
 * gives back what registerService took.
 */
#include "platform/ZRApplicationService.h"

#include "platform/ZRLog.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

// The freedesktop application interface of the registered instance.
class ZRApplicationServiceAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // As a child of the service, the adaptor is deleted with it, and registering the service
    // object exports the adaptor's slots.
    explicit ZRApplicationServiceAdaptor(ZRApplicationService* service)
        : QDBusAbstractAdaptor(service)
        , m_service(service)
    {
    }

public slots:
    void Activate(const QVariantMap& platformData) { emit m_service->activateRequested(); }
    void Open(const QStringList& uris, const QVariantMap& platformData)
    {
        // Empty and invalid URIs are dropped, the rest keep their order. When nothing usable
        // remains the call counts as a plain activation, so openRequested carries at least one
        // URL.
        QList<QUrl> urls;
        for (const QString& uri : uris) {
            const QUrl url(uri);
            if (url.isValid() && !url.isEmpty())
                urls.append(url);
        }
        if (urls.isEmpty())
            emit m_service->activateRequested();
        else
            emit m_service->openRequested(urls);
    }
    // The application offers no actions of its own; activating one activates it.
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData)
    {
        emit m_service->activateRequested();
    }

private:
    ZRApplicationService* m_service;
};

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.Application");
// A busy first instance (a modal alert, a long script) answers late, not never.
constexpr int kHandOverTimeoutMilliseconds = 60000;
} // namespace

ZRApplicationService::ZRApplicationService(const QString& serviceName, QObject* parent)
    : QObject(parent)
    , m_serviceName(serviceName)
{
}

ZRApplicationService::~ZRApplicationService()
{
    // An instance that did not register leaves the bus alone, since the name may belong to another
    // process.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(objectPathForServiceName(m_serviceName));
    bus.unregisterService(m_serviceName);
}

QString ZRApplicationService::objectPathForServiceName(const QString& serviceName)
{
    // Object paths allow letters, digits and underscores between the slashes, so a hyphen has to
    // go: "org.my-app.Player" becomes "/org/my_app/Player".
    QString path = QLatin1Char('/') + serviceName;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

bool ZRApplicationService::isSessionBusConnected() { return QDBusConnection::sessionBus().isConnected(); }

bool ZRApplicationService::takeServiceName(const QString& serviceName, QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    // Without queueing, a name that is already owned is refused at once. A failed call to the bus
    // gives an invalid reply and counts as not taken too.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool ZRApplicationService::registerService()
{
    if (m_registered)
        return true;
    if (!takeServiceName(m_serviceName))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Made before registerObject, so that the interface is there as soon as the path is.
    new ZRApplicationServiceAdaptor(this);
    if (!bus.registerObject(objectPathForServiceName(m_serviceName), this)) {
        ZRLog(QStringLiteral("cannot offer <%1>").arg(objectPathForServiceName(m_serviceName)));
        // Gives the name back: an owner without an object at the path could not answer a later
        // process's handOver.
        bus.unregisterService(m_serviceName);
        return false;
    }
    m_registered = true;
    return true;
}

bool ZRApplicationService::handOver(const QString& serviceName, const QList<QUrl>& urls)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString path = objectPathForServiceName(serviceName);
    QDBusMessage message;
    if (urls.isEmpty()) {
        message = QDBusMessage::createMethodCall(serviceName, path, kInterface, QStringLiteral("Activate"));
        message << QVariantMap();
    } else {
        QStringList uris;
        // Full encoding keeps each URL parseable for the QUrl constructor in Open; a space, for
        // example, travels as "%20".
        for (const QUrl& url : urls)
            uris.append(url.toString(QUrl::FullyEncoded));
        message = QDBusMessage::createMethodCall(serviceName, path, kInterface, QStringLiteral("Open"));
        message << uris << QVariantMap();
    }
    // Blocks the calling thread until the answer or the timeout. An error message, such as one for
    // a timeout or a name without an owner, is not a ReplyMessage and gives false.
    const QDBusMessage reply = bus.call(message, QDBus::Block, kHandOverTimeoutMilliseconds);
    return reply.type() == QDBusMessage::ReplyMessage;
}

#include "ZRApplicationService.moc"
