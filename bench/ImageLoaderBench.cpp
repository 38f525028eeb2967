// Thumbnails of 200 JPEG images: through the background loader (one reading
// worker, decoding on every core, answers on the main thread) against the same
// thumbnails made one at a time on the calling thread.

#include "ZRBenchSupport.h"
#include "foundation/images/ZRBackgroundImageLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {
constexpr int kImageCount = 200;

// Photos of a plausible size with enough detail that decoding costs something.
const QStringList& imagePaths()
{
    // The folder is static so that the images last until the program ends, when it is removed with
    // them. The list is filled only once, and the fixed seed makes the same photos on each run.
    static QTemporaryDir folder;
    static QStringList paths;
    if (paths.isEmpty()) {
        QRandomGenerator random(12345);
        for (int i = 0; i < kImageCount; ++i) {
            const QImage image = ZRBenchPhoto(i, random);
            paths.append(folder.filePath(QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
            image.save(paths.last(), "jpeg", 90);
        }
    }
    return paths;
}

// Receives the loader's answers. They come on the main thread while it processes events, so the
// plain ints need no lock.
class Counter : public QObject {
public:
    int answers = 0;
    int thumbnailPixels = 0;
    void store(const QImage& image, const ZRImageLoadRequest&)
    {
        ++answers;
        thumbnailPixels += image.width() * image.height();
    }
};

void BM_ThumbnailsThroughBackgroundLoader(benchmark::State& state)
{
    const QStringList& paths = imagePaths();
    // Made before the loop, so starting the loader is not part of the time.
    ZRBackgroundImageLoader loader;
    for (auto _ : state) {
        Counter counter;
        for (const QString& path : paths)
            loader.loadQuickLookPreviewImageForPath(path, &counter, ZRImageLoadCallbackTo(&Counter::store));
        // The answers need this thread's event loop to arrive. Waiting for all 200 also keeps the
        // counter alive until the last one has been stored.
        while (counter.answers < paths.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(counter.thumbnailPixels);
    }
    state.counters["cores"] = QThread::idealThreadCount();
    // Both benchmarks count images as items, so their rates can be compared directly.
    state.SetItemsProcessed(state.iterations() * paths.size());
}
// The work is done on other threads, which the main thread's processor time would miss, so elapsed
// time is reported.
BENCHMARK(BM_ThumbnailsThroughBackgroundLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailsOneAtATime(benchmark::State& state)
{
    const QStringList& paths = imagePaths();
    for (auto _ : state) {
        int pixels = 0;
        for (const QString& path : paths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            // Reading the file is part of the timed work here, as it is in the loader's benchmark.
            const QImage image = ZRBackgroundImageLoader::thumbnailImageFromData(
                file.readAll(), ZRBackgroundImageLoader::thumbnailMaximumSize());
            pixels += image.width() * image.height();
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(BM_ThumbnailsOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

// The photos are written during setup, and both benchmarks then find the list ready.
int main(int argc, char** argv) { return ZRBenchMain(argc, argv, [] { imagePaths(); }); }
