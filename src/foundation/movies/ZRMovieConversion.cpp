/*
 * Turns component records into exporters of the movie layer and runs them. A record is resolved by
 * its identifier at each use, so no exporter object is kept between calls; the display-name list
 * and the dialog runner are the state that lasts. Export settings pass through the exporter's
 * validation, then optionally the dialog, then validation again. Exports with a record and
 * flattened saves end in the same writing helper, and a conversion replays the editing steps
 * before either.
 */
#include "foundation/movies/ZRMovieConversion.h"

#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "platform/ZRLog.h"
#include "platform/movie/ZRMovieExporter.h"
#include "platform/movie/ZRPlatformMovie.h"

namespace {

ZRMovieConversion::SettingsDialogRunner& settingsDialogRunner()
{
    // Constructed on first use and empty until a runner is installed, which is why callers test it
    // before calling.
    static ZRMovieConversion::SettingsDialogRunner runner;
    return runner;
}

std::optional<ZRMovieExporter> exporterOfComponent(const ZRDictionary& component)
{
    if (component.isNil())
        return std::nullopt;
    return ZRMovieExporter::exporterWithIdentifier(ZRExportComponentInfo::identifier(component));
}

// The exporter of flattened saves: a QuickTime movie.
std::optional<ZRMovieExporter> flatteningExporter()
{
    // The order is the preference: the first identifier that yields an exporter wins, and the
    // later ones are fallbacks.
    for (const char* identifier : { "mov-h264", "mov-prores", "mp4-h264" })
        if (auto exporter = ZRMovieExporter::exporterWithIdentifier(QString::fromLatin1(identifier)))
            return exporter;
    return std::nullopt;
}

// The exporter's error text goes to the log only; callers learn of a failure through the false
// answer.
bool writeMovie(ZRPlatformMovie& movie, const QString& path, const ZRMovieExporter& exporter,
    const ZRDictionary& settings, const ZRMovieConversion::ProgressHandler& progress)
{
    QString error;
    if (exporter.writeMovie(movie, path, settings, &error, progress))
        return true;
    ZRLog(QStringLiteral("cannot export <%1> with %2: %3").arg(path, exporter.identifier(), error));
    return false;
}

} // namespace

ZRDictionary ZRMovieConversion::availableExportComponents()
{
    static const ZRDictionary list = [] {
        QList<ZRExportComponentInfo::Listed> listed;
        for (const ZRMovieExporter& exporter : ZRMovieExporter::availableExporters())
            listed.append({ exporter.name(), exporter.identifier() });
        // Numbering needs the whole list at once, and the order of the exporters decides which
        // namesake counts as the first.
        return ZRExportComponentInfo::componentsByName(listed);
    }();
    return list;
}

std::optional<QString> ZRMovieConversion::extensionForComponent(const ZRDictionary& component)
{
    const std::optional<ZRMovieExporter> exporter = exporterOfComponent(component);
    if (!exporter)
        return std::nullopt;
    return exporter->fileExtension().trimmed();
}

std::optional<QString> ZRMovieConversion::extensionForComponentWithName(const QString& name)
{
    // The name has to be a key of the list, not a record's "name": with two exporters called X,
    // the first is normally found under "X 1" although its record still says "X".
    return extensionForComponent(availableExportComponents().dictionaryForKey(name));
}

void ZRMovieConversion::setSettingsDialogRunner(SettingsDialogRunner runner)
{
    settingsDialogRunner() = std::move(runner);
}

ZRDictionary ZRMovieConversion::exportSettingsForComponent(ZRPlatformMovie& movie, const ZRDictionary& component,
    const ZRDictionary& defaultSettings, bool showUserDialog, bool* didShowUserDialog, bool* didCancel)
{
    if (component.isNil())
        return {};
    // Every return below goes through this helper, so both optional out-values are set together on
    // each of those paths.
    const auto answer = [&](ZRDictionary settings, bool shown, bool cancelled) {
        if (didShowUserDialog)
            *didShowUserDialog = shown;
        if (didCancel)
            *didCancel = cancelled;
        return settings;
    };
    const std::optional<ZRMovieExporter> exporter = exporterOfComponent(component);
    if (!exporter) {
        ZRLog(QStringLiteral("cannot open component"));
        return answer({}, false, false);
    }
    ZRDictionary settings = exporter->validatedSettings(defaultSettings);
    bool shown = false;
    if (showUserDialog && settingsDialogRunner()) {
        shown = true;
        // The dialog starts from validated settings and gets a copy. What it answers is validated
        // again, since the runner may return any record.
        const std::optional<ZRDictionary> edited = settingsDialogRunner()(component, settings.copy(), movie);
        if (!edited)
            return answer({}, true, true);
        settings = exporter->validatedSettings(*edited);
    }
    return answer(settings, shown, false);
}

bool ZRMovieConversion::saveToPath(ZRPlatformMovie& movie, const QString& path, const ProgressHandler& progress)
{
    if (path.isEmpty())
        return false;
    const std::optional<ZRMovieExporter> exporter = flatteningExporter();
    if (!exporter) {
        ZRLog(QStringLiteral("cannot save <%1>: no movie writer").arg(path));
        return false;
    }
    return writeMovie(movie, path, *exporter, exporter->defaultSettings(), progress);
}

bool ZRMovieConversion::exportToPath(ZRPlatformMovie& movie, const QString& path, const ZRDictionary& component,
    const ZRDictionary& settings, const ProgressHandler& progress)
{
    // Settings belong to the exporter of a record, so without one they are ignored and the
    // flattened save uses its own exporter's defaults.
    if (component.isNil())
        return saveToPath(movie, path, progress);
    if (path.isEmpty())
        return false;
    const std::optional<ZRMovieExporter> exporter = exporterOfComponent(component);
    if (!exporter) {
        ZRLog(QStringLiteral("cannot open component"));
        return false;
    }
    return writeMovie(movie, path, *exporter, settings, progress);
}

bool ZRMovieConversion::exportMovieWithEditingSteps(ZRPlatformMovie& movie, const ZRArray& editingSteps,
    const QString& snippetsPath, const QString& uniqueLibraryID, const QString& path, const ZRDictionary& component,
    const ZRDictionary& settings, const ProgressHandler& progress)
{
    // The replay changes the movie in place and assumes angle 0 at its start, so the movie passed
    // in should not have had its steps replayed already.
    if (!ZRMovieEditing::performEditingSteps(movie, editingSteps, snippetsPath, uniqueLibraryID)) {
        ZRLog(QStringLiteral("cannot export <%1>: the editing steps of movie %2 could not be replayed")
                  .arg(path, uniqueLibraryID));
        return false;
    }
    return exportToPath(movie, path, component, settings, progress);
}
