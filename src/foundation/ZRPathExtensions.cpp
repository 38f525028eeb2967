/*
 * Handles paths both as text and as things on disk: splitting and joining, nesting tests, volumes,
 * readable texts, renaming, dates and extended attributes. The splitting functions ignore trailing
 * slashes and do not touch the disk, and much of the rest builds on them. Readable paths start at
 * the volume, taken from the mount table or else from the shape of the path, so that an unplugged
 * disk still has a name. Attribute access goes through one raw reader and one raw writer, which
 * refuse paths where nothing exists. Shared state is a replaceable movie tester behind a mutex,
 * and the login name.
 */
#include "foundation/ZRPathExtensions.h"

#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRStringExtensions.h"
#include "platform/ZRExtendedAttributes.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRMountTable.h"
#include "platform/movie/ZRPlatformMovie.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

// Path strings ------------------------------------------------------------------

namespace {
QString withoutTrailingSlashes(const QString& path)
{
    QString result = path;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}
} // namespace

QString lastPathComponent(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

QString stringByDeletingLastPathComponent(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString(QLatin1String(""));
    // The root has no parent and gives the empty text, while "/a" gives "/"; a climb from parent
    // to parent therefore ends.
    if (slash == 0)
        return trimmed.size() > 1 ? QStringLiteral("/") : QString(QLatin1String(""));
    return trimmed.left(slash);
}

QString pathExtension(const QString& path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot marks a hidden name and starts no extension: ".profile" and "name." have none,
    // while "a.tar.gz" has "gz".
    if (dot <= 0 || dot == name.size() - 1)
        return QString(QLatin1String(""));
    return name.mid(dot + 1);
}

QString stringByDeletingPathExtension(const QString& path)
{
    const QString extension = pathExtension(path);
    const QString trimmed = withoutTrailingSlashes(path);
    if (extension.isEmpty())
        return trimmed;
    return trimmed.left(trimmed.size() - extension.size() - 1);
}

QString stringByAppendingPathComponent(const QString& path, const QString& component)
{
    if (path.isEmpty())
        return component;
    if (component.isEmpty())
        return withoutTrailingSlashes(path);
    QString base = withoutTrailingSlashes(path);
    QString tail = component;
    // A component that looks absolute is still placed below the path: "/a/" and "/b" give "/a/b".
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    if (base.endsWith(QLatin1Char('/')))
        return base + tail;
    return base + QLatin1Char('/') + tail;
}

QString stringByExpandingTildeInPath(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString stringByAbbreviatingWithTildeInPath(const QString& path)
{
    return stringByAbbreviatingWithTildeInPath(path, QDir::homePath());
}

QString stringByAbbreviatingWithTildeInPath(const QString& path, const QString& home)
{
    if (path == home)
        return QStringLiteral("~");
    // The character after the home must be a slash, or "/home/abc" would count as lying in
    // "/home/ab". A home of "/" is left out, since it would put a tilde before every absolute
    // path.
    if (home != QLatin1String("/") && path.size() > home.size() && path.startsWith(home)
        && path.at(home.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

bool fileExistsAtPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // exists() follows a symbolic link and is false when its target is gone; the second test makes
    // a dangling link count as present, so that it can be removed or renamed.
    return info.exists() || info.isSymLink();
}

// Comparing and nesting --------------------------------------------------------

bool isEqualToPath(const QString& path, const QString& otherPath)
{
    // QString's comparison takes null and empty as equal, so the null test keeps an absent other
    // path from matching an empty one.
    return !otherPath.isNull() && path == otherPath;
}

bool isPathJoinedFrom(QStringView path, QStringView folder, QStringView relativePath)
{
    // The sizes must add up exactly, so that the two parts neither overlap nor leave a gap. "/a/"
    // and "b" match "/a/b", but "/a" and "b" do not: no slash is supplied.
    return path.size() == folder.size() + relativePath.size() && path.startsWith(folder)
        && path.endsWith(relativePath);
}

bool isEqualToOrChildOfPath(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QString current = path;
    // Climbing by parents compares whole components: "/a/bc" goes on to "/a" and does not match
    // "/a/b". Once the current path is no longer than the folder, the folder cannot be above it,
    // and the climb ends. A folder other than the root must come without a trailing slash, as the
    // parents have none.
    while (true) {
        if (isEqualToPath(current, folder))
            return true;
        if (current.size() < 2 || current.size() <= folder.size())
            return false;
        current = stringByDeletingLastPathComponent(current);
    }
}

bool isEqualToOrChildOrParentOfPath(const QString& path, const QString& otherPath)
{
    return isEqualToOrChildOfPath(path, otherPath) || isEqualToOrChildOfPath(otherPath, path);
}

// Volumes -------------------------------------------------------------------------

namespace {
// The user's login name, asked of the user database once: a process keeps its
// user, and each question reads the database file anew.
const QString& loginName()
{
    // The static is initialized once even when several threads arrive together; without a database
    // entry the environment variable stands in.
    static const QString name = [] {
        if (const passwd* entry = getpwuid(getuid()))
            return QString::fromLocal8Bit(entry->pw_name);
        return qEnvironmentVariable("USER");
    }();
    return name;
}

// The folder a removable volume is mounted at, judged by the path alone.
QString removableVolumeFolder(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!path.startsWith(QLatin1Char('/')) || parts.isEmpty())
        return {};
    auto join = [&](qsizetype count) { return QLatin1Char('/') + parts.mid(0, count).join(QLatin1Char('/')); };
    // Two layouts are told apart by the login name: "/media/user/disk/x" gives the first three
    // components when "user" is the own login, and "/media/disk/x" the first two. The own
    // "/media/user" alone is no volume and ends in the empty result.
    if (parts.at(0) == QLatin1String("media")) {
        const QString& user = loginName();
        if (parts.size() >= 3 && parts.at(1) == user)
            return join(3);
        if (parts.size() >= 2 && parts.at(1) != user)
            return join(2);
    } else if (parts.at(0) == QLatin1String("run") && parts.size() >= 4 && parts.at(1) == QLatin1String("media")) {
        return join(4);
    } else if (parts.at(0) == QLatin1String("mnt") && parts.size() >= 2) {
        return join(2);
    }
    return {};
}
} // namespace

QString volumePath(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QString mounted = ZRMountTable::volumeMountPointForPath(clean);
    if (!mounted.isEmpty())
        return mounted;
    // The guess from the path serves volumes that are not mounted now: "/mnt/disk/x" then still
    // belongs to "/mnt/disk" and not to the root.
    const QString removable = removableVolumeFolder(clean);
    return removable.isEmpty() ? QStringLiteral("/") : removable;
}

bool isVolumeOfPathMounted(const QString& path)
{
    const QString volume = volumePath(path);
    // A volume guessed from the path alone is put to the mount table here, which tells an
    // unplugged disk from a missing file.
    return volume == QLatin1String("/") || ZRMountTable::isMountPoint(volume);
}

// Readable paths -----------------------------------------------------------------

namespace {
// The volume's name and the components below its mount point: what a file
// manager shows for the path. The start-up volume is called "Computer".
QStringList componentsBelowVolume(const QString& cleanPath, const QString& volume)
{
    QStringList components;
    if (volume == QLatin1String("/")) {
        components << ZRLocalizedString("Computer");
        components << cleanPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    } else {
        components << lastPathComponent(volume);
        // The volume must be the beginning of the clean path, as its length is cut off unchecked:
        // "/media/disk/a/b" on "/media/disk" gives "disk", "a", "b".
        components << cleanPath.mid(volume.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }
    return components;
}

QStringList displayComponents(const QString& path)
{
    if (path.isEmpty() || !fileExistsAtPath(path))
        return {};
    // The path is made absolute and cleaned, but links are not resolved, so the components keep
    // the names the caller used.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return componentsBelowVolume(clean, volumePath(clean));
}
} // namespace

QStringList pathComponentsRelativeToPath(const QString& path, const QString& basePath, bool includeFileName,
    bool useFallback, bool* didUseFallback)
{
    QStringList components = displayComponents(path);
    const QStringList baseComponents = basePath.isEmpty() ? QStringList() : displayComponents(basePath);
    // A file on an unmounted volume has no components so far, so they are built from the path
    // alone. A missing file on the root volume keeps its empty list.
    if (useFallback && components.isEmpty() && basePath.isEmpty() && path.startsWith(QLatin1Char('/'))) {
        const QString clean = QDir::cleanPath(path);
        const QString volume = volumePath(clean);
        if (volume != QLatin1String("/")) {
            components = componentsBelowVolume(clean, volume);
            // Set to true here and otherwise left alone, so the caller must start it at false.
            if (didUseFallback)
                *didUseFallback = true;
        }
    }
    const qsizetype n = components.size();
    const qsizetype m = baseComponents.size();
    // The base is cut off by count and names are not compared, so it must be a folder above the
    // path: 5 components against 3 leave the last 2.
    if (m > 0 && n > m) {
        components = components.mid(m);
        if (!includeFileName)
            components.removeLast();
    } else if (!includeFileName && n >= 2) {
        components.removeLast();
    }
    return components;
}

QString readablePathRepresentationRelativeToPath(const QString& path, const QString& basePath, bool includeFileName,
    bool indicateAvailability)
{
    bool usedFallback = false;
    const QStringList components = pathComponentsRelativeToPath(path, basePath, includeFileName, true, &usedFallback);
    QString text;
    if (components.isEmpty()) {
        text = path;
        usedFallback = true;
    } else {
        text = components.join(spacedRightTriangleArrowString());
    }
    if (!indicateAvailability || !usedFallback)
        return text;
    const QString status = isVolumeOfPathMounted(path) ? ZRLocalizedString("Not found")
                                                       : ZRLocalizedString("Currently not available");
    // One call replaces all three markers, so a "%2" inside a file name is not taken for a marker.
    return QStringLiteral("%1 %2 %3").arg(text, QChar(0x2014), status);
}

QString readablePathRepresentationIndicatingAvailability(const QString& path, bool indicateAvailability)
{
    return readablePathRepresentationRelativeToPath(path, QString(), true, indicateAvailability);
}

QString readablePathRepresentation(const QString& path)
{
    return readablePathRepresentationIndicatingAvailability(path, true);
}

// Folders ----------------------------------------------------------------------

bool checkFolderPathAndCreateIfNecessary(const QString& path)
{
    const QString expanded = stringByExpandingTildeInPath(path);
    if (expanded.isEmpty())
        return false;
    const QFileInfo info(expanded);
    if (info.exists())
        return info.isDir();
    return QDir().mkpath(expanded);
}

namespace {
bool isJunkFileName(const QString& name)
{
    return name == QLatin1String(".DS_Store") || name.startsWith(QLatin1String("._"))
        || name == QLatin1String("Icon\r") || name == QLatin1String(".directory");
}
} // namespace

bool removeFolderIfVirtuallyEmpty(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isSymLink() || !info.isDir())
        return false;
    QDir folder(path);
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Every entry is judged before the first is removed, so a folder with one real file loses
    // nothing. A real subfolder counts as content even under a junk name.
    for (const QFileInfo& entry : entries) {
        if (!isJunkFileName(entry.fileName()) || (entry.isDir() && !entry.isSymLink()))
            return false;
    }
    for (const QFileInfo& entry : entries) {
        if (!QFile::remove(entry.filePath()))
            return false;
    }
    // rmdir takes only an empty folder, so a file that appeared in the meantime makes it fail and
    // survives.
    return QDir().rmdir(path);
}

namespace {
QMutex gMovieTesterMutex;
ZRMoviePathTester gMovieTester;

// What the movie layer can open as a movie with sound or pictures, within the
// loading time-out. Only plain files: the layer would block on a FIFO.
bool movieLayerCanOpen(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    ZRPlatformMovie movie;
    return movie.openFile(path, asynchronousLoadingTimeout()) && (movie.hasVideo() || movie.hasAudio());
}
} // namespace

void setMoviePathTester(ZRMoviePathTester tester)
{
    QMutexLocker lock(&gMovieTesterMutex);
    gMovieTester = std::move(tester);
}

bool isMoviePath(const QString& path)
{
    ZRMoviePathTester tester;
    {
        // The tester is copied under the lock and run outside it, so a slow test holds up no other
        // thread, and a tester may call setMoviePathTester without a deadlock.
        QMutexLocker lock(&gMovieTesterMutex);
        tester = gMovieTester;
    }
    return tester ? tester(path) : movieLayerCanOpen(path);
}

// Files ---------------------------------------------------------------------------

namespace {
std::optional<ZRDate> fileDate(const QString& path, QDateTime (QFileInfo::*date)() const)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    const QDateTime value = (info.*date)();
    // Not every file system records a birth time; an invalid date becomes "no date" instead of a
    // wrong moment.
    if (!value.isValid())
        return std::nullopt;
    return ZRDate::fromDateTime(value);
}
} // namespace

std::optional<ZRDate> creationDateFromPath(const QString& path)
{
    return fileDate(path, &QFileInfo::birthTime);
}

std::optional<ZRDate> modificationDateFromPath(const QString& path)
{
    return fileDate(path, &QFileInfo::lastModified);
}

bool hasModificationDate(const QString& path, const std::optional<ZRDate>& date, std::optional<ZRDate>* actualDate)
{
    const std::optional<ZRDate> actual = modificationDateFromPath(path);
    if (actualDate)
        *actualDate = actual;
    return date && actual && *date == *actual;
}

QString fileTypeFromPath(const QString&)
{
    return QString(QLatin1String(""));
}

QString fileCreatorFromPath(const QString&)
{
    return QString(QLatin1String(""));
}

QString stringByRemovingHFSTypeDelimiters(const QString& code)
{
    // The size test keeps a lone quote, which both begins and ends the text, from passing as a
    // pair.
    if (code.size() >= 2 && code.startsWith(QLatin1Char('\'')) && code.endsWith(QLatin1Char('\'')))
        return code.mid(1, code.size() - 2);
    return code;
}

QString displayFileName(const QString& path)
{
    const QString name = lastPathComponent(path);
    if (ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Show File Extensions")))
        return name;
    return stringByDeletingPathExtension(name);
}

QString cleanFileName(const QString& name)
{
    // Most replacements are one for one, while line breaks vanish: ".a/b:c." comes out as
    // "_a|b_c_".
    QString clean = trimmedString(name);
    clean.remove(QLatin1Char('\n'));
    clean.remove(QLatin1Char('\r'));
    clean.replace(QLatin1Char('\t'), QLatin1Char(' '));
    clean.replace(QLatin1Char('/'), QLatin1Char('|'));
    clean.replace(QLatin1Char(':'), QLatin1Char('_'));
    clean.replace(QLatin1Char('*'), QLatin1Char('_'));
    // A NUL would end the name where the file system reads it.
    clean.replace(QChar(0), QLatin1Char('_'));
    // A leading dot would hide the file; together with the test for a final dot this also turns
    // "." and ".." into ordinary names.
    if (clean.startsWith(QLatin1Char('.')))
        clean[0] = QLatin1Char('_');
    if (clean.endsWith(QLatin1Char('.')))
        clean[clean.size() - 1] = QLatin1Char('_');
    return clean;
}

QString availablePathWithCurrentPath(const QString& path, const QString& currentPath, bool* isMatch)
{
    // A free path comes back as it is, with isMatch left as the caller set it.
    if (!fileExistsAtPath(path))
        return path;
    const QString extension = pathExtension(path);
    const QString stem = stringByDeletingPathExtension(path);
    // The number goes before the extension: a taken "film.mov" leads to "film 1.mov", then "film
    // 2.mov".
    for (qulonglong k = 1; k <= 999999; ++k) {
        QString candidate = QStringLiteral("%1 %2").arg(stem).arg(k);
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        // This test comes before the one for existence, because the caller's own file sits at its
        // current path and would make that number look taken.
        if (isEqualToPath(candidate, currentPath)) {
            if (isMatch)
                *isMatch = true;
            return candidate;
        }
        if (!fileExistsAtPath(candidate)) {
            if (isMatch)
                *isMatch = false;
            return candidate;
        }
    }
    if (isMatch)
        *isMatch = false;
    return QString();
}

QString availablePath(const QString& path)
{
    return availablePathWithCurrentPath(path, QString(), nullptr);
}

bool setFileName(const QString& path, const QString& newName)
{
    // The new name must stay a single component: a slash would move the item elsewhere, and a NUL
    // would cut the name short.
    if (path.isEmpty() || newName.isEmpty() || newName.contains(QLatin1Char('/')) || newName.contains(QChar(0))
        || newName == QLatin1String(".") || newName == QLatin1String(".."))
        return false;
    if (!fileExistsAtPath(path))
        return false;
    // An unchanged name has to be answered here, since the no-replace rename would find the target
    // taken by the item itself.
    if (lastPathComponent(path) == newName)
        return true;
    const QString target = stringByAppendingPathComponent(stringByDeletingLastPathComponent(path), newName);
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(target);
    // The kernel checks and renames in one step, so an item that appears at the target at the last
    // moment is not overwritten.
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean that the kernel or file system lacks the flag; any other, such as an
    // existing target, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link cannot replace
    // anything either; folders, which cannot be linked, are checked first.
    if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink()) {
        if (link(from.constData(), to.constData()) != 0)
            return false;
        // Until the unlink the file has both names; if it fails, both remain and the answer is
        // false.
        return unlink(from.constData()) == 0;
    }
    if (fileExistsAtPath(target))
        return false;
    return std::rename(from.constData(), to.constData()) == 0;
}

// Extended attributes -------------------------------------------------------------

bool setDataForExtendedFileAttribute(const QString& path, const QByteArray& data, const QString& name)
{
    // A null array is refused, while an empty one is passed on to the attribute layer.
    if (data.isNull() || name.isEmpty() || !fileExistsAtPath(path))
        return false;
    return ZRExtendedAttributes::setAttribute(path, name, data);
}

QByteArray dataForExtendedFileAttribute(const QString& path, const QString& name)
{
    if (name.isEmpty() || !fileExistsAtPath(path))
        return QByteArray();
    const std::optional<QByteArray> value = ZRExtendedAttributes::attribute(path, name);
    // An empty value reads like a missing one, so callers need only a single test.
    if (!value || value->isEmpty())
        return QByteArray();
    return *value;
}

bool setValueForExtendedFileAttribute(const QString& path, const ZRValue& value, const QString& name)
{
    if (value.isNil())
        return false;
    const std::optional<QByteArray> data = ZRPropertyList::write(value, ZRPropertyList::Format::Binary);
    return data && setDataForExtendedFileAttribute(path, *data, name);
}

ZRValue valueForExtendedFileAttribute(const QString& path, const QString& name)
{
    const QByteArray data = dataForExtendedFileAttribute(path, name);
    return data.isEmpty() ? ZRValue() : ZRPropertyList::read(data);
}

bool setSpotlightComment(const QString& path, const QString& comment)
{
    if (comment.isNull())
        return false;
    return setDataForExtendedFileAttribute(path, comment.toUtf8(), QLatin1String(ZRExtendedAttributes::kComment));
}

QString spotlightComment(const QString& path)
{
    const QByteArray data = dataForExtendedFileAttribute(path, QLatin1String(ZRExtendedAttributes::kComment));
    return data.isNull() ? QString() : QString::fromUtf8(data);
}

bool setSourceURLString(const QString& path, const QString& urlString, bool alsoSetSpotlightComment)
{
    // The comment is written first and its outcome is not reported; the result speaks for the
    // origin attribute alone. An empty address therefore still reaches the comment, although the
    // answer is false.
    if (alsoSetSpotlightComment)
        setSpotlightComment(path, urlString);
    if (urlString.isEmpty())
        return false;
    return setDataForExtendedFileAttribute(path, urlString.toUtf8(), QLatin1String(ZRExtendedAttributes::kOriginURL));
}

QString sourceURLString(const QString& path)
{
    const QByteArray data = dataForExtendedFileAttribute(path, QLatin1String(ZRExtendedAttributes::kOriginURL));
    return data.isNull() ? QString() : QString::fromUtf8(data);
}

QStringList fileBrowserTagNames(const QString& path)
{
    QStringList names;
    const QByteArray data = dataForExtendedFileAttribute(path, QLatin1String(ZRExtendedAttributes::kTags));
    // A missing attribute splits into one empty part, which is dropped below like the gap in
    // "a,,b".
    for (const QString& part : QString::fromUtf8(data).split(QLatin1Char(','))) {
        const QString name = trimmedString(part);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
