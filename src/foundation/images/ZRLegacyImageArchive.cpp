#include "foundation/images/ZRLegacyImageArchive.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Version byte (3 or 4), the length 11, then the signature itself.
constexpr char kSignature[] = "streamtyped";
constexpr qsizetype kSignatureLength = 11;
constexpr qsizetype kHeaderLength = 2 + kSignatureLength;

// The start of the first TIFF header (either byte order) at or after `from`.
qsizetype indexOfTIFFHeader(const QByteArray& data, qsizetype from)
{
    static const QByteArray bigEndian("MM\x00\x2a", 4);
    static const QByteArray littleEndian("II\x2a\x00", 4);
    const qsizetype big = data.indexOf(bigEndian, from);
    const qsizetype little = data.indexOf(littleEndian, from);
    if (big < 0)
        return little;
    if (little < 0)
        return big;
    return std::min(big, little);
}

// The stream writes the data's length just before it: one byte, or a marker byte
// (0x81: 16 bits, 0x82: 32 bits, little-endian) and the length. Answers the length
// when one that fits the archive is found there, else -1.
qsizetype lengthBefore(const QByteArray& data, qsizetype start)
{
    const auto byteAt = [&](qsizetype index) { return quint32(quint8(data.at(index))); };
    const qsizetype available = data.size() - start;
    if (start >= 5 && byteAt(start - 5) == 0x82) {
        const quint32 length = byteAt(start - 4) | byteAt(start - 3) << 8 | byteAt(start - 2) << 16 | byteAt(start - 1) << 24;
        if (length > 0 && qsizetype(length) <= available)
            return qsizetype(length);
    }
    if (start >= 3 && byteAt(start - 3) == 0x81) {
        const quint32 length = byteAt(start - 2) | byteAt(start - 1) << 8;
        if (length > 0 && qsizetype(length) <= available)
            return qsizetype(length);
    }
    return -1;
}
} // namespace

bool ZRLegacyImageArchive::hasSignature(const QByteArray& data)
{
    return data.size() >= kHeaderLength && (data.at(0) == 3 || data.at(0) == 4) && data.at(1) == kSignatureLength
        && data.mid(2, kSignatureLength) == QByteArray(kSignature, kSignatureLength);
}

QImage ZRLegacyImageArchive::imageFromData(const QByteArray& data, QString* failureReason)
{
    if (failureReason)
        failureReason->clear();
    if (!hasSignature(data)) {
        if (failureReason)
            *failureReason = QStringLiteral("the data is no archive (no stream signature)");
        return {};
    }
    const qsizetype start = indexOfTIFFHeader(data, kHeaderLength);
    if (start < 0)
        return {};
    const qsizetype length = lengthBefore(data, start);
    QByteArray tiff = data.mid(start, length < 0 ? -1 : length);
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "tiff");
    QImage image = reader.read();
    if (image.isNull() && failureReason)
        *failureReason = QStringLiteral("the archived bitmap does not decode (%1)").arg(reader.errorString());
    return image;
}
