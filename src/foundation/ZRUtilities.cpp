#include "foundation/ZRUtilities.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRPropertyList.h"
#include "platform/ZRValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <sys/stat.h>

bool ZRSystemIsLeopardOrNewer() { return true; }
bool ZRSystemIsLionOrNewer() { return true; }
bool ZRIsOperatingSystemAtLeastVersion101000() { return true; }

// Bookmarks ---------------------------------------------------------------------

namespace {
const QString kBookmarkKind = QStringLiteral("ZRBookmark");

bool fileIdentity(const QString& path, qint64* device, qint64* inode)
{
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    *device = qint64(status.st_dev);
    *inode = qint64(status.st_ino);
    return true;
}
} // namespace

QByteArray ZRPathBookmark(const QString& path)
{
    if (path.isEmpty())
        return QByteArray();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    qint64 device = 0;
    qint64 inode = 0;
    if (!fileIdentity(absolute, &device, &inode))
        return QByteArray();
    const ZRDictionary bookmark{{QStringLiteral("Kind"), kBookmarkKind}, {QStringLiteral("Path"), absolute},
        {QStringLiteral("Device"), device}, {QStringLiteral("Inode"), inode}};
    return ZRPropertyList::write(ZRValue(bookmark), ZRPropertyList::Format::Binary).value_or(QByteArray());
}

QString ZRPathFromBookmark(const QByteArray& bookmark)
{
    if (bookmark.isEmpty())
        return QString();
    const ZRDictionary record = ZRPropertyList::read(bookmark).toDictionary();
    if (record.stringForKey(QStringLiteral("Kind")) != kBookmarkKind)
        return QString();
    const QString path = record.stringForKey(QStringLiteral("Path"));
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    const qint64 device = record.longLongForKey(QStringLiteral("Device"));
    const qint64 inode = record.longLongForKey(QStringLiteral("Inode"));
    qint64 foundDevice = 0;
    qint64 foundInode = 0;
    if (fileIdentity(path, &foundDevice, &foundInode) && foundDevice == device && foundInode == inode)
        return path;
    const QDir folder(stringByDeletingLastPathComponent(path));
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString candidate = folder.filePath(name);
        if (fileIdentity(candidate, &foundDevice, &foundInode) && foundDevice == device && foundInode == inode)
            return candidate;
    }
    return fileExistsAtPath(path) ? path : QString();
}

// Numbers -----------------------------------------------------------------------

double ZRAbsoluteCGFloat(double x)
{
    return std::fabs(x);
}

float ZRFloorCGFloat(float x)
{
    return std::floor(x);
}

qint64 ZRIntegerInRange(qint64 value, qint64 minimum, qint64 maximum)
{
    if (value < minimum)
        return minimum;
    if (value >= maximum)
        return maximum;
    return value;
}

// Durations ---------------------------------------------------------------------

namespace {
QString twoDigits(quint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString countText(double count, const char* one, const char* many)
{
    const QString number = stringWithFloat(count, 1);
    if (number == QLatin1String("1"))
        return ZRLocalizedString(one);
    return ZRLocalizedString(many).replace(QLatin1String("%@"), number);
}
} // namespace

QString ZRDurationStringFromTimeInterval(double seconds, bool fixed, bool words)
{
    // Not-a-number and infinite durations (unknown lengths) read as 0.
    const double magnitude = std::isfinite(seconds) ? std::fabs(seconds) : 0.0;
    const auto s = magnitude >= 1.8e19 ? quint64(18000000000000000000ULL) : quint64(magnitude);
    const quint64 hours = s / 3600;
    const quint64 minutes = s % 3600 / 60;
    const quint64 rest = s % 60;
    if (fixed)
        return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
    if (s >= 86400)
        return countText(double(s) / 86400.0, "1 day", "%@ days");
    if (s < 3600)
        return QString::number(minutes) + QLatin1Char(':') + twoDigits(rest);
    if (!words)
        return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
    return countText(double(s) / 3600.0, "1 hour", "%@ hours");
}

double ZRTimeIntervalFromDurationString(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QStringList parts = text.split(QLatin1Char(':'));
    double total = 0;
    double multiplier = 1;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        total += double(ZRStringConversion::intValue(parts.at(i))) * multiplier;
        if (multiplier == 3600)
            break;
        multiplier *= 60;
    }
    return total;
}

// Rectangles ----------------------------------------------------------------------

QRectF ZRIntersectingOrAdjacentRect(const QRectF& a, const QRectF& b)
{
    QRectF result = a;
    if (b.y() - a.height() > a.y())
        result.moveTop(b.y() - a.height());
    else if (a.y() > b.y() + b.height())
        result.moveTop(b.y() + b.height());
    return result;
}

QRectF ZRRectBetweenPoints(const QPointF& point1, const QPointF& point2)
{
    const double x = std::min(point1.x(), point2.x());
    const double y = std::min(point1.y(), point2.y()) - 1;
    const double width = std::fabs(point2.x() - point1.x()) + 1;
    const double height = std::fabs(point2.y() - point1.y()) + 1;
    const double left = std::floor(x);
    const double top = std::floor(y);
    const double right = std::ceil(x + width);
    const double bottom = std::ceil(y + height);
    return QRectF(left, top, right - left, bottom - top);
}
