#include "library/movies/ZRIndexImageFrames.h"

#include "library/movies/ZRIndexImageSettings.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {
// JPEG keeps a frame at a tenth or less of its pixels' bytes, and its reader
// decodes straight to a smaller size, which keeps re-composing fast.
constexpr int kQuality = 90;
} // namespace

QByteArray ZRIndexImageFrames::compress(const QImage& frame)
{
    if (frame.isNull())
        return {};
    QImage kept = frame.width() > ZRIndexImageSettings::kMaximumImageWidth
        ? frame.scaledToWidth(ZRIndexImageSettings::kMaximumImageWidth, Qt::SmoothTransformation)
        : frame;
    if (kept.hasAlphaChannel())
        kept = kept.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kQuality);
    if (!writer.write(kept))
        return {};
    return bytes;
}

void ZRIndexImageFrames::append(const QImage& frame, qint64 seconds)
{
    m_frames.append({ compress(frame), seconds });
}

qint64 ZRIndexImageFrames::compressedBytes() const
{
    qint64 bytes = 0;
    for (const Frame& frame : m_frames)
        bytes += frame.compressed.size();
    return bytes;
}

QImage ZRIndexImageFrames::imageAt(qsizetype index, const QSize& size) const
{
    const QByteArray& bytes = m_frames.at(index).compressed;
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize stored = reader.size();
    // The reader scales down in its decoder; what is left is smoothed here.
    if (stored.isValid() && size.width() < stored.width())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (!image.isNull() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
