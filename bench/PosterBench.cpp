// Posters of 200 movies made from their raw images (1600x1200 JPEGs; every second
// movie turned a quarter, every third cropped to a visible area, every fifth with
// an aspect ratio), scaled for 160x120 previews: through the movie-image loader
// (one reading worker, decoding and poster construction on every core, answers to
// the movies on the main thread) against the same posters made one at a time on
// the calling thread.

#include "ZRBenchSupport.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {
constexpr int kMovieCount = 200;
const QSizeF kPreviewSize(160, 120);

// The URL is kept beside the movie because both benchmarks start from the raw image file, one
// handing the URL to the loader and the other opening the file itself.
struct BenchMovie {
    std::shared_ptr<ZRMovieRepresentationOriginal> movie;
    QUrl url;
};

const QList<BenchMovie>& movies()
{
    // Static, so that the JPEGs outlive this call: both benchmarks read them from disk again in
    // each iteration.
    static QTemporaryDir folder;
    static QList<BenchMovie> list;
    // Only the first call builds the list. Both benchmarks call this before their loops, so making
    // the images is never timed.
    if (!list.isEmpty())
        return list;
    QRandomGenerator random(2026);
    for (int i = 0; i < kMovieCount; ++i) {
        const QImage image = ZRBenchPhoto(i, random);
        const QString path = folder.filePath(QStringLiteral("movie-%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        image.save(path, "jpeg", 90);
        BenchMovie entry { ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false),
            QUrl::fromLocalFile(path) };
        // The settings are changed through this handle and not handed back, so the benchmark
        // relies on it sharing the movie's own dictionary.
        ZRDictionary settings = entry.movie->userSettings();
        // The three conditions overlap to mix the work: movie 7 gets no setting, movie 6 is turned
        // and cropped, and movie 30 has all three.
        if (i % 2 == 0)
            settings.setInteger(90, ZRMovieUserSettings::Angle);
        if (i % 3 == 0)
            settings.setObject(ZRDictionary { { QStringLiteral("x"), 0.1 }, { QStringLiteral("y"), 0.2 },
                                   { QStringLiteral("w"), 0.7 }, { QStringLiteral("h"), 0.6 } },
                ZRMovieUserSettings::VisibleArea);
        if (i % 5 == 0)
            settings.setFloat(0.5625f, ZRMovieUserSettings::AspectRatio);
        list.append(entry);
    }
    return list;
}

void BM_PostersThroughMovieImageLoader(benchmark::State& state)
{
    const QList<BenchMovie>& list = movies();
    ZRBackgroundMovieRepresentationImageLoader loader;
    // The same limit as in BM_PostersOneAtATime; the two times compare only while both scale to
    // one size.
    loader.setMaximumSize(kPreviewSize);
    for (auto _ : state) {
        for (const BenchMovie& entry : list) {
            // Posters kept from the previous iteration would satisfy the count below at once, and
            // nothing would be measured.
            entry.movie->uncacheImages();
            loader.loadImageAtURLAsPosterImageFromRawImageForMovieRepresentation(entry.url, entry.movie);
        }
        qsizetype done = 0;
        while (done < list.size()) {
            // The answers reach the movies on this thread, so events must run here for the count
            // to rise.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            // Counted afresh from the movies each time, so the posters may arrive in any order.
            done = std::count_if(list.begin(), list.end(), [](const BenchMovie& entry) {
                return !entry.movie->posterImageInstanceOnly(true, false, false, false).isNull();
            });
        }
    }
    state.counters["cores"] = QThread::idealThreadCount();
    state.SetItemsProcessed(state.iterations() * list.size());
}
// Wall time, because the CPU time of the main thread would miss the work of the loader's threads.
BENCHMARK(BM_PostersThroughMovieImageLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostersOneAtATime(benchmark::State& state)
{
    const QList<BenchMovie>& list = movies();
    for (auto _ : state) {
        qint64 pixels = 0;
        for (const BenchMovie& entry : list) {
            // Reading and decoding stay inside the timed loop, since the loader has to do both as
            // well.
            QFile file(entry.url.toLocalFile());
            file.open(QIODevice::ReadOnly);
            const QImage image = QImage::fromData(file.readAll());
            const ZRDictionary settings = entry.movie->userSettings();
            const QImage poster = ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(
                image, settings, settings.integerForKey(ZRMovieUserSettings::Angle), kPreviewSize);
            // The sum depends on each poster, which gives DoNotOptimize one value to keep.
            pixels += poster.width() * poster.height();
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(BM_PostersOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] { movies(); });
}
