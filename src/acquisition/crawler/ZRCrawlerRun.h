#pragma once

#include "acquisition/crawler/ZRCrawlerServer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ZRTask;

// One run of movracrawler: the process this application started for a batch, and
// the bus connection that answers for it. The first answer from the run's process
// binds the run to that connection's unique name (never reused on a bus), so that
// answers of an earlier run, still on its way out, change nothing.
class ZRCrawlerRun {
public:
    // Starts the tool without waiting; null when it is missing or cannot start. The
    // handler hears the process's end (once, on the main thread) unless the run was
    // stopped or destroyed before.
    static std::unique_ptr<ZRCrawlerRun> launch(
        const QString& launchPath, const QStringList& arguments, std::function<void(int terminationStatus)> didEnd);
    ~ZRCrawlerRun();
    ZRCrawlerRun(const ZRCrawlerRun&) = delete;
    ZRCrawlerRun& operator=(const ZRCrawlerRun&) = delete;

    // Whether a call comes from this run; binds the run to the caller's unique name
    // when it is the first call from the run's process.
    bool acceptsCaller(const ZRCrawlerServer::Caller& caller);
    QString boundUniqueName() const { return m_boundUniqueName; }
    qint64 processIdentifier() const;
    // The end of a stopped run is no crash: its handler is dropped.
    void markStopped();

private:
    ZRCrawlerRun() = default;
    std::shared_ptr<ZRTask> m_task;
    QString m_boundUniqueName;
};
