#include "ZRCrawlerClientConnection.h"

#include "foundation/movies/ZRCrawlerProtocol.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

ZRCrawlerClientConnection::ZRCrawlerClientConnection(const QDBusConnection& bus)
    : m_bus(bus)
{
}

bool ZRCrawlerClientConnection::bindServer()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(ZRCrawlerProtocol::kServiceName);
    if (!owner.isValid() || owner.value().isEmpty())
        return false;
    m_server = owner.value();
    return true;
}

bool ZRCrawlerClientConnection::serverIsThere()
{
    if (m_server.isEmpty() || !m_bus.isConnected())
        return false;
    // Gone when its connection closed or it gave the name up (the application's
    // shutdown): then nobody of this run's application reads the answers.
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(ZRCrawlerProtocol::kServiceName);
    return owner.isValid() && owner.value() == m_server;
}

bool ZRCrawlerClientConnection::crawlMovie(const ZRDictionary& reply)
{
    // A one-way message to a vanished connection is dropped without a word, so the
    // server is asked for first.
    if (!serverIsThere())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_server, ZRCrawlerProtocol::kObjectPath, ZRCrawlerProtocol::kInterface, ZRCrawlerProtocol::kCrawlMovie);
    message.setAutoStartService(false);
    message << ZRCrawlerProtocol::argumentFromReply(reply);
    return m_bus.send(message);
}

bool ZRCrawlerClientConnection::finishCrawlingSession()
{
    if (!serverIsThere())
        return false;
    QDBusMessage message = QDBusMessage::createMethodCall(m_server, ZRCrawlerProtocol::kObjectPath,
        ZRCrawlerProtocol::kInterface, ZRCrawlerProtocol::kFinishCrawlingSession);
    message.setAutoStartService(false);
    const QDBusMessage answer = m_bus.call(message);
    return answer.type() == QDBusMessage::ReplyMessage;
}
