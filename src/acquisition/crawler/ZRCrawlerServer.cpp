/*
 * Offers the crawler operations on a bus connection and passes calls from accepted processes to
 * the two handlers. registerService() takes the name and then the object, and invalidate()
 * withdraws both; m_registered records that state. Each method call goes through handleMessage(),
 * which checks the member, then the caller, then the arguments, and only then runs a handler.
 * Verified callers are remembered by unique name, so their later calls skip the process check.
 */
#include "acquisition/crawler/ZRCrawlerServer.h"

#include "foundation/ZRTask.h"
#include "foundation/movies/ZRCrawlerProtocol.h"
#include "platform/ZRApplicationService.h"
#include "platform/ZRLog.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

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
    const QString& name = ZRCrawlerProtocol::kServiceName;
    if (!ZRApplicationService::takeServiceName(name, m_connection))
        return false;
    QDBusConnection& bus = m_connection;
    // If the object can't be offered, the name is given back, so a failed attempt leaves nothing
    // held and can be repeated.
    if (!bus.registerVirtualObject(ZRCrawlerProtocol::kObjectPath, this, QDBusConnection::SingleNode)) {
        bus.unregisterService(name);
        return false;
    }
    m_registered = true;
    return true;
}

void ZRCrawlerServer::invalidate()
{
    // The destructor calls this too; after an earlier invalidate(), or without a successful
    // registration, it does nothing.
    if (!m_registered)
        return;
    m_registered = false;
    QDBusConnection& bus = m_connection;
    bus.unregisterObject(ZRCrawlerProtocol::kObjectPath);
    bus.unregisterService(ZRCrawlerProtocol::kServiceName);
}

bool ZRCrawlerServer::isCrawlerProcess(qint64 processIdentifier)
{
    if (processIdentifier <= 0)
        return false;
    // The process must be found among the tasks, still be running and carry the crawler's program
    // name; a matching number alone isn't enough.
    const std::shared_ptr<ZRTask> task = ZRTask::runningTaskWithProcessIdentifier(processIdentifier);
    return task && task->isRunning() && task->processName() == ZRCrawlerProtocol::kCrawlerProgramName;
}

QString ZRCrawlerServer::introspect(const QString& path) const
{
    return QStringLiteral("<interface name=\"%1\">"
                          "<method name=\"%2\">"
                          "<arg name=\"reply\" type=\"a{sv}\" direction=\"in\"/>"
                          "<annotation name=\"org.freedesktop.DBus.Method.NoReply\" value=\"true\"/>"
                          "</method>"
                          "<method name=\"%3\">"
                          "<arg type=\"b\" direction=\"out\"/>"
                          "</method>"
                          "</interface>")
        .arg(ZRCrawlerProtocol::kInterface, ZRCrawlerProtocol::kCrawlMovie, ZRCrawlerProtocol::kFinishCrawlingSession);
}

bool ZRCrawlerServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString member = message.member();
    // D-Bus lets a call leave out its interface, so an empty one is accepted and the member name
    // decides.
    const bool known = (message.interface().isEmpty() || message.interface() == ZRCrawlerProtocol::kInterface)
        && (member == ZRCrawlerProtocol::kCrawlMovie || member == ZRCrawlerProtocol::kFinishCrawlingSession);
    if (!known)
        return false; // the bus library answers unknown methods
    // Only the crawlers this application started may call.
    Caller caller { message.service(), m_verifiedCallers.value(message.service()) };
    const bool verified = caller.processIdentifier > 0;
    if (!verified) {
        // This asks the bus and waits for its answer. A failed lookup leaves 0, which is then
        // refused like any foreign process.
        const QDBusReply<uint> pid = connection.interface()->servicePid(caller.uniqueName);
        caller.processIdentifier = pid.isValid() ? qint64(pid.value()) : 0;
    }
    if (!verified && !isCrawlerProcess(caller.processIdentifier)) {
        ZRLog(QStringLiteral("cannot answer <%1> from <%2> (process %3): not a crawler of this application")
                  .arg(member, caller.uniqueName)
                  .arg(caller.processIdentifier));
        if (message.isReplyRequired()) {
            connection.send(message.createErrorReply(QDBusError::AccessDenied,
                QStringLiteral("Only the crawlers that Movra started may call this service.")));
        }
        // True means the message was dealt with, so the bus library adds no error of its own, even
        // when the caller wanted no reply.
        return true;
    }
    // Stored while the process is known to run; a call handled after its end could no longer pass
    // isCrawlerProcess().
    if (!verified)
        m_verifiedCallers.insert(caller.uniqueName, caller.processIdentifier);
    if (member == ZRCrawlerProtocol::kCrawlMovie) {
        const QList<QVariant> arguments = message.arguments();
        const std::optional<ZRDictionary> reply
            = arguments.size() == 1 ? ZRCrawlerProtocol::replyFromArgument(arguments.first()) : std::nullopt;
        if (!reply) {
            ZRLog(QStringLiteral("cannot read crawler reply <%1>").arg(caller.uniqueName));
            if (message.isReplyRequired())
                connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no reply record")));
            return true;
        }
        // The reply goes out before the handler runs, so a caller that does wait isn't held up by
        // the handler's work.
        if (message.isReplyRequired())
            connection.send(message.createReply());
        if (m_crawlMovie)
            m_crawlMovie(*reply, caller);
        return true;
    }
    // Here the handler runs first, since its result is the reply; without a handler the answer is
    // true.
    const bool answer = m_finishCrawlingSession ? m_finishCrawlingSession(caller) : true;
    if (message.isReplyRequired())
        connection.send(message.createReply(QVariant(answer)));
    return true;
}

void ZRCrawlerServer::performAfterDeliveredCalls(std::function<void()> work)
{
    // Without a connection no round trip is possible, so the work runs at once, before this method
    // returns; otherwise it runs later from the event loop.
    if (!m_connection.isConnected()) {
        work();
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    // The watcher is a child of the server and the server is also the connection's context, so
    // work still pending when the server is destroyed doesn't run.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    // The finished signal also comes when the call fails, and the result isn't looked at, so an
    // error reply doesn't hold the work back.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, work = std::move(work)] {
        watcher->deleteLater();
        work();
    });
}
