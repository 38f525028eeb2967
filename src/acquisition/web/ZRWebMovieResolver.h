#pragma once

#include "acquisition/web/ZRWebMovieProperties.h"

#include <QString>
#include <QUrl>

#include <memory>

// Resolves the URL of a video site's watch page into the URL of its movie file and
// a title: the page is fetched (and sometimes a second document) and the file's
// URL cut out of the text by each site's fixed markers (ZRVideoSite names the
// sites); for pages no branch resolves, the invisible page loader watches the
// page's requests (ZRSelfDesctructingWebMovieLoader).
//
// Addresses cut out of page text count only when they are http or https.
// Fetches block (5 s each, HEAD requests at most 5 s of waiting), so resolving
// runs on a thread of its own per download; it touches no interface or library
// state and hands its record to the main thread without waiting.
class ZRWebMovieResolver {
public:
    // The record for the URL: a URL that is no mandatory download is its own
    // movie file when it names one (movie files, "get_video", images); a page is
    // fetched and resolved by its site's branch. Blocks; any thread.
    static ZRWebMovieProperties propertiesForURL(const QUrl& url);

    // The resolution and its hand-over on the main thread: a record with a
    // "Download URL" goes to the delegate, one without goes to a new invisible page
    // loader with the delegate. The delegate is released on the main thread.
    static void getWebMoviePropertiesForDelegate(const QUrl& url, std::shared_ptr<ZRWebMoviePropertiesDelegate> delegate);
    // The same on a thread started for it.
    static void detachResolution(const QUrl& url, std::shared_ptr<ZRWebMoviePropertiesDelegate> delegate);
    // Resolutions whose threads still run (the tests wait for them to end).
    static int numberOfRunningResolutions();
    // At the end of the process: waits at most the time for resolutions (and their
    // HEAD requests) still running, so that none outlives what it uses. They never
    // wait for the main thread, so this cannot deadlock.
    static void waitForRunningResolutions(int milliseconds);

    // The preference of video site 1's stream kinds (itags), best first.
    static const QStringList& preferredStreamTags();
};
