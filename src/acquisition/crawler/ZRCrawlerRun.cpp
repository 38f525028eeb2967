/*
 * Ties a started task to the bus connection that speaks for it, and drops the task's end handler
 * when the run is stopped or destroyed.
 */
#include "acquisition/crawler/ZRCrawlerRun.h"

#include "foundation/ZRTask.h"

std::unique_ptr<ZRCrawlerRun> ZRCrawlerRun::launch(
    const QString& launchPath, const QStringList& arguments, std::function<void(int terminationStatus)> didEnd)
{
    std::shared_ptr<ZRTask> task = ZRTask::launchNirvanaTaskWithLaunchPath(launchPath, arguments, false);
    if (!task)
        return nullptr;
    // The constructor is private, so std::make_unique can't be used here.
    std::unique_ptr<ZRCrawlerRun> run(new ZRCrawlerRun);
    run->m_task = std::move(task);
    // The process's end reaches the task on a later pass of the event loop.
    run->m_task->setTerminationHandler(std::move(didEnd));
    return run;
}

ZRCrawlerRun::~ZRCrawlerRun() { markStopped(); }

bool ZRCrawlerRun::acceptsCaller(const ZRCrawlerServer::Caller& caller)
{
    // Once bound, the name alone decides; the process is no longer compared.
    if (!m_boundUniqueName.isEmpty())
        return caller.uniqueName == m_boundUniqueName;
    if (caller.uniqueName.isEmpty() || caller.processIdentifier != processIdentifier())
        return false;
    m_boundUniqueName = caller.uniqueName;
    return true;
}

qint64 ZRCrawlerRun::processIdentifier() const { return m_task ? m_task->processIdentifier() : 0; }

void ZRCrawlerRun::markStopped()
{
    // An empty handler replaces didEnd; the process itself isn't ended here.
    if (m_task)
        m_task->setTerminationHandler({});
}
