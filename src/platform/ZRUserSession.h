#pragma once

#include <QObject>
#include <QString>

// The user's login session as the session manager (logind, on the system bus) sees
// it: the session becomes inactive when another user's session takes the screen
// (fast user switching) and active again when it comes back.
//
// Without logind, or for a process outside a login session, nothing is signalled.
class ZRUserSession final : public QObject {
    Q_OBJECT
public:
    explicit ZRUserSession(QObject* parent = nullptr);
    ~ZRUserSession() override;

    // The session's object path at logind (empty when there is none).
    QString sessionPath() const { return m_sessionPath; }
    // The last known state; true when it cannot be known.
    bool isActive() const { return m_active; }

signals:
    void sessionDidBecomeActive();
    void sessionDidResignActive();

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void readActive();
    void setActive(bool active);

    QString m_sessionPath;
    bool m_active = true;
};
