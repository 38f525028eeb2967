/*
 * Builds the signed GET address of one product search. The settings are read and judged first; an
 * instance then fixes title and date, so that repeated calls give the same text. Both the
 * signature and the final URL are made from the same query and host text, so a change to either
 * helper alters what is signed and what is sent together.
 */
#include "metadata/autotag/ZRProductSearchRequest.h"

#include "foundation/ZRStringExtensions.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLog.h"

#include <QHostAddress>
#include <QLocale>
#include <QStringList>

ZRProductSearchRequest::Settings ZRProductSearchRequest::Settings::current()
{
    Settings settings;
    settings.address = ZRBundleInfo::settingForKey(AddressKey, AddressInfoKey).trimmed();
    settings.accessKeyID = ZRBundleInfo::settingForKey(AccessKeyIDKey, AccessKeyIDInfoKey).trimmed();
    // The secret keeps any surrounding white space, since each of its characters counts in the
    // signature; the other two settings are trimmed.
    settings.secretKey = ZRBundleInfo::settingForKey(SecretKeyKey, SecretKeyInfoKey);
    return settings;
}

namespace {
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

bool ZRProductSearchRequest::Settings::allowsSearch() const
{
    if (address.isEmpty() || secretKey.isEmpty()) {
        ZRLog(QStringLiteral("cannot search the product database: no address or secret key is set"));
        return false;
    }
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
    if (!url.isValid() || url.host().isEmpty() || !secure) {
        ZRLog(QStringLiteral("cannot search the product database <%1>: the address must be https").arg(address));
        return false;
    }
    return true;
}

ZRProductSearchRequest::ZRProductSearchRequest(const Settings& settings, const QString& title, const QDateTime& date)
    : m_settings(settings)
    , m_address(settings.address)
    , m_title(title)
    , m_date(date)
{
}

QString ZRProductSearchRequest::timestamp(const QDateTime& date)
{
    // The fraction is literal text, so 01:02:03.789 is written as "01:02:03.000Z".
    return QLocale::c().toString(date.toUTC(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'.000Z'"));
}

QString ZRProductSearchRequest::query() const
{
    // The keys stand in ascending byte order ("AWS" before "Ass") and are signed in that order, so
    // a new one belongs in its sorted place. Nothing escapes the values later for sending, hence
    // "%2F" here.
    const std::pair<const char*, QString> parameters[] = {
        { "AWSAccessKeyId", m_settings.accessKeyID },
        { "AssociateTag", QStringLiteral("urbosl-47") },
        { "ContentType", QStringLiteral("text%2Fxml") },
        { "Operation", QStringLiteral("ItemSearch") },
        { "ResponseGroup", QStringLiteral("Images,ItemAttributes,Large") },
        { "SearchIndex", QStringLiteral("Video") },
        { "Service", QStringLiteral("AWSECommerceService") },
        { "Timestamp", timestamp(m_date) },
        { "Title", amazonEscapedString(m_title) },
        { "Version", QStringLiteral("2011-08-01") },
        { "XMLEscaping", QStringLiteral("Single") },
    };
    QStringList pairs;
    for (const auto& [key, value] : parameters)
        pairs.append(QLatin1String(key) + u'=' + value);
    return pairs.join(u'&');
}

QString ZRProductSearchRequest::hostAsSent() const
{
    const int port = m_address.port();
    return port < 0 ? m_address.host() : QStringLiteral("%1:%2").arg(m_address.host()).arg(port);
}

QString ZRProductSearchRequest::stringToSign() const
{
    QString canonical = query();
    // Only this copy is changed: the query that is sent keeps "Images,ItemAttributes" while
    // "Images%2CItemAttributes" is signed.
    canonical.replace(u',', QLatin1String("%2C")).replace(u':', QLatin1String("%3A"));
    // One arg() call fills all the places in a single pass; chained calls could take the "%2" of
    // an escape such as "%2C" for a placeholder.
    return QStringLiteral("GET\n%1\n%2\n%3").arg(hostAsSent(), Path, canonical);
}

QString ZRProductSearchRequest::escapedSignature() const
{
    // The 32 bytes of the digest make 44 Base64 characters, the last of them "=", so the escaped
    // form ends in "%3D".
    QString signature = hmacSHA256StringWithKey(stringToSign(), m_settings.secretKey);
    signature.replace(u'+', QLatin1String("%2B")).replace(u'=', QLatin1String("%3D"));
    return signature;
}

QUrl ZRProductSearchRequest::url() const
{
    if (!m_address.isValid() || m_address.host().isEmpty())
        return {};
    const QString text = QStringLiteral("%1://%2%3?%4&Signature=%5")
                             .arg(m_address.scheme().toLower(), hostAsSent(), Path, query(), escapedSignature());
    // The text is already encoded; strict parsing gives an invalid URL for malformed text instead
    // of repairing it.
    return QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
}
