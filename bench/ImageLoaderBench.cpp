// Thumbnails of 200 JPEG images: through the background loader (one reading
// worker, decoding on every core, answers on the main thread) against the same
// thumbnails made one at a time on the calling thread.

#include "foundation/ZRBackgroundImageLoader.h"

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
    static QTemporaryDir folder;
    static QStringList paths;
    if (paths.isEmpty()) {
        QRandomGenerator random(12345);
        for (int i = 0; i < kImageCount; ++i) {
            QImage image(1600, 1200, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, 1600, 1200);
            gradient.setColorAt(0, QColor::fromHsv(i % 360, 200, 230));
            gradient.setColorAt(1, QColor::fromHsv((i * 7) % 360, 180, 90));
            painter.fillRect(image.rect(), gradient);
            for (int n = 0; n < 400; ++n) {
                painter.setBrush(QColor::fromRgb(random.generate()));
                painter.drawEllipse(QPointF(random.bounded(1600), random.bounded(1200)), random.bounded(60) + 5, random.bounded(60) + 5);
            }
            painter.end();
            paths.append(folder.filePath(QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
            image.save(paths.last(), "jpeg", 90);
        }
    }
    return paths;
}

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
    ZRBackgroundImageLoader loader;
    for (auto _ : state) {
        Counter counter;
        for (const QString& path : paths)
            loader.loadQuickLookPreviewImageForPath(path, &counter, ZRImageLoadCallbackTo(&Counter::store));
        while (counter.answers < paths.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(counter.thumbnailPixels);
    }
    state.counters["cores"] = QThread::idealThreadCount();
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK(BM_ThumbnailsThroughBackgroundLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailsOneAtATime(benchmark::State& state)
{
    const QStringList& paths = imagePaths();
    for (auto _ : state) {
        int pixels = 0;
        for (const QString& path : paths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    imagePaths();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
