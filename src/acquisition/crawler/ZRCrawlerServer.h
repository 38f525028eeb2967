#pragma once

#include "platform/values/ZRValue.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QString>

#include <functional>

// The application's side of the crawler connection (ZRCrawlerProtocol): the bus
// name "com.orbitfold.MovraCrawlerServer" on the session bus, whose object offers
// the interface "com.orbitfold.ZRCrawlerServer" with exactly the two operations of
// the crawler protocol, in this order (docs/crawler-connection.md):
//
//   crawlMovie(a{sv} reply)         one-way (no reply is sent); a ZRCrawlerReply
//   finishCrawlingSession() -> b    answers what the handler answers
//
// Only a movracrawler that this application started and still holds (ZRTask) is
// answered: any other caller gets org.freedesktop.DBus.Error.AccessDenied and the
// refusal is logged. A connection once verified so stays answered after its
// process ended (a unique name is never given to another connection), so that
// answers sent just before a crawler's end still count. The handlers learn which
// process called, so that the crawler client can hold each run to the process it
// started. Introspection is open to everybody. The name is taken without queueing
// for it and never from another owner.
class ZRCrawlerServer final : public QDBusVirtualObject {
    Q_OBJECT
public:
    // Who called: the bus's unique name of the connection and its process.
    struct Caller {
        QString uniqueName;
        qint64 processIdentifier = 0;
    };
    using CrawlMovieHandler = std::function<void(const ZRDictionary& reply, const Caller& caller)>;
    using FinishHandler = std::function<bool(const Caller& caller)>;
    // On the session bus, or on the connection given (tests use a bus of their own).
    ZRCrawlerServer(CrawlMovieHandler crawlMovie, FinishHandler finishCrawlingSession,
        const QDBusConnection& connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~ZRCrawlerServer() override;

    // Takes the name and offers the object; false when the name is taken or there
    // is no session bus.
    bool registerService();
    bool isValid() const { return m_registered; }
    // Gives the name up and withdraws the object; later calls find no server.
    void invalidate();

    // Whether the process may call: a running movracrawler task of ours.
    static bool isCrawlerProcess(qint64 processIdentifier);

    // Runs the work once every call that reached the bus before now has been
    // handled: after a round trip to the bus, whose answer comes behind them.
    void performAfterDeliveredCalls(std::function<void()> work);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_connection;
    CrawlMovieHandler m_crawlMovie;
    FinishHandler m_finishCrawlingSession;
    bool m_registered = false;
    // Unique names of the crawler connections verified so far, with their processes.
    QHash<QString, qint64> m_verifiedCallers;
};
