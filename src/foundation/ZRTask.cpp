#include "foundation/ZRTask.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace {

// Tasks that still run, by process identifier. Main thread only (like QProcess).
QHash<qint64, std::shared_ptr<ZRTask>>& runningTasks()
{
    static QHash<qint64, std::shared_ptr<ZRTask>> tasks;
    return tasks;
}

} // namespace

ZRTask::~ZRTask()
{
    if (m_process) {
        // Nobody holds the task any more and the process may still run: let it go on,
        // but keep reaping it through Qt, which owns the process object now.
        if (m_process->state() != QProcess::NotRunning) {
            QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
            m_process->setParent(QCoreApplication::instance());
        } else {
            // The last holder may be the registry, which lets go of the task while
            // the process object is still delivering its end.
            m_process->deleteLater();
        }
    }
}

std::shared_ptr<ZRTask> ZRTask::launchNirvanaTaskWithLaunchPath(
    const QString& launchPath, const QStringList& arguments, bool waitUntilExit)
{
    const QFileInfo program(launchPath);
    if (launchPath.isEmpty() || !program.exists() || program.isDir())
        return nullptr;
    std::shared_ptr<ZRTask> task(new ZRTask);
    task->m_launchPath = launchPath;
    task->m_process = new QProcess;
    task->m_process->setProgram(launchPath);
    task->m_process->setArguments(arguments);
    task->m_process->setStandardInputFile(QProcess::nullDevice());
    task->m_process->setStandardOutputFile(QProcess::nullDevice());
    task->m_process->setStandardErrorFile(QProcess::nullDevice());
    task->m_process->start();
    if (!task->m_process->waitForStarted())
        return nullptr;
    task->m_processIdentifier = task->m_process->processId();
    const qint64 identifier = task->m_processIdentifier;
    runningTasks().insert(identifier, task);
    const std::weak_ptr<ZRTask> weak = task;
    QObject::connect(task->m_process, &QProcess::finished, [weak] {
        if (const std::shared_ptr<ZRTask> ended = weak.lock(); ended && ended->m_terminationHandler)
            std::exchange(ended->m_terminationHandler, {})(ended->terminationStatus());
    });
    QObject::connect(task->m_process, &QProcess::finished, [identifier] { runningTasks().remove(identifier); });
    if (waitUntilExit)
        task->waitUntilExit();
    return task;
}

int ZRTask::killAll(const QString& processName, bool waitUntilExit)
{
    QList<std::shared_ptr<ZRTask>> matching;
    for (const auto& task : runningTasks())
        if (task->isRunning() && task->processName() == processName)
            matching << task;
    for (const auto& task : matching)
        task->terminate();
    if (waitUntilExit) {
        // The grace timers need the event loop; waiting here blocks it, so the
        // waiting itself gives the grace period and then kills.
        for (const auto& task : matching) {
            if (task->m_process->state() != QProcess::NotRunning
                && !task->m_process->waitForFinished(kGracePeriodMilliseconds))
                task->kill();
            task->waitUntilExit();
        }
    }
    return int(matching.size());
}

bool ZRTask::isRunningTaskWithProcessIdentifier(qint64 processIdentifier)
{
    return runningTaskWithProcessIdentifier(processIdentifier) != nullptr;
}

std::shared_ptr<ZRTask> ZRTask::runningTaskWithProcessIdentifier(qint64 processIdentifier)
{
    const auto task = runningTasks().value(processIdentifier);
    return task && task->isRunning() ? task : nullptr;
}

QString ZRTask::processName() const
{
    return QFileInfo(m_launchPath).fileName();
}

bool ZRTask::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

int ZRTask::terminationStatus() const
{
    if (!m_process || isRunning() || m_process->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process->exitCode();
}

void ZRTask::waitUntilExit()
{
    if (m_process && isRunning())
        m_process->waitForFinished(-1);
    runningTasks().remove(m_processIdentifier);
}

void ZRTask::terminate()
{
    if (!isRunning())
        return;
    m_process->terminate(); // SIGTERM
    QProcess* process = m_process;
    QTimer::singleShot(kGracePeriodMilliseconds, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}

void ZRTask::kill()
{
    if (isRunning())
        m_process->kill();
}
