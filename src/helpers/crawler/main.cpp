// movracrawler: opens a batch of new movies and reports each one's duration and
// preview image back to the application over its named connection.
//
// Command line: the preview-image relative time ("%1.5f"), then pairs of movie
// location (a path beginning "/" or a URL string) and unique library ID, at most
// ten pairs. Exit status 0, or 1 when the application's connection is missing or
// dies.
//
// Still to come with the crawler subsystem: the connection
// "com.orbitfold.MovraCrawlerServer", opening each movie and sending its reply.

#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCoreApplication>

namespace {
constexpr int kMaximumPairs = 10;
}

int main(int argc, char* argv[])
{
    ZRUserDefaults::setStandardDomainName(QStringLiteral("movracrawler"));
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    bool timeOK = false;
    if (!arguments.isEmpty())
        arguments.first().toDouble(&timeOK);
    const qsizetype pairs = (arguments.size() - 1) / 2;
    if (!timeOK || arguments.size() % 2 != 1 || pairs > kMaximumPairs) {
        ZRLog(QStringLiteral("usage: movracrawler <relative time> [<movie location> <unique ID>]..."));
        return 1;
    }
    if (pairs == 0)
        return 0;
    ZRLog(QStringLiteral("cannot connect to <com.orbitfold.MovraCrawlerServer>"));
    return 1;
}
