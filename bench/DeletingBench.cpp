// Deleting movies from a library without alerts (as clearing the Temporary storage
// or a cancelled download does, the interface updated): 10,000 and 1,000 of
// 100,000 movies, and 100 of 1,000, spread over the library's 5,050 nested folders.
// Seconds for the deletion itself (sorting the items, collecting their movies, one
// walk of the tree that takes them out, stopping what depends on them) and for the
// deletion with the refresh it asks for, which runs once the event loop is idle.
// The movies lie on a volume that is not mounted, so no file goes to the Trash.
// A last run gives every movie of the library a saved poster file first, as
// crawled movies have, so the deletion removes 10,000 of 100,000 such files.

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {
double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// An empty poster file for each movie, in a poster folder emptied first.
void writePosterFiles(ZRMainController& controller, const ZRArray& movies)
{
    const QString folder = controller.posterImagesPath();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const ZRValue& value : movies) {
        QFile file(folder + QLatin1Char('/') + value.objectAs<ZRMovieRepresentationPrototype>()->uniqueLibraryID()
            + QStringLiteral(".jpg"));
        file.open(QIODevice::WriteOnly);
    }
}

void BM_DeleteMovies(benchmark::State& state)
{
    const int libraryMovies = int(state.range(0));
    const int deletedMovies = int(state.range(1));
    const bool withPosterFiles = state.range(2) != 0;
    ZRMainController& controller = *ZRMainController::defaultController();
    ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode"));
    double deletion = 0;
    double withRefresh = 0;
    for (auto _ : state) {
        controller.setLibrary(ZRBenchMakeLibrary(libraryMovies, 0));
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        const ZRArray all = controller.nonProxyFilteredMovieRepresentations();
        ZRArray doomed = ZRArray::create();
        const qsizetype step = all.count() / deletedMovies;
        for (qsizetype i = 0; i < all.count() && doomed.count() < deletedMovies; i += step)
            doomed.addObject(all.objectAtIndex(i));
        if (withPosterFiles)
            writePosterFiles(controller, all);

        QElapsedTimer timer;
        timer.start();
        const bool changed = controller.deleteItems(doomed, false, false, true);
        deletion = seconds(timer);
        while (controller.isSelectionFrozen())
            QCoreApplication::processEvents();
        withRefresh = seconds(timer);
        if (!changed || controller.nonProxyFilteredMovieRepresentations().count() != libraryMovies - deletedMovies)
            state.SkipWithError("the movies were not deleted");
        if (withPosterFiles
            && QDir(controller.posterImagesPath()).entryList(QDir::Files).count() != libraryMovies - deletedMovies)
            state.SkipWithError("the deleted movies' poster files were not removed");
    }
    state.counters["delete s"] = deletion;
    state.counters["with refresh s"] = withRefresh;
    std::printf("deleting %d of %d movies%s: %.3f s, with the refresh %.3f s\n", deletedMovies, libraryMovies,
        withPosterFiles ? " (each with a poster file)" : "", deletion, withRefresh);
    if (withPosterFiles)
        QDir(controller.posterImagesPath()).removeRecursively();
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_DeleteMovies)
    ->Args({ 1000, 100, 0 })
    ->Args({ 100000, 1000, 0 })
    ->Args({ 100000, 10000, 0 })
    ->Args({ 100000, 10000, 1 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] { ZRBenchMainController(false); });
}
