#pragma once

// Hears this process's launcher-entry updates ("com.canonical.Unity.LauncherEntry"
// Update signals) only: other test programs on the shared session bus send their
// own. It listens on a connection of its own, as a dock would: Qt may hand a
// connection its own signals out of order.

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QVariantMap>

class ZRLauncherListener : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    ZRLauncherListener();
    ~ZRLauncherListener() override;

    // Whether the listening connection hears the sending one (probed until it does).
    bool isListening() const { return m_listening; }
    QList<QVariantMap> updates;

public slots:
    void update(const QString& uri, const QVariantMap& properties);

private:
    bool waitUntilListening();
    QDBusConnection m_connection;
    bool m_heardProbe = false;
    bool m_listening = false;
};
