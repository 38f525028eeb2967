#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>

// The frames of an index image, kept so that a new layout never decodes the
// movie again. Each frame is kept scaled to the widest picture a layout may ask
// for (1000 points) and compressed, so that even 1000 frames of a large movie take
// tens of megabytes rather than gigabytes.
class ZRIndexImageFrames {
public:
    struct Frame {
        QByteArray compressed; // empty: the frame could not be taken
        qint64 seconds = 0;    // its time in whole seconds
    };

    ZRIndexImageFrames() = default;
    explicit ZRIndexImageFrames(const QSizeF& naturalSize)
        : m_naturalSize(naturalSize)
    {
    }

    // The movie's rotation-adjusted natural size, which the layout scales.
    QSizeF naturalSize() const { return m_naturalSize; }
    qsizetype count() const { return m_frames.count(); }
    const Frame& at(qsizetype index) const { return m_frames.at(index); }
    qint64 compressedBytes() const;

    // Keeps a frame (a null image for one that failed) with its time.
    void append(const QImage& frame, qint64 seconds);
    // The frame drawn at the size (decoded at that size where the format allows);
    // a null image for a frame that failed.
    QImage imageAt(qsizetype index, const QSize& size) const;

    static QByteArray compress(const QImage& frame);

private:
    QSizeF m_naturalSize;
    QList<Frame> m_frames;
};
