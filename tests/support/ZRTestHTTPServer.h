#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests, on a thread of its own (so that
// fetches that block the asking thread, the main thread included, are answered).
//
// A route maps a path (without query) to a handler that makes the answer from the
// request; a route ending in "/" answers every path in that folder; unknown paths
// answer 404. Answers may come at once, in slices (a
// trickle, for transfers that must still be running while the test acts), or
// never (silence). File answers honour "Range: bytes=N-" unless told not to, and
// HEAD requests get the headers without the body. Every request is recorded, and
// the server counts how many file answers were being sent at the same time.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

struct ZRTestHTTPRequest {
    QByteArray method;
    QByteArray target; // path and query, as sent
    QByteArray path;   // without the query
    QHash<QByteArray, QByteArray> headers; // names in lower case

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
};

struct ZRTestHTTPResponse {
    QByteArray status = "200 OK";
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool silent = false;   // accept and never answer
    int sliceSize = 0;     // with a slice size, the body comes in slices...
    int sliceIntervalMs = 0; // ...one per interval
    bool countsAsFile = false; // counted among the file answers sent at once

    void addHeader(const QByteArray& name, const QByteArray& value) { headers.append(std::pair(name, value)); }

    static ZRTestHTTPResponse page(const QByteArray& text)
    {
        ZRTestHTTPResponse response;
        response.body = text;
        response.addHeader("Content-Type", "text/html; charset=utf-8");
        return response;
    }
    static ZRTestHTTPResponse withStatus(const QByteArray& status, const QByteArray& body = QByteArray())
    {
        ZRTestHTTPResponse response;
        response.status = status;
        response.body = body;
        return response;
    }
    static ZRTestHTTPResponse redirect(const QByteArray& location)
    {
        ZRTestHTTPResponse response = withStatus("302 Found");
        response.addHeader("Location", location);
        return response;
    }
    // A file with validators; a "Range: bytes=N-" request gets 206 from N unless
    // ranges are ignored, and N at or beyond the end gets 416.
    static ZRTestHTTPResponse file(const ZRTestHTTPRequest& request, const QByteArray& content, bool honourRange = true)
    {
        ZRTestHTTPResponse response;
        response.countsAsFile = true;
        response.addHeader("Content-Type", "video/mp4");
        response.addHeader("ETag", "\"movra-test\"");
        response.addHeader("Last-Modified", "Sat, 26 Dec 2026 12:00:00 GMT");
        const QByteArray range = request.header("Range");
        if (honourRange && range.startsWith("bytes=") && range.endsWith('-')) {
            const qint64 start = range.mid(6, range.size() - 7).toLongLong();
            if (start >= content.size()) {
                response.status = "416 Range Not Satisfiable";
                response.addHeader("Content-Range", "bytes */" + QByteArray::number(content.size()));
                return response;
            }
            response.status = "206 Partial Content";
            response.addHeader("Content-Range",
                "bytes " + QByteArray::number(start) + "-" + QByteArray::number(content.size() - 1) + "/"
                    + QByteArray::number(content.size()));
            response.body = content.mid(start);
            return response;
        }
        response.body = content;
        return response;
    }
};

class ZRTestHTTPServer {
public:
    using Handler = std::function<ZRTestHTTPResponse(const ZRTestHTTPRequest&)>;

    ZRTestHTTPServer()
    {
        // The anchor lives on the server's thread, so the server and its sockets do too.
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                m_server = new QTcpServer(&m_anchor);
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
                QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    }
               });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ZRTestHTTPServer()
    {
        QMetaObject::invokeMethod(
            &m_anchor, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QUrl url(const QString& pathAndQuery) const { return QUrl(address() + pathAndQuery); }

    void route(const QByteArray& path, Handler handler)
    {
        QMutexLocker locker(&m_mutex);
        m_routes.insert(path, std::move(handler));
    }
    void page(const QByteArray& path, const QByteArray& text)
    {
        route(path, [text](const ZRTestHTTPRequest&) { return ZRTestHTTPResponse::page(text); });
    }

    QList<ZRTestHTTPRequest> requests() const
    {
        QMutexLocker locker(&m_mutex);
        return m_requests;
    }
    QList<ZRTestHTTPRequest> requestsFor(const QByteArray& path) const
    {
        QList<ZRTestHTTPRequest> found;
        for (const ZRTestHTTPRequest& request : requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    int mostFilesAtOnce() const
    {
        QMutexLocker locker(&m_mutex);
        return m_mostFilesAtOnce;
    }
    int filesBeingSent() const
    {
        QMutexLocker locker(&m_mutex);
        return m_filesBeingSent;
    }

private:
    struct Anchor : QObject { };

    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        m_buffers.remove(socket);
        ZRTestHTTPRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        request.path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                              : request.target.indexOf('?'));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        Handler handler;
        {
            QMutexLocker locker(&m_mutex);
            m_requests.append(request);
            handler = m_routes.value(request.path);
            // Else the route of the longest folder that holds the path.
            for (QByteArray folder = request.path; !handler && folder.lastIndexOf('/') > 0;) {
                folder.truncate(folder.lastIndexOf('/'));
                handler = m_routes.value(folder + '/');
            }
        }
        const ZRTestHTTPResponse response = handler ? handler(request) : ZRTestHTTPResponse::withStatus("404 Not Found", "gone");
        answer(socket, request, response);
    }

    void answer(QTcpSocket* socket, const ZRTestHTTPRequest& request, const ZRTestHTTPResponse& response)
    {
        if (response.silent)
            return;
        QByteArray head = "HTTP/1.1 " + response.status + "\r\nContent-Length: " + QByteArray::number(response.body.size())
            + "\r\nConnection: close\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        socket->write(head + "\r\n");
        const bool head_only = request.method == "HEAD";
        if (head_only || response.sliceSize <= 0) {
            if (!head_only)
                socket->write(response.body);
            socket->disconnectFromHost();
            return;
        }
        if (response.countsAsFile)
            changeFilesBeingSent(+1);
        auto* timer = new QTimer(socket);
        auto offset = std::make_shared<qsizetype>(0);
        const bool counted = response.countsAsFile;
        QObject::connect(socket, &QObject::destroyed, &m_anchor, [this, counted, timer] {
            Q_UNUSED(timer);
            if (counted)
                changeFilesBeingSent(-1);
       });
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, offset, body = response.body, size = response.sliceSize] {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            socket->write(body.mid(*offset, size));
            *offset += size;
            if (*offset >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
       });
        timer->start(response.sliceIntervalMs);
    }

    void changeFilesBeingSent(int change)
    {
        QMutexLocker locker(&m_mutex);
        m_filesBeingSent += change;
        m_mostFilesAtOnce = std::max(m_mostFilesAtOnce, m_filesBeingSent);
    }

    QThread m_thread;
    Anchor m_anchor;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    mutable QMutex m_mutex;
    QHash<QByteArray, Handler> m_routes;
    QList<ZRTestHTTPRequest> m_requests;
    int m_filesBeingSent = 0;
    int m_mostFilesAtOnce = 0;
};
