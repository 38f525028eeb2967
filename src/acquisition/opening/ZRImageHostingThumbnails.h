#pragma once

#include <QString>
#include <QUrl>

// Thumbnail links of one image-hosting site lead to a small preview; opening one
// should open the full-size picture. The site's domain is the user default
// "Image Hosting Domain" (empty by default: no link is rewritten).
//
// A thumbnail link reads "<P><domain>/loc<...>/th_<N>". The site's page
// "<P><domain>/img.php?image=<N>" names the full-size picture's path I in its
// "<img id=..." element's SRC attribute; the picture is "<P><domain>/<I>".
class ZRImageHostingThumbnails {
public:
    ZRImageHostingThumbnails() = delete;

    static inline const QString DomainKey = QStringLiteral("Image Hosting Domain");
    // The domain of the user default, or empty.
    static QString domain();

    // The page that names the full-size picture of a thumbnail link, or an empty
    // URL when the text is no thumbnail link of the domain.
    static QUrl imagePageURLForThumbnailURLString(const QString& thumbnail, const QString& domain);
    // The full-size picture's path I in the page's text, trimmed; empty when missing.
    static QString imagePathInPage(const QString& page);
    // The full-size picture of a thumbnail link of the domain (the page is fetched,
    // blocking for at most a few seconds), or the link itself when any step fails.
    static QUrl fullSizeImageURLForURL(const QUrl& url, const QString& domain);
};
