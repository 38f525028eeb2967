#pragma once

#include "platform/values/ZRValue.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>

// The named connection that movracrawler answers over: the D-Bus service
// "com.orbitfold.MovraCrawlerServer" on the session bus, whose object
// "/com/orbitfold/MovraCrawlerServer" offers the interface
// "com.orbitfold.ZRCrawlerServer" with exactly the two operations of the crawler
// protocol, in this order (docs/crawler-connection.md):
//
//   crawlMovie(ay reply)            one-way (no reply is sent); the reply is a binary
//                                   property list of a ZRCrawlerReply record
//   finishCrawlingSession() -> b    answers true at once
//
// Only a movracrawler that this application started and still holds (ZRTask) is
// answered: any other caller gets org.freedesktop.DBus.Error.AccessDenied and the
// refusal is logged. Introspection is open to everybody. The name is taken without
// queueing for it and never from another owner.
class ZRCrawlerServer final : public QDBusVirtualObject {
    Q_OBJECT
public:
    static const char* const kServiceName;
    static const char* const kObjectPath;
    static const char* const kInterface;
    // The program whose processes may call.
    static const char* const kCrawlerProgramName;

    using CrawlMovieHandler = std::function<void(const ZRDictionary& reply)>;
    using FinishHandler = std::function<bool()>;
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

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_connection;
    CrawlMovieHandler m_crawlMovie;
    FinishHandler m_finishCrawlingSession;
    bool m_registered = false;
};
