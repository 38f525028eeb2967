// Loading (with the refresh that follows it and the events it posts) and saving a
// library folder of 1,000, 10,000 and 100,000 movies in a few groups: seconds for
// each and the peak memory of the process, so the growth with size shows. The first
// pass of each size is a start-up (the library before it is emptied and its memory
// given back first): its peak is what a start-up holds. The second pass loads the
// folder again over the library of the first, as changing libraries does, and so
// holds the old library and the new one at once for a while: its peak is printed
// apart. The end of the run prints each size in one line: load, refresh and save,
// their sum, both peaks and the start-up's memory per 1,000 movies.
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

#include <cstdio>
#include <map>

#include <malloc.h>

namespace {

struct ZRSizeFigures {
    double load = 0, refresh = 0, save = 0, startUpPeakMegabytes = 0, reloadPeakMegabytes = 0;
};
// The figures of each size's last run, for the summary.
std::map<int, ZRSizeFigures>& figures()
{
    static std::map<int, ZRSizeFigures> figures;
    return figures;
}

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
                            { "Duration", 60.0 + i % 3600 }, { "Added Timestamp", ZRDate::fromReferenceDateSeconds(i).secondsSince1970 },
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
    // A start-up has no library before it: the previous size's is dropped and its
    // memory given back before the peak is measured.
    controller.setLibrary(ZRArray::create());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    malloc_trim(0);
    resetPeakMemory();
    double loadSeconds = 0;
    double refreshSeconds = 0;
    double saveSeconds = 0;
    double startUpPeak = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        controller.loadLibraryWithDatabase({}, false);
        // The new movies' requests after the current event run before anything else.
        QCoreApplication::sendPostedEvents();
        loadSeconds += timer.nsecsElapsed() / 1e9;
        // Loading ends with a refresh; one more shows the refresh on its own.
        timer.restart();
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        refreshSeconds += timer.nsecsElapsed() / 1e9;
        timer.restart();
        if (!controller.saveLibrary())
            state.SkipWithError("the save failed");
        saveSeconds += timer.nsecsElapsed() / 1e9;
        if (startUpPeak == 0) {
            startUpPeak = peakMemoryMegabytes();
            resetPeakMemory();
        }
    }
    const double iterations = double(state.iterations());
    ZRSizeFigures& size = figures()[movies];
    size = { loadSeconds / iterations, refreshSeconds / iterations, saveSeconds / iterations, startUpPeak,
        peakMemoryMegabytes() };
    state.counters["load s"] = size.load;
    state.counters["refresh s"] = size.refresh;
    state.counters["save s"] = size.save;
    state.counters["start-up peak MB"] = size.startUpPeakMegabytes;
    state.counters["reload peak MB"] = size.reloadPeakMegabytes;
    state.counters["movies"] = double(controller.nonProxyUnfilteredMovieRepresentations().count());
}

void printSummary()
{
    std::printf("\n%8s %8s %10s %8s %14s %16s %15s %13s\n", "movies", "load s", "(refresh)", "save s",
        "load + save s", "start-up peak MB", "reload peak MB", "MB per 1,000");
    for (const auto& [movies, size] : figures())
        std::printf("%8d %8.3f %10.3f %8.3f %14.3f %16.1f %15.1f %13.2f\n", movies, size.load, size.refresh,
            size.save, size.load + size.save, size.startUpPeakMegabytes, size.reloadPeakMegabytes,
            size.startUpPeakMegabytes * 1000.0 / movies);
}
BENCHMARK(BM_LoadAndSaveLibrary)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = ZRBenchMain(argc, argv, [] { ZRMainController::makeDefaultController(); });
    printSummary();
    return result;
}
