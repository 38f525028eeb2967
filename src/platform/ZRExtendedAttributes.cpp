/*
 * Reads, writes and removes extended attributes through the system calls that act on a symbolic
 * link itself. Paths use the file-name encoding and attribute names UTF-8; a failed call becomes
 * false or no value.
 */
#include "platform/ZRExtendedAttributes.h"

#include <QFile>

#include <cerrno>
#include <sys/xattr.h>

namespace ZRExtendedAttributes {

bool setAttribute(const QString& path, const QString& name, const QByteArray& value)
{
    if (path.isEmpty() || name.isEmpty())
        return false;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = name.toUtf8();
    // Flags of 0 allow both creating and replacing. An empty value stores an attribute without
    // bytes; it does not remove it.
    return lsetxattr(file.constData(), key.constData(), value.constData(), size_t(value.size()), 0) == 0;
}

std::optional<QByteArray> attribute(const QString& path, const QString& name)
{
    if (path.isEmpty() || name.isEmpty())
        return std::nullopt;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = name.toUtf8();
    // The size may change between the two calls; try again when it grew.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // With no buffer and size 0 the call only reports the current length.
        const ssize_t size = lgetxattr(file.constData(), key.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = lgetxattr(file.constData(), key.constData(), value.data(), size_t(value.size()));
        if (read >= 0) {
            // The value may have shrunk since it was measured: with 20 bytes reserved and 12 read,
            // the last 8 would be uninitialized.
            value.truncate(read);
            return value;
        }
        // ERANGE means the buffer was too small, so the value is measured again; other errors end
        // the search.
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

bool removeAttribute(const QString& path, const QString& name)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = name.toUtf8();
    return lremovexattr(file.constData(), key.constData()) == 0;
}

} // namespace ZRExtendedAttributes
