#pragma once

// The URL operations of the application: a blocking fetch of a URL's contents
// with a short time-out (web-movie pages, product searches, remote images), the
// same as ISO Latin-1 text for page scraping, and opening a URL with a chosen
// application.
//
// The fetch blocks the calling thread until the answer, an error or the
// time-out; it is meant for worker threads. Called on the main thread it still
// blocks (no events are handled meanwhile): the request then runs on a short-lived
// thread of its own. Only http and https URLs are fetched.

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <optional>

// Seconds without an answer (or without further data) after which a fetch gives up.
inline constexpr int ZRSynchronousConnectionTimeout = 5;

// The response body, or none when no response arrived (no connection, time-out,
// a URL that is not http or https). Any answer of the server counts, an error
// page too. The final URL after redirects is handed back when asked for (empty
// when there was no response), and so is the final HTTP status (0 when there was
// no response).
std::optional<QByteArray> dataViaSynchronousConnectionWithReturnedURL(
    const QUrl& url, QUrl* returnedURL, int* statusCode = nullptr);
// The body read as ISO Latin-1 (every byte one character); null when there is none.
QString stringViaSynchronousConnection(const QUrl& url);

// Opens the URL with the application the reference names (an installed desktop
// entry, its file or the program it runs: see ZRDesktopEntry); answers whether the
// application was started. An application that names no file answers NO.
bool openWithApplicationURL(const QUrl& url, const QUrl& applicationURL);
// The same for an application already found on disk.
bool openWithApplicationFSRef(const QUrl& url, const QFileInfo& application);
