#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// One instance of the application per session. The first process takes the name
// (the desktop file's name, "com.orbitfold.Movra") on the session bus, without
// queueing for it and without taking it from another owner, and offers the
// freedesktop application interface (org.freedesktop.Application) at the object
// path made from it ("/com/orbitfold/Movra"). A later process hands its command
// line over to that one (Open with the files as URIs, or Activate without files) and
// ends.
//
// Without a session bus every process runs on its own.
class ZRApplicationService final : public QObject {
    Q_OBJECT
public:
    explicit ZRApplicationService(const QString& serviceName, QObject* parent = nullptr);
    ~ZRApplicationService() override;

    static QString objectPathForServiceName(const QString& serviceName);
    // Takes a name on the session bus without queueing for it and never from
    // another owner; false when it is taken or there is no session bus.
    static bool takeServiceName(const QString& serviceName, QDBusConnection connection = QDBusConnection::sessionBus());

    // Takes the name and offers the interface; false when another process holds the
    // name or there is no session bus (then isSessionBusConnected tells which).
    bool registerService();
    bool isRegistered() const { return m_registered; }
    static bool isSessionBusConnected();

    // Calls the instance that holds the name: Open with the URLs, or Activate when
    // there are none. Answers whether it answered.
    static bool handOver(const QString& serviceName, const QList<QUrl>& urls);

signals:
    // Activate: the user started the application again without files.
    void activateRequested();
    // Open: files or other URLs handed over, in their order.
    void openRequested(const QList<QUrl>& urls);

private:
    friend class ZRApplicationServiceAdaptor;
    QString m_serviceName;
    bool m_registered = false;
};
