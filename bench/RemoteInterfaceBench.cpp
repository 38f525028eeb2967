// The remote interface over a group of 100,000 movies (empty files, so that none is
// missing): milliseconds to show it (the group's rows made, the window sized for
// them, the first paint; the rows alone too) and for one step of the selection (moved and painted).

#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <cstdio>

namespace {
constexpr int kMovies = 100000;

ZRDictionary makeGroupOfMovies(const QString& folder)
{
    ZRArray movies = ZRArray::create();
    for (int i = 0; i < kMovies; ++i) {
        const QString path = QStringLiteral("%1/Movie %2.mov").arg(folder).arg(i, 6, 10, QLatin1Char('0'));
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement, so 100,000 files are never open together. Movie 42 becomes "Movie
        // 000042.mov".
        QFile(path).open(QIODevice::WriteOnly);
        auto movie = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
        // The index makes each ID distinct within the group.
        movie->setUniqueLibraryID(QStringLiteral("MOVIE-%1").arg(i));
        movies.addObject(ZRValue(std::static_pointer_cast<ZRObject>(movie)));
    }
    return ZRDictionary { { "Type", "Container" }, { "Name", "Movies" }, { "Unique ID", "G-Movies" },
        { "Children", movies } };
}

double milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

void paint(ZRRemoteInterfaceWindow* window)
{
    // grab() draws the view before it returns, so the paint falls inside the caller's timing
    // without running the event loop.
    benchmark::DoNotOptimize(window->drawingView()->grab());
}

void BM_RemoteInterface(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    // Declared before the group, so it is destroyed after it: the files exist for as long as the
    // records made from them here.
    QTemporaryDir folder;
    const ZRDictionary group = makeGroupOfMovies(folder.path());
    ZRDictionary storage { { "Type", "Container" }, { "Name", "Library" }, { "Unique ID", "T-Library" },
        { "Top Level", "Library" }, { "Children", ZRArray { group } } };
    // The library is installed and refreshed before the loop, which keeps both out of the times
    // for showing and stepping.
    controller.setLibrary(ZRArray { storage });
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    ZRRemoteInterfaceWindow* window = ZRRemoteInterfaceWindow::remoteInterfaceWindow();
    QElapsedTimer timer;
    double show = 0, step = 0, rowsMade = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        timer.start();
        const ZRArray items = controller.remoteInterfaceItemsForParent(ZRArray(), group);
        // The timer keeps running, so the show time below includes this one: rows made in 40 ms
        // and 25 ms for the rest give a show time of 65 ms.
        rowsMade = milliseconds(timer);
        // Selects the middle item, index 50,000 of 100,000, so that the step below has a row to
        // move to.
        window->setDisplayedItems(items, group, items.objectAtIndex(items.count() / 2));
        window->showOnScreen(nullptr);
        paint(window);
        show = milliseconds(timer);
        rows = items.count();

        // Started again, so the step is measured without the showing before it.
        timer.start();
        window->step(1);
        paint(window);
        step = milliseconds(timer);
        // Hidden after the last reading, so a further iteration would again start from a hidden
        // window.
        window->hide();
    }
    // The counters take the values of the last iteration, not an average; the benchmark is
    // registered for a single one.
    state.counters["show ms"] = show;
    state.counters["rows made ms"] = rowsMade;
    state.counters["step ms"] = step;
    state.counters["rows"] = double(rows);
    std::printf("%lld rows: show %.1f ms (the rows made in %.1f ms), one step %.2f ms\n",
        static_cast<long long>(rows), show, rowsMade, step);
    // Empties the shared controller and refreshes it before the folder with the files is removed
    // on return.
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_RemoteInterface)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(false, [] {
            ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Do Not Animate Remote Control Interface"));
        });
    });
}
