#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QNetworkReply;

// What a web server answered about a URL, without the body: the final URL after
// redirects, the status, the expected length of the body and the name a file of
// it would take. Made from a reply once its headers have arrived.
struct ZRURLResponse {
    QUrl url;
    int statusCode = 0;
    // The body's length as announced; -1 when the server did not say.
    qint64 expectedContentLength = -1;
    QString mimeType;
    // The file name from Content-Disposition, else the URL's last path component
    // (else its host), with an extension of the MIME type when it has none.
    QString suggestedFilename;
    // The validators that let a later request continue the body ("If-Range").
    QByteArray entityTag;
    QByteArray lastModified;

    bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }

    static ZRURLResponse fromReply(const QNetworkReply& reply);
    // The name of a Content-Disposition header ("filename*" in UTF-8 before
    // "filename"); only its last path component, so that a name never leads
    // elsewhere. Null without one.
    static QString filenameFromContentDisposition(const QByteArray& header);
};
