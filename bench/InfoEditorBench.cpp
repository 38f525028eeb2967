// The info panel opened for 10,000 movies of a library of 100,000 (each with a
// genre of 20, a year of 50, a "Tags" value and, for every tenth, notes; the
// census from a refresh): seconds from showMovieInfo to the painted panel, and for
// OK writing the rows back (one refresh included); and the organise walk over
// those movies that follows a batch rename (each movie's place in the tree found,
// as "Move/Copy All to Library Folder" finds the movies it collected). The movies
// lie on a volume that is not mounted ("Missing Movies Mode" 1 keeps them).

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QElapsedTimer>

#include <cstdio>

namespace {
constexpr int kLibraryMovies = 100000;

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

void tag(const ZRArray& movies)
{
    for (qsizetype i = 0; i < movies.count(); ++i) {
        auto movie = movies.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>();
        movie->setValueForTag(QStringLiteral("Genre %1").arg(i % 20), QStringLiteral("Genre"));
        movie->setValueForTag(QString::number(1950 + i % 50), QStringLiteral("Year"));
        movie->setValueForTag(QStringLiteral("Seen"), QStringLiteral("Tags"));
        if (i % 10 == 0)
            movie->setValueForTag(QStringLiteral("Notes of %1").arg(i), QStringLiteral("Notes"));
    }
}

void BM_InfoPanel(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    controller.setLibrary(ZRBenchMakeLibrary(kLibraryMovies, 0));
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRArray all = controller.nonProxyUnfilteredMovieRepresentations();
    tag(all);
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    ZRArray edited = ZRArray::create();
    for (qsizetype i = 0; i < state.range(0) && i < all.count(); ++i)
        edited.addObject(all.objectAtIndex(i));
    QAction item;
    setRepresentedObject(&item, ZRDictionary { { "Movies", edited } });
    QElapsedTimer timer;
    double open = 0, ok = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        timer.start();
        controller.showMovieInfo(&item);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(controller.infoWindow()->grab());
        open = seconds(timer);
        rows = controller.infoTags().count();
        timer.start();
        controller.infoOK(nullptr);
        QCoreApplication::processEvents();
        ok = seconds(timer);
    }
    state.counters["open s"] = open;
    state.counters["OK s"] = ok;
    state.counters["rows"] = double(rows);
    std::printf("%6lld movies of %d: panel painted %.3f s, OK %.3f s, %lld rows\n",
        static_cast<long long>(state.range(0)), kLibraryMovies, open, ok, static_cast<long long>(rows));
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}

void BM_OrganiseEditedMovies(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    controller.setLibrary(ZRBenchMakeLibrary(kLibraryMovies, 0));
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRArray all = controller.nonProxyUnfilteredMovieRepresentations();
    // Every tenth movie, so the edited movies lie all over the tree.
    ZRArray edited = ZRArray::create();
    for (qsizetype i = 0; edited.count() < state.range(0) && i < all.count(); i += 10)
        edited.addObject(all.objectAtIndex(i));
    QElapsedTimer timer;
    double walk = 0;
    for (auto _ : state) {
        timer.start();
        controller.updateFileLocations(edited, ZRArray(), true, false, false, nullptr, QString(), ZRDate());
        walk = seconds(timer);
    }
    state.counters["walk s"] = walk;
    std::printf("%6lld movies of %d: organise walk %.3f s\n", static_cast<long long>(edited.count()), kLibraryMovies,
        walk);
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_InfoPanel)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OrganiseEditedMovies)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(true,
            [] { ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode")); });
    });
}
