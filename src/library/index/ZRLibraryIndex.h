#pragma once

#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The library index file: a property list whose root is an array of item records,
// one per top-level storage (docs/library-index.md). This class knows the files
// and their bytes; the application controller turns records into the tree and
// back.
class ZRLibraryIndex {
public:
    ZRLibraryIndex() = delete;

    static inline const QString IndexFileName = QStringLiteral("Movra.libraryindex");
    static inline const QString BackupFileName = QStringLiteral("Movra.backup.libraryindex");
    // A copy of an index that could not be parsed, kept before anything replaces it.
    static inline const QString DamagedFileName = QStringLiteral("Movra.damaged.libraryindex");

    // The candidate files in load order: the index, its backup, and the files of
    // the earlier product.
    static QStringList candidateFileNames();

    // The file's bytes, or nothing when it cannot be read (missing, a folder).
    static std::optional<QByteArray> readBytes(const QString& path);
    // The records of an index, or nil when the bytes are no property list whose
    // root is an array (the reader refuses damaged and hostile files alike; error,
    // when given, then says why).
    static ZRArray parse(const QByteArray& bytes, QString* error = nullptr);
    // Writes the records as a binary property list, atomically; false (logged
    // "cannot write <path>") when it cannot be written.
    static bool write(const ZRArray& records, const QString& path);
    // How write writes: the values that are each movie's own (its path, relative
    // path, bookmark, URL and unique ID) are written as they come, without a look
    // for an equal value written before.
    static ZRPropertyList::WriteOptions writeOptions();
    // Writes bytes atomically; false (logged) on failure.
    static bool writeBytes(const QByteArray& bytes, const QString& path);
    // Copies the bytes of a damaged index into the folder under the first free
    // name "Movra.damaged.libraryindex", "Movra.damaged 1.libraryindex", ...;
    // never replaces a file. The new file's path, or null on failure.
    static QString keepDamagedBytesAside(const QByteArray& bytes, const QString& folder);
};
