/*
 * Chooses between the binary and the XML codec for property lists and adds the file handling and
 * error reporting around them. Reading picks the codec from the signature at hand and turns an
 * exception into a nil value with a message; writing picks it from the caller's format.
 * writeFile() fills a temporary file that replaces the old one on commit, and each of its failures
 * ends in logWriteFailure().
 */
#include "platform/values/ZRPropertyList.h"

#include "platform/values/ZRBinaryPropertyList.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRXMLPropertyList.h"

#include <QFile>
#include <QSaveFile>

#include <exception>
#include <new>

namespace {
void logWriteFailure(const QString& path, const QString& reason)
{
    ZRLog(QStringLiteral("cannot write <%1>").arg(path));
    ZRLog(QStringLiteral("[ZRPropertyList] %1").arg(reason));
}
} // namespace

ZRValue ZRPropertyList::read(const QByteArray& data, Format* format, QString* error)
{
    const bool binary = ZRBinaryPropertyList::hasSignature(data);
    // Set before parsing, so the caller learns the chosen format even when the read fails; data
    // without the binary signature counts as XML.
    if (format)
        *format = binary ? Format::Binary : Format::XML;
    // The budget keeps a read of any file well inside memory; should an allocation
    // fail all the same, the read fails like one of a damaged file.
    try {
        return binary ? ZRBinaryPropertyList::read(data, error) : ZRXMLPropertyList::read(data, error);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = QStringLiteral("out of memory");
    } catch (const std::exception& exception) {
        if (error)
            *error = QString::fromLocal8Bit(exception.what());
    } catch (...) {
        if (error)
            *error = QStringLiteral("the reader failed");
    }
    return {};
}

ZRValue ZRPropertyList::readFile(const QString& path, Format* format, QString* error)
{
    QFile file(path);
    // When the file cannot be opened, format keeps whatever the caller put there.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return read(file.readAll(), format, error);
}

std::optional<QByteArray> ZRPropertyList::write(
    const ZRValue& root, Format format, QString* error, const WriteOptions& options)
{
    return format == Format::Binary ? ZRBinaryPropertyList::write(root, error, options.keysOfValuesThatDoNotRepeat)
                                    : ZRXMLPropertyList::write(root, error);
}

bool ZRPropertyList::writeFile(const ZRValue& root, const QString& path, Format format, const WriteOptions& options)
{
    QString error;
    std::optional<QByteArray> data;
    // XML is encoded whole before the file is opened, so a refused value never touches the disk.
    // For binary, data stays empty, which selects the streaming writer below.
    if (format == Format::XML) {
        data = write(root, format, &error, options);
        if (!data) {
            logWriteFailure(path, error);
            return false;
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logWriteFailure(path, file.errorString());
        return false;
    }
    // A short write counts as a failure too: the bytes written must match the whole encoding.
    const bool written = data ? file.write(*data) == data->size()
                              : ZRBinaryPropertyList::write(root, file, &error, options.keysOfValuesThatDoNotRepeat);
    if (!written) {
        // A binary list refused halfway (a container that holds itself) or a failed
        // write: the file is given up, the old one stays.
        file.cancelWriting();
        // The encoder fills error; when it is empty, the reason is taken from the file instead.
        logWriteFailure(path, error.isEmpty() ? file.errorString() : error);
        return false;
    }
    if (!file.commit()) {
        logWriteFailure(path, file.errorString());
        return false;
    }
    return true;
}

// Walks containers depth first and stops at the first refused element. An empty array or record
// passes; an array holding an array with the null marker fails through the inner one.
bool ZRPropertyList::isPropertyListValue(const ZRValue& value)
{
    switch (value.type()) {
    case ZRValue::Type::Nil:
    case ZRValue::Type::Null:
    case ZRValue::Type::Object:
        return false;
    case ZRValue::Type::Array:
        for (const ZRValue& element : value.elements())
            if (!isPropertyListValue(element))
                return false;
        return true;
    case ZRValue::Type::Dictionary:
        for (const auto& [key, element] : value.entries())
            if (!isPropertyListValue(element))
                return false;
        return true;
    default:
        return true;
    }
}
