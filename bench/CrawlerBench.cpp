// How long new movies take to get their durations and posters: 100 clips queued
// for the crawler and crawled end to end (the controller starts movracrawler with
// batches of ten, the answers come back over the crawler connection and become
// durations and saved posters), beside ffprobe plus `ffmpeg -ss P -frames:v 1` per
// clip; and the cost of one run that has nothing to decode.
//
// Run: build/bin/CrawlerBench  (makes its clips first; uses a D-Bus session bus of
// its own, so that it never meets a running Movra)

#include "ZRBenchSupport.h"

#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kClipCount = 100;
constexpr int kEmptyRuns = 10;

QStringList clips;
QString workFolder;
double crawlerSeconds = 0;
double toolSeconds = 0;
double emptyRunSeconds = 0;
int movieSerial = 0;

ZRMainController& controller() { return *ZRMainController::defaultController(); }

bool crawlingIsDone() { return controller().crawlerQueue().isEmpty() && controller().currentCrawlers().isEmpty(); }

// Crawls new library movies of the files; false when not all of them were done in
// time or one failed.
bool crawl(const QStringList& paths, bool expectLemons)
{
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    for (const QString& path : paths) {
        movies.append(ZRMovieRepresentationOriginal::movieRepresentationWithPath(path));
        movies.last()->setUniqueLibraryID(QStringLiteral("BENCH-%1").arg(++movieSerial));
        controller().addCrawler(ZRValue(movies.last()));
    }
    controller().continueCrawling();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!crawlingIsDone() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    for (const auto& movie : movies) {
        if (movie->isBeingCrawled() || movie->isLemon() != expectLemons)
            return false;
    }
    return true;
}

void BM_CrawlerEndToEnd(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!crawl(clips, false)) {
            state.SkipWithError("a clip was not crawled");
            return;
        }
        crawlerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms per movie"] = crawlerSeconds * 1000 / clips.size();
}

void BM_FFprobeAndFFmpeg(benchmark::State& state)
{
    ZRBenchProbeAndGrabClips(state, clips, 0.05, workFolder, &toolSeconds);
}

// One run of the tool for one file that is no movie: the process, the connection
// and one answer, with nothing decoded.
void BM_EmptyRun(benchmark::State& state)
{
    const QString path = workFolder + QStringLiteral("/no movie.mov");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("no movie");
    file.close();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < kEmptyRuns; ++run) {
            if (!crawl({ path }, true)) {
                state.SkipWithError("the run did not answer");
                return;
            }
        }
        emptyRunSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kEmptyRuns;
    }
    state.counters["ms per run"] = emptyRunSeconds * 1000;
}

BENCHMARK(BM_CrawlerEndToEnd)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFprobeAndFFmpeg)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyRun)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void printFigures()
{
    if (crawlerSeconds <= 0 || toolSeconds <= 0)
        return;
    std::printf("\nduration and a preview frame at 5 %% of %lld clips:\n"
                "  controller + movracrawler:     %8.1f ms (%.2f ms per movie, posters saved)\n"
                "  ffprobe + ffmpeg per clip:     %8.1f ms (%.2f ms per movie)\n"
                "  ratio (programs / crawler):    %8.1f\n"
                "  one run without work:          %8.1f ms\n",
        qlonglong(clips.size()), crawlerSeconds * 1000, crawlerSeconds * 1000 / clips.size(), toolSeconds * 1000,
        toolSeconds * 1000 / clips.size(), toolSeconds / crawlerSeconds, emptyRunSeconds * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QProcess bus;
    QTemporaryDir folder;
    workFolder = folder.path();
    ZRBenchMain(
        argc, argv,
        [&] {
            bus.start(QStringLiteral("dbus-daemon"), { "--session", "--nofork", "--print-address=1" });
            if (!bus.waitForStarted() || !bus.waitForReadyRead(10000)) {
                std::fprintf(stderr, "cannot start dbus-daemon\n");
                std::exit(1);
            }
            const QString address = QString::fromUtf8(bus.readLine()).trimmed();
            qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8()); // for movracrawler
            ZRMainController::makeDefaultController();
            if (!controller().establishCrawlerServer(QDBusConnection::connectToBus(address, QStringLiteral("bench")))) {
                std::fprintf(stderr, "cannot establish crawler server\n");
                std::exit(1);
            }
            controller().setMayContinueCrawling(true);
            std::printf("making %d clips in %s ...\n", kClipCount, qPrintable(folder.path()));
            clips = ZRBenchMakeClips(folder.path(), kClipCount);
            if (clips.isEmpty()) {
                std::fprintf(stderr, "cannot make the clips with ffmpeg\n");
                std::exit(1);
            }
        },
        [&] {
            controller().stopCrawlingAndWaitUntilDone(true);
            controller().invalidateCrawlerServer();
            printFigures();
        });
    bus.kill();
    bus.waitForFinished();
    return 0;
}
