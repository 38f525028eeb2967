/*
 * Fetches the release feed, looks for a release newer than the running version and, when asked,
 * downloads it and saves it once its signature verifies. A check goes from checkForUpdates through
 * the asynchronous reply to finishCheck, which tells the delegate first and then, for a user's
 * check, opens an alert; its Download button leads on to downloadUpdate and finishDownload.
 * m_reply marks the check under way; downloads are not tracked there. Automatic checks rest on the
 * timer and the stored time of the last check, and the constructor does not start them:
 * resetUpdateCycle must be called.
 */
#include "kit/updating/ZRUpdater.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRAlertExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "kit/updating/ZRUpdateSignature.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>

namespace {
const QString kFeedURLKey = QStringLiteral("ZRUpdater: Feed URL");
const QString kPublicKeyKey = QStringLiteral("ZRUpdater: Public Key");
const QString kCheckAutomaticallyKey = QStringLiteral("ZRUpdater: Check Automatically");
const QString kCheckIntervalKey = QStringLiteral("ZRUpdater: Check Interval");
const QString kLastCheckTimeKey = QStringLiteral("ZRUpdater: Last Check Time");

ZRUserDefaults& defaults()
{
    return ZRUserDefaults::standardUserDefaults();
}

QString bundleName()
{
    return ZRBundleInfo::bundleName();
}
} // namespace

ZRUpdater& ZRUpdater::sharedUpdater()
{
    // Never deleted, so its timer and network objects are not torn down during static destruction,
    // when the application object may be gone.
    static ZRUpdater* const updater = new ZRUpdater;
    return *updater;
}

ZRUpdater::ZRUpdater()
    : m_network(new QNetworkAccessManager(this))
{
    // A redirect from https to plain http is refused; isFetchableURL sees only the first address
    // and could not stop it.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // The delay is computed anew for each round, so the timer fires once and its handler must arm
    // it again.
    m_cycleTimer.setSingleShot(true);
    connect(&m_cycleTimer, &QTimer::timeout, this, [this] {
        checkForUpdates(nullptr);
        resetUpdateCycle();
    });
}

// --- Settings ---

bool ZRUpdater::isFetchableURL(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain http only to this machine (a feed served for testing).
    const QHostAddress address(url.host());
    // QHostAddress reads numeric addresses only; a host name leaves it null, which is not
    // loopback, so localhost is compared as text.
    return url.scheme() == QLatin1String("http") && (address.isLoopback() || url.host() == QLatin1String("localhost"));
}

QUrl ZRUpdater::feedURL() const
{
    const QUrl url(ZRBundleInfo::settingForKey(kFeedURLKey, QStringLiteral("ZRUpdaterFeedURL")));
    return isFetchableURL(url) ? url : QUrl();
}

QByteArray ZRUpdater::publicKey()
{
    // fromBase64 skips characters outside its alphabet instead of failing, so a garbled setting
    // can still give a non-empty key. ZRUpdateSignature::verify then refuses any length but 32
    // bytes.
    return QByteArray::fromBase64(
        ZRBundleInfo::settingForKey(kPublicKeyKey, QStringLiteral("ZRUpdaterPublicKey")).toLatin1());
}

QString ZRUpdater::currentVersion()
{
    return ZRBundleInfo::shortVersionString();
}

bool ZRUpdater::automaticallyChecksForUpdates() const
{
    return defaults().boolForKey(kCheckAutomaticallyKey);
}

void ZRUpdater::setAutomaticallyChecksForUpdates(bool automatically)
{
    defaults().setBool(automatically, kCheckAutomaticallyKey);
    // Applies the change at once: switching off stops the pending timer, switching on plans a
    // check.
    resetUpdateCycle();
}

// --- Automatic checks ---

qint64 ZRUpdater::nextCheckDelaySeconds() const
{
    if (!automaticallyChecksForUpdates())
        return -1;
    qint64 interval = defaults().longLongForKey(kCheckIntervalKey);
    if (interval <= 0)
        interval = kDefaultCheckIntervalSeconds;
    // A stored interval of 600 seconds is raised to 3600, while zero or a negative one has already
    // become 86400.
    interval = std::max(interval, kMinimumCheckIntervalSeconds);
    const ZRValue last = defaults().objectForKey(kLastCheckTimeKey);
    const qint64 sinceLast
        = last.isDate() ? qint64(ZRDate::now().secondsSince1970 - last.toDate().secondsSince1970) : interval;
    // With an interval of 86400, a check 80000 seconds ago leaves 6400 to wait. One 100000 seconds
    // ago gives -13600, which is raised to 60. Without a stored date sinceLast equals the
    // interval, so the result is 60 as well.
    return std::max(interval - sinceLast, kLaunchCheckDelaySeconds);
}

void ZRUpdater::resetUpdateCycle()
{
    m_cycleTimer.stop();
    const qint64 delay = nextCheckDelaySeconds();
    // QTimer takes milliseconds as an int. 24 days are 2073600000 ms, just below the limit of
    // 2147483647; 25 days would overflow.
    if (delay >= 0)
        m_cycleTimer.start(int(std::min<qint64>(delay, 24 * 24 * 3600) * 1000));
}

// --- Checking ---

void ZRUpdater::checkForUpdates(QObject* sender)
{
    const bool userStarted = sender != nullptr;
    // One check at a time: a call while a reply is pending is dropped.
    if (m_reply)
        return;
    const QUrl url = feedURL();
    if (url.isEmpty()) {
        // This failure is reported before checkForUpdates returns; the others arrive later,
        // through finishCheck.
        failCheck(ZRLocalizedString("The address of the update feed is not an https address."), userStarted);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMilliseconds);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("%1/%2").arg(bundleName(), currentVersion()));
    m_reply = m_network->get(request);
    QNetworkReply* reply = m_reply;
    // Only the flag travels with the request, not the sender, which may be destroyed before the
    // reply finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply, userStarted] { finishCheck(reply, userStarted); });
}

void ZRUpdater::finishCheck(QNetworkReply* reply, bool userStarted)
{
    // The reply is still emitting its finished signal here, so it must not be deleted directly.
    reply->deleteLater();
    m_reply = nullptr;
    // Stored before the error is looked at, so a failed fetch also counts as a check and the next
    // one is planned from it.
    defaults().setObject(ZRDate::now(), kLastCheckTimeKey);
    if (reply->error() != QNetworkReply::NoError) {
        failCheck(reply->errorString(), userStarted);
        return;
    }
    const QByteArray feed = reply->readAll();
    // Sent before parsing, so that exactly one of the answers (found, not found, failed) follows
    // it within this same call.
    if (m_delegate)
        m_delegate->updaterDidFinishLoadingAppcast(this);
    const std::optional<QList<ZRAppcastItem>> items = ZRAppcast::parse(feed);
    if (!items) {
        failCheck(ZRLocalizedString("The update feed could not be read."), userStarted);
        return;
    }
    const std::optional<ZRAppcastItem> update = ZRAppcast::bestUpdate(*items, currentVersion());
    if (!update) {
        if (m_delegate)
            m_delegate->updaterDidNotFindUpdate(this);
        if (userStarted)
            tellUser(ZRLocalizedString("%1 is up to date").arg(bundleName()),
                ZRLocalizedString("%1 %2 is the newest version.").arg(bundleName(), currentVersion()), nullptr);
        return;
    }
    // The delegate comes before the alert because tellUser returns only after the user has
    // answered.
    if (m_delegate)
        m_delegate->updaterDidFindValidUpdate(this, *update);
    if (userStarted)
        tellUser(ZRLocalizedString("%1 %2 is now available").arg(bundleName(), update->displayVersionString),
            ZRLocalizedString("You have %1 %2.").arg(bundleName(), currentVersion()), &*update);
}

void ZRUpdater::failCheck(const QString& reason, bool userStarted)
{
    ZRLog(QStringLiteral("[ZRUpdater] cannot check for updates: %1").arg(reason));
    if (m_delegate)
        m_delegate->updaterDidFailCheck(this, reason);
    if (userStarted)
        tellUser(ZRLocalizedString("%1 could not check for updates").arg(bundleName()), reason, nullptr);
}

void ZRUpdater::tellUser(const QString& text, const QString& informativeText, const ZRAppcastItem* downloadable)
{
    QMessageBox alert;
    alert.setText(text);
    alert.setInformativeText(informativeText);
    // A download is offered only when it can be checked.
    const bool canDownload = downloadable && isFetchableURL(downloadable->enclosureURL)
        && !downloadable->signature.isEmpty() && !publicKey().isEmpty();
    // Stays null when no download is offered; the alert then has a single OK button and its result
    // is not needed.
    QPushButton* download
        = canDownload ? alert.addButton(ZRLocalizedString("Download"), QMessageBox::AcceptRole) : nullptr;
    alert.addButton(canDownload ? ZRLocalizedString("Later") : ZRLocalizedString("OK"), QMessageBox::RejectRole);
    if (!download) {
        runModal(alert);
        return;
    }
    if (runModal(alert) != download)
        return;
    downloadUpdate(*downloadable, [](const QString& path, const QString& failure) {
        if (!path.isEmpty()) {
            showInFinder(path);
            return;
        }
        QMessageBox failed;
        failed.setText(ZRLocalizedString("The update was not kept"));
        failed.setInformativeText(failure);
        failed.addButton(QMessageBox::Ok);
        runModal(failed);
    });
}

// --- Downloading ---

void ZRUpdater::downloadUpdate(const ZRAppcastItem& item, DownloadHandler handler)
{
    // The same conditions as in tellUser, tested again because this method is public. A refusal
    // calls the handler before the method returns.
    if (publicKey().isEmpty()) {
        handler({}, ZRLocalizedString("No public key is set to check updates with."));
        return;
    }
    if (!isFetchableURL(item.enclosureURL) || item.signature.isEmpty()) {
        handler({}, ZRLocalizedString("The update has no https address or no signature."));
        return;
    }
    QNetworkRequest request(item.enclosureURL);
    request.setTransferTimeout(kTransferTimeoutMilliseconds);
    QNetworkReply* reply = m_network->get(request);
    // The item and the handler are captured by copy: the caller's item, such as the local one in
    // finishCheck, is gone when the download ends.
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, item, handler] { finishDownload(reply, item, handler); });
}

void ZRUpdater::finishDownload(QNetworkReply* reply, const ZRAppcastItem& item, const DownloadHandler& handler)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        handler({}, reply->errorString());
        return;
    }
    const QByteArray data = reply->readAll();
    // The whole download is held in memory and verified before any byte reaches the disk.
    if (!ZRUpdateSignature::verify(data, item.signature, publicKey())) {
        ZRLog(QStringLiteral("[ZRUpdater] cannot verify the signature of <%1>").arg(item.enclosureURL.toString()));
        handler({}, ZRLocalizedString("The update's signature does not match; it was deleted."));
        return;
    }
    // The name comes from the last part of the release's address: a path /files/App-2.1.zip offers
    // App-2.1.zip to cleanFileName. When nothing is left, the bundle name serves instead.
    QString name = cleanFileName(QFileInfo(item.enclosureURL.path()).fileName());
    if (name.isEmpty())
        name = ZRLocalizedString("%1 Update").arg(bundleName());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QDir().mkpath(folder);
    const QString path = availablePath(QDir(folder).filePath(name));
    QFile file(path);
    // NewOnly makes the opening fail if a file has appeared at the path since availablePath chose
    // it. A write of fewer bytes than the data has counts as a failure too.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size()) {
        ZRLog(QStringLiteral("cannot write <%1>").arg(path));
        file.remove();
        handler({}, ZRLocalizedString("The update could not be saved."));
        return;
    }
    handler(path, {});
}
