// The player: from choosing a movie to its first picture in a movie view (first
// open, a movie already open in the pool, a movie with five editing steps) beside a
// bare libmpv core loading the same file, and the CPU time per shown frame of 1080p30
// playback (hovering controls hidden and shown) beside `ffmpeg -f null` decoding it.
// The drawing is OpenGL where the platform has it (run under Xvfb with
// QT_QPA_PLATFORM=xcb), else libmpv's software renderer (offscreen, the default).
//
// Run: build/bin/PlayerBench  (makes its clips in a temporary folder first)

#include "ZRBenchSupport.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "platform/player/ZRMoviePlayer.h"
#include "platform/player/ZRMoviePlayerRenderer.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <mpv/client.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

QString clip;      // 10 s 1280x720 H.264 with AAC
QString fullHD;    // 6 s 1920x1080 at 30 frames per second
QString snippetClip; // 1 s, pasted by the editing steps
QTemporaryDir* folder = nullptr;

bool makeClip(const QString& path, const QString& source, const QString& seconds)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
        { "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-f", "lavfi", "-i", "sine=frequency=440",
            "-t", seconds, "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", path });
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void processEventsUntil(const std::function<bool()>& done, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A view that shows movies, as the player's does.
ZRMovieView& view()
{
    static ZRMovieView* shown = [] {
        auto* made = new ZRMovieView;
        made->resize(640, 360);
        made->show();
        return made;
    }();
    return *shown;
}

// Shows the movie and waits for its first drawn picture.
bool showUntilFirstFrame(const std::shared_ptr<ZRMovie>& movie)
{
    const quint64 before = view().drawnFrameCount();
    view().setMovie(movie);
    processEventsUntil([&] { return view().drawnFrameCount() > before && view().player()->isLoaded(); });
    return view().drawnFrameCount() > before;
}

void chooseToFirstFrame(benchmark::State& state, int kind)
{
    std::shared_ptr<ZRMovie> pooled;
    ZRPlatformMovie snippet;
    if (kind == 1)
        pooled = ZRMovie::initWithURL(QUrl::fromLocalFile(clip));
    if (kind == 2)
        snippet.openFile(snippetClip);
    for (auto _ : state) {
        std::shared_ptr<ZRMovie> movie = pooled ? pooled : ZRMovie::initWithURL(QUrl::fromLocalFile(clip));
        if (!movie) {
            state.SkipWithError("cannot open the clip");
            return;
        }
        if (kind == 2) {
            const auto at = [](double seconds) { return ZRMovieTime::fromSeconds(seconds, 600); };
            ZRMovieEditing::trimToTimeRange(*movie, { at(1), at(8) });
            ZRMovieEditing::deleteTimeRange(*movie, { at(2), at(1) });
            ZRMovieEditing::pasteMovie(*movie, snippet, at(3));
            ZRMovieEditing::setAngle(*movie, 90, 0);
            ZRMovieEditing::setVisibleArea(
                *movie, ZRDictionary { { "x", 0.0 }, { "y", 0.0 }, { "w", 1.0 }, { "h", 0.5 } }, 90);
        }
        if (!showUntilFirstFrame(movie)) {
            state.SkipWithError("no picture");
            return;
        }
        state.PauseTiming();
        view().setMovie(nullptr);
        state.ResumeTiming();
    }
    state.SetLabel(view().drawsWithOpenGL() ? "OpenGL" : "software");
}

// A core of its own with the same options, loading the file and drawing its first
// picture with the software renderer: the floor.
void bareCoreToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        ZRMoviePlayer player;
        ZRMoviePlayerRenderer renderer(&player);
        bool drawn = false;
        QObject::connect(&renderer, &ZRMoviePlayerRenderer::frameReady, [&] {
            if (renderer.takeFrameUpdate() && !renderer.renderImage(QSize(640, 360)).isNull())
                drawn = true;
        });
        player.load(clip, 0);
        processEventsUntil([&] { return drawn; });
        if (!drawn) {
            state.SkipWithError("no picture");
            return;
        }
    }
}

void playback(benchmark::State& state, bool controlsShown)
{
    auto movie = ZRMovie::initWithURL(QUrl::fromLocalFile(fullHD));
    ZRMovieView& shown = view();
    shown.resize(1280, 720);
    ZRPlaybackControlWindow controls;
    if (controlsShown) {
        controls.setParentWindow(&shown);
        controls.setGeometry(QRect(shown.mapToGlobal(QPoint(340, 600)), QSize(600, 63)));
        controls.show();
    }
    double cpu = 0;
    quint64 frames = 0;
    for (auto _ : state) {
        if (!showUntilFirstFrame(movie)) {
            state.SkipWithError("no picture");
            return;
        }
        const quint64 before = shown.drawnFrameCount();
        const double start = cpuSeconds();
        shown.play();
        processEventsUntil([&] { return shown.player()->hasEnded(); });
        cpu += cpuSeconds() - start;
        frames += shown.drawnFrameCount() - before;
        state.PauseTiming();
        shown.setMovie(nullptr);
        movie->setCurrentTime(ZRMovieTime::fromSeconds(0, 600));
        state.ResumeTiming();
    }
    shown.resize(640, 360);
    state.counters["cpu_ms_per_frame"] = frames ? cpu * 1000 / double(frames) : 0;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.SetLabel(shown.drawsWithOpenGL() ? "OpenGL" : "software");
}

void ffmpegDecoding(benchmark::State& state)
{
    double cpu = 0;
    for (auto _ : state) {
        rusage before {}, after {};
        getrusage(RUSAGE_CHILDREN, &before);
        QProcess process;
        process.start(QStringLiteral("ffmpeg"), { "-nostdin", "-v", "error", "-i", fullHD, "-f", "null", "-" });
        process.waitForFinished(600000);
        getrusage(RUSAGE_CHILDREN, &after);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        cpu += seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1000 / (180.0 * double(state.iterations()));
}

} // namespace

BENCHMARK_CAPTURE(chooseToFirstFrame, first_open, 0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(chooseToFirstFrame, pooled, 1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(chooseToFirstFrame, five_editing_steps, 2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(bareCoreToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(playback, controls_hidden, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(playback, controls_shown, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ffmpegDecoding)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        folder = new QTemporaryDir;
        clip = folder->filePath(QStringLiteral("clip.mp4"));
        fullHD = folder->filePath(QStringLiteral("1080p30.mp4"));
        snippetClip = folder->filePath(QStringLiteral("snippet.mp4"));
        if (!makeClip(clip, QStringLiteral("testsrc2=size=1280x720:rate=25"), QStringLiteral("10"))
            || !makeClip(fullHD, QStringLiteral("testsrc2=size=1920x1080:rate=30"), QStringLiteral("6"))
            || !makeClip(snippetClip, QStringLiteral("smptebars=size=1280x720:rate=25"), QStringLiteral("1")))
            std::fprintf(stderr, "cannot make the clips with ffmpeg\n");
    });
}
