/*
 * Classifies URLs by their text alone and cleans text cut out of pages. No test here contacts a
 * server: movie pages are recognised by site markers, movie files by extension, other media by the
 * MIME type that belongs to the file name. isMovieURL() joins the three tests.
 * HTMLTitleByDeletingStrings() undoes percent escapes, removes words, trims and then decodes HTML,
 * and each step relies on the one before.
 */
#include "acquisition/web/ZRWebMovieLoading.h"

#include "acquisition/web/ZRHTMLDecoder.h"
#include "acquisition/web/ZRVideoSite.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "platform/ZRBundleInfo.h"
#include "platform/values/ZRUserDefaults.h"

#include <QMimeDatabase>
#include <QSet>

namespace {
const QSet<QString>& movieExtensions()
{
    // Built at the first call and then kept. C++ runs the initialiser of a local static once even
    // when threads race for it, which matters because resolutions call this from their own
    // threads.
    static const QSet<QString> extensions = [] {
        QSet<QString> set { QStringLiteral("asf"), QStringLiteral("avi"), QStringLiteral("divx"), QStringLiteral("flv"),
            QStringLiteral("mkv"), QStringLiteral("mov"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
            QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("m4a"), QStringLiteral("wmv") };
        const ZRArray types = ZRBundleInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes")).toArray();
        for (const ZRValue& type : types) {
            for (const ZRValue& extension :
                type.toDictionary().arrayForKey(QStringLiteral("CFBundleTypeExtensions"))) {
                // Stored in lower case because isMovieFilePathOrSourcePage() looks up a
                // lower-cased extension.
                if (extension.isString() && !extension.toString().isEmpty())
                    set.insert(extension.toString().toLower());
            }
        }
        return set;
    }();
    return extensions;
}

bool isWebOrFileURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isLocalFile() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

bool isMoviePageURLString(const QString& string)
{
    return ZRVideoSite::firstMatch(string.toLower()).has_value();
}

bool isMoviePageURL(const QUrl& url) { return isMoviePageURLString(url.toString(QUrl::FullyEncoded)); }

bool isMandatoryMovieDownloadURL(const QUrl& url)
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ZRWebMovieLoading: General"))
        && isMoviePageURL(url);
}

bool isMovieFilePathOrSourcePage(const QString& path, bool images)
{
    const QString lowercase = path.toLower();
    // Tested before the extension, since a path that ends in "/get_video" has none.
    if (lowercase.contains(QLatin1String("get_video")))
        return true;
    const QString extension = pathExtension(lowercase);
    if (extension.isEmpty())
        return false;
    if (images && (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")))
        return true;
    return movieExtensions().contains(extension);
}

bool isMovieFileURLOrSourcePage(const QUrl& url, bool images)
{
    // Only the path counts: "/a.mp4?x=1" is a movie file, "/a?f=b.mp4" is not.
    return isMovieFilePathOrSourcePage(url.path(QUrl::FullyDecoded), images);
}

bool isMovieFileURL(const QUrl& url) { return isMovieFileURLOrSourcePage(url, false); }

bool isMovieURL(const QUrl& url)
{
    if (isMandatoryMovieDownloadURL(url) || isMovieFileURL(url))
        return true;
    if (!isWebOrFileURL(url))
        return false;
    const QString name = lastPathComponent(url.path(QUrl::FullyDecoded));
    if (pathExtension(name).isEmpty())
        return false;
    // MatchExtension goes by the name only and does not open the file.
    const QString type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    return type.startsWith(QLatin1String("video/")) || type.startsWith(QLatin1String("audio/"));
}

QString stringByDecodingHTMLWithNumberOfPasses(const QString& text, int passes)
{
    ZRHTMLDecoder decoder;
    QString decoded = text;
    for (int pass = 0; pass < passes; ++pass)
        decoded = decoder.decodeHTMLString(decoded);
    // Text that decodes to nothing comes back undecoded.
    return passes > 0 && !decoded.isEmpty() ? decoded : QString(text);
}

QString stringByDecodingHTMLIfNecessary(const QString& text)
{
    const bool necessary = text.contains(u'&') || text.contains(u'<');
    return stringByDecodingHTMLWithNumberOfPasses(text, necessary ? 1 : 0);
}

QString HTMLTitleByDeletingStrings(const QString& page, const QStringList& words, const QString& separators)
{
    const QString raw = substringBetweenPrefix(page, QStringLiteral("<title>"), QStringLiteral("</title>"), false);
    if (raw.isNull())
        return {};
    // Percent escapes as UTF-8; a "+" stays a plus.
    QString title = QString::fromUtf8(QByteArray::fromPercentEncoding(raw.toUtf8()));
    const bool useSeparators = !words.isEmpty();
    // The order of the words matters: with "X video" before "X" the whole phrase goes, the other
    // way round " video" would be left over.
    for (const QString& word : words) {
        if (!word.isEmpty())
            title.remove(word, Qt::CaseInsensitive);
    }
    // Separators go only at the ends: "A-B - X" without the word "X" is "A-B - " and ends as
    // "A-B".
    const auto trimmable = [&](QChar c) { return c.isSpace() || (useSeparators && separators.contains(c)); };
    qsizetype start = 0;
    qsizetype end = title.size();
    while (start < end && trimmable(title.at(start)))
        ++start;
    while (end > start && trimmable(title.at(end - 1)))
        --end;
    // Decoding comes last, so a separator written as an entity is not trimmed.
    return stringByDecodingHTMLIfNecessary(title.mid(start, end - start).trimmed());
}
