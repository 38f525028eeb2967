// The movies' side of conversions: which movies can be converted, starting
// movraconverter for an order, its updates, its end, and cancelling
// (docs/conversion.md). The class-wide queue is ZRConversionQueue; what an ending
// does with the movie and its files is ZRConversionResult.

#include "library/movies/ZRMovieRepresentationOriginal.h"

#include "acquisition/conversion/ZRConversionQueue.h"
#include "acquisition/conversion/ZRConversionResult.h"
#include "acquisition/conversion/ZRConversionRun.h"
#include "app/ZRMainController.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/movies/ZRConversionOrder.h"
#include "foundation/movies/ZRConversionRequest.h"
#include "foundation/movies/ZRConversionUpdate.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

using Settings = ZRMovieUserSettings;

namespace {
// The movies whose converter runs: each is kept until its conversion ends.
QList<std::shared_ptr<ZRMovieRepresentationOriginal>>& keptWhileConverting()
{
    // The run's handlers hold the movie only weakly, so this list is what keeps a converting movie
    // alive when nothing else does. startConversion() adds to it, and both endConversion() and
    // cancelConversionAndCleanUp() take the movie out.
    static QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    return movies;
}

// This may drop the last reference to the movie, so callers hold a shared pointer of their own
// before they call it.
void stopKeeping(const ZRMovieRepresentationOriginal* movie)
{
    keptWhileConverting().removeIf([movie](const auto& kept) { return kept.get() == movie; });
}

// The exporter and settings an order is started with, or why it cannot start.
struct ChosenExporter {
    // A nil component is no failure by itself: only a non-empty refusal stops the start.
    ZRDictionary component; // nil: a flattened save
    ZRDictionary settings;
    QString refusal; // the log line when the order cannot start
};

// Three cases in a fixed order: a component named by the order wins and must bring its settings;
// an order to save needs neither; anything else is automatic and takes the current exporter.
ChosenExporter chooseExporter(const ZRDictionary& order)
{
    ChosenExporter chosen;
    if (order.containsKey(ZRConversionOrder::componentKey)) {
        chosen.component = order.dictionaryForKey(ZRConversionOrder::componentKey);
        chosen.settings = order.dictionaryForKey(ZRConversionOrder::settingsKey);
        if (chosen.settings.isNil())
            chosen.refusal = QStringLiteral("missing conversion settings");
        return chosen;
    }
    if (order.boolForKey(ZRConversionOrder::saveKey))
        return chosen;
    // An automatic conversion: the current exporter with the settings stored for it.
    QString name;
    chosen.component = ZRConversionQueue::getCurrentComponent(&name);
    if (chosen.component.isNil()) {
        chosen.refusal = QStringLiteral("no export component");
        return chosen;
    }
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // For an exporter named "iPhone" this reads "Conversion Settings: iPhone" first and "Export
    // Settings: iPhone" second. With neither stored the settings stay nil, and the order still
    // starts.
    chosen.settings = defaults.dictionaryForKey(QStringLiteral("Conversion Settings: ") + name);
    if (chosen.settings.isNil())
        chosen.settings = defaults.dictionaryForKey(QStringLiteral("Export Settings: ") + name);
    return chosen;
}
// The run of the request written at the path: its output is the export path, else
// the converter's own file beside the request.
ZRConversionRun::Setup runSetup(const ZRConversionRequest& request, const QString& requestPath, const QString& extension)
{
    ZRConversionRun::Setup setup;
    setup.launchPath = ZRConversionQueue::converterLaunchPath();
    setup.requestPath = requestPath;
    setup.uniqueID = request.uniqueID;
    setup.exportPath = request.exportPath;
    setup.exported = !request.exportPath.isEmpty();
    // Example: without an export path, a request in "/c/Conversions" gets its output in
    // "/c/Conversions" too, under the name made from the ID and the extension. Updates that name a
    // different path are ignored later, so this must match what the converter writes.
    setup.outputPath = setup.exported ? request.exportPath
                                      : stringByAppendingPathComponent(stringByDeletingLastPathComponent(requestPath),
                                          ZRConversionRequest::outputFileName(request.uniqueID, extension));
    return setup;
}
} // namespace

bool ZRMovieRepresentationOriginal::canConvertByExportingOnly(bool* exportingOnly)
{
    // The converter reads a file: a movie without one cannot be converted.
    if (!canPlay() || isConverting() || path().isEmpty()
        || iTunesItem().boolForKey(QStringLiteral("Protected")))
        return false;
    // The flag is written only when the answer is true; on false the caller's variable keeps its
    // old value. A movie that cannot be moved may only be exported, as a plain conversion replaces
    // its file.
    if (exportingOnly)
        *exportingOnly = !canMove();
    return true;
}

// Tells a running conversion from a waiting one: both have an order, but the process ID is entered
// only once startConversion() has launched the converter.
bool ZRMovieRepresentationOriginal::isCurrentlyConverting()
{
    return isConverting() && m_conversionState->order.containsKey(ZRConversionOrder::processIDKey);
}

// Checks everything that can be refused before it writes a file or starts a process. False means
// that nothing runs for this order, and the queue then takes the order away. It is also false when
// the movie has no order or already has a run, so one movie never gets two converters.
bool ZRMovieRepresentationOriginal::startConversion()
{
    if (!isConverting() || conversionState().run)
        return false;
    const ChosenExporter exporter = chooseExporter(conversionState().order);
    if (!exporter.refusal.isEmpty()) {
        ZRLog(exporter.refusal);
        return false;
    }
    // The ID names the request and the converter's output file: one plain file
    // name only, never a path that leads elsewhere.
    const QString uniqueID = uniqueLibraryID();
    if (!ZRMovieEditing::isPlainUniqueLibraryID(uniqueID)) {
        ZRLog(QStringLiteral("<%1> is no unique ID that can name a conversion").arg(uniqueID));
        return false;
    }
    const QString moviePath = path();
    // A flattened save has no exporter to ask and is written as "mov". An exporter without a known
    // extension is refused, since the output path could not be told in advance.
    const std::optional<QString> extension = exporter.component.isNil()
        ? std::optional<QString>(QStringLiteral("mov"))
        : ZRMovieConversion::extensionForComponent(exporter.component);
    if (moviePath.isEmpty() || !extension) {
        ZRLog(moviePath.isEmpty() ? QStringLiteral("no movie file to convert") : QStringLiteral("no export component"));
        return false;
    }
    ZRMainController* controller = ZRMainController::defaultController();
    const QString folder = ZRConversionQueue::intermediateConversionBasePath();
    // A free name is chosen, so a request file that is still there from another run is not
    // overwritten.
    const QString requestPath = availablePath(
        stringByAppendingPathComponent(folder, QStringLiteral("Movra Conversion %1.plist").arg(uniqueID)));
    const ZRConversionRequest request = ZRConversionRequest::make(conversionState().order, uniqueID, moviePath,
        controller ? controller->movieSnippetsPath() : QString(), exporter.component, exporter.settings);
    // The request must be complete on disk before the launch, because the converter gets nothing
    // but its path.
    if (!request.writeFile(requestPath)) {
        ZRLog(QStringLiteral("cannot write conversion settings"));
        return false;
    }

    const ZRConversionRun::Setup setup = runSetup(request, requestPath, *extension);
    const auto self = std::static_pointer_cast<ZRMovieRepresentationOriginal>(selfPointer());
    // The handlers are stored with the run, which the movie owns; a strong pointer in them would
    // make a cycle, and the movie would never be freed.
    const std::weak_ptr<ZRMovieRepresentationOriginal> weak = self;
    std::unique_ptr<ZRConversionRun> run = ZRConversionRun::launch(
        setup,
        [weak](const ZRDistributedNotificationCenter::Notification& notification) {
            if (const auto movie = weak.lock())
                movie->updateConversion(notification);
        },
        [weak](int terminationStatus) {
            if (const auto movie = weak.lock())
                movie->conversionProcessDidEnd(terminationStatus);
        });
    if (!run) {
        // No process: nothing may be signalled for this order later.
        QFile::remove(requestPath);
        ZRLog(QStringLiteral("cannot launch <%1>").arg(setup.launchPath));
        return false;
    }
    // Entered only after a successful launch, since isCurrentlyConverting() takes this key as the
    // sign of a running process.
    conversionState().order.setInteger(run->processIdentifier(), ZRConversionOrder::processIDKey);
    conversionState().run = std::move(run);
    keptWhileConverting().append(self);
    return true;
}

void ZRMovieRepresentationOriginal::updateConversion(const ZRDistributedNotificationCenter::Notification& notification)
{
    // An update that arrives after the conversion has ended or was cancelled finds no run and is
    // dropped.
    if (!isConverting() || !conversionState().run)
        return;
    if (!conversionState().run->acceptsSender(notification)) {
        ZRDebugLog(QStringLiteral("conversion update of <%1> from a stranger (%2) ignored")
                       .arg(notification.object, notification.senderName));
        return;
    }
    std::optional<ZRConversionUpdate> update = ZRConversionUpdate::fromUserInfo(notification.userInfo);
    if (!update)
        return;
    // Only the converter's own output may be moved in or removed.
    if (update->kind != ZRConversionUpdate::Kind::Failure && !conversionState().run->isOutputPath(update->path)) {
        ZRLog(QStringLiteral("conversion update naming <%1> ignored").arg(update->path));
        return;
    }
    if (update->kind == ZRConversionUpdate::Kind::Progress) {
        // Progress stops at 0.99, so a reported 1.0 does not look finished before the final update
        // arrives; a negative value becomes 0.
        conversionState().fraction = float(std::clamp(update->progress, 0.0, 0.99));
        // Keeps the output path in the order, from where cancelConversionAndCleanUp() hands it on
        // for removal. A path that the order already has is not replaced.
        if (!conversionState().order.containsKey(ZRConversionOrder::exportPathKey))
            conversionState().order.setObject(update->path, ZRConversionOrder::exportPathKey);
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->updateMovieRepresentationConversionStatus(ZRValue(selfPointer()));
        return;
    }
    // Taken from the setup and not from the order: a progress update may have entered an export
    // path there, which would make a plain conversion look like an export.
    update->exported = conversionState().run->setup().exported;
    endConversion(*update);
}

// Runs only when no final update ended the conversion, since endConversion() detaches this
// handler. The setup is copied because endConversion() destroys the run it belongs to.
void ZRMovieRepresentationOriginal::conversionProcessDidEnd(int terminationStatus)
{
    if (!isConverting() || !conversionState().run)
        return;
    // The converter ended without a last update that counted: its exit decides.
    const ZRConversionRun::Setup setup = conversionState().run->setup();
    ZRLog(QStringLiteral("movraconverter for <%1> ended with status %2 without a final update")
              .arg(displayName())
              .arg(terminationStatus));
    // A success status counts only if the output file exists. Another known status gives its own
    // failure reason; a status without a meaning, or a success without a file, becomes
    // ConversionFailed.
    const std::optional<int> result = ZRConversionUpdate::resultForExitStatus(terminationStatus);
    if (result == ZRConversionUpdate::Succeeded && QFileInfo::exists(setup.outputPath))
        endConversion(ZRConversionUpdate::success(setup.outputPath, setup.exported));
    else if (result && *result != ZRConversionUpdate::Succeeded)
        endConversion(ZRConversionUpdate::failure(*result));
    else
        endConversion(ZRConversionUpdate::failure(ZRConversionUpdate::ConversionFailed));
}

// Needs a run, which both callers check. The run leaves the movie and is detached first, so
// neither handler can end the same conversion twice. The order is cleared before the result is
// applied, so the movie no longer counts as converting while its file is replaced. The last call
// frees the queue's slot and must happen once for each started conversion.
void ZRMovieRepresentationOriginal::endConversion(const ZRConversionUpdate& ending)
{
    const auto self = std::static_pointer_cast<ZRMovieRepresentationOriginal>(selfPointer());
    // iTunes cannot be reached here: the order's and the movie's "iTunes Auto-Add"
    // are kept as asked and do nothing.
    const std::unique_ptr<ZRConversionRun> run = std::move(conversionState().run);
    run->detach();
    setConversion(ZRDictionary());
    stopKeeping(this);
    ZRConversionResult::apply(self, ending);
    ZRConversionQueue::kickOffConversion(nullptr);
}

bool ZRMovieRepresentationOriginal::cancelConversionAndCleanUp(bool cleanUp, bool kickOffNextConversion)
{
    if (!isConverting())
        return false;
    const auto self = std::static_pointer_cast<ZRMovieRepresentationOriginal>(selfPointer());
    const bool running = conversionState().run != nullptr;
    if (running) {
        ZRMovieConversionState& state = conversionState();
        // Must come before setConversion() clears the order, because the export path is read from
        // it. The run can be reset right after: the task outlives it and removes the files when
        // the process has ended.
        state.run->stopAndRemoveOutput(state.order.stringForKey(ZRConversionOrder::exportPathKey));
        conversionState().run.reset();
        stopKeeping(this);
    } else {
        // A waiting movie has no process, no files and no slot, so leaving the queue is enough.
        ZRConversionQueue::removeConversionWaiter(self);
    }
    setConversion(ZRDictionary());
    if (cleanUp) {
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->updateMovieRepresentation(ZRValue(self), false);
    }
    // The next start is put off to the event loop, so it does not happen inside the caller's
    // cancelling. Until then the slot still counts as taken.
    if (running) {
        // The slot is freed in any case (a deleted movie's converter must not hold
        // up the queue); only with the flag does the next waiter start.
        if (kickOffNextConversion)
            QTimer::singleShot(0, QCoreApplication::instance(), [self] { self->kickOffConversion(nullptr); });
        else
            ZRConversionQueue::releaseConversionSlot();
    }
    return true;
}

QString ZRMovieRepresentationOriginal::shortConversionStatus()
{
    // The fraction is cut, not rounded: 0.5 gives "50%", while 0.009 gives 0 and shows the
    // ellipsis.
    const int percent = int(conversionFraction() * 100.0f);
    if (percent < 1)
        return ellipsisString();
    return ZRLocalizedString("%d%%").replace(QLatin1String("%d"), QString::number(percent)).replace(
        QLatin1String("%%"), QLatin1String("%"));
}

// Download and conversion weigh the same, and a waiting one adds to the total only. Example: a
// download at 0.5 with a conversion still waiting gives 0.5 / 2 = 0.25.
float ZRMovieRepresentationOriginal::completionFraction()
{
    if (isLemon())
        return 0.0f;
    double done = 0;
    double total = 0;
    if (isDownloading()) {
        total += 1;
        if (isCurrentlyDownloading())
            done += downloadFraction();
    }
    if (isConverting()) {
        total += 1;
        if (isCurrentlyConverting())
            done += conversionFraction();
        // The small extra share is never done, so with this setting a conversion at 0.99 shows
        // 0.99 / 1.01, about 0.98.
        if (userSettings().boolForKey(Settings::ITunesAutoAdd))
            total += 0.01;
    }
    // With neither a download nor a conversion the total is 0, and this avoids dividing by it.
    return total < 0.1 ? 0.0f : float(done / total);
}

// The prototype's part ---------------------------------------------------------------------

void ZRMovieRepresentationPrototype::queueRecordedConversion()
{
    // The count is part of the application icon's badge, so it is made stale before the queue
    // changes.
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->invalidateLongTermNumberOfConversions();
    ZRConversionQueue::kickOffConversion(selfPointer());
}

void ZRMovieRepresentationPrototype::kickOffConversion(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    // While a modal dialog is open nothing is queued or started; the call is repeated every second
    // until it has closed. The timer holds both movies, so they live until then.
    if (QApplication::activeModalWidget()) {
        const auto self = selfPointer();
        QTimer::singleShot(1000, QCoreApplication::instance(), [self, movie] { self->kickOffConversion(movie); });
        return;
    }
    // Decided only after the wait, as the order may be gone by then: such a movie is not queued,
    // and the waiters are merely spooled. Null reports one ended conversion, so it must not be
    // passed just to wake the queue.
    if (!movie)
        ZRConversionQueue::kickOffConversion(nullptr);
    else if (movie->isConverting())
        ZRConversionQueue::kickOffConversion(movie);
    else
        ZRConversionQueue::spoolConversions();
}
