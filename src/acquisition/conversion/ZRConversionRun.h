#pragma once

#include "platform/ZRDistributedNotificationCenter.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class ZRTask;

// One run of movraconverter for one movie: the process this application started,
// the request file it was given, the one output path it may report, and the
// observer of its updates. Updates count only when they come from the run's own
// process: the first one from its process identifier binds the run to the
// sender's unique bus name (never reused on a bus), which names the converter
// still after it has ended, as it does right after its last update.
class ZRConversionRun {
public:
    struct Setup {
        QString launchPath;
        QString requestPath;
        QString uniqueID;
        // The order's "Export Path" (empty for none).
        QString exportPath;
        // The file the converter writes: the export path, else its own output
        // file beside the request.
        QString outputPath;
        // The request named an "Export Path": the result is an export.
        bool exported = false;
    };
    // Observes the movie's updates and starts the tool with the request file;
    // null (observer removed) when no process could be started. The handlers hear
    // the updates (from the run's process only) and the process's end (once, on
    // the main thread), until the run is ended or destroyed.
    static std::unique_ptr<ZRConversionRun> launch(const Setup& setup,
        std::function<void(const ZRDistributedNotificationCenter::Notification&)> didUpdate,
        std::function<void(int terminationStatus)> didEnd);
    ~ZRConversionRun();
    ZRConversionRun(const ZRConversionRun&) = delete;
    ZRConversionRun& operator=(const ZRConversionRun&) = delete;

    const Setup& setup() const { return m_setup; }
    qint64 processIdentifier() const;
    // Whether the update comes from this run's converter (binding the run to its
    // sender on the first one from the process).
    bool acceptsSender(const ZRDistributedNotificationCenter::Notification& notification);
    // Whether a path that an update names is the run's output.
    bool isOutputPath(const QString& path) const;

    // The conversion ended by an update: its handlers are dropped (the process is
    // left to end by itself).
    void detach();
    // The conversion was cancelled: the handlers are dropped, the process is killed
    // (by its handle), and once it has really ended the files it may have written
    // are removed: the output (and the export path given, which a progress may have
    // named), partial files beside them, and the request. A file that was at an
    // output path before the run and is unchanged stays.
    void stopAndRemoveOutput(const QString& exportPath);

private:
    ZRConversionRun() = default;
    Setup m_setup;
    std::shared_ptr<ZRTask> m_task;
    int m_observer = 0;
    // Output path -> its modification time when the run started (invalid: none).
    QHash<QString, QDateTime> m_outputsModifiedBeforeRun;
    QString m_boundUniqueName;
};
