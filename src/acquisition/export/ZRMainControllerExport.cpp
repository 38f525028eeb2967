// The save, convert and export commands of the application controller. They
// gather the movies, ask for names, folders and settings, and record conversion
// orders for the conversion queue; copying files runs here. The decisions are the
// model classes' of this folder (names, settings, the exporters' list, copying).

#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/export/ZRConversionComponentList.h"
#include "acquisition/export/ZRExportFileNames.h"
#include "acquisition/export/ZRExportPanels.h"
#include "acquisition/export/ZRExportSettingsSession.h"
#include "acquisition/export/ZRMovieDataSize.h"
#include "acquisition/export/ZRMovieFileCopier.h"
#include "app/ZRMainController.h"
#include "app/menus/ZRRepresentedMovies.h"
#include "library/items/ZRItemArray.h"
#include "foundation/ZRFileSize.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRApplicationExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;

// The cast is not checked at run time: it holds only as long as the facet is the base part of a
// ZRMainController object.
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }

const QString kExportFormatKey = QStringLiteral("Export Format");

// Logs and beeps but does not stop anything; the caller has to return by itself.
void refuse(const QString& line)
{
    ZRLog(line);
    QApplication::beep();
}

// A null movie becomes an empty value, which the methods taking values turn down by their own
// check.
ZRValue valueOf(const Movie& movie) { return movie ? ZRValue(std::static_pointer_cast<ZRObject>(movie)) : ZRValue(); }

ZRArray singleMovie(const Movie& movie)
{
    // Stays empty for a null movie, so that exportMovieRepresentations refuses it with its check
    // for an empty list.
    ZRArray movies = ZRArray::create();
    if (movie)
        movies.addObject(valueOf(movie));
    return movies;
}

// Every movie can be re-encoded with its file replaced, and opens; else the
// first that cannot is logged.
bool canConvertAll(const ZRArray& movies)
{
    // Stops at the first movie that fails, so one call gives at most one beep. An empty list
    // passes; convert therefore checks for that beforehand.
    for (const ZRValue& value : movies) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        bool exportingOnly = false;
        // Both answers matter: a movie that can be converted only by exporting would not have its
        // file replaced, so it is refused as well.
        if (!movie->canConvertByExportingOnly(&exportingOnly) || exportingOnly) {
            refuse(QStringLiteral("cannot convert: %1").arg(movie->description()));
            return false;
        }
        if (!movie->movie()) {
            refuse(QStringLiteral("missing movie: %1").arg(movie->description()));
            return false;
        }
    }
    return true;
}
} // namespace

// --- The exporters' items ---

void ZRMainControllerAcquisition::addConversionComponentMenuItemsWithAction(
    const std::function<void(QAction*)>& action, QMenu* menu, const ZRArray& movies)
{
    ZRConversionComponentList::addToMenu(
        menu, ZRConversionComponentList::entries(ZRMovieConversion::availableExportComponents()), movies, action);
}

void ZRMainControllerAcquisition::addConvertMenuItemsToMenu(QMenu* menu, const ZRArray& movies)
{
    // The items keep a pointer to this object through the lambda, so it has to outlive them.
    addConversionComponentMenuItemsWithAction([this](QAction* item) { convert(item); }, menu, movies);
}

// --- Saving ---

void ZRMainControllerAcquisition::save(QObject*)
{
    if (const auto movie = controllerOf(this).currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>())
        movie->didSaveRightAway();
}

void ZRMainControllerAcquisition::saveAs(QObject* sender)
{
    const Movie movie = controllerOf(this).movieRepresentationForSender(sender);
    // With no movie the value is empty, and the callee beeps before it uses the name.
    saveMovieForMovieRepresentation(valueOf(movie), false, QString(), movie ? movie->displayName() : QString(), true);
}

void ZRMainControllerAcquisition::saveSelectionAs(QObject* sender)
{
    // No name is suggested and no file given, so the panel starts with "Exported Movie".
    saveMovieForMovieRepresentation(
        valueOf(controllerOf(this).movieRepresentationForSender(sender)), true, QString(), QString(), true);
}

void ZRMainControllerAcquisition::saveMovieForMovieRepresentation(
    const ZRValue& value, bool selectionOnly, const QString& toFile, const QString& suggestedName, bool promptForName)
{
    const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
    // Opening comes first, since both the size in the title and the selection are read from the
    // opened movie.
    const std::shared_ptr<ZRMovie> opened = movie ? movie->movie() : nullptr;
    if (!opened) {
        QApplication::beep();
        return;
    }
    QString path = toFile;
    if (promptForName) {
        std::optional<quint64> size = ZRMovieDataSize::of(*opened);
        // For a selection its own size replaces the whole movie's. An empty selection, with
        // duration 0, leaves no size, and the title is then plain "Save File".
        if (selectionOnly)
            size = opened->selection().duration.timeValue > 0
                ? std::optional(ZRMovieDataSize::of(*opened, opened->selection()))
                : std::nullopt;
        const QString title = size ? QStringLiteral("%1 (%2)").arg(
                                  ZRLocalizedString("Save File"), ZRFileSize::fileSizeDescriptionWithBytesCount(*size))
                                   : ZRLocalizedString("Save File");
        QString name = suggestedName;
        if (name.isEmpty())
            name = path.isEmpty() ? ZRLocalizedString("Exported Movie")
                                  : stringByDeletingPathExtension(lastPathComponent(path));
        // The panel opens in the given file's folder; without a file no start folder is set.
        const auto panel = ZRExportPanels::savePanel(
            title, QStringLiteral("mov"), name, path.isEmpty() ? QString() : stringByDeletingLastPathComponent(path));
        path = ZRExportPanels::runForPath(*panel);
        // Cancelled: nothing has been started yet, so there is nothing to undo or update.
        if (path.isEmpty())
            return;
    }
    if (!movie->kickOffSavingToPath(path, selectionOnly))
        refuse(QStringLiteral("%1 cannot be converted at this time").arg(movie->description()));
    // Runs after a refusal as well, since refuse only reports.
    controllerOf(this).updateLibraryWhileKeepingSelections();
}

// --- Converting ---

void ZRMainControllerAcquisition::convert(QObject* sender)
{
    ZRMainController& controller = controllerOf(this);
    const auto* item = qobject_cast<QAction*>(sender);
    // A sender that is no menu action leaves this nil and ends in the beep below.
    const ZRDictionary represented = item ? representedObject(item).toDictionary() : ZRDictionary();
    if (represented.isNil()) {
        QApplication::beep();
        return;
    }
    const QString name = represented.stringForKey(ZRConversionComponentList::componentKey);
    if (name.isEmpty()) {
        refuse(QStringLiteral("missing component"));
        return;
    }
    // Looked up anew by name, because the item carries only the name and the exporter may no
    // longer be among those available.
    const ZRDictionary component = ZRMovieConversion::availableExportComponents().dictionaryForKey(name);
    if (component.isNil()) {
        refuse(QStringLiteral("missing component: %1").arg(name));
        return;
    }
    ZRArray movies = represented.arrayForKey(ZRConversionComponentList::moviesKey);
    // Movies stored in the item take precedence; the controller is asked only when the item has
    // none.
    if (movies.isEmpty())
        movies = controller.infoMovieRepresentationsFromRepresentingObject(nullptr, nullptr);
    if (movies.isEmpty() || containsOnlineItem(movies)) {
        refuse(QStringLiteral("no movies"));
        return;
    }
    // All movies are checked before the question is put, so a list with one unsuitable movie
    // starts no conversion at all.
    if (!canConvertAll(movies))
        return;
    // Adding to iTunes cannot be offered here: there is no iTunes.
    const QString text = ZRLocalizedString(
        "The following movies will be converted:\n\n%@\n\nOn successful conversion, the respective original files "
        "will be moved to the trash.")
                             .replace(QLatin1String("%@"), controller.namesListForItems(movies, {}, false, QString()));
    // The answer 0 stands for the first button, "Convert"; with any other the command ends before
    // settings are asked for or orders recorded.
    if (controller.runAlert(ZRLocalizedString("Convert: %@").replace(QLatin1String("%@"), name), text,
            { ZRLocalizedString("Convert"), ZRLocalizedString("Cancel") })
        != 0)
        return;
    ZRExportSettingsSession session(name, component, ZRExportSettingsSession::Purpose::Converting);
    // A movie that cannot be started is only logged, and the loop goes on with the next one.
    session.forEachMovieWithSettings(
        movies, [&component](ZRMovieRepresentationPrototype& movie, const ZRDictionary& settings) {
            // The path is empty here, unlike in an export: converting has no target chosen by the
            // user.
            if (!movie.kickOffExportingToPath(QString(), component, false, false, settings))
                ZRLog(QStringLiteral("cannot convert %1").arg(movie.description()));
            else
                movie.userSettings().setBool(false, ZRMovieUserSettings::ITunesAutoAdd);
        });
    // Reached after a cancelled settings dialog too, since movies before it may already have been
    // started.
    controller.updateLibraryWhileKeepingSelections();
}

// --- Exporting ---

void ZRMainControllerAcquisition::exportMovies(QObject* sender)
{
    ZRArray movies = ZRRepresentedMovies(sender);
    if (movies.isEmpty())
        movies = controllerOf(this).infoMovieRepresentationsFromRepresentingObject(nullptr, nullptr);
    // Only an item with tag 1 copies the files as they are, in the rest of this method; other
    // senders get a re-encoding export.
    if (tagOfItem(sender) != 1) {
        exportMovieRepresentations(movies, false);
        return;
    }
    if (movies.isEmpty()) {
        QApplication::beep();
        return;
    }
    ZRMainController& controller = controllerOf(this);
    const auto first = movies.objectAtIndex(0).objectAs<ZRMovieRepresentationPrototype>();
    // Decides the kind of panel here and, further down, whether the target is taken as a folder or
    // as the file's path, so the two must stay in step.
    const bool several = movies.count() > 1;
    const auto panel = several || !first
        ? ZRExportPanels::folderPanel(ZRLocalizedString("Save to..."), ZRLocalizedString("Save"))
        : ZRExportPanels::savePanel(ZRLocalizedString("Save as..."), first->fileExtension(),
            ZRExportFileNames::suggestedName(*first, ZRLocalizedString("Untitled Movie")));
    const QString target = ZRExportPanels::runForPath(*panel);
    if (target.isEmpty())
        return;

    controller.showProgressSheetWithStatus(QString(), false, controller.mainWindow(), true);
    // Called with an index, the count and a name. For 3 movies the percentage is 25, 50 and 75 for
    // the indexes 1 to 3, so it stays below 100 while the last one is being copied.
    const auto progress = [&controller](int index, int count, const QString& name) {
        controller.setProgressSheetStatus(
            stringWithIndexCountAndName(ZRLocalizedString("Copying movie %d of %d: %@"), index, count, name),
            100 * index / (count + 1));
        // A click on the sheet's Cancel button closes the sheet.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Tested only after the events were handled, as that is when a click on Cancel takes
        // effect.
        if (!controller.isProgressSheetVisible())
            return false;
        // For index 1 of 3 this passes 3 movies left and 1 / 3.1, about 0.32; for index 3 it
        // passes 1 and about 0.97. The added 0.1 keeps the fraction below 1.
        updateApplicationImageWithTopCount(0, count - index + 1, double(index) / (count + 0.1), false);
        return true;
    };
    // The copier gets the controller's own copy routine as a function. It holds the controller by
    // reference, which is fine as both lambdas are used only within this call.
    const ZRMovieFileCopier copier(
        [&controller](const QString& source, const QString& to) { return controller.copyFileToPath(source, to); });
    if (several)
        copier.copyMoviesToFolder(movies, target, progress);
    else
        copier.copyMovieToPath(movies.objectAtIndex(0), target, progress);
    // The sheet may already be closed by its Cancel button, hence the call that hides it only if
    // visible.
    controller.hideProgressSheetIfVisible();
    updateApplicationImageWithTopCount(0, 0, -1.0, false);
}

void ZRMainControllerAcquisition::exportSelection(QObject* sender)
{
    // A sender without a movie gives an empty list, which is answered with a beep and no panel.
    exportMovieRepresentations(singleMovie(controllerOf(this).movieRepresentationForSender(sender)), true);
}

bool ZRMainControllerAcquisition::exportMovieRepresentations(const ZRArray& movies, bool selectionOnly)
{
    if (movies.isEmpty()) {
        QApplication::beep();
        return false;
    }
    const auto first = movies.objectAtIndex(0).objectAs<ZRMovieRepresentationPrototype>();
    const bool several = movies.count() > 1;
    const auto panel = several || !first
        ? ZRExportPanels::folderPanel(ZRLocalizedString("Export..."), ZRLocalizedString("Save"))
        : ZRExportPanels::savePanel(ZRLocalizedString("Export..."), QString(),
            ZRExportFileNames::suggestedName(*first, ZRLocalizedString("Exported Movie")));
    // False means there is no selector or no exporter to offer, so the panel is not run at all.
    if (!setExportFormatSelectorAsAccessoryViewForSavePanel(panel.get()))
        return false;
    // The selector's index was set with its signals blocked, so the extension has to be applied by
    // hand. This must come after the installing, because the panel is found as the selector's
    // window.
    setExportExtension(m_exportFormatSelector);
    const QString target = ZRExportPanels::runForPath(*panel);
    // Index -1, for no selector or no choice, gives an empty name and ends the export below.
    const QString name = ZRConversionComponentList::componentNameAt(
        m_exportFormatSelector, m_exportFormatSelector ? m_exportFormatSelector->currentIndex() : -1);
    // Must happen before the panel is destroyed at the end of this method, or the selector would
    // be deleted with it. If closing the panel has already returned it, this does nothing.
    ZRExportPanels::takeBackFormatSelector(m_exportFormatSelector);
    if (target.isEmpty() || name.isEmpty())
        return false;
    const ZRDictionary component = ZRMovieConversion::availableExportComponents().dictionaryForKey(name);
    if (component.isNil())
        return false;
    // An exporter without a known extension gets an empty one, so its files are named without a
    // suffix.
    const QString extension = ZRMovieConversion::extensionForComponent(component).value_or(QString());

    ZRExportSettingsSession session(name, component, ZRExportSettingsSession::Purpose::Exporting);
    bool recorded = false;
    // Shared by all calls of the body below: with three movies of which the first and third have
    // no name, they become "Exported Movie 1" and "Exported Movie 2".
    int unnamed = 0;
    session.forEachMovieWithSettings(movies, [&](ZRMovieRepresentationPrototype& movie, const ZRDictionary& settings) {
        const QString path
            = several ? ZRExportFileNames::exportPathInFolder(target, movie, extension, &unnamed) : target;
        // One refused movie does not stop the others; the return leaves only the body for this
        // movie.
        if (!movie.kickOffExportingToPath(path, component, false, selectionOnly, settings)) {
            refuse(QStringLiteral("%1 cannot be converted at this time").arg(movie.description()));
            return;
        }
        recorded = true;
    });
    // The result is true as soon as one movie was accepted, even if others were refused or the
    // settings dialog was cancelled later.
    if (recorded)
        controllerOf(this).updateLibraryWhileKeepingSelections();
    return recorded;
}

// --- The format selector ---

bool ZRMainControllerAcquisition::setExportFormatSelectorAsAccessoryViewForSavePanel(QFileDialog* panel)
{
    QComboBox* selector = m_exportFormatSelector;
    if (!panel || !selector)
        return false;
    // Already in this panel: the current choice is kept and the finished signal is not connected a
    // second time.
    if (ZRExportPanels::isFormatSelectorInstalled(selector, *panel))
        return true;
    // A list with at least two items is reused from panel to panel; a shorter one is filled again.
    if (selector->count() < 2) {
        // Blocked while filling, so that clearing and adding items do not reach anything connected
        // to the selector as if the user had chosen.
        const QSignalBlocker filling(selector);
        ZRConversionComponentList::fillPopUp(
            selector, ZRConversionComponentList::entries(ZRMovieConversion::availableExportComponents()));
    }
    if (selector->count() == 0) {
        refuse(QStringLiteral("missing export compontents"));
        return false;
    }
    {
        const QSignalBlocker choosing(selector);
        // The stored format wins if it is still listed. With no named item the index is -1, which
        // leaves the selector without a choice.
        selector->setCurrentIndex(ZRConversionComponentList::preferredIndex(
            selector, ZRUserDefaults::standardUserDefaults().stringForKey(kExportFormatKey)));
    }
    ZRExportPanels::installFormatSelector(selector, *panel);
    return true;
}

void ZRMainControllerAcquisition::setExportExtension(QObject* sender)
{
    auto* selector = qobject_cast<QComboBox*>(sender);
    if (!selector)
        return;
    const QString name = ZRConversionComponentList::componentNameAt(selector, selector->currentIndex());
    // A separator or an empty choice changes neither the panel nor the stored format.
    if (name.isEmpty())
        return;
    const QString extension = ZRMovieConversion::extensionForComponentWithName(name).value_or(QString());
    // While the selector is in its holder its window is normally no file dialog; the choice is
    // then only stored.
    if (auto* panel = qobject_cast<QFileDialog*>(selector->window()))
        ZRExportPanels::setAllowedExtension(*panel, extension);
    // Stores the name and not the index, since indexes shift when exporters come or go.
    // preferredIndex looks for this name the next time.
    ZRUserDefaults::standardUserDefaults().setObject(name, kExportFormatKey);
}

QComboBox* ZRMainControllerAcquisition::exportFormatSelector() const { return m_exportFormatSelector; }
