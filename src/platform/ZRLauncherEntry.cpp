/*
 * Broadcasts the launcher's badge and progress as one signal that names the application by its
 * desktop file.
 */
#include "platform/ZRLauncherEntry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

#include <algorithm>

QString ZRLauncherEntry::objectPath()
{
    return QStringLiteral("/com/orbitfold/Movra/LauncherEntry");
}

QString ZRLauncherEntry::applicationURI()
{
    QString desktopFile = QGuiApplication::desktopFileName();
    if (desktopFile.isEmpty())
        desktopFile = QStringLiteral("movra");
    if (!desktopFile.endsWith(QStringLiteral(".desktop")))
        desktopFile += QStringLiteral(".desktop");
    return QStringLiteral("application://") + desktopFile;
}

bool ZRLauncherEntry::update(qint64 count, bool countVisible, double progress, bool progressVisible)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"));
    // All four values go out each time, so a caller must pass the count even when only the
    // progress changed. A progress of 1.2 is sent as 1.0.
    const QVariantMap properties = {
        {QStringLiteral("count"), QVariant::fromValue(count)},
        {QStringLiteral("count-visible"), countVisible},
        {QStringLiteral("progress"), std::clamp(progress, 0.0, 1.0)},
        {QStringLiteral("progress-visible"), progressVisible},
    };
    signal << applicationURI() << properties;
    // True means the signal was queued; it does not tell whether a launcher listens.
    return bus.send(signal);
}
