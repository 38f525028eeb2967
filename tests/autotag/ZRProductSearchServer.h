/*
 * Runs a local product database as a child process, lets a test point the application's search
 * settings at it and reports what it was sent. The constructor starts python3 and takes the port
 * from the first line the child prints, and address() is built on that port. stats() fetches one
 * JSON object over HTTP, from which titles(), refusals() and mostAtOnce() each pick a field.
 * Settings written by useForSearches() stay in the standard defaults until forgetSettings()
 * removes them; destroying the server only ends the process.
 */
#pragma once

// The product database played by ZRProductSearchServer.py on 127.0.0.1 (it checks
// each request's parameters and signature itself, with Python's hmac), and the
// settings that point the application at it.

#include "foundation/ZRURLExtensions.h"
#include "metadata/autotag/ZRProductSearchRequest.h"
#include "platform/values/ZRUserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

inline const QString kTestAccessKeyID = QStringLiteral("AKTEST0123456789WXYZ");
inline const QString kTestSecret = QStringLiteral("s3cr3t/+=Key-For-The-Tests-Only-1234567");

class ZRProductSearchServer {
public:
    // Answers after the delay, in seconds.
    explicit ZRProductSearchServer(double delay = 0.0)
    {
        const QString folder = QStringLiteral(MOVRA_SOURCE_DIR "/tests/autotag");
        m_process.start(QStringLiteral("python3"),
            { folder + QStringLiteral("/ZRProductSearchServer.py"), kTestAccessKeyID, kTestSecret,
                folder + QStringLiteral("/answers"), QString::number(delay) });
        // Waits up to ten seconds for the port. After a timeout, or a line that is no number,
        // m_port is 0 and isRunning() answers false, so a test has to ask that before it uses
        // address().
        if (m_process.waitForReadyRead(10000))
            m_port = QString::fromLatin1(m_process.readLine()).trimmed().toInt();
    }
    ~ZRProductSearchServer() { stop(); }
    ZRProductSearchServer(const ZRProductSearchServer&) = delete;
    ZRProductSearchServer& operator=(const ZRProductSearchServer&) = delete;

    bool isRunning() const { return m_port > 0 && m_process.state() == QProcess::Running; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    void stop()
    {
        // A second call does nothing, as when a test stops the server itself and the destructor
        // comes later.
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Every title searched with a good request, in order; the most requests
    // answered at once; why requests were refused.
    QJsonObject stats() const
    {
        // A request that brings no body gives an empty object, so titles() and refusals() are then
        // empty and mostAtOnce() is 0, just as if nothing had been searched.
        const auto body = dataViaSynchronousConnectionWithReturnedURL(QUrl(address() + QStringLiteral("/stats")), nullptr);
        return body ? QJsonDocument::fromJson(*body).object() : QJsonObject();
    }
    QStringList titles() const
    {
        QStringList titles;
        for (const QJsonValue& title : stats().value(QStringLiteral("titles")).toArray())
            titles.append(title.toString());
        return titles;
    }
    QStringList refusals() const
    {
        QStringList refusals;
        for (const QJsonValue& reason : stats().value(QStringLiteral("refusals")).toArray())
            refusals.append(reason.toString());
        return refusals;
    }
    int mostAtOnce() const { return stats().value(QStringLiteral("most_at_once")).toInt(); }

    // Points the application's product search at this server.
    void useForSearches(const QString& secret = kTestSecret) const
    {
        ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
        defaults.setObject(address(), ZRProductSearchRequest::AddressKey);
        defaults.setObject(kTestAccessKeyID, ZRProductSearchRequest::AccessKeyIDKey);
        defaults.setObject(secret, ZRProductSearchRequest::SecretKeyKey);
    }
    static void forgetSettings()
    {
        ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
        for (const QString& key : { ZRProductSearchRequest::AddressKey, ZRProductSearchRequest::AccessKeyIDKey,
                 ZRProductSearchRequest::SecretKeyKey })
            defaults.removeObjectForKey(key);
    }

private:
    QProcess m_process;
    int m_port = 0;
};
