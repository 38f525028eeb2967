#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The mounted file systems, read from the kernel's mount table
// (/proc/self/mounts). A volume is any mount point but "/": removable media below
// /media, /run/media and /mnt, and every other mounted file system.
//
// The table is asked for at every question, so mounts and unmounts are seen at
// once; the kernel's table is read again, and any table parsed again, only after
// it changed.
// Tests replace the source with a fake table in the same text format.
class ZRMountTable {
public:
    // The text of the mount table: one mount per line, the mount point in the second
    // field, with the kernel's octal escapes ("\040" for a space).
    using Source = std::function<QByteArray()>;

    // Replaces where the table comes from; an empty function restores the kernel's.
    static void setSource(Source source);

    // Every mount point, unescaped, in table order.
    static QStringList mountPoints();
    // Whether the path is a mount point now.
    static bool isMountPoint(const QString& path);
    // The mount point other than "/" that holds the path (the longest one that the
    // path equals or lies in, by whole components); empty when only "/" holds it.
    static QString volumeMountPointForPath(const QString& path);

    // The device (the first field: "/dev/sdb1", "UUID=...", a server share) mounted
    // at the mount point, the most recent mount there; empty when none is.
    static QString deviceForMountPoint(const QString& mountPoint);
    // The mount point at which the device is mounted now (the most recent one);
    // empty when it is not mounted.
    static QString mountPointForDevice(const QString& device);

    // Parses mount-table text (exposed for tests).
    static QStringList parseMountPoints(const QByteArray& table);
};
