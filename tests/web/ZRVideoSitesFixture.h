#pragma once

// Points the eleven video sites at one local test server: site N lives under
// "/<word>" ("/one" to "/eleven"), its marker is "127.0.0.1:<port>/<word>" and all
// its addresses are the server's "/<word>". Video site 1's name is "localhost", so
// that a page on "localhost" counts as the site's and 127.0.0.1 as foreign.

#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRTestHTTPServer.h"

#include <QStringList>

inline QString ZRVideoSiteWord(int number)
{
    static const QStringList words { "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven" };
    return words.at(number - 1);
}

inline void ZRPointVideoSitesAt(const ZRTestHTTPServer& server)
{
    ZRDictionary sites = ZRDictionary::create();
    for (int number = 1; number <= 11; ++number) {
        const QString word = ZRVideoSiteWord(number);
        const QString address = server.address() + u'/' + word;
        ZRDictionary site { { "Name", number == 1 ? QStringLiteral("localhost") : QStringLiteral("Site%1").arg(number) },
            { "Marker", QStringLiteral("127.0.0.1:%1/%2").arg(server.port()).arg(word) }, { "Address", address },
            { "Feed Address", address }, { "Image Address", address }, { "Service Address", address },
            { "File Address", address }, { "Player Address", address + QStringLiteral("/player") },
            { "Consumer Key", "0123456789abcdef0123456789abcdef" }, { "Consumer Secret", "fedcba9876543210" } };
        sites.setObject(site, QString::number(number));
    }
    ZRUserDefaults::standardUserDefaults().setObject(sites, QStringLiteral("Video Sites"));
}
