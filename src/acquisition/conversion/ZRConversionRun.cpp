#include "acquisition/conversion/ZRConversionRun.h"

#include "foundation/ZRTask.h"
#include "foundation/movies/ZRConversionUpdate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Removes the partial files that a write of the output leaves beside it
// (".<name>.<random>.part") when it is stopped midway, and the output itself
// unless it is a file that was there before the run and that the run left alone
// (the converter replaces a target only once its new file is complete).
void removeOutputAndPartialFiles(const QString& outputPath, const QDateTime& modifiedBeforeRun)
{
    if (outputPath.isEmpty())
        return;
    const QFileInfo output(outputPath);
    if (!modifiedBeforeRun.isValid() || output.lastModified() != modifiedBeforeRun)
        QFile::remove(outputPath);
    const QStringList partials = output.dir().entryList(
        { QLatin1Char('.') + output.fileName() + QStringLiteral(".*.part") }, QDir::Files | QDir::Hidden);
    for (const QString& partial : partials)
        QFile::remove(output.dir().filePath(partial));
}
} // namespace

std::unique_ptr<ZRConversionRun> ZRConversionRun::launch(const Setup& setup,
    std::function<void(const ZRDistributedNotificationCenter::Notification&)> didUpdate,
    std::function<void(int terminationStatus)> didEnd)
{
    std::unique_ptr<ZRConversionRun> run(new ZRConversionRun);
    run->m_setup = setup;
    for (const QString& output : { setup.exportPath, setup.outputPath }) {
        const QFileInfo info(output);
        run->m_outputsModifiedBeforeRun.insert(output, info.exists() ? info.lastModified() : QDateTime());
    }
    // Observing first: the converter posts its first progress as soon as it runs.
    run->m_observer = ZRDistributedNotificationCenter::defaultCenter().addObserver(
        ZRConversionUpdate::notificationName, setup.uniqueID, std::move(didUpdate));
    run->m_task = ZRTask::launchNirvanaTaskWithLaunchPath(setup.launchPath, { setup.requestPath }, false);
    if (!run->m_task)
        return nullptr; // the destructor removes the observer
    run->m_task->setTerminationHandler(std::move(didEnd));
    return run;
}

ZRConversionRun::~ZRConversionRun()
{
    detach();
}

qint64 ZRConversionRun::processIdentifier() const { return m_task ? m_task->processIdentifier() : 0; }

bool ZRConversionRun::acceptsSender(const ZRDistributedNotificationCenter::Notification& notification)
{
    if (notification.senderName.isEmpty())
        return false;
    if (!m_boundUniqueName.isEmpty())
        return notification.senderName == m_boundUniqueName;
    if (notification.senderProcessIdentifier <= 0 || notification.senderProcessIdentifier != processIdentifier())
        return false;
    m_boundUniqueName = notification.senderName;
    return true;
}

bool ZRConversionRun::isOutputPath(const QString& path) const
{
    return !path.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(m_setup.outputPath);
}

void ZRConversionRun::detach()
{
    if (m_observer) {
        ZRDistributedNotificationCenter::defaultCenter().removeObserver(m_observer);
        m_observer = 0;
    }
    if (m_task)
        m_task->setTerminationHandler({});
}

void ZRConversionRun::stopAndRemoveOutput(const QString& exportPath)
{
    detach();
    QHash<QString, QDateTime> outputs = m_outputsModifiedBeforeRun;
    if (!exportPath.isEmpty() && !outputs.contains(exportPath))
        outputs.insert(exportPath, QDateTime());
    const QString requestPath = m_setup.requestPath;
    const auto removeAll = [outputs, requestPath](int) {
        for (auto output = outputs.cbegin(); output != outputs.cend(); ++output)
            removeOutputAndPartialFiles(output.key(), output.value());
        QFile::remove(requestPath);
    };
    if (!m_task || !m_task->isRunning()) {
        removeAll(0);
        return;
    }
    // Removed only once the process has ended, so that it writes nothing after. The
    // task is let go: it stays registered until its end, which runs the removal.
    m_task->setTerminationHandler(removeAll);
    m_task->kill();
    m_task.reset();
}
