/*
 * Sends item or folder addresses to the file manager service without waiting for the reply, and
 * opens the folders one by one when the bus, the service or the call fails. showItems and
 * showFolders share call() and differ in the method name and in whether the addresses already are
 * the folders.
 */
#include "platform/ZRFileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDesktopServices>
#include <QMutex>
#include <QSet>

namespace {
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");

QMutex gOpenerMutex;
ZRFileManager::URLOpener gOpener;

void openFolders(const QList<QUrl>& folders)
{
    ZRFileManager::URLOpener opener;
    {
        // The opener is copied under the lock and called outside it, so it may itself call
        // setFallbackOpener without a deadlock.
        QMutexLocker lock(&gOpenerMutex);
        opener = gOpener;
    }
    for (const QUrl& folder : folders) {
        if (opener)
            opener(folder);
        else
            QDesktopServices::openUrl(folder);
    }
}

QList<QUrl> foldersOf(const QList<QUrl>& urls, bool itemsThemselves)
{
    QList<QUrl> folders;
    // The set only answers whether a folder was seen; the list keeps the order of first
    // appearance.
    QSet<QUrl> seen;
    for (const QUrl& url : urls) {
        const QUrl folder = itemsThemselves ? url : url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders << folder;
        }
    }
    return folders;
}

bool fileManagerIsAvailable(const QDBusConnection& bus)
{
    QDBusConnectionInterface* interface = bus.interface();
    if (!interface)
        return false;
    if (interface->isServiceRegistered(kService))
        return true;
    // A service that is not running but can be activated counts too, because the bus starts it
    // when the call arrives.
    const QDBusReply<QStringList> activatable = interface->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kService);
}

void call(const QString& method, const QList<QUrl>& urls, bool itemsAreFolders)
{
    if (urls.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !fileManagerIsAvailable(bus)) {
        openFolders(foldersOf(urls, itemsAreFolders));
        return;
    }
    QStringList uris;
    for (const QUrl& url : urls)
        uris << url.toString(QUrl::FullyEncoded);
    // The interface has the same name as the service, hence kService twice. The second argument,
    // the startup id, is left empty.
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
    message << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    // The reply arrives from the event loop after call() has returned, so the lambda holds copies
    // of its data. The watcher has no parent and must delete itself, later because it is still
    // emitting its signal.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, urls, itemsAreFolders] {
        if (watcher->isError())
            openFolders(foldersOf(urls, itemsAreFolders));
        watcher->deleteLater();
    });
}
} // namespace

void ZRFileManager::showItems(const QList<QUrl>& urls)
{
    call(QStringLiteral("ShowItems"), urls, false);
}

void ZRFileManager::showFolders(const QList<QUrl>& urls)
{
    call(QStringLiteral("ShowFolders"), urls, true);
}

void ZRFileManager::setFallbackOpener(URLOpener opener)
{
    QMutexLocker lock(&gOpenerMutex);
    // An empty function brings back the desktop's default opening.
    gOpener = std::move(opener);
}
