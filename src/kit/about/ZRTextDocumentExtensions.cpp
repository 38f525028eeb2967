/*
 * Appends pictures and text at the end of a text document. appendImageData decodes a file's bytes
 * and hands the result to appendImage, which stores the picture in the document and inserts a
 * character that refers to it by name.
 */
#include "kit/about/ZRTextDocumentExtensions.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

bool appendImageData(QTextDocument* document, const QByteArray& imageFileContents, const QString& name)
{
    if (imageFileContents.isEmpty())
        return false;
    // Contents that do not decode give a null image, which appendImage turns down.
    QImage image = QImage::fromData(imageFileContents);
    // Images named "Retina" are drawn at twice the screen's resolution.
    if (name.contains(QLatin1String("Retina")))
        image.setDevicePixelRatio(2.0);
    return appendImage(document, image, name);
}

bool appendImage(QTextDocument* document, const QImage& image, const QString& name)
{
    if (!document || image.isNull())
        return false;
    const QString resourceName = name.isEmpty() ? QStringLiteral("Unknown") : name;
    // The inserted character carries just the name, so the picture must be a resource under that
    // same name to be found.
    document->addResource(QTextDocument::ImageResource, QUrl(resourceName), image);
    QTextImageFormat format;
    format.setName(resourceName);
    // Pixels become layout units: 200 pixels at ratio 2 take up a width of 100.
    format.setWidth(image.width() / image.devicePixelRatio());
    format.setHeight(image.height() / image.devicePixelRatio());
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertImage(format);
    return true;
}

bool appendString(QTextDocument* document, const QString& string)
{
    if (!document || string.isEmpty())
        return false;
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(string);
    return true;
}
