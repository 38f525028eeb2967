/*
 * Runs real child processes through ZRTask and checks how they are started, waited for, counted
 * and ended. ZRTask knows only the processes it launched itself, which the tests show by starting
 * one more directly with QProcess. The end of a process that was not waited for is noticed while
 * events are processed, so waitUntil keeps the event loop turning.
 */
#include "foundation/ZRBundleExtensions.h"
#include "foundation/ZRTask.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

// A copy of /bin/sleep under a name of its own, so killAll has something to match.
QString makeProgram(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so the folder must not yet hold a file of this name.
    EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

bool processExists(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled. An ended child
    // that has not been reaped still counts as existing.
    return ::kill(pid_t(pid), 0) == 0;
}

void waitUntil(const std::function<bool()>& condition)
{
    // Gives up silently after ten seconds, so callers have to check the condition again
    // themselves.
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(ZRTask, HelperPathsKeepBlanks)
{
    EXPECT_EQ(pathForHelper("/opt/My Movra/bin", "movracrawler"), "/opt/My Movra/bin/movracrawler");
    EXPECT_EQ(pathForHelper("movraconverter"), QCoreApplication::applicationDirPath() + "/movraconverter");
}

TEST(ZRTask, MissingProgramStartsNothing)
{
    // A missing file, a null path and a directory all give a null task instead of one that failed.
    EXPECT_EQ(ZRTask::launchNirvanaTaskWithLaunchPath("/no/such/program", {}, false), nullptr);
    EXPECT_EQ(ZRTask::launchNirvanaTaskWithLaunchPath(QString(), {}, false), nullptr);
    EXPECT_EQ(ZRTask::launchNirvanaTaskWithLaunchPath("/tmp", {}, false), nullptr);
}

TEST(ZRTask, WaitingLaunchReportsTheExitStatus)
{
    // With true the call returns after the process has ended, so the status can be read without
    // running the event loop.
    auto task = ZRTask::launchNirvanaTaskWithLaunchPath("/bin/sh", {"-c", "echo noise; exit 3"}, true);
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(task->terminationStatus(), 3);
}

TEST(ZRTask, KillAllStopsOnlyOurOwnProcessesOfThatName)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString program = makeProgram(folder->path(), "movracrawler");
    auto first = ZRTask::launchNirvanaTaskWithLaunchPath(program, {"30"}, false);
    auto second = ZRTask::launchNirvanaTaskWithLaunchPath(program, {"30"}, false);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(ZRTask::isRunningTaskWithProcessIdentifier(first->processIdentifier()));

    // A process of the same name that this application did not start.
    QProcess stranger;
    stranger.start(program, {"30"});
    ASSERT_TRUE(stranger.waitForStarted());
    EXPECT_FALSE(ZRTask::isRunningTaskWithProcessIdentifier(stranger.processId()));

    // Passing true makes the call wait, which is why both tasks must be finished and reaped on the
    // very next lines. The count is 2, not 3, because the stranger is left out.
    EXPECT_EQ(ZRTask::killAll("movracrawler", true), 2);
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_FALSE(processExists(first->processIdentifier()));
    EXPECT_TRUE(processExists(stranger.processId())) << "another session's process is left alone";
    EXPECT_FALSE(ZRTask::isRunningTaskWithProcessIdentifier(first->processIdentifier()));
    stranger.kill();
    stranger.waitForFinished();
    EXPECT_EQ(ZRTask::killAll("movracrawler", false), 0);
}

TEST(ZRTask, TerminateFallsBackToKillAfterTheGracePeriod)
{
    // A process that ignores SIGTERM.
    auto task = ZRTask::launchNirvanaTaskWithLaunchPath("/bin/sh", {"-c", "trap '' TERM; while :; do sleep 0.1; done"}, false);
    ASSERT_NE(task, nullptr);
    // Gives the shell time to install its trap. A SIGTERM arriving earlier would end it at once,
    // and the fallback would not be exercised.
    QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    task->terminate();
    waitUntil([&] { return !task->isRunning(); });
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(task->terminationStatus(), -1) << "ended by a signal";
}

} // namespace
