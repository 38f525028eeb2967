/*
 * Makes bookmarks that find a file again after a rename or move, and turns durations and
 * rectangles into text and back. A bookmark is a binary property list holding a file's path, its
 * identity from stat and its place on its volume. Resolving one goes from the surest evidence to
 * the weakest: the identity at the old path, the remounted volume, a bounded search nearby, then
 * the bare path. The functions keep no state between calls, but bookmark answers depend on the
 * disk and the mount table at that moment.
 */
#include "foundation/ZRUtilities.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRMountTable.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <sys/stat.h>

// These answers are fixed, whatever system the program runs on.
bool ZRSystemIsLeopardOrNewer() { return true; }
bool ZRSystemIsLionOrNewer() { return true; }
bool ZRIsOperatingSystemAtLeastVersion101000() { return true; }

// Bookmarks ---------------------------------------------------------------------

namespace {
// Written into each bookmark and checked on reading, so that some other property list is not taken
// for a bookmark.
const QString kBookmarkKind = QStringLiteral("ZRBookmark");

// What stat tells about a file apart from its name. A rename or a move within one file system
// keeps the inode, while a copy gets a new one.
struct FileIdentity {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    bool isDirectory = false;
};

// Answers false and leaves the identity untouched when the path cannot be examined. Without
// followLink a symbolic link is described itself, with its own inode, and not its target.
bool fileIdentity(const QString& path, FileIdentity* identity, bool followLink = true)
{
    // The word struct is needed here, because the function stat hides the type of the same name.
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? stat(name.constData(), &status) : lstat(name.constData(), &status)) != 0)
        return false;
    identity->device = qint64(status.st_dev);
    identity->inode = qint64(status.st_ino);
    identity->size = qint64(status.st_size);
    identity->isDirectory = S_ISDIR(status.st_mode);
    return true;
}

// The same file: the same inode on the same device, and the same size as a check
// against an inode that was used again for another file.
bool isSameFile(const FileIdentity& found, const FileIdentity& wanted, bool sameDevice)
{
    // The device is left out for a volume mounted again, since its number may differ from one
    // mount to the next.
    return found.inode == wanted.inode && found.size == wanted.size && (!sameDevice || found.device == wanted.device);
}

// The root already ends in its slash; without its own case, "home/a.mov" below "/" would become
// "//home/a.mov".
QString joinedPath(const QString& folder, const QString& relativePath)
{
    if (folder == QLatin1String("/"))
        return QLatin1Char('/') + relativePath;
    return folder + QLatin1Char('/') + relativePath;
}

// A file moved near its old place: breadth first below the folder, a few levels
// deep and within a bounded number of entries, on the same device only and without
// following symbolic links.
QString searchMovedFile(const QString& root, const FileIdentity& wanted)
{
    // The root has depth 0 and folders of depth 0 to 2 are listed, so a file is found at most
    // three levels down: root/a/b/file, but not root/a/b/c/file. The entry limit counts across all
    // folders together.
    constexpr int kMaximumDepth = 3;
    constexpr int kMaximumEntries = 2000;
    QList<std::pair<QString, int>> folders { { root, 0 } };
    int visited = 0;
    while (!folders.isEmpty() && visited < kMaximumEntries) {
        const auto [folder, depth] = folders.takeFirst();
        const QDir dir(folder);
        // Sorting by name makes the result repeatable: among several hard links to the file, the
        // shallowest wins, then the first in the order of listing.
        for (const QString& name :
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            if (++visited > kMaximumEntries)
                break;
            const QString candidate = dir.filePath(name);
            FileIdentity found;
            // Because links are not followed here, a link to a folder does not count as a
            // directory and is never entered, which also rules out loops. The device test keeps
            // the search out of other file systems mounted below.
            if (!fileIdentity(candidate, &found, false) || found.device != wanted.device)
                continue;
            if (isSameFile(found, wanted, true) && found.isDirectory == wanted.isDirectory)
                return candidate;
            if (found.isDirectory && depth + 1 < kMaximumDepth)
                folders.append({ candidate, depth + 1 });
        }
    }
    return QString();
}
} // namespace

// Gives an empty array when the path is empty or nothing can be examined there. Links are
// followed, so a bookmark of a link records the link's path with its target's identity.
QByteArray ZRPathBookmark(const QString& path)
{
    if (path.isEmpty())
        return QByteArray();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    FileIdentity identity;
    if (!fileIdentity(absolute, &identity))
        return QByteArray();
    const QString volume = volumePath(absolute);
    // The extra 1 skips the slash after the volume: with "/mnt/disk", "/mnt/disk/films/a.mov"
    // gives "films/a.mov". For the mount point itself the result is empty, and resolving then
    // skips the remounted volume step.
    const QString relative = volume == QLatin1String("/") ? absolute.mid(1) : absolute.mid(volume.length() + 1);
    const ZRDictionary bookmark { { QStringLiteral("Kind"), kBookmarkKind }, { QStringLiteral("Path"), absolute },
        { QStringLiteral("Device"), identity.device }, { QStringLiteral("Inode"), identity.inode },
        { QStringLiteral("Size"), identity.size }, { QStringLiteral("Directory"), identity.isDirectory },
        { QStringLiteral("Volume Path"), volume },
        { QStringLiteral("Volume Device"), ZRMountTable::deviceForMountPoint(volume) },
        { QStringLiteral("Relative Path"), relative } };
    return ZRPropertyList::write(ZRValue(bookmark), ZRPropertyList::Format::Binary).value_or(QByteArray());
}

// Gives null for empty data, another kind of record or a path that is not absolute. A result may
// be a different file from the one bookmarked, because the last step accepts whatever exists at
// the path.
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
    FileIdentity wanted;
    wanted.device = record.longLongForKey(QStringLiteral("Device"));
    wanted.inode = record.longLongForKey(QStringLiteral("Inode"));
    wanted.isDirectory = record.boolForKey(QStringLiteral("Directory"));
    // Bookmarks made before the size was recorded match by device and inode alone.
    const bool hasSize = record.containsKey(QStringLiteral("Size"));
    wanted.size = record.longLongForKey(QStringLiteral("Size"));
    // Follows links as ZRPathBookmark does, so that a bookmark made through a link matches at the
    // link's path again.
    const auto matches = [&](const QString& candidate, bool sameDevice) {
        FileIdentity found;
        if (!fileIdentity(candidate, &found))
            return false;
        // Copying the wanted size makes the size comparison in isSameFile pass for records without
        // one.
        if (!hasSize)
            found.size = wanted.size;
        return isSameFile(found, wanted, sameDevice);
    };
    // 1. The same file at its path.
    if (matches(path, true))
        return path;
    // 2. Its volume mounted at another place: the same path below the new mount point.
    const QString volumeDevice = record.stringForKey(QStringLiteral("Volume Device"));
    const QString relative = record.stringForKey(QStringLiteral("Relative Path"));
    const QString mountPoint = ZRMountTable::mountPointForDevice(volumeDevice);
    // The relative path must stay below the mount point, so an absolute one or one with a ".."
    // component is refused.
    if (!mountPoint.isEmpty() && !relative.isEmpty() && !relative.startsWith(QLatin1Char('/'))
        && !QStringList(relative.split(QLatin1Char('/'))).contains(QStringLiteral(".."))) {
        const QString candidate = joinedPath(mountPoint, relative);
        if (candidate != path && matches(candidate, false))
            return candidate;
    }
    // 3. Renamed in its folder, or moved near its old place on the same volume.
    const QString folder = stringByDeletingLastPathComponent(path);
    if (hasSize) {
        const QString parent = stringByDeletingLastPathComponent(folder);
        // Starting one folder higher also finds files moved to a neighbouring folder: for
        // "/home/a/films/x.mov" the search starts at "/home/a". For "/data/x.mov" that would be
        // "/", so it starts at "/data" instead.
        const QString root = QFileInfo(parent).isDir() && parent != QLatin1String("/") ? parent : folder;
        if (QFileInfo(root).isDir() && root != QLatin1String("/")) {
            const QString found = searchMovedFile(root, wanted);
            if (!found.isEmpty())
                return found;
        }
    } else {
        // With device and inode alone the evidence is weaker, so just the old folder's own entries
        // are tried.
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (matches(dir.filePath(name), true))
                return dir.filePath(name);
    }
    // 4. Something else now at the path.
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

// Both bounds belong to the range. The minimum is tested first, which matters if the bounds are
// crossed: in 10 to 3, the value 5 gives 10, but 12 gives 3.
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
    // The singular is chosen by the rounded text, not by the number: 90000 seconds are 1.04 days,
    // which shortens to "1" and reads "1 day".
    const QString number = stringWithFloat(count, 1);
    if (number == QLatin1String("1"))
        return ZRLocalizedString(one);
    return ZRLocalizedString(many).replace(QLatin1String("%@"), number);
}
} // namespace

// The sign and fractions of a second are dropped. 3725 gives "01:02:05" when fixed, "1:02:05"
// otherwise and "1 hour" with words; 125 gives "2:05". From 86400 on, days are shown even without
// words, unless fixed is set: 90000 is then "25:00:00".
QString ZRDurationStringFromTimeInterval(double seconds, bool fixed, bool words)
{
    // Not-a-number and infinite durations (unknown lengths) read as 0.
    const double magnitude = std::isfinite(seconds) ? std::fabs(seconds) : 0.0;
    // Converting a double beyond the range of quint64 is undefined, so the value is capped just
    // below 2^64, about 1.84e19.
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

// Reads from the right, so that the last part is always seconds: "1:02:05" is 5 + 2 * 60 + 1 *
// 3600 = 3725, and "2:05" is 125.
double ZRTimeIntervalFromDurationString(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QStringList parts = text.split(QLatin1Char(':'));
    double total = 0;
    double multiplier = 1;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        total += double(ZRStringConversion::intValue(parts.at(i))) * multiplier;
        // Parts to the left of the hours are ignored.
        if (multiplier == 3600)
            break;
        multiplier *= 60;
    }
    return total;
}

// Rectangles ----------------------------------------------------------------------

QRectF ZRIntersectingOrAdjacentRect(const QRectF& a, const QRectF& b)
{
    // Moves a vertically, just far enough to touch b; its size and x stay as they are. With b from
    // 30 to 50 and a 10 high, a top of 0 becomes 20 and a top of 60 becomes 50. If they already
    // touch or overlap vertically, a is returned unchanged.
    QRectF result = a;
    if (b.y() - a.height() > a.y())
        result.moveTop(b.y() - a.height());
    else if (a.y() > b.y() + b.height())
        result.moveTop(b.y() + b.height());
    return result;
}

QRectF ZRRectBetweenPoints(const QPointF& point1, const QPointF& point2)
{
    // The added 1 keeps the rectangle from being empty when the points coincide, and rounding
    // outwards gives whole coordinates. For (2.5, 4) and (6, 9) the edges are left 2, top 3, right
    // 7 and bottom 9.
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

QString ZRStringFromRect(const QRectF& rect)
{
    // The shortest digits that still read back as the same double, so ZRRectFromString restores
    // finite values exactly.
    const auto number = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); };
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(rect.x()), number(rect.y()), number(rect.width()), number(rect.height()));
}

QRectF ZRRectFromString(const QString& text)
{
    // Numbers are taken in order, whatever stands between them; exponents are accepted because the
    // 'g' format can write them. Missing numbers stay 0 and those after the fourth are ignored:
    // "{{1, 2}, {3}}" gives a height of 0.
    static const QRegularExpression numberPattern(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    double values[4] = { 0, 0, 0, 0 };
    int count = 0;
    for (auto match = numberPattern.globalMatch(text); match.hasNext() && count < 4;)
        values[count++] = match.next().captured().toDouble();
    return QRectF(values[0], values[1], values[2], values[3]);
}
