// The library outline of the main window with 1,000 and 100,000 movies in 5,000
// nested folders and 10,000 movies in the Temporary storage (listed in the outline):
// seconds to the first painted outline after a refresh, to expand everything, per
// scroll step (median and worst of 200 steps), a refresh that restores the
// selection and the expansion, and how many row cells one paint configures. The
// movies lie on a volume that is not mounted ("Missing Movies Mode" 1 keeps them).

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "app/ZRMainController.h"
#include "browser/ZRMovieCellDelegate.h"
#include "browser/ZRMovieOutlineView.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kTemporaryMovies = 10000;

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Paints the outline's visible rows (into a picture, as the screen would get them).
void paintOutline(ZRMovieOutlineView* outline)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(outline->viewport()->grab());
}

void BM_Outline(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    ZRDictionary leaf;
    controller.setLibrary(ZRBenchMakeLibrary(int(state.range(0)), kTemporaryMovies, &leaf));
    ZRMovieOutlineView* outline = controller.libraryList();
    outline->window()->show();
    QElapsedTimer timer;
    double firstPaint = 0, expandAll = 0, refresh = 0, median = 0, worst = 0;
    qint64 cellsPerPaint = 0;
    for (auto _ : state) {
        timer.start();
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        paintOutline(outline);
        firstPaint = seconds(timer);

        timer.start();
        outline->expandAll();
        paintOutline(outline);
        expandAll = seconds(timer);

        // Scrolling by one page at a time from the top, each step painted.
        std::vector<double> steps;
        QScrollBar* scroll = outline->verticalScrollBar();
        scroll->setValue(0);
        for (int step = 0; step < 200; ++step) {
            timer.start();
            scroll->setValue(scroll->value() + scroll->pageStep());
            paintOutline(outline);
            steps.push_back(seconds(timer));
        }
        std::sort(steps.begin(), steps.end());
        median = steps[steps.size() / 2];
        worst = steps.back();

        const qint64 before = ZRMovieCellDelegate::numberOfConfiguredCells();
        paintOutline(outline);
        cellsPerPaint = ZRMovieCellDelegate::numberOfConfiguredCells() - before;

        // A refresh that keeps the selection (a leaf) and the whole tree open.
        controller.selectLibraryItem(leaf);
        timer.start();
        controller.updateLibraryWhileKeepingSelections();
        paintOutline(outline);
        refresh = seconds(timer);
    }
    state.counters["first paint s"] = firstPaint;
    state.counters["expand all s"] = expandAll;
    state.counters["scroll median ms"] = median * 1000;
    state.counters["scroll worst ms"] = worst * 1000;
    state.counters["refresh s"] = refresh;
    state.counters["cells per paint"] = double(cellsPerPaint);
    state.counters["rows"] = double(controller.libraryListModel()->rowCount());
    std::printf("%7lld movies: first paint %.3f s, expand all %.3f s, scroll step median %.2f ms worst %.2f ms, "
                "refresh %.3f s, %lld cells per paint\n",
        static_cast<long long>(state.range(0)), firstPaint, expandAll, median * 1000, worst * 1000, refresh,
        static_cast<long long>(cellsPerPaint));
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_Outline)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(true,
            [] { ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode")); });
    });
}
