// How long exporting an edited movie takes through the export writer (decode,
// libavfilter, the movie layer's drawing of rotation and crop, encode) against the
// ffmpeg program doing the same turn and crop with its own filters, on one clip of
// 10 s, 1280 x 720 H.264 with AAC audio, exported as MPEG-4 (H.264) with defaults.
//
// Run: build/bin/ExportBench  (makes its clip in a temporary folder first)

#include "ZRBenchSupport.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString clip;
QString folder;

bool run(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList { "-nostdin", "-v", "error", "-y" } + arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void exportThroughTheWriter(benchmark::State& state, bool edited)
{
    const ZRDictionary component = ZRBenchExportComponent(QStringLiteral("mp4-h264"));
    const ZRArray steps { ZRDictionary { { "Action", "Set Angle" }, { "Angle", 90 } },
        ZRDictionary { { "Action", "Set Visible Area" },
            { "Area", ZRDictionary { { "x", 0.0 }, { "y", 0.0 }, { "w", 1.0 }, { "h", 0.5 } } } } };
    for (auto _ : state) {
        ZRPlatformMovie movie;
        if (!movie.openFile(clip)) {
            state.SkipWithError("cannot open the clip");
            return;
        }
        if (edited)
            ZRMovieEditing::performEditingSteps(movie, steps, {}, {});
        if (!ZRMovieConversion::exportToPath(movie, folder + "/writer.mp4", component, {})) {
            state.SkipWithError("export failed");
            return;
        }
    }
}

void exportThroughFFmpeg(benchmark::State& state, bool edited)
{
    QStringList arguments { "-i", clip };
    if (edited)
        arguments += { "-vf", "transpose=clock,crop=iw:ih/2:0:ih/2" };
    arguments += { "-c:v", "libx264", "-c:a", "aac", folder + "/ffmpeg.mp4" };
    for (auto _ : state)
        if (!run(arguments)) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
}

} // namespace

BENCHMARK_CAPTURE(exportThroughTheWriter, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(exportThroughFFmpeg, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(exportThroughTheWriter, turnedAndCropped, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(exportThroughFFmpeg, turnedAndCropped, true)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QTemporaryDir temporary;
    folder = temporary.path();
    clip = folder + "/clip.mp4";
    if (!run({ "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-f", "lavfi", "-i", "sine=frequency=440", "-t",
            "10", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", clip })) {
        std::fprintf(stderr, "cannot make the clip with ffmpeg\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
