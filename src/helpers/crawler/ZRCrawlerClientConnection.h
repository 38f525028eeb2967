#pragma once

#include "platform/values/ZRValue.h"

#include <QDBusConnection>
#include <QString>

// movracrawler's side of the crawler connection (ZRCrawlerProtocol). At the start
// it binds the connection that owns "com.orbitfold.MovraCrawlerServer" now, by its
// unique name, and talks to that one only: should the application go away (or
// give the name up) and another process take the name, the tool never hands its
// answers to it. Before each message it makes sure the bound connection still owns
// the name, since a one-way message to a connection that has gone is dropped
// without a word.
class ZRCrawlerClientConnection {
public:
    explicit ZRCrawlerClientConnection(const QDBusConnection& bus = QDBusConnection::sessionBus());

    // Binds the name's owner; false when there is no bus or nobody owns the name.
    bool bindServer();
    QString serverUniqueName() const { return m_server; }

    // Sends one reply (one-way); false when the bound server is gone.
    bool crawlMovie(const ZRDictionary& reply);
    // The last call of the run, a round trip; false when the server is gone or
    // does not answer.
    bool finishCrawlingSession();

private:
    bool serverIsThere();

    QDBusConnection m_bus;
    QString m_server;
};
