/*
 * Checks blocking fetches against a local server, then the opening of a URL with an installed
 * application. The fetch tests compare body, final address and status, also for a worker thread
 * and for requests that get no response. The opening tests install a desktop entry whose shell
 * script records its arguments in a file. That file's appearance is the only sign that the program
 * ran, so it has to be removed before each launch.
 */
#include "foundation/ZRURLExtensions.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRTestHTTPServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <thread>

namespace {

// The server's routes: /redirect -> 302 to /final; /final -> "final page"; /utf8
// -> "café" in UTF-8; /silent accepts and never answers; anything else 404 "gone".
class ZRFetchTestServer : public ZRTestHTTPServer {
public:
    ZRFetchTestServer()
    {
        // The address is asked for inside the lambda, when a request arrives, and not while the
        // server is still being constructed.
        route("/redirect", [this](const ZRTestHTTPRequest&) {
            return ZRTestHTTPResponse::redirect(url(QStringLiteral("/final")).toEncoded());
        });
        route("/final", [](const ZRTestHTTPRequest&) { return ZRTestHTTPResponse::withStatus("200 OK", "final page"); });
        route("/utf8", [](const ZRTestHTTPRequest&) { return ZRTestHTTPResponse::withStatus("200 OK", "caf\xC3\xA9"); });
        route("/silent", [](const ZRTestHTTPRequest&) {
            ZRTestHTTPResponse response;
            response.silent = true;
            return response;
        });
    }
};

struct FetchCase {
    const char* path;
    // An empty optional means no response at all. An error page is still a response, so the 404
    // case expects its body, "gone".
    std::optional<QByteArray> body;
    const char* finalPath; // nullptr: no response
    int statusCode;        // the final answer's
};

const FetchCase kFetchCases[] = {
    { "/final", QByteArray("final page"), "/final", 200 },
    { "/redirect", QByteArray("final page"), "/final", 200 },
    { "/missing", QByteArray("gone"), "/missing", 404 },
};

void expectFetches(const ZRFetchTestServer& server)
{
    for (const FetchCase& c : kFetchCases) {
        // Both results start with values no case expects, so a fetch that leaves one of them
        // untouched fails.
        QUrl finalURL(QStringLiteral("http://stale.example/"));
        int statusCode = -1;
        EXPECT_EQ(dataViaSynchronousConnectionWithReturnedURL(server.url(c.path), &finalURL, &statusCode), c.body) << c.path;
        EXPECT_EQ(finalURL, server.url(c.finalPath)) << c.path;
        EXPECT_EQ(statusCode, c.statusCode) << c.path;
    }
}

TEST(ZRURLExtensions, FetchFollowsRedirectsAndReportsTheFinalURL)
{
    ZRFetchTestServer server;
    expectFetches(server);
    // The same from a worker thread, which runs the request itself.
    std::thread worker([&server] { expectFetches(server); });
    // While joining, this thread runs no event loop, so the worker's requests must finish without
    // its help. The join also keeps the server alive until they have.
    worker.join();
}

TEST(ZRURLExtensions, FetchWithoutResponseAnswersNone)
{
    ZRFetchTestServer server;
    QTcpServer closedPort;
    // Port 0 lets the system pick a free port. Its number is read before closing, since a closed
    // server no longer reports one, and afterwards a connection to it is refused.
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost, 0));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort.serverPort()));
    closedPort.close();

    const QUrl urls[]
        = { refused, QUrl(QStringLiteral("file:///etc/hostname")), QUrl(QStringLiteral("ftp://127.0.0.1/x")), QUrl() };
    // The other addresses fail for their scheme or for being empty: a file: URL must not be read
    // even where the file exists. Each failure must also overwrite the old address and status with
    // an empty URL and 0.
    for (const QUrl& url : urls) {
        QUrl finalURL(QStringLiteral("http://stale.example/"));
        int statusCode = -1;
        EXPECT_EQ(dataViaSynchronousConnectionWithReturnedURL(url, &finalURL, &statusCode), std::nullopt)
            << url.toString().toStdString();
        EXPECT_EQ(statusCode, 0) << url.toString().toStdString();
        EXPECT_TRUE(finalURL.isEmpty()) << url.toString().toStdString();
        // The text is null and not just empty, so no response can be told from an empty page.
        EXPECT_TRUE(stringViaSynchronousConnection(url).isNull()) << url.toString().toStdString();
    }
}

TEST(ZRURLExtensions, SilentServerTimesOutAfterFiveSeconds)
{
    ZRFetchTestServer server;
    QElapsedTimer timer;
    timer.start();
    QUrl finalURL;
    EXPECT_EQ(
        dataViaSynchronousConnectionWithReturnedURL(server.url(QStringLiteral("/silent")), &finalURL), std::nullopt);
    EXPECT_TRUE(finalURL.isEmpty());
    // It waited for the time-out rather than failing at once, and did not hang.
    EXPECT_GE(timer.elapsed(), (ZRSynchronousConnectionTimeout - 1) * 1000);
    // With a time-out of 5 the accepted range runs from 4000 up to 20000 ms, which leaves room for
    // timer inaccuracy and a slow machine.
    EXPECT_LT(timer.elapsed(), 4 * ZRSynchronousConnectionTimeout * 1000);
}

TEST(ZRURLExtensions, PageTextIsLatin1)
{
    ZRFetchTestServer server;
    // The two bytes of the UTF-8 "é" become two characters.
    EXPECT_EQ(stringViaSynchronousConnection(server.url(QStringLiteral("/utf8"))), QString::fromUtf8("cafÃ©"));
    // Three letters plus one character for each of the bytes C3 and A9 make 5; decoding as UTF-8
    // would give 4.
    EXPECT_EQ(stringViaSynchronousConnection(server.url(QStringLiteral("/utf8"))).size(), 5);
}

// --- Opening with an application ---

// An installed desktop entry whose program writes its arguments, one a line, to a file.
struct ZRTestApplicationEntry {
    // The members are initialised in the order they are declared, so the folder has to stay above
    // the entry's path, which uses it.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QString outputPath = ZRTestEnvironment::homePath() + QStringLiteral("/arguments.txt");
    QString programPath = ZRTestEnvironment::homePath() + QStringLiteral("/record-arguments");
    QString entryPath = folder + QStringLiteral("/org.example.Recorder.desktop");

    ZRTestApplicationEntry()
    {
        QDir().mkpath(folder);
        // A file left by an earlier launch would end the next wait at once with old arguments.
        QFile::remove(outputPath);
        // The script writes to a ".part" file and then renames it, so the output appears only when
        // it is complete. The quoted "$@" keeps an argument with spaces on one line.
        writeFile(programPath,
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + outputPath.toUtf8() + ".part\"\nmv \""
                + outputPath.toUtf8() + ".part\" \"" + outputPath.toUtf8() + "\"\n");
        QFile::setPermissions(programPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // "%U" stands for the URLs to open and "%i" for the icon. The entry names no icon, so "%i"
        // must vanish and not arrive as an argument.
        writeFile(entryPath,
            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + programPath.toUtf8() + "\" --open %U %i\n");
    }
    static void writeFile(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        // ASSERT_TRUE returns from this function only and needs one that returns void, which a
        // constructor is not.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    QStringList waitForArguments() const
    {
        // Polls every 20 ms for up to ten seconds. If the program never ran, the open below fails
        // and the empty list makes the comparison fail.
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(outputPath) && !deadline.hasExpired())
            QThread::msleep(20);
        QFile file(outputPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
};

TEST(ZRURLExtensions, OpensWithAnInstalledApplicationAsOneArgument)
{
    // The spaces, the semicolon and $HOME would be split or expanded if the command went through a
    // shell. Here they have to arrive as part of one argument.
    const QUrl movie = QUrl::fromLocalFile(QStringLiteral("/tmp/My Movie; rm -rf $HOME.mov"));
    // The same application is named in three ways: by its entry's path, by the entry's file name
    // alone, and by the program the entry runs.
    const QUrl references[] = {
        QUrl::fromLocalFile(ZRTestApplicationEntry().entryPath),
        QUrl(QStringLiteral("org.example.Recorder.desktop")),
        QUrl::fromLocalFile(ZRTestApplicationEntry().programPath),
    };
    for (const QUrl& reference : references) {
        // A new entry for each round clears the arguments the previous round recorded.
        ZRTestApplicationEntry application;
        ASSERT_TRUE(openWithApplicationURL(movie, reference)) << reference.toString().toStdString();
        EXPECT_EQ(application.waitForArguments(), QStringList({ "--open", movie.toString() }))
            << reference.toString().toStdString();
    }
}

TEST(ZRURLExtensions, RefusesApplicationsThatAreNotInstalled)
{
    ZRTestApplicationEntry installed;
    // The same entry outside the applications folders is not an installed application.
    const QString stray = ZRTestEnvironment::homePath() + QStringLiteral("/Downloads/stray.desktop");
    QDir().mkpath(ZRTestEnvironment::homePath() + QStringLiteral("/Downloads"));
    // QFile::copy does not overwrite, so a copy left by an earlier run would make the assertion
    // below fail.
    QFile::remove(stray);
    ASSERT_TRUE(QFile::copy(installed.entryPath, stray));
    const QUrl movie = QUrl::fromLocalFile(QStringLiteral("/tmp/a.mov"));
    // /bin/sh can be executed, but that is not enough: the recorder's program is accepted above
    // because an installed entry runs it.
    const QUrl references[] = {
        QUrl(),
        QUrl::fromLocalFile(QStringLiteral("/nonexistent/Player.desktop")),
        QUrl::fromLocalFile(stray),
        QUrl::fromLocalFile(QStringLiteral("/bin/sh")),
        QUrl(QStringLiteral("missing.desktop")),
    };
    for (const QUrl& reference : references)
        EXPECT_FALSE(openWithApplicationURL(movie, reference)) << reference.toString().toStdString();
}

} // namespace
