#pragma once

#include <QString>

class QByteArray;
class QImage;
class QTextDocument;

// Appending to rich text (a text document) at its end, for the About panel's
// credits.

// The image in the file's contents as one character; false when the contents are
// empty or no image. The image is kept in the document under the name.
bool appendImageData(QTextDocument* document, const QByteArray& imageFileContents, const QString& name);
// The same for an image (named "Unknown" when the name is empty); false for a null image.
bool appendImage(QTextDocument* document, const QImage& image, const QString& name);
// The string in the document's default format; false for an empty string.
bool appendString(QTextDocument* document, const QString& string);
