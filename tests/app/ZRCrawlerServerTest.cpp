// The crawler connection on a bus of this test's own: only a movracrawler that
// this application started and still holds is answered.

#include "acquisition/ZRCrawlerServer.h"

#include "app/ZRAppTestFixture.h"
#include "foundation/ZRTask.h"
#include "support/ZRLogCapture.h"

#include <QDBusConnection>
#include <QProcess>

#include <gtest/gtest.h>

namespace {
class ZRCrawlerServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return daemon.canReadLine(); }, 10000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("crawler-test")));
        ASSERT_TRUE(bus->isConnected());
        server = std::make_unique<ZRCrawlerServer>(
            [this](const ZRDictionary& reply) { replies.append(reply); }, [this] {
                ++finishes;
                return true;
            },
            *bus);
        ASSERT_TRUE(server->registerService());
        folder = ZRTestEnvironment::makeTemporaryFolder();
    }
    void TearDown() override
    {
        server.reset();
        bus.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("crawler-test"));
        daemon.kill();
        daemon.waitForFinished();
    }

    // A program of the name that calls the server from its own process (exec) and
    // writes what gdbus answered, or its error, into the output file.
    QString writeCaller(const QString& name, const QString& output, const QByteArray& method, const QByteArray& arguments)
    {
        return writeScript(folder->filePath(name.section(QLatin1Char('/'), 0, -2)), name.section(QLatin1Char('/'), -1),
            "exec gdbus call --address '" + address.toUtf8() + "' --dest com.orbitfold.MovraCrawlerServer "
                "--object-path /com/orbitfold/MovraCrawlerServer --method com.orbitfold.ZRCrawlerServer." + method + " "
                + arguments + " > '" + QFile::encodeName(output) + "' 2>&1");
    }
    static QByteArray bytesArgument(const QByteArray& bytes)
    {
        QStringList values;
        for (const char byte : bytes)
            values.append(QStringLiteral("0x%1").arg(quint8(byte), 2, 16, QLatin1Char('0')));
        return "'@ay [" + values.join(QStringLiteral(", ")).toLatin1() + "]'";
    }
    QString runTask(const QString& program)
    {
        const auto task = ZRTask::launchNirvanaTaskWithLaunchPath(program, {}, false);
        EXPECT_TRUE(task);
        if (task)
            EXPECT_TRUE(waitUntil([&] { return !task->isRunning(); }, 20000));
        return QString::fromUtf8(readFile(folder->filePath(QStringLiteral("out.txt"))));
    }

    QProcess daemon;
    QString address;
    std::unique_ptr<QDBusConnection> bus;
    std::unique_ptr<ZRCrawlerServer> server;
    std::unique_ptr<QTemporaryDir> folder;
    QList<ZRDictionary> replies;
    int finishes = 0;
};
} // namespace

TEST_F(ZRCrawlerServerTest, ACrawlerOfOursIsAnswered)
{
    const QString output = folder->filePath(QStringLiteral("out.txt"));
    const QString finish = writeCaller(QStringLiteral("tool/movracrawler"), output, "finishCrawlingSession", "");
    EXPECT_EQ(runTask(finish).trimmed(), "(true,)");
    EXPECT_EQ(finishes, 1);

    const ZRDictionary reply { { "ID", "MOVIE-1" }, { "Duration", 42 } };
    const QByteArray bytes = *ZRPropertyList::write(reply, ZRPropertyList::Format::Binary);
    const QString crawl = writeCaller(QStringLiteral("tool2/movracrawler"), output, "crawlMovie", bytesArgument(bytes));
    runTask(crawl);
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    EXPECT_TRUE(replies.first().isEqual(reply));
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
    // A crawler of ours whose reply is no record is refused too.
    const QString broken = writeCaller(QStringLiteral("tool3/movracrawler"), output, "crawlMovie", "'@ay [0x41]'");
    runTask(broken);
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return log.lines.size() == 3; }));
    EXPECT_TRUE(log.lines.last().startsWith(QStringLiteral("cannot read crawler reply"))) << log.lines.last().toStdString();
}
