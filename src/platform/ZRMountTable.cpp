#include "platform/ZRMountTable.h"

#include <QFile>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
QMutex gSourceMutex;
ZRMountTable::Source gSource;

// The kernel's table, read again only after it changed: an open descriptor of
// /proc/self/mounts reports every mount and unmount as an exceptional condition
// to poll(), so the many questions of a sort or a refresh cost no reading.
QMutex gKernelMutex;
int gKernelDescriptor = -1;
QByteArray gKernelTable;
bool gKernelTableRead = false;

QByteArray readAll(int descriptor)
{
    QByteArray table;
    if (lseek(descriptor, 0, SEEK_SET) != 0)
        return table;
    char buffer[16384];
    while (true) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        table.append(buffer, count);
    }
    return table;
}

QByteArray kernelMountTable()
{
    QMutexLocker lock(&gKernelMutex);
    if (gKernelDescriptor < 0)
        gKernelDescriptor = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (gKernelDescriptor < 0)
        return {};
    pollfd request{gKernelDescriptor, POLLPRI, 0};
    const bool changed = poll(&request, 1, 0) > 0 && (request.revents & (POLLPRI | POLLERR));
    if (changed || !gKernelTableRead) {
        gKernelTable = readAll(gKernelDescriptor);
        gKernelTableRead = true;
    }
    return gKernelTable;
}

// The kernel writes space, tab, newline and backslash of a mount point as "\ooo".
QString unescapeField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3 && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

bool isEqualToOrInside(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}
} // namespace

void ZRMountTable::setSource(Source source)
{
    QMutexLocker lock(&gSourceMutex);
    gSource = std::move(source);
}

namespace {
QByteArray currentTable()
{
    ZRMountTable::Source source;
    {
        QMutexLocker lock(&gSourceMutex);
        source = gSource;
    }
    return source ? source() : kernelMountTable();
}

// (device, mount point) of every mount, in table order.
QList<std::pair<QString, QString>> parseMounts(const QByteArray& table)
{
    QList<std::pair<QString, QString>> mounts;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || fields.at(1).isEmpty())
            continue;
        mounts.append({ unescapeField(fields.at(0)), unescapeField(fields.at(1)) });
    }
    return mounts;
}

// The mounts of the current table. The table is parsed again only when its text
// changed, so that a refresh asking for the volume of every movie parses it once.
QList<std::pair<QString, QString>> currentMounts()
{
    static QMutex cacheMutex;
    static QByteArray cachedTable;
    static QList<std::pair<QString, QString>> cachedMounts;
    static bool cached = false;
    const QByteArray table = currentTable();
    QMutexLocker lock(&cacheMutex);
    if (!cached || table != cachedTable) {
        cachedMounts = parseMounts(table);
        cachedTable = table;
        cached = true;
    }
    return cachedMounts;
}

// The other field of the most recent mount whose field (0: device, 1: mount
// point) is the value; empty when there is none.
QString otherFieldOfMostRecentMount(int field, const QString& value)
{
    if (value.isEmpty())
        return QString();
    const auto mounts = currentMounts();
    for (auto it = mounts.crbegin(); it != mounts.crend(); ++it)
        if ((field == 0 ? it->first : it->second) == value)
            return field == 0 ? it->second : it->first;
    return QString();
}
} // namespace

QStringList ZRMountTable::parseMountPoints(const QByteArray& table)
{
    QStringList points;
    for (const auto& mount : parseMounts(table))
        points << mount.second;
    return points;
}

QStringList ZRMountTable::mountPoints()
{
    QStringList points;
    for (const auto& mount : currentMounts())
        points << mount.second;
    return points;
}

QString ZRMountTable::deviceForMountPoint(const QString& mountPoint)
{
    return otherFieldOfMostRecentMount(1, mountPoint);
}

QString ZRMountTable::mountPointForDevice(const QString& device)
{
    return otherFieldOfMostRecentMount(0, device);
}

bool ZRMountTable::isMountPoint(const QString& path)
{
    for (const auto& [device, point] : currentMounts()) {
        if (point == path)
            return true;
    }
    return false;
}

QString ZRMountTable::volumeMountPointForPath(const QString& path)
{
    QString best;
    for (const auto& [device, point] : currentMounts()) {
        if (point == QLatin1String("/") || point.size() <= best.size())
            continue;
        if (isEqualToOrInside(path, point))
            best = point;
    }
    return best;
}
