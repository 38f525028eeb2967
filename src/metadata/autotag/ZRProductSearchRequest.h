#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

// The signed item search of the product database: the settings it is sent with
// and the request URL. The address, the access key ID and the secret key are
// settings (docs/auto-tagging.md): the user default of each key when it holds a
// string, else the shipped value of the Info dictionary. Neither the secret nor a
// signed URL is ever logged.
class ZRProductSearchRequest {
public:
    struct Settings {
        QString address;     // scheme, host and optional port: "https://search.example.com"
        QString accessKeyID; // 20 upper-case letters and digits
        QString secretKey;

        // Read on the main thread, handed to the thread that searches.
        static Settings current();
        // Whether a search may be sent: an address and a secret, and the address
        // https (plain http only to this machine); the reason is logged when not.
        bool allowsSearch() const;
    };

    static inline const QString AddressKey = QStringLiteral("Product Search Address");
    static inline const QString AccessKeyIDKey = QStringLiteral("Product Search Access Key ID");
    static inline const QString SecretKeyKey = QStringLiteral("Product Search Secret Key");
    static inline const QString AddressInfoKey = QStringLiteral("ZRProductSearchAddress");
    static inline const QString AccessKeyIDInfoKey = QStringLiteral("ZRProductSearchAccessKeyID");
    static inline const QString SecretKeyInfoKey = QStringLiteral("ZRProductSearchSecretKey");
    static inline const QString Path = QStringLiteral("/onca/xml");

    ZRProductSearchRequest(const Settings& settings, const QString& title, const QDateTime& date);

    // "2026-12-27T01:02:03.000Z": the date in UTC, whatever the user's locale.
    static QString timestamp(const QDateTime& date);
    // The parameters in their order, joined with "&"; the title escaped.
    QString query() const;
    // "GET", the host as sent (with its port), the path and the query with every
    // "," and ":" escaped, on lines of their own.
    QString stringToSign() const;
    // Base64 of the HMAC-SHA256 of the string to sign under the secret, with "+"
    // and "=" escaped.
    QString escapedSignature() const;
    // The address, the path, the query and the signature; invalid when the
    // address makes no URL.
    QUrl url() const;

private:
    QString hostAsSent() const;

    Settings m_settings;
    QUrl m_address;
    QString m_title;
    QDateTime m_date;
};
