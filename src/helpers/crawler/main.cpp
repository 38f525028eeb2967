// movracrawler: opens a batch of new movies and reports each one's duration and
// preview image back to the application over the crawler connection
// (ZRCrawlerProtocol, docs/crawler-connection.md).
//
// Command line: the preview-image relative time ("%1.5f"), then pairs of movie
// location (a path beginning "/" or URL text) and unique library ID; a trailing
// location without its ID is ignored. Exit status 0 after the batch, and also when
// there is nothing to do (no complete pair, no session bus, nobody owning the
// connection's name); 1 when the application's side goes away during the batch.

#include "ZRCrawlerClientConnection.h"
#include "ZRMovieCrawler.h"

#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {
// The end of a run whose application went away (or that failed otherwise).
[[noreturn]] void ZRHandleException()
{
    ZRLog(QStringLiteral("since the crawler server appears to have died, so will I"));
    std::exit(1);
}

int crawl(const QStringList& arguments)
{
    ZRCrawlerClientConnection connection;
    if (!connection.bindServer())
        return 0;
    const ZRMovieCrawler crawler(arguments.at(1).toFloat());
    for (qsizetype index = 2; index + 1 < arguments.size(); index += 2) {
        const ZRDictionary reply = crawler.replyForLocation(arguments.at(index), arguments.at(index + 1));
        if (!connection.crawlMovie(reply))
            ZRHandleException();
    }
    if (!connection.finishCrawlingSession())
        ZRHandleException();
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    ZRUserDefaults::setStandardDomainName(QStringLiteral("movracrawler"));
    QCoreApplication application(argc, argv);
    // The movie-file services read the application's settings (the packages and
    // files it ignores, its loading time-out); the tool never writes them.
    ZRUserDefaults::standardUserDefaults().registerDefaults(
        ZRUserDefaults::persistentDomainForName(ZRUserDefaults::applicationDomainName()));
    const QStringList arguments = application.arguments();
    // Without a complete pair there is nothing to do, and nobody is asked.
    if (arguments.size() < 4)
        return 0;
    try {
        return crawl(arguments);
    } catch (...) {
        ZRHandleException();
    }
}
