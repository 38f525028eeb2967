// Recorded editing of movie representations: edits of the opened movie, each
// recorded as one editing step after it succeeded, their replay when the movie
// opens, the snippet files of pastes, and forgetting every edit.

#include "library/movies/ZRMovieRepresentationPrototype.h"

#include "app/ZRMainController.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLog.h"
#include "platform/movie/ZRMoviePasteboard.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

using Settings = ZRMovieUserSettings;

namespace {

// The empty range at the movie's start, in its time scale.
ZRMovieTimeRange zeroRange(const ZRMovie& movie)
{
    // Both times use the movie's own scale, so it should be called after an edit if the edit can
    // change that scale.
    return { ZRMovieTime::make(0, movie.timeScale()), ZRMovieTime::make(0, movie.timeScale()) };
}

} // namespace

QString ZRMovieRepresentationPrototype::movieSnippetsPath()
{
    // Without a main controller the path is empty.
    ZRMainController* controller = ZRMainController::defaultController();
    return controller ? controller->movieSnippetsPath() : QString();
}

ZRArray ZRMovieRepresentationPrototype::editingSteps() { return userSettings().arrayForKey(Settings::EditingSteps); }

bool ZRMovieRepresentationPrototype::performEditingSteps()
{
    // Works on a movie that is open already; with none there is nothing to replay onto and the
    // answer is false.
    const auto movie = movieInstanceOnly(true, false);
    if (!movie)
        return false;
    return ZRMovieEditing::performEditingSteps(*movie, editingSteps(), movieSnippetsPath(), uniqueLibraryID());
}

void ZRMovieRepresentationPrototype::addEditingStepWithAction(
    const QString& action, const ZRMovieTimeRange& range, const QString& movieSnippet)
{
    // The steps are added to a copy, which then replaces the stored array. New steps go to the
    // end, because each range refers to the movie as the earlier steps left it: a Delete at 10 s
    // after a Trim means 10 s in the trimmed movie.
    ZRArray steps = editingSteps().copy();
    if (steps.isNil())
        steps = ZRArray::create();
    ZRDictionary step { { QStringLiteral("Action"), action }, { QStringLiteral("Range"), range.toString() } };
    // The key is present only for pastes, the one action whose material is not in the movie
    // itself.
    if (!movieSnippet.isEmpty())
        step.setObject(movieSnippet, QStringLiteral("Movie Snippet"));
    steps.addObject(step);
    changedSettings().setObject(steps, Settings::EditingSteps);
}

// After a change of the movie's length: the player shows the new edit list, and
// the cached duration is computed again.
static void movieLengthDidChange(ZRMovieRepresentationPrototype& representation, ZRMovie& movie)
{
    movie.reloadPlayerIfEdited();
    representation.noteChange();
    // The stored value must go before duration() is called, or the old length could be answered.
    // The call is made for its effect, and its result is dropped.
    representation.userSettings().removeObjectForKey(Settings::Duration);
    representation.duration();
}

bool ZRMovieRepresentationPrototype::trimToTimeRange(const ZRMovieTimeRange& range, bool recordEditingStep)
{
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    // A failed edit returns before the selection, the duration or the steps are touched.
    if (!movie || !ZRMovieEditing::trimToTimeRange(*movie, range))
        return false;
    // The old selection may lie outside what the trim has kept, so it is put back to the start.
    movie->setSelection(zeroRange(*movie));
    movieLengthDidChange(*this, *movie);
    if (recordEditingStep)
        addEditingStepWithAction(QStringLiteral("Trim"), range);
    return true;
}

bool ZRMovieRepresentationPrototype::deleteTimeRange(const ZRMovieTimeRange& range, bool recordEditingStep)
{
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    if (!movie || !ZRMovieEditing::deleteTimeRange(*movie, range))
        return false;
    // Leaves an empty selection where the gap closed: deleting 5 s at 10 s in scale 600 (time
    // 6000, duration 3000) selects 0 units at 6000.
    movie->setSelection({ range.time, ZRMovieTime::make(0, range.duration.timeScale) });
    movieLengthDidChange(*this, *movie);
    if (recordEditingStep)
        addEditingStepWithAction(QStringLiteral("Delete"), range);
    return true;
}

bool ZRMovieRepresentationPrototype::cutFromMovieView(ZRMovieView* view, bool recordEditingStep)
{
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    // The cut acts on the view's movie while the step goes into this representation's settings, so
    // the two must be the same movie.
    if (!movie || !view || view->movie() != movie)
        return false;
    // Read before the cut, which takes the selected range away; the step needs the range as it
    // was.
    const ZRMovieTimeRange selection = movie->selection();
    // Less than one unit of the time scale counts as an empty selection: the length is then left
    // alone, and the step is recorded with an empty range at the start.
    const bool removesSomething = selection.duration.timeValue >= 1;
    // Recorded only once the cut is done, so that a failed cut leaves no step that
    // the replay would apply.
    if (!view->cut())
        return false;
    if (removesSomething)
        movieLengthDidChange(*this, *movie);
    if (recordEditingStep)
        addEditingStepWithAction(QStringLiteral("Cut"), removesSomething ? selection : zeroRange(*movie));
    return true;
}

// Answers the name of the new snippet file, or an empty string when the pasteboard holds no usable
// movie or the file can't be written. The name goes into the editing step; the folder and the
// library ID are supplied again at replay.
QString ZRMovieRepresentationPrototype::writeMovieSnippetFromPasteboard(const QMimeData* pasteboard)
{
    QString error;
    const std::unique_ptr<ZRPlatformMovie> pasted = ZRMoviePasteboard::movieFromMimeData(pasteboard, &error);
    if (!pasted) {
        ZRLog(QStringLiteral("pasted movie reference error: %1").arg(error));
        return {};
    }
    const QString name = ZRMovieEditing::writeMovieSnippet(*pasted, movieSnippetsPath(), uniqueLibraryID(), &error);
    if (name.isEmpty())
        ZRLog(QStringLiteral("cannot write movie snippet: %1").arg(error));
    return name;
}

bool ZRMovieRepresentationPrototype::pasteToMovieView(ZRMovieView* view, bool recordEditingStep)
{
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    // makeEditable comes last, so a movie is not made editable for a view that shows another one.
    if (!movie || !view || view->movie() != movie || !ZRMovieEditing::makeEditable(*movie))
        return false;
    const QMimeData* pasteboard = QGuiApplication::clipboard()->mimeData();
    // In the movie's own scale, so that the insertion and the recorded step use the same time.
    const ZRMovieTime time = movie->currentTime().convertedToScale(movie->timeScale());
    // Without recording, the movie is pasted straight from the clipboard and no snippet file is
    // written.
    if (!recordEditingStep) {
        QString error;
        const std::unique_ptr<ZRPlatformMovie> pasted = ZRMoviePasteboard::movieFromMimeData(pasteboard, &error);
        if (!pasted) {
            ZRLog(QStringLiteral("pasted movie reference error: %1").arg(error));
            return false;
        }
        if (!ZRMovieEditing::pasteMovie(*movie, *pasted, time))
            return false;
    } else {
        // The step could not be replayed without its snippet: no snippet, no paste.
        const QString snippet = writeMovieSnippetFromPasteboard(pasteboard);
        if (snippet.isEmpty())
            return false;
        const QString snippetsPath = movieSnippetsPath();
        if (!ZRMovieEditing::pasteMovieFromSnippet(*movie, snippet, snippetsPath, uniqueLibraryID(), time)) {
            ZRLog(QStringLiteral("cannot paste movie snippet <%1>").arg(snippet));
            // No step will name this snippet, so the file is taken away again.
            QFile::remove(ZRMovieEditing::snippetPath(snippetsPath, uniqueLibraryID(), snippet));
            return false;
        }
        // A paste has an insertion point rather than a range, hence the duration of 0.
        addEditingStepWithAction(
            QStringLiteral("Paste"), { time, ZRMovieTime::make(0, time.timeScale) }, snippet);
    }
    movieLengthDidChange(*this, *movie);
    return true;
}

void ZRMovieRepresentationPrototype::removeMovieSnippets()
{
    if (!ZRMovieEditing::removeMovieSnippets(movieSnippetsPath(), uniqueLibraryID()))
        ZRLog(QStringLiteral("cannot remove obsolete snippet collection <%1>").arg(uniqueLibraryID()));
}

// Forgets the edits in the settings and on disk. The opened movie still carries them, so it is
// released last, and a movie opened afterwards finds no steps to replay. The stored duration goes
// too, since it belongs to the edited length.
void ZRMovieRepresentationPrototype::removeEditingSteps()
{
    ZRDictionary settings = changedSettings();
    settings.removeObjectForKey(Settings::EditingSteps);
    settings.removeObjectForKey(Settings::Duration);
    removeMovieSnippets();
    releaseMovie();
}
