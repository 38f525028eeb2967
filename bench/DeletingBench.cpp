// Deleting movies from a library without alerts (as clearing the Temporary storage
// or a cancelled download does, the interface updated): 10,000 and 1,000 of
// 100,000 movies, and 100 of 1,000, spread over the library's 5,050 nested folders.
// Seconds for the deletion itself (sorting the items, collecting their movies, one
// walk of the tree that takes them out, stopping what depends on them) and for the
// deletion with the refresh it asks for, which runs once the event loop is idle.
// The movies lie on a volume that is not mounted, so no file goes to the Trash.

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

void BM_DeleteMovies(benchmark::State& state)
{
    const int libraryMovies = int(state.range(0));
    const int deletedMovies = int(state.range(1));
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

        QElapsedTimer timer;
        timer.start();
        const bool changed = controller.deleteItems(doomed, false, false, true);
        deletion = seconds(timer);
        while (controller.isSelectionFrozen())
            QCoreApplication::processEvents();
        withRefresh = seconds(timer);
        if (!changed || controller.nonProxyFilteredMovieRepresentations().count() != libraryMovies - deletedMovies)
            state.SkipWithError("the movies were not deleted");
    }
    state.counters["delete s"] = deletion;
    state.counters["with refresh s"] = withRefresh;
    std::printf("deleting %d of %d movies: %.3f s, with the refresh %.3f s\n", deletedMovies, libraryMovies,
        deletion, withRefresh);
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_DeleteMovies)
    ->Args({ 1000, 100 })
    ->Args({ 100000, 1000 })
    ->Args({ 100000, 10000 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] { ZRBenchMainController(false); });
}
