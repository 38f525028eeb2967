/*
 * Introduces the help scheme to the web engine and turns its links into typed values. The scheme
 * is registered once before the application object exists, then each profile gets a handler that
 * denies its requests. fromURL works on the encoded text of the link, splits it at fixed markers
 * and passes the value part to valueFromText.
 */
#include "kit/help/ZRHelpLink.h"

#include <QStringDecoder>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

const QString ZRHelpLink::kScheme = QStringLiteral("x-orbitfold-help");

namespace {
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// The text with its percent escapes decoded as UTF-8; null when an escape is
// malformed or the bytes are no UTF-8.
QString decodedPercentEscapes(const QString& text)
{
    // QByteArray::fromPercentEncoding does not report a malformed escape, so the escapes are
    // checked first. In "a%4" the sign is at 1, and 1 + 2 reaches the size 3, so the result is
    // null.
    const QByteArray encoded = text.toUtf8();
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%')
            continue;
        if (i + 2 >= encoded.size() || !isxdigit(uchar(encoded[i + 1])) || !isxdigit(uchar(encoded[i + 2])))
            return {};
        i += 2;
    }
    // Stateless makes a sequence cut off at the end, such as a lone "%C3", count as an error
    // instead of being kept for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(QByteArray::fromPercentEncoding(encoded));
    if (decoder.hasError())
        return {};
    // Null means failure here, so an empty result must be returned as a non-null string.
    return decoded.isNull() ? QString(QLatin1String("")) : decoded;
}

// The text after the first occurrence of the marker, when at least one character
// follows it.
std::optional<QString> textAfterMarker(const QString& original, const QString& lowered, QLatin1String marker)
{
    // The search runs on the lowered text but the original is cut. "integer:5" has its marker at 0
    // and gives "5"; "integer:" alone gives nothing, so valueFromText keeps it as text.
    const qsizetype found = lowered.indexOf(marker);
    if (found < 0 || found + marker.size() >= lowered.size())
        return std::nullopt;
    return original.mid(found + marker.size());
}
} // namespace

void ZRHelpLink::registerURLScheme()
{
    QWebEngineUrlScheme scheme(kScheme.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void ZRHelpLink::installURLSchemeHandler(QWebEngineProfile* profile)
{
    const QByteArray scheme = kScheme.toLatin1();
    // ZRHelpManager calls this on every page it opens, so an existing handler must be left in
    // place. The profile does not own an installed handler; the parent passed here deletes it.
    if (profile && !profile->urlSchemeHandler(scheme))
        profile->installUrlSchemeHandler(scheme, new RefusingSchemeHandler(profile));
}

ZRValue ZRHelpLink::valueFromText(const QString& valueText)
{
    if (valueText.isEmpty())
        return {};
    const QString lowered = valueText.toLower();
    if (lowered == QLatin1String("yes") || lowered == QLatin1String("true"))
        return true;
    if (lowered == QLatin1String("no") || lowered == QLatin1String("false"))
        return false;
    if (const auto number = textAfterMarker(valueText, lowered, QLatin1String("integer:")))
        return ZRStringConversion::longLongValue(*number);
    if (const auto number = textAfterMarker(valueText, lowered, QLatin1String("double:")))
        return ZRStringConversion::doubleValue(*number);
    return valueText;
}

ZRHelpLink ZRHelpLink::fromURL(const QUrl& url)
{
    ZRHelpLink link;
    if (url.scheme() != kScheme)
        return link;
    const QString text = QString::fromUtf8(url.toEncoded());
    static const QString messageMarker = QStringLiteral("://message/");
    const qsizetype message = text.indexOf(messageMarker, 0, Qt::CaseInsensitive);
    if (message >= 0) {
        link.kind = Kind::Message;
        link.message = text.mid(message + messageMarker.size());
        return link;
    }
    static const QString defaultMarker = QStringLiteral("://default/");
    const qsizetype start = text.indexOf(defaultMarker, 0, Qt::CaseInsensitive);
    if (start < 0)
        return link;
    const qsizetype keyStart = start + defaultMarker.size();
    const qsizetype hash = text.indexOf(QLatin1Char('#'), keyStart);
    if (hash < 0)
        return link;
    const QString key = decodedPercentEscapes(text.mid(keyStart, hash - keyStart));
    if (key.isEmpty())
        return link;
    const QString valueText = decodedPercentEscapes(text.mid(text.indexOf(QLatin1Char('#')) + 1));
    // The kind is set only once the key is known to be usable, so the returns above leave it None.
    link.kind = Kind::Default;
    link.key = key;
    link.value = valueFromText(valueText);
    return link;
}
