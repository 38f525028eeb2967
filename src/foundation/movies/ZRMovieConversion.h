#pragma once

#include "platform/movie/ZRMovieExporter.h"
#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>
#include <optional>

class ZRPlatformMovie;

// Exports of opened movies through the exporters of the movie layer: the list of
// exporters under unique display names (records of ZRExportComponentInfo), their
// file extensions, their settings (optionally edited in a settings dialog) and
// writing a movie with one of them or as a flattened, self-contained movie.
//
// Settings are a record that callers keep and pass back unchanged (its layout is
// the exporter's; see docs/export.md).
class ZRMovieConversion {
public:
    // Told the fraction written after every frame of an export (see ZRMovieExporter).
    using ProgressHandler = ZRMovieExporter::ProgressHandler;

    // Display name -> ZRExportComponentInfo, built on first use and kept for the
    // life of the process. Build it on one thread before others read it.
    static ZRDictionary availableExportComponents();
    // The file extension the exporter proposes ("" for none); nothing when the
    // record is missing or names no exporter of this machine.
    static std::optional<QString> extensionForComponent(const ZRDictionary& component);
    static std::optional<QString> extensionForComponentWithName(const QString& name);

    // Shows an exporter's settings for a movie and answers the edited settings, or
    // nothing when the user cancels. Installed by the interface (the helper tools
    // have none); without it exporters have no settings dialog.
    using SettingsDialogRunner = std::function<std::optional<ZRDictionary>(
        const ZRDictionary& component, const ZRDictionary& settings, const ZRPlatformMovie& movie)>;
    static void setSettingsDialogRunner(SettingsDialogRunner runner);

    // The exporter's settings: the starting settings made usable (the exporter's
    // defaults without them), edited in the settings dialog when asked for. Nil
    // without a record (the out-values untouched), for a record of no exporter here
    // (logged "cannot open component"; both out-values NO), and when the user
    // cancels (dialog shown YES, cancelled YES). Without a dialog runner the request
    // for a dialog is answered as by an exporter without one: dialog shown NO.
    static ZRDictionary exportSettingsForComponent(ZRPlatformMovie& movie, const ZRDictionary& component,
        const ZRDictionary& defaultSettings, bool showUserDialog, bool* didShowUserDialog = nullptr,
        bool* didCancel = nullptr);

    // Writes the movie as it shows into a new self-contained QuickTime movie file at
    // the path (every stretch of every file rendered in). NO for no path.
    static bool saveToPath(ZRPlatformMovie& movie, const QString& path, const ProgressHandler& progress = {});
    // Exports with the exporter of the record and the settings (its defaults when
    // nil); without a record, saves flattened.
    static bool exportToPath(ZRPlatformMovie& movie, const QString& path, const ZRDictionary& component,
        const ZRDictionary& settings, const ProgressHandler& progress = {});
    // What a conversion does with an opened movie: replays its editing steps and
    // exports it (or saves it flattened). When any step fails, the export fails
    // (logged) and no file is written: a copy without the recorded edits would pass
    // for the edited movie.
    static bool exportMovieWithEditingSteps(ZRPlatformMovie& movie, const ZRArray& editingSteps,
        const QString& snippetsPath, const QString& uniqueLibraryID, const QString& path, const ZRDictionary& component,
        const ZRDictionary& settings, const ProgressHandler& progress = {});
};
