/*
 * Puts a virtual object on the bus and turns the messages that reach it into calls of the two
 * handlers given at construction. registerService must succeed before messages can arrive;
 * invalidate undoes it and also runs on destruction. handleMessage filters in a fixed order:
 * message type, interface and member, then the caller's process, and only after these the
 * arguments, so a stranger's data is never parsed. m_registered records whether name and object
 * are held, which lets both calls be repeated.
 */
#include "acquisition/ZRCrawlerServer.h"

#include "foundation/ZRTask.h"
#include "platform/ZRApplicationService.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

const char* const ZRCrawlerServer::kServiceName = "com.orbitfold.MovraCrawlerServer";
const char* const ZRCrawlerServer::kObjectPath = "/com/orbitfold/MovraCrawlerServer";
const char* const ZRCrawlerServer::kInterface = "com.orbitfold.ZRCrawlerServer";
const char* const ZRCrawlerServer::kCrawlerProgramName = "movracrawler";

namespace {
// These names are matched against incoming members and are also spelled out in the XML of
// introspect, so a rename has to be made in both places.
const QString kCrawlMovie = QStringLiteral("crawlMovie");
const QString kFinishCrawlingSession = QStringLiteral("finishCrawlingSession");
} // namespace

ZRCrawlerServer::ZRCrawlerServer(CrawlMovieHandler crawlMovie, FinishHandler finishCrawlingSession,
    const QDBusConnection& connection, QObject* parent)
    : QDBusVirtualObject(parent)
    , m_connection(connection)
    , m_crawlMovie(std::move(crawlMovie))
    , m_finishCrawlingSession(std::move(finishCrawlingSession))
{
}

ZRCrawlerServer::~ZRCrawlerServer() { invalidate(); }

bool ZRCrawlerServer::registerService()
{
    if (m_registered)
        return true;
    const QString name = QString::fromLatin1(kServiceName);
    if (!ZRApplicationService::takeServiceName(name, m_connection))
        return false;
    QDBusConnection& bus = m_connection;
    if (!bus.registerVirtualObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::SingleNode)) {
        // The name was taken first, so it is given back when the object cannot be offered;
        // otherwise callers would find a service without its object.
        bus.unregisterService(name);
        return false;
    }
    m_registered = true;
    return true;
}

void ZRCrawlerServer::invalidate()
{
    // An instance that never registered, or has already withdrawn, must not touch the bus: name
    // and object path are fixed, so another instance on the same connection could hold them.
    if (!m_registered)
        return;
    m_registered = false;
    QDBusConnection& bus = m_connection;
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    bus.unregisterService(QString::fromLatin1(kServiceName));
}

bool ZRCrawlerServer::isCrawlerProcess(qint64 processIdentifier)
{
    if (processIdentifier <= 0)
        return false;
    // The process number alone proves nothing, as the system reuses numbers; the task must be one
    // ZRTask knows, still be running and carry the crawler's program name.
    const std::shared_ptr<ZRTask> task = ZRTask::runningTaskWithProcessIdentifier(processIdentifier);
    return task && task->isRunning() && task->processName() == QLatin1String(kCrawlerProgramName);
}

QString ZRCrawlerServer::introspect(const QString& path) const
{
    return QStringLiteral("<interface name=\"%1\">"
                          "<method name=\"crawlMovie\">"
                          "<arg name=\"reply\" type=\"ay\" direction=\"in\"/>"
                          "<annotation name=\"org.freedesktop.DBus.Method.NoReply\" value=\"true\"/>"
                          "</method>"
                          "<method name=\"finishCrawlingSession\">"
                          "<arg type=\"b\" direction=\"out\"/>"
                          "</method>"
                          "</interface>")
        .arg(QString::fromLatin1(kInterface));
}

bool ZRCrawlerServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString member = message.member();
    // D-Bus lets a method call leave out its interface, so an empty one is accepted and the member
    // name decides.
    const bool known = (message.interface().isEmpty() || message.interface() == QLatin1String(kInterface))
        && (member == kCrawlMovie || member == kFinishCrawlingSession);
    if (!known)
        return false; // the bus library answers unknown methods
    // Only the crawlers this application started may call.
    const QDBusReply<uint> pid = connection.interface()->servicePid(message.service());
    // A failed lookup, for example when the caller has already left the bus, becomes 0, which
    // isCrawlerProcess refuses.
    const qint64 processIdentifier = pid.isValid() ? qint64(pid.value()) : 0;
    if (!isCrawlerProcess(processIdentifier)) {
        ZRLog(QStringLiteral("cannot answer <%1> from <%2> (process %3): not a crawler of this application")
                  .arg(member, message.service())
                  .arg(processIdentifier));
        if (message.isReplyRequired()) {
            connection.send(message.createErrorReply(QDBusError::AccessDenied,
                QStringLiteral("Only the crawlers that Movra started may call this service.")));
        }
        // True means the message is dealt with, even without a reply; false would let the bus
        // library send an error of its own.
        return true;
    }
    if (member == kCrawlMovie) {
        const QList<QVariant> arguments = message.arguments();
        // Anything but exactly one byte array becomes a nil value and so takes the same refusal as
        // bytes that are no property list or whose root is no dictionary.
        const ZRValue reply = arguments.size() == 1 && arguments.first().metaType().id() == QMetaType::QByteArray
            ? ZRPropertyList::read(arguments.first().toByteArray())
            : ZRValue();
        if (!reply.isDictionary()) {
            ZRLog(QStringLiteral("cannot read crawler reply <%1>").arg(message.service()));
            if (message.isReplyRequired())
                connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no reply record")));
            return true;
        }
        // A caller that wants a reply despite the one-way protocol gets an empty one before the
        // handler runs, so it does not wait for the handler's work.
        if (message.isReplyRequired())
            connection.send(message.createReply());
        if (m_crawlMovie)
            m_crawlMovie(reply.toDictionary());
        return true;
    }
    const bool answer = m_finishCrawlingSession ? m_finishCrawlingSession() : true;
    if (message.isReplyRequired())
        connection.send(message.createReply(QVariant(answer)));
    return true;
}
