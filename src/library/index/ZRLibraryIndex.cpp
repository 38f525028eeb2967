/*
 * Moves the index between disk, raw bytes and property list records, keeping no state between
 * calls. Reading and parsing are separate steps, so a caller still holds the original bytes when
 * parsing fails and can pass them to keepDamagedBytesAside. Saving goes through write for records
 * and through writeBytes for bytes that are already encoded.
 */
#include "library/index/ZRLibraryIndex.h"

#include "foundation/ZRPathExtensions.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QStringList ZRLibraryIndex::candidateFileNames()
{
    return {
        IndexFileName,
        BackupFileName,
        QStringLiteral("Tessaly.libraryindex"),
        QStringLiteral("Tessaly.backup.libraryindex"),
        QStringLiteral("Library.TessalyLibrary"),
        QStringLiteral("Previous Library.TessalyLibrary"),
        QStringLiteral("Tessaly Library.database"),
    };
}

std::optional<QByteArray> ZRLibraryIndex::readBytes(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns what it got even after an error, so this check keeps a partly read file from
    // passing as whole. An empty file still yields empty bytes, not nullopt.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

ZRArray ZRLibraryIndex::parse(const QByteArray& bytes, QString* error)
{
    const ZRValue root = ZRPropertyList::read(bytes, nullptr, error);
    // A nil root keeps whatever message the reader gave; only a root of another type needs its
    // own.
    if (!root.isNil() && !root.isArray() && error)
        *error = QStringLiteral("the root is no array");
    return root.toArray();
}

bool ZRLibraryIndex::write(const ZRArray& records, const QString& path)
{
    return ZRPropertyList::writeFile(records, path, ZRPropertyList::Format::Binary, writeOptions());
}

ZRPropertyList::WriteOptions ZRLibraryIndex::writeOptions()
{
    return { { QStringLiteral("Path"), QStringLiteral("Relative Path"), QStringLiteral("Bookmark"),
        QStringLiteral("URL"), QStringLiteral("Unique ID") } };
}

bool ZRLibraryIndex::writeBytes(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit renames it over the target, so a short write
    // stops before commit and leaves the old file intact.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    ZRLog(QStringLiteral("cannot write <%1>").arg(path));
    return false;
}

QString ZRLibraryIndex::keepDamagedBytesAside(const QByteArray& bytes, const QString& folder)
{
    const QString base = stringByDeletingPathExtension(DamagedFileName);
    const QString extension = pathExtension(DamagedFileName);
    for (int number = 0; number < 1000; ++number) {
        const QString name
            = number == 0 ? DamagedFileName : QStringLiteral("%1 %2.%3").arg(base).arg(number).arg(extension);
        const QString path = stringByAppendingPathComponent(folder, name);
        QFile file(path);
        // NewOnly: an earlier damaged copy is never replaced.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A taken name leads to the next number; any other failure to open would likely meet
            // every name, so the search ends.
            if (fileExistsAtPath(path))
                continue;
            break;
        }
        // The flush brings out errors in buffered data before the path is reported as written.
        if (file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError) {
            file.close();
            return path;
        }
        file.close();
        // A partial copy is removed so that it does not pass for the damaged index or use up a
        // name.
        QFile::remove(path);
        break;
    }
    ZRLog(QStringLiteral("cannot write <%1>").arg(stringByAppendingPathComponent(folder, DamagedFileName)));
    return {};
}
