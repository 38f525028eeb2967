// A conversion end to end through movraconverter (start, request file, opening,
// export with the MPEG-4 (H.264) defaults, updates, exit) against the ffmpeg program
// converting the same clip with the same settings (libx264 at its constant quality
// 23, AAC at 128 kbit/s, the clip's size, rate and channels), on a clip of 10 s,
// 1280 x 720 H.264 with AAC sound. Prints the median wall-clock and CPU times of
// each (CPU: the children's user plus system time, steadier on a busy machine) and
// the ratios.
//
// Run: build/bin/ConverterBench [rounds]   (the tool is taken from beside it)

#include "ZRBenchSupport.h"
#include "foundation/movies/ZRConversionRequest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

struct Times {
    double wall = 0;
    double cpu = 0;
};

double childrenCPUSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the program to its end; nothing when it fails.
std::optional<Times> timed(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = childrenCPUSeconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return Times { timer.nsecsElapsed() / 1e9, childrenCPUSeconds() - cpuBefore };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/movraconverter");
    QTemporaryDir folder;
    const QString clip = folder.filePath("clip.mp4");
    const QStringList ffmpeg { "-nostdin", "-v", "error", "-y" };
    if (!timed("ffmpeg",
            ffmpeg
                + QStringList { "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-f", "lavfi", "-i",
                      "sine=frequency=440", "-t", "10", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt",
                      "yuv420p", "-c:a", "aac", clip })) {
        std::fprintf(stderr, "cannot make the clip with ffmpeg\n");
        return 1;
    }
    const ZRDictionary component = ZRBenchExportComponent(QStringLiteral("mp4-h264"));
    if (component.isNil() || !QFile::exists(tool)) {
        std::fprintf(stderr, "no MPEG-4 (H.264) exporter, or no %s\n", qPrintable(tool));
        return 1;
    }

    std::vector<double> toolWall, toolCPU, ffmpegWall, ffmpegCPU;
    for (int round = 0; round < rounds; ++round) {
        ZRConversionRequest request;
        request.uniqueID = QStringLiteral("Bench-%1").arg(round);
        request.moviePath = clip;
        request.snippetsPath = folder.filePath("snippets");
        request.component = component;
        const QString requestPath = folder.filePath(QStringLiteral("request-%1.plist").arg(round));
        if (!request.writeFile(requestPath))
            return 1;
        const std::optional<Times> converted = timed(tool, { requestPath });
        const std::optional<Times> reference = timed("ffmpeg",
            ffmpeg
                + QStringList { "-i", clip, "-c:v", "libx264", "-crf", "23", "-pix_fmt", "yuv420p", "-c:a", "aac",
                      "-b:a", "128k", folder.filePath("ffmpeg.mp4") });
        if (!converted || !reference) {
            std::fprintf(stderr, "a conversion failed\n");
            return 1;
        }
        toolWall.push_back(converted->wall);
        toolCPU.push_back(converted->cpu);
        ffmpegWall.push_back(reference->wall);
        ffmpegCPU.push_back(reference->cpu);
        QFile::remove(folder.filePath(ZRConversionRequest::outputFileName(request.uniqueID, "mp4")));
    }
    std::printf("10 s 1280x720 clip to MPEG-4 (H.264), median of %d rounds\n", rounds);
    std::printf("%-16s %10s %10s\n", "", "wall s", "CPU s");
    std::printf("%-16s %10.3f %10.3f\n", "movraconverter", median(toolWall), median(toolCPU));
    std::printf("%-16s %10.3f %10.3f\n", "ffmpeg", median(ffmpegWall), median(ffmpegCPU));
    std::printf("%-16s %10.2f %10.2f\n", "ratio", median(toolWall) / median(ffmpegWall),
        median(toolCPU) / median(ffmpegCPU));
    return 0;
}
