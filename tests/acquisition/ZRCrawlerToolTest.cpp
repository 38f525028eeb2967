// The real movracrawler started as the application starts it, answering a crawler
// connection on this test's own bus: its answers in order, its session's end, and
// its end when the application's side goes away in the middle of a batch.

#include "ZRCrawlerTestFixture.h"

#include "acquisition/crawler/ZRCrawlerServer.h"
#include "foundation/ZRTask.h"
#include "foundation/movies/ZRCrawlerProtocol.h"
#include "movie/ZRMovieFixture.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRTestHTTPServer.h"
#include "support/ZRWaitUntil.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace {
using P = ZRCrawlerProtocol;

// The tool behind a script of its name that keeps its log: the script replaces
// itself with the tool, so the process is the one the application started.
QString wrappedTool(const QString& folder, const QString& log)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/movracrawler");
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nexec '" MOVRA_BINARY_DIR "/bin/movracrawler' \"$@\" 2>'" + QFile::encodeName(log) + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class ZRCrawlerToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = ZRTestEnvironment::makeTemporaryFolder();
        log = folder->filePath(QStringLiteral("tool.log"));
        tool = wrappedTool(folder->filePath(QStringLiteral("tool")), log);
        // The controller's connection steps aside for servers of this test's own.
        ZRCrawlerTestFixture::controller().invalidateCrawlerServer();
    }
    void TearDown() override
    {
        servers.clear();
        connections.clear();
        ASSERT_TRUE(
            ZRCrawlerTestFixture::controller().establishCrawlerServer(ZRCrawlerTestFixture::bus().connection()));
    }
    // A server on a connection of its own, recording what reaches it.
    ZRCrawlerServer& addServer(std::function<void(const ZRDictionary&)> onReply = {})
    {
        const QString name = QStringLiteral("tool-test-%1").arg(connections.size());
        connections.push_back(std::make_unique<QDBusConnection>(ZRCrawlerTestFixture::bus().connectAgain(name)));
        const qsizetype index = qsizetype(servers.size());
        replies.append(QList<ZRDictionary>());
        finishes.append(0);
        servers.push_back(std::make_unique<ZRCrawlerServer>(
            [this, index, onReply](const ZRDictionary& reply, const ZRCrawlerServer::Caller&) {
                replies[index].append(reply);
                if (onReply)
                    onReply(reply);
            },
            [this, index](const ZRCrawlerServer::Caller&) {
                ++finishes[index];
                return true;
            },
            *connections.back()));
        return *servers.back();
    }
    // Runs the tool to its end; answers its exit status.
    int run(const QStringList& arguments)
    {
        const auto task = ZRTask::launchNirvanaTaskWithLaunchPath(tool, arguments, false);
        EXPECT_TRUE(task);
        if (!task)
            return -2;
        EXPECT_TRUE(ZRWaitUntil([&] { return !task->isRunning(); }, 60000));
        return task->terminationStatus();
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString log, tool;
    std::vector<std::unique_ptr<QDBusConnection>> connections;
    std::vector<std::unique_ptr<ZRCrawlerServer>> servers;
    QList<QList<ZRDictionary>> replies;
    QList<int> finishes;
};
} // namespace

TEST_F(ZRCrawlerToolTest, AnswersEachPairInOrderAndEndsItsSession)
{
    const QString clip = ZRMovieFixture::clipPath();
    // Without anybody owning the name the tool has nothing to do.
    EXPECT_EQ(run({ "0.05000", clip, "A" }), 0);

    ZRCrawlerServer& server = addServer();
    ASSERT_TRUE(server.registerService());
    const QString missing = folder->filePath(QStringLiteral("missing.mov"));
    EXPECT_EQ(run({ "0.05000", clip, "A", missing, "B", QUrl::fromLocalFile(clip).toString(), "C", "/trailing" }), 0);
    ASSERT_EQ(replies[0].size(), 3);
    EXPECT_EQ(finishes[0], 1);
    const ZRDictionary& first = replies[0][0];
    EXPECT_EQ(first.stringForKey(P::kIDKey), "A");
    EXPECT_EQ(first.longLongForKey(P::kDurationKey), 4);
    EXPECT_FALSE(first.containsKey(P::kErrorKey));
    EXPECT_LT(ZRMovieFixture::meanDifference(
                  QImage::fromData(first.dataForKey(P::kPreviewImageKey)), ZRMovieFixture::ffmpegFrame(clip, 0.2)),
        3.0);
    EXPECT_TRUE(replies[0][1].isEqual(ZRDictionary { { P::kIDKey, "B" }, { P::kErrorKey, P::kMovieError } }));
    EXPECT_EQ(replies[0][2].stringForKey(P::kIDKey), "C");
    EXPECT_EQ(replies[0][2].longLongForKey(P::kDurationKey), 4);
}

TEST_F(ZRCrawlerToolTest, EndsWithOneWhenTheServerGoesAwayMidBatch)
{
    // After the first answer the application gives the name up, and another
    // process takes it: the tool must not answer that one. The second movie is
    // fetched from a server that holds the tool until the name has changed, so the
    // tool asks for the owner only after that, however late this process reads
    // the first answer.
    std::atomic<bool> nameChanged = false;
    ZRTestHTTPServer web;
    web.route("/held.mov", [&](const ZRTestHTTPRequest&) {
        for (int waited = 0; !nameChanged && waited < 30000; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ZRTestHTTPResponse::withStatus("404 Not Found");
    });
    ZRCrawlerServer* second = nullptr;
    ZRCrawlerServer& server = addServer([&](const ZRDictionary&) {
        servers.front()->invalidate();
        ASSERT_TRUE(second->registerService());
        nameChanged = true;
    });
    second = &addServer();
    ASSERT_TRUE(server.registerService());
    const QString clip = ZRMovieFixture::clipPath();
    EXPECT_EQ(run({ "0.05000", clip, "A", web.url(QStringLiteral("/held.mov")).toString(), "B", clip, "C" }), 1);
    // The tool was held at the second movie until the name had changed.
    EXPECT_FALSE(web.requests().isEmpty());
    EXPECT_TRUE(nameChanged);
    EXPECT_EQ(replies[0].size(), 1);
    EXPECT_TRUE(replies[1].isEmpty());
    EXPECT_EQ(finishes[0] + finishes[1], 0);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("since the crawler server appears to have died, so will I"));
}
