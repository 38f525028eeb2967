/*
 * Turns the headers of a network reply into a plain value. The fields are copied almost directly;
 * the file name comes from a chain of fallbacks, each tried only while the name is still empty:
 * the Content-Disposition header, the URL's path, the host, a fixed word. Names from the header
 * and from the path both pass through lastComponent, which drops directory parts.
 */
#include "platform/ZRURLResponse.h"

#include <QMimeDatabase>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {
QString lastComponent(const QString& name)
{
    // Both kinds of slash separate: "a/b\c.mp4" gives "c.mp4". A name ending in a slash gives an
    // empty string, which the callers take as no name.
    QString component = name.section(u'/', -1).section(u'\\', -1).trimmed();
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return {};
    return component;
}
} // namespace

QString ZRURLResponse::filenameFromContentDisposition(const QByteArray& header)
{
    if (header.isEmpty())
        return {};
    // Latin-1 maps each byte to one character, so toLatin1 further down gets the original bytes
    // back for decoding as UTF-8.
    const QString text = QString::fromLatin1(header);
    // RFC 6266: filename*=UTF-8''percent-encoded wins over filename.
    static const QRegularExpression extended(
        QStringLiteral("filename\\*\\s*=\\s*([^']*)'[^']*'([^;\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    // "filename*=UTF-8''a%20b.mp4" captures "UTF-8" and "a%20b.mp4", which becomes "a b.mp4". If
    // nothing usable is left, the plain parameter is tried.
    if (const QRegularExpressionMatch match = extended.match(text); match.hasMatch()) {
        const QByteArray bytes = QByteArray::fromPercentEncoding(match.captured(2).toLatin1());
        const QString charset = match.captured(1).trimmed().toLower();
        const QString name = charset == QLatin1String("utf-8") ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        if (const QString component = lastComponent(name); !component.isEmpty())
            return component;
    }
    static const QRegularExpression quoted(
        QStringLiteral("filename\\s*=\\s*\"((?:[^\"\\\\]|\\\\.)*)\""), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(
        QStringLiteral("filename\\s*=\\s*([^;\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    QString name;
    // The quoted form goes first: the plain pattern would cut "my clip.mp4" at the space and keep
    // the opening quote.
    if (const QRegularExpressionMatch match = quoted.match(text); match.hasMatch())
        name = match.captured(1).replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
    else if (const QRegularExpressionMatch match = plain.match(text); match.hasMatch())
        name = match.captured(1);
    // Servers send UTF-8 in the plain parameter as often as Latin-1.
    const QByteArray bytes = name.toLatin1();
    // Bytes that are not valid UTF-8 decode to replacement characters; the Latin-1 reading is kept
    // then.
    const QString decoded = QString::fromUtf8(bytes);
    const QString component = lastComponent(decoded.contains(QChar::ReplacementCharacter) ? name : decoded);
    return component.isEmpty() ? QString() : component;
}

ZRURLResponse ZRURLResponse::fromReply(const QNetworkReply& reply)
{
    ZRURLResponse response;
    response.url = reply.url();
    // Without a status attribute this is 0, which isSuccess rejects.
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    response.expectedContentLength = length.isValid() ? length.toLongLong() : -1;
    response.mimeType
        = QString::fromLatin1(reply.rawHeader("Content-Type")).section(u';', 0, 0).trimmed().toLower();
    response.entityTag = reply.rawHeader("ETag");
    response.lastModified = reply.rawHeader("Last-Modified");

    QString name = filenameFromContentDisposition(reply.rawHeader("Content-Disposition"));
    // The path is decoded before it is cut, so an encoded slash separates too: "/a%2Fb.png" gives
    // "b.png".
    if (name.isEmpty())
        name = lastComponent(QUrl::fromPercentEncoding(response.url.path(QUrl::FullyEncoded).toLatin1()));
    if (name.isEmpty())
        name = response.url.host();
    if (name.isEmpty())
        name = QStringLiteral("Unknown");
    // "clip" with type "image/png" becomes "clip.png". A dot anywhere counts as an extension, so a
    // host used as the name usually stays as it is.
    if (!name.contains(u'.') && !response.mimeType.isEmpty()) {
        const QString suffix = QMimeDatabase().mimeTypeForName(response.mimeType).preferredSuffix();
        if (!suffix.isEmpty())
            name += u'.' + suffix;
    }
    response.suggestedFilename = name;
    return response;
}
