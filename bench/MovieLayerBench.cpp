// How long it takes to learn a movie's duration and natural size and to grab one
// poster frame at 10 % of it: through the movie layer in this process, against the
// ffprobe and ffmpeg programs run once each per movie, on the same 100 clips.
//
// Run: build/bin/MovieLayerBench  (makes its clips in a temporary folder first)

#include "ZRBenchSupport.h"

#include "platform/movie/ZRPlatformMovie.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kClipCount = 100;

// main fills the clips and the folder before it runs the benchmarks, which leave their seconds
// here for the summary. A value still at 0 means that side did not finish.
QStringList clips;
QString framesFolder;
double layerSeconds = 0;
double toolSeconds = 0;

void BM_MovieLayer(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const QString& clip : clips) {
            // A new movie for each clip, so the cost of opening is paid every time, as it is by
            // programs started per clip.
            ZRPlatformMovie movie;
            if (!movie.openFile(clip)) {
                state.SkipWithError("cannot open a clip");
                // Returning here leaves layerSeconds at 0, so main prints no comparison from a
                // partial run.
                return;
            }
            const ZRMovieTime duration = movie.duration();
            const QSizeF size = movie.naturalSize();
            // A tenth of the time value at an unchanged scale is a tenth of the duration: 6000 at
            // scale 600 is 10 s, and 600 at scale 600 is 1 s.
            const QImage poster
                = movie.frameImageAtTime(ZRMovieTime::make(duration.timeValue / 10, duration.timeScale));
            if (poster.isNull() || size.isEmpty()) {
                state.SkipWithError("no poster frame");
                return;
            }
            benchmark::DoNotOptimize(poster.constBits());
        }
        layerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms per movie"] = layerSeconds * 1000 / clips.size();
}

void BM_FFprobeAndFFmpeg(benchmark::State& state)
{
    // 0.1 is the same tenth of the duration as above; the two must change together.
    ZRBenchProbeAndGrabClips(state, clips, 0.1, framesFolder, &toolSeconds);
}

// Real time is used because the work of child processes does not show in this process's CPU time.
BENCHMARK(BM_MovieLayer)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFprobeAndFFmpeg)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object is made, which picks its platform then. A value
    // the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    framesFolder = folder.path();
    std::printf("making %d clips in %s ...\n", kClipCount, qPrintable(folder.path()));
    clips = ZRBenchMakeClips(folder.path(), kClipCount);
    if (!folder.isValid() || clips.isEmpty()) {
        std::fprintf(stderr, "cannot make the clips with ffmpeg\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both sides must have run: a filter can leave one at 0, and the ratio divides by
    // layerSeconds.
    if (layerSeconds > 0 && toolSeconds > 0)
        std::printf("\nduration, natural size and a poster frame at 10 %% of %lld clips:\n"
                    "  movie layer, one process:      %8.1f ms (%.2f ms per movie)\n"
                    "  ffprobe + ffmpeg per clip:     %8.1f ms (%.2f ms per movie)\n"
                    "  ratio (programs / layer):      %8.1f\n",
            qlonglong(clips.size()), layerSeconds * 1000, layerSeconds * 1000 / clips.size(), toolSeconds * 1000,
            toolSeconds * 1000 / clips.size(), toolSeconds / layerSeconds);
    return 0;
}
