// Loading (with the refresh that follows it) and saving a library folder of
// 1,000, 10,000 and 100,000 movies in a few groups: seconds for each and the peak
// memory of the process while it ran, so the growth with size shows.

#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Resets the peak resident size of the process (Linux), so that each size
// measures its own peak.
void resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The peak resident size in megabytes.
double peakMemoryMegabytes()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// A library folder holding an index with the movies spread over 20 groups.
void writeLibrary(const QString& folder, int movies)
{
    ZRArray groups = ZRArray::create();
    for (int g = 0; g < 20; ++g) {
        ZRArray children = ZRArray::create();
        for (int i = g; i < movies; i += 20) {
            ZRDictionary tags { { "genre",
                ZRDictionary { { "Tag", "Genre" }, { "Value", i % 3 ? "Drama" : "Comedy" } } } };
            children.addObject(
                ZRDictionary { { "Path", folder + QStringLiteral("/Group %1/Movie %2.mov").arg(g).arg(i) },
                    { "Relative Path", QStringLiteral("/Group %1/Movie %2.mov").arg(g).arg(i) },
                    { "User Settings",
                        ZRDictionary { { "Unique ID", QStringLiteral("MOVIE-%1").arg(i) },
                            { "Name", QStringLiteral("Movie %1").arg(i) }, { "Rating", i % 6 }, { "Counter", i % 9 },
                            { "Duration", 60.0 + i % 3600 }, { "Added Timestamp", ZRDate::fromReferenceDateSeconds(i) },
                            { "Tags", tags } } } });
        }
        groups.addObject(ZRDictionary { { "Type", "Container" }, { "Name", QStringLiteral("Group %1").arg(g) },
            { "Unique ID", QStringLiteral("GROUP-%1").arg(g) }, { "Children", children } });
    }
    const ZRDictionary moviesSection { { "Type", "Container" }, { "Library Section", "Movies" },
        { "Unique ID", "MOVIES" }, { "Children", groups } };
    const ZRArray records { ZRDictionary { { "Type", "Container" }, { "Top Level", "Library" }, { "Unique ID", "LIB" },
        { "Children", ZRArray { moviesSection } } } };
    QDir().mkpath(folder + QStringLiteral("/Movra.library"));
    ZRPropertyList::writeFile(records, folder + QStringLiteral("/Movra.library/Movra.libraryindex"));
}

void BM_LoadAndSaveLibrary(benchmark::State& state)
{
    const int movies = int(state.range(0));
    QTemporaryDir folder;
    writeLibrary(folder.path(), movies);
    ZRUserDefaults::standardUserDefaults().setObject(folder.path(), QStringLiteral("Library Path"));
    ZRMainController& controller = *ZRMainController::defaultController();
    double loadSeconds = 0;
    double refreshSeconds = 0;
    double saveSeconds = 0;
    resetPeakMemory();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        controller.loadLibraryWithDatabase({}, false);
        loadSeconds += timer.nsecsElapsed() / 1e9;
        // Loading ends with a refresh; one more shows the refresh on its own.
        timer.restart();
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        refreshSeconds += timer.nsecsElapsed() / 1e9;
        timer.restart();
        if (!controller.saveLibrary())
            state.SkipWithError("the save failed");
        saveSeconds += timer.nsecsElapsed() / 1e9;
    }
    state.counters["load s"] = loadSeconds / double(state.iterations());
    state.counters["refresh s"] = refreshSeconds / double(state.iterations());
    state.counters["save s"] = saveSeconds / double(state.iterations());
    state.counters["peak MB"] = peakMemoryMegabytes();
    state.counters["movies"] = double(controller.nonProxyUnfilteredMovieRepresentations().count());
}
BENCHMARK(BM_LoadAndSaveLibrary)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] { ZRMainController::makeDefaultController(); });
}
