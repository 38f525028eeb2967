// The grid with 1,000, 10,000 and 100,000 movies whose posters lie on disk (links
// to one JPEG): seconds from a refill's clear to the first painted frame, per
// scroll step of a row and of a page (median and worst of the steps), a relayout
// after a width change, one animation step of a refill that moves the visible
// tiles, the live tiles and the peak memory. Each figure is shown per size, so a
// step that grows with the group shows at once.

#include "ZRBenchSupport.h"
#include "browser/ZRGroupView.h"
#include "library/movies/ZRMovieRepresentationImageSupport.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <map>
#include <vector>

namespace {
// The size at which each benchmark expects to find the shared view. The one that changes the width
// puts it back at its end.
const QSize kViewport(1200, 800);

// The movies are held beside the group because refill() adds tiles from this array and not from
// the group's "Children". That lets BM_AnimationStep show another order under the same group.
struct Library {
    ZRDictionary group;
    ZRArray movies;
};

// Builds the library of a given size on first use and keeps it for the later benchmarks. The
// returned reference stays valid when other sizes are added, since a std::map does not move its
// elements.
const Library& libraryOf(int count)
{
    static std::map<int, Library> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    const QString posters = ZRPosterImagesPath();
    QDir().mkpath(posters);
    const QString poster = posters + QStringLiteral("/poster.jpg");
    if (!QFile::exists(poster)) {
        // The fixed seed gives the same picture, and so the same decoding work, on each run.
        QRandomGenerator random(7);
        ZRBenchPhoto(1, random).scaled(640, 432).save(poster, "jpeg", 90);
    }
    Library library;
    library.movies = ZRArray::create();
    for (int i = 0; i < count; ++i) {
        // The size is part of the ID, so movie 5 of 1,000 (M1000-5) and movie 5 of 10,000
        // (M10000-5) do not share a poster link.
        const QString id = QStringLiteral("M%1-%2").arg(count).arg(i);
        auto movie = ZRMovieRepresentationOriginal::initWithURL(
            QUrl::fromLocalFile(QStringLiteral("/mnt/MovraBenchVolume/%1.mov").arg(id)), false);
        movie->setUniqueLibraryID(id);
        // The link bears the movie's unique ID as its name, so each movie has a poster path of its
        // own while the picture is stored once. If the name is already there, link() returns false
        // and the old entry stays.
        QFile::link(poster, posters + QLatin1Char('/') + id);
        library.movies.addObject(ZRValue(std::static_pointer_cast<ZRObject>(movie)));
    }
    library.group = ZRDictionary { { "Type", "Container" }, { "Name", "Bench" },
        { "Unique ID", QStringLiteral("G%1").arg(count) }, { "Children", library.movies } };
    return made.emplace(count, library).first->second;
}

// One view serves all benchmarks, so creating and showing the window is in none of their figures.
// It is never deleted, so each benchmark must leave it at its usual size and with the animation
// clock reset.
ZRGroupView& sharedView()
{
    static ZRGroupView* view = [] {
        auto* made = new ZRGroupView;
        made->resize(kViewport);
        made->show();
        QCoreApplication::processEvents();
        return made;
    }();
    return *view;
}

// The order matters: the old items go first, then the group is set and its movies added, and a
// single tiling at the end lays them all out.
void refill(ZRGroupView& view, const Library& library)
{
    view.clear();
    view.setRepresentedGroup(library.group);
    for (const ZRValue& movie : library.movies)
        view.addItem(movie);
    view.tileByAnimating(true);
}

// Reads the peak resident memory from Linux's process status: from "VmHWM:  123456 kB" it takes
// 123456. Without that file or line the result is 0. The mark does not fall during the run, so a
// later benchmark's figure includes the peaks of earlier ones.
long peakMemoryKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Sorts the caller's steps in place and turns seconds into milliseconds. Of 5 steps the median is
// entry 2, of 200 it is entry 100. Without steps both figures are left out.
void report(benchmark::State& state, std::vector<double>& steps, ZRGroupView& view)
{
    std::sort(steps.begin(), steps.end());
    if (!steps.empty()) {
        state.counters["median_ms"] = steps[steps.size() / 2] * 1000;
        state.counters["worst_ms"] = steps.back() * 1000;
    }
    state.counters["live_tiles"] = double(view.previewViews().size());
    state.counters["peak_MB"] = double(peakMemoryKilobytes()) / 1024.0;
}

void BM_ClearToFirstPaintedFrame(benchmark::State& state)
{
    const Library& library = libraryOf(int(state.range(0)));
    ZRGroupView& view = sharedView();
    std::vector<double> steps;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        refill(view, library);
        // repaint() paints at once, where update() would only queue the painting and leave it out
        // of the measured time.
        view.viewport()->repaint();
        steps.push_back(timer.nsecsElapsed() / 1e9);
        state.PauseTiming();
        // With the clock far ahead, one animation pass finishes the moves, so the next refill
        // starts from tiles at rest. The clock is shared by all views, hence the reset afterwards.
        // All this happens with the framework's timing paused and after the step was recorded.
        ZRGroupView::setAnimationClock([] { return 1.0e9; }); // let the refill's moves end
        view.animateProxies();
        ZRGroupView::setAnimationClock({});
        state.ResumeTiming();
    }
    report(state, steps, view);
}

// Scrolls down by the step and paints, from the top through the group.
void scrollSteps(benchmark::State& state, bool page)
{
    const Library& library = libraryOf(int(state.range(0)));
    ZRGroupView& view = sharedView();
    refill(view, library);
    QScrollBar* bar = view.verticalScrollBar();
    const int step = page ? bar->pageStep() : 161;
    bar->setValue(0);
    std::vector<double> steps;
    int largest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Goes back to the top when the next step would reach the end, so the steps keep
        // scrolling. With a maximum of 1000 and a step of 161 the values run 161, 322 ... 966 and
        // then 0, as 1127 is too far. The jump back is timed like any other step.
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        view.viewport()->repaint();
        steps.push_back(timer.nsecsElapsed() / 1e9);
        // Taken at each step because live_tiles in report() shows only the count at the last
        // position.
        largest = std::max(largest, int(view.previewViews().size()));
    }
    report(state, steps, view);
    state.counters["most_live_tiles"] = largest;
}

void BM_ScrollStepOfARow(benchmark::State& state) { scrollSteps(state, false); }
void BM_ScrollStepOfAPage(benchmark::State& state) { scrollSteps(state, true); }

void BM_RelayoutAfterAWidthChange(benchmark::State& state)
{
    const Library& library = libraryOf(int(state.range(0)));
    ZRGroupView& view = sharedView();
    refill(view, library);
    bool narrow = false;
    std::vector<double> steps;
    for (auto _ : state) {
        // The width alternates between 1100 and 1200, beginning with 1100, so each pass is a real
        // change and forces a new layout.
        narrow = !narrow;
        QElapsedTimer timer;
        timer.start();
        view.resize(kViewport.width() - (narrow ? 100 : 0), kViewport.height());
        view.viewport()->repaint();
        steps.push_back(timer.nsecsElapsed() / 1e9);
    }
    view.resize(kViewport);
    report(state, steps, view);
}

// A refill that moves every visible tile one place on; the clock stands in the
// middle of the move, so that every pass is a full step.
void BM_AnimationStep(benchmark::State& state)
{
    const Library& library = libraryOf(int(state.range(0)));
    ZRGroupView& view = sharedView();
    // The clock is fixed before the refills, so that the moves start at a known 10.0 and the later
    // 10.075 lies a known time after it.
    ZRGroupView::setAnimationClock([] { return 10.0; });
    refill(view, library);
    ZRArray shifted = ZRArray::create();
    // The last movie goes to the front and the others follow in order: A B C becomes C A B.
    shifted.addObject(library.movies.objectAtIndex(library.movies.count() - 1));
    for (qsizetype i = 0; i + 1 < library.movies.count(); ++i)
        shifted.addObject(library.movies.objectAtIndex(i));
    Library moved { library.group, shifted };
    refill(view, moved);
    ZRGroupView::setAnimationClock([] { return 10.075; });
    std::vector<double> steps;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        view.animateProxies();
        view.viewport()->repaint();
        steps.push_back(timer.nsecsElapsed() / 1e9);
    }
    // Read while the clock still stands in the move: 1 confirms that the timed passes had tiles
    // under way, 0 that nothing was moving.
    state.counters["moving"] = double(view.isAnimating());
    report(state, steps, view);
    // Ends the moves and frees the clock, as the next benchmark uses the same view.
    ZRGroupView::setAnimationClock([] { return 1.0e9; });
    view.animateProxies();
    ZRGroupView::setAnimationClock({});
}

// Starts with an arrow so that it continues the BENCHMARK(...) before it, and another call can
// follow. UseRealTime reports elapsed time instead of the main thread's processor time.
#define ZR_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_ClearToFirstPaintedFrame) ZR_SIZES->Iterations(5);
BENCHMARK(BM_ScrollStepOfARow) ZR_SIZES->Iterations(200);
BENCHMARK(BM_ScrollStepOfAPage) ZR_SIZES->Iterations(200);
BENCHMARK(BM_RelayoutAfterAWidthChange) ZR_SIZES->Iterations(20);
BENCHMARK(BM_AnimationStep) ZR_SIZES->Iterations(100);
} // namespace

int main(int argc, char** argv)
{
    // No setup is needed here, since libraryOf() and sharedView() build what they return on first
    // use.
    return ZRBenchMain(argc, argv, [] {});
}
