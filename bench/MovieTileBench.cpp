// Hover previews of movie tiles: from the preview timer firing to the first drawn
// picture, and the stop, in the tile's way (a new core per hover, ended at the
// stop) beside a movie view that keeps its core between hovers; then the memory and
// threads of the process after 200 hovers of each kind, so a core or thread left
// behind shows. The grid's own figures with these tiles at 100,000 movies come from
// GroupViewBench.
//
// Run: build/bin/MovieTileBench  (makes its clips in a temporary folder first;
// QT_QPA_PLATFORM=xcb under Xvfb draws with OpenGL, offscreen with the software
// renderer)

#include "ZRBenchSupport.h"
#include "support/ZRHover.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "browser/tiles/ZRMoviePreviewMovieView.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/player/ZRMoviePlayer.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

QTemporaryDir* folder = nullptr;
QStringList clips;
ZRArray movies;
ZRGroupView* grid = nullptr;

void processEventsUntil(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

long statusValue(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

ZRMoviePreviewView* tileAt(int index)
{
    return qobject_cast<ZRMoviePreviewView*>(grid->movieProxies()[size_t(index)]->view());
}

void pointAtPicture(ZRMoviePreviewView* tile) { ZRSendHover(tile, tile->previewFrame().center()); }

void prepare()
{
    folder = new QTemporaryDir;
    clips = ZRBenchMakeClips(folder->path(), 4);
    if (clips.isEmpty())
        qFatal("ffmpeg could not make the clips");
    // The timer is fired by hand; a pointer at rest never starts one itself.
    ZRUserDefaults::standardUserDefaults().setDouble(3600, QStringLiteral("Hover Preview Delay"));
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Hide Preview Controls"));
    movies = ZRArray::create();
    for (int index = 0; index < clips.size(); ++index) {
        auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(clips[index]);
        movie->setUniqueLibraryID(QStringLiteral("Clip%1").arg(index));
        movie->setDuration(5);
        movies.addObject(ZRValue(movie));
    }
    grid = new ZRGroupView;
    grid->resize(900, 500);
    grid->setRepresentedGroup(ZRDictionary { { "Type", "Container" }, { "Unique ID", "Clips" }, { "Children", movies } });
    for (const ZRValue& movie : movies)
        grid->addItem(movie);
    grid->show();
    grid->activateWindow();
    processEventsUntil([] { return grid->isActiveWindow(); }, 5000);
    grid->tileByAnimating(false);
}

void report(benchmark::State& state, std::vector<double>& steps, const char* name)
{
    std::sort(steps.begin(), steps.end());
    if (steps.empty())
        return;
    state.counters[std::string(name) + "_median_ms"] = steps[steps.size() / 2] * 1000;
    state.counters[std::string(name) + "_worst_ms"] = steps.back() * 1000;
}

// The figures of one run of hovers: the times to the first picture and of the
// stops, and the process's memory and threads from its start.
struct HoverFigures {
    std::vector<double> starts;
    std::vector<double> stops;
    long residentBefore = statusValue("VmRSS:");
    long threadsBefore = statusValue("Threads:");

    void report(benchmark::State& state)
    {
        ::report(state, starts, "first_frame");
        ::report(state, stops, "stop");
        state.counters["rss_growth_MB"] = double(statusValue("VmRSS:") - residentBefore) / 1024.0;
        state.counters["threads_after"] = double(statusValue("Threads:"));
        state.counters["thread_growth"] = double(statusValue("Threads:") - threadsBefore);
    }
};

// The tiles' way: each hover makes its core, each stop ends it.
void BM_HoverNewCorePerPreview(benchmark::State& state)
{
    HoverFigures figures;
    int index = 0;
    for (auto _ : state) {
        ZRMoviePreviewView* tile = tileAt(index++ % int(clips.size()));
        pointAtPicture(tile);
        QElapsedTimer timer;
        timer.start();
        tile->playPreviewMovieAfterDelay();
        ZRMoviePreviewMovieView* view = tile->moviePreviewMovieView();
        const quint64 before = view ? view->drawnFrameCount() : 0;
        processEventsUntil([&] { return view && view->drawnFrameCount() > before; });
        figures.starts.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        tile->stopPreviewMovieAndHide(true);
        figures.stops.push_back(timer.nsecsElapsed() / 1e9);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(tile, &leave);
    }
    QCoreApplication::processEvents();
    figures.report(state);
}

// The other way, measured beside it: one movie view per tile that keeps its core
// and only unloads at the stop.
void BM_HoverKeptCore(benchmark::State& state)
{
    std::vector<ZRMovieView*> views;
    for (int index = 0; index < clips.size(); ++index) {
        auto* view = new ZRMoviePreviewMovieView(tileAt(index));
        view->setGeometry(tileAt(index)->previewFrame().toRect());
        view->show();
        views.push_back(view);
    }
    HoverFigures figures;
    int index = 0;
    for (auto _ : state) {
        const int which = index++ % int(clips.size());
        ZRMovieView* view = views[size_t(which)];
        const auto movie = movies.objectAtIndex(which).objectAs<ZRMovieRepresentationPrototype>();
        QElapsedTimer timer;
        timer.start();
        const quint64 before = view->drawnFrameCount();
        view->setMovie(movie->movieInstanceOnly(false, false));
        view->play();
        processEventsUntil([&] { return view->drawnFrameCount() > before; });
        figures.starts.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        view->pause();
        view->setMovie(nullptr);
        figures.stops.push_back(timer.nsecsElapsed() / 1e9);
    }
    figures.report(state);
    state.counters["kept_cores"] = double(views.size());
    for (ZRMovieView* view : views)
        delete view;
}

BENCHMARK(BM_HoverNewCorePerPreview)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HoverKeptCore)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, prepare, [] {
        delete grid;
        delete folder;
    });
}
