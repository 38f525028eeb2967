#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A bounds-checked reader for the image data inside an old platform archive (the
// non-keyed "typedstream" format in which earlier versions stored posters and
// covers). It never decodes objects: it checks the stream's signature, finds the
// TIFF data that the archived bitmap carries, and decodes only that, within the
// bytes of the archive. Anything else reads as no image.
class ZRLegacyImageArchive {
public:
    // Whether the data begins with the archive signature.
    static bool hasSignature(const QByteArray& data);
    // The archived bitmap, or a null image with the reason in *failureReason (left
    // empty when the archive is well-formed but holds no bitmap).
    static QImage imageFromData(const QByteArray& data, QString* failureReason = nullptr);
};
