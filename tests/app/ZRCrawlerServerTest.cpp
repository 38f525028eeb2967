// The crawler connection on a bus of this test's own: only a movracrawler that
// this application started and still holds is answered.

#include "acquisition/crawler/ZRCrawlerServer.h"

#include "app/ZRAppTestFixture.h"
#include "foundation/ZRTask.h"
#include "support/ZRLogCapture.h"
#include "support/ZRPrivateBus.h"

#include <QDBusConnection>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
class ZRCrawlerServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = std::make_unique<ZRPrivateBus>(QStringLiteral("crawler-test"));
        ASSERT_TRUE(bus->isConnected());
        address = bus->address();
        server = std::make_unique<ZRCrawlerServer>(
            [this](const ZRDictionary& reply, const ZRCrawlerServer::Caller& caller) {
                replies.append(reply);
                callers.append(caller);
            },
            [this](const ZRCrawlerServer::Caller& caller) {
                ++finishes;
                callers.append(caller);
                return true;
            },
            bus->connection());
        ASSERT_TRUE(server->registerService());
        folder = ZRTestEnvironment::makeTemporaryFolder();
    }
    void TearDown() override
    {
        server.reset();
        bus.reset();
    }

    // A program of the name that calls the server from its own process (exec) and
    // writes what gdbus answered, or its error, into the output file.
    QString writeCaller(
        const QString& name, const QString& output, const QByteArray& method, const QByteArray& arguments)
    {
        return writeScript(folder->filePath(name.section(QLatin1Char('/'), 0, -2)), name.section(QLatin1Char('/'), -1),
            "exec gdbus call --address '" + address.toUtf8()
                + "' --dest com.orbitfold.MovraCrawlerServer "
                  "--object-path /com/orbitfold/MovraCrawlerServer --method com.orbitfold.ZRCrawlerServer."
                + method + " " + arguments + " > '" + QFile::encodeName(output) + "' 2>&1");
    }
    QString runTask(const QString& program, qint64* processIdentifier = nullptr)
    {
        const auto task = ZRTask::launchNirvanaTaskWithLaunchPath(program, {}, false);
        EXPECT_TRUE(task);
        if (task) {
            if (processIdentifier)
                *processIdentifier = task->processIdentifier();
            EXPECT_TRUE(waitUntil([&] { return !task->isRunning(); }, 20000));
        }
        return QString::fromUtf8(readFile(folder->filePath(QStringLiteral("out.txt"))));
    }

    std::unique_ptr<ZRPrivateBus> bus;
    QString address;
    std::unique_ptr<ZRCrawlerServer> server;
    std::unique_ptr<QTemporaryDir> folder;
    QList<ZRDictionary> replies;
    QList<ZRCrawlerServer::Caller> callers;
    int finishes = 0;
};
} // namespace

TEST_F(ZRCrawlerServerTest, ACrawlerOfOursIsAnswered)
{
    const QString output = folder->filePath(QStringLiteral("out.txt"));
    const QString finish = writeCaller(QStringLiteral("tool/movracrawler"), output, "finishCrawlingSession", "");
    qint64 finisher = 0;
    EXPECT_EQ(runTask(finish, &finisher).trimmed(), "(true,)");
    EXPECT_EQ(finishes, 1);

    // The reply record as the tool sends it; keys of no reply are left out.
    const QString crawl = writeCaller(QStringLiteral("tool2/movracrawler"), output, "crawlMovie",
        "\"{'ID': <'MOVIE-1'>, 'Duration': <int64 42>, 'Preview Image': <[byte 0x49, 0x49]>, 'Error': <'Movie'>, "
        "'Other': <7>}\"");
    qint64 crawler = 0;
    runTask(crawl, &crawler);
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    EXPECT_TRUE(replies.first().isEqual(ZRDictionary {
        { "ID", "MOVIE-1" }, { "Duration", 42 }, { "Preview Image", QByteArray("II") }, { "Error", "Movie" } }))
        << ZRPropertyList::write(replies.first(), ZRPropertyList::Format::XML)->toStdString();
    // The handlers learn which process and connection called.
    ASSERT_EQ(callers.size(), 2);
    EXPECT_EQ(callers.at(0).processIdentifier, finisher);
    EXPECT_EQ(callers.at(1).processIdentifier, crawler);
    EXPECT_TRUE(callers.at(1).uniqueName.startsWith(QLatin1Char(':')));
    EXPECT_NE(callers.at(0).uniqueName, callers.at(1).uniqueName);
}

TEST_F(ZRCrawlerServerTest, AnyOtherCallerIsRefusedAndLogged)
{
    const QString output = folder->filePath(QStringLiteral("out.txt"));
    ZRLogCapture log;
    // Started by this application, but another program.
    const QString other = writeCaller(QStringLiteral("tool/othertool"), output, "finishCrawlingSession", "");
    EXPECT_TRUE(runTask(other).contains(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")));
    // A movracrawler that this application did not start (no task holds it).
    const QString stranger = writeCaller(QStringLiteral("strange/movracrawler"), output, "finishCrawlingSession", "");
    QProcess process;
    process.start(stranger, {});
    ASSERT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
    EXPECT_TRUE(QString::fromUtf8(readFile(output)).contains(QStringLiteral("AccessDenied")));
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(log.lines.size(), 2);
    for (const QString& line : log.lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("cannot answer <finishCrawlingSession>"))) << line.toStdString();
    // A crawler of ours whose reply is no record (sent by dbus-send, which does not
    // check the argument against the interface), or a record with a key of the
    // wrong type, is refused too.
    QStringList brokenCallers;
    for (const char* argument : { "array:byte:0x41", "string:record" }) {
        brokenCallers.append(writeScript(folder->filePath(QStringLiteral("raw%1").arg(brokenCallers.size())),
            QStringLiteral("movracrawler"),
            "exec dbus-send --bus='" + address.toUtf8()
                + "' --print-reply --type=method_call "
                  "--dest=com.orbitfold.MovraCrawlerServer /com/orbitfold/MovraCrawlerServer "
                  "com.orbitfold.ZRCrawlerServer.crawlMovie "
                + QByteArray(argument)));
    }
    for (const char* argument : { "\"{'ID': <42>}\"", "\"{'ID': <'M'>, 'Duration': <'long'>}\"",
             "\"{'ID': <'M'>, 'Preview Image': <'II'>}\"" }) {
        brokenCallers.append(writeCaller(
            QStringLiteral("tool%1/movracrawler").arg(brokenCallers.size()), output, "crawlMovie", argument));
    }
    for (const QString& caller : brokenCallers) {
        const qsizetype before = log.lines.size();
        runTask(caller);
        EXPECT_TRUE(waitUntil([&] { return log.lines.size() == before + 1; })) << caller.toStdString();
        EXPECT_TRUE(log.lines.last().startsWith(QStringLiteral("cannot read crawler reply")))
            << caller.toStdString() << log.lines.last().toStdString();
    }
    EXPECT_TRUE(replies.isEmpty());
}
