#include "platform/ZRMountTable.h"

#include <QFile>
#include <QMutex>

namespace {
QMutex gSourceMutex;
ZRMountTable::Source gSource;

QByteArray kernelMountTable()
{
    QFile file(QStringLiteral("/proc/self/mounts"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files of /proc report no size: read until the end.
    return file.readAll();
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

QStringList ZRMountTable::parseMountPoints(const QByteArray& table)
{
    QStringList points;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || fields.at(1).isEmpty())
            continue;
        points << unescapeField(fields.at(1));
    }
    return points;
}

QStringList ZRMountTable::mountPoints()
{
    Source source;
    {
        QMutexLocker lock(&gSourceMutex);
        source = gSource;
    }
    return parseMountPoints(source ? source() : kernelMountTable());
}

bool ZRMountTable::isMountPoint(const QString& path)
{
    return mountPoints().contains(path);
}

QString ZRMountTable::volumeMountPointForPath(const QString& path)
{
    QString best;
    for (const QString& point : mountPoints()) {
        if (point == QLatin1String("/") || point.size() <= best.size())
            continue;
        if (isEqualToOrInside(path, point))
            best = point;
    }
    return best;
}
