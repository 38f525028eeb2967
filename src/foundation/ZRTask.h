#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// A child process that the application starts and does not wait for: its output
// goes to the null device, and it is never run through a shell. Every task stays
// registered until it ends, so that it is reaped, and so that stopping "all
// processes of a name" signals only processes this application started, by their
// handles (never another session's processes of the same name).
class ZRTask {
public:
    ~ZRTask();
    ZRTask(const ZRTask&) = delete;
    ZRTask& operator=(const ZRTask&) = delete;

    // Starts the program with the arguments; nil when no file is at the path or it
    // cannot be started. With waitUntilExit the call returns after the process ended.
    static std::shared_ptr<ZRTask> launchNirvanaTaskWithLaunchPath(
        const QString& launchPath, const QStringList& arguments, bool waitUntilExit);

    // Stops every running task of ours whose program has this file name: SIGTERM
    // first, SIGKILL for those still running after the grace period. With
    // waitUntilExit the call returns after they ended. Answers how many it signalled.
    static int killAll(const QString& processName, bool waitUntilExit);

    // Whether a process is one of ours that is still running (peers that call back,
    // such as the crawler, are checked against this).
    static bool isRunningTaskWithProcessIdentifier(qint64 processIdentifier);
    static std::shared_ptr<ZRTask> runningTaskWithProcessIdentifier(qint64 processIdentifier);

    QString launchPath() const { return m_launchPath; }
    QString processName() const;
    qint64 processIdentifier() const { return m_processIdentifier; }
    bool isRunning() const;
    // The exit status after the process ended (-1 while running or after a crash).
    int terminationStatus() const;
    void waitUntilExit();
    // SIGTERM, then SIGKILL after the grace period when it still runs.
    void terminate();
    // SIGKILL at once.
    void kill();
    // Called once on the main thread when the process has ended, with its
    // termination status (-1 after a crash or a signal). Set it right after the
    // launch; a waiting launch has ended before it could be set.
    void setTerminationHandler(std::function<void(int terminationStatus)> handler)
    {
        m_terminationHandler = std::move(handler);
    }

    static constexpr int kGracePeriodMilliseconds = 2000;

private:
    ZRTask() = default;
    QString m_launchPath;
    qint64 m_processIdentifier = 0;
    QProcess* m_process = nullptr;
    std::function<void(int)> m_terminationHandler;
};
