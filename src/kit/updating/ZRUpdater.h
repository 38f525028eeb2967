#pragma once

#include "kit/updating/ZRAppcast.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;


class ZRUpdater;

// What the updater reports about a check.
class ZRUpdaterDelegate {
public:
    virtual ~ZRUpdaterDelegate() = default;
    // The feed was fetched; an answer below follows.
    virtual void updaterDidFinishLoadingAppcast(ZRUpdater* updater) {}
    virtual void updaterDidFindValidUpdate(ZRUpdater* updater, const ZRAppcastItem& item) {}
    virtual void updaterDidNotFindUpdate(ZRUpdater* updater) {}
    // The check failed: no feed, an error, or a feed that says nothing.
    virtual void updaterDidFailCheck(ZRUpdater* updater, const QString& reason) {}
};

// The application's own software updater: it fetches the update feed (an https
// address from the settings, docs/application-settings.md), compares its newest
// release with the running version and tells its delegate, and, for a check the
// user started, the user too. Automatic checks run once per interval while they
// are on.
//
// It never runs or installs anything on its own. A download that the user asks
// for is kept only when its Ed25519 signature verifies against the public key of
// the settings; it is then placed in the Downloads folder and shown in the file
// manager. Without a public key nothing is downloaded.
class ZRUpdater : public QObject {
    Q_OBJECT
public:
    static constexpr int kTransferTimeoutMilliseconds = 30000;
    static constexpr qint64 kDefaultCheckIntervalSeconds = 86400;
    static constexpr qint64 kMinimumCheckIntervalSeconds = 3600;
    // The first automatic check after launch waits this long.
    static constexpr qint64 kLaunchCheckDelaySeconds = 60;

    static ZRUpdater& sharedUpdater();

    ZRUpdaterDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZRUpdaterDelegate* delegate) { m_delegate = delegate; }

    // Plans the next automatic check anew (none while automatic checks are off).
    void resetUpdateCycle();
    // Checks now. A check with a sender was started by the user, who is told the
    // outcome in an alert.
    void checkForUpdates(QObject* sender);
    bool isChecking() const { return m_reply != nullptr; }
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool automatically);
    // Seconds until the next automatic check, from the last check's time; negative
    // while automatic checks are off.
    qint64 nextCheckDelaySeconds() const;

    // The feed's address; empty when it is none that may be fetched (https, or
    // http to this machine only).
    QUrl feedURL() const;
    // The raw public key of the settings; empty when none is set.
    static QByteArray publicKey();
    // The version the feed's releases are compared with.
    static QString currentVersion();
    static bool isFetchableURL(const QUrl& url);

    // Downloads the release and keeps it when its signature verifies: the handler
    // gets the saved file's path, or an empty path and the reason.
    using DownloadHandler = std::function<void(const QString& path, const QString& failure)>;
    void downloadUpdate(const ZRAppcastItem& item, DownloadHandler handler);

private:
    ZRUpdater();
    void finishCheck(QNetworkReply* reply, bool userStarted);
    void failCheck(const QString& reason, bool userStarted);
    void tellUser(const QString& text, const QString& informativeText, const ZRAppcastItem* downloadable);
    void finishDownload(QNetworkReply* reply, const ZRAppcastItem& item, const DownloadHandler& handler);

    ZRUpdaterDelegate* m_delegate = nullptr;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_cycleTimer;
};
