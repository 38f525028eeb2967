#pragma once

// The tests of web movie loading on URLs and their strings: which pages are movie
// pages of the video sites (ZRVideoSite), which URLs must be downloaded before they
// play, which name movie files; and the text helpers of scraped pages: HTML
// decoding and the cleaning of page titles.

#include <QString>
#include <QStringList>
#include <QUrl>

// The lower-cased string contains the marker of a video site (1 to 11).
bool isMoviePageURLString(const QString& string);
bool isMoviePageURL(const QUrl& url);
// "ZRWebMovieLoading: General" is on and the URL is a movie page: it is downloaded
// before it plays.
bool isMandatoryMovieDownloadURL(const QUrl& url);
// Lower-cased: "get_video" anywhere; else by the extension: with images, "jpg" and
// "jpeg"; the movie extensions ("asf", "avi", "divx", "flv", "mkv", "mov", "mpeg",
// "mpg", "mp3", "mp4", "m4a", "wmv" and those of the Info dictionary's document
// types). No extension: no.
bool isMovieFilePathOrSourcePage(const QString& path, bool images);
bool isMovieFileURLOrSourcePage(const QUrl& url, bool images);
bool isMovieFileURL(const QUrl& url);
// A mandatory download, a movie file, or a file or web URL of a video or audio type.
bool isMovieURL(const QUrl& url);

// n passes of HTML decoding; a non-empty result, else the text itself.
QString stringByDecodingHTMLWithNumberOfPasses(const QString& text, int passes);
// One pass when the text holds "&" or "<", else the text.
QString stringByDecodingHTMLIfNecessary(const QString& text);
// The page's title (between "<title>" and "</title>", percent escapes undone as
// UTF-8): the words removed everywhere (ignoring case, in order), trimmed of white
// space and the separator characters (with words only), HTML-decoded. Null without
// a title.
QString HTMLTitleByDeletingStrings(const QString& page, const QStringList& words, const QString& separators);
