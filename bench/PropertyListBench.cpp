// Reading and writing a library-sized binary property list: a record tree shaped
// like a library of 100,000 movies (one record of about 25 keys per movie), about
// 56 MB. After the benchmarks, Movra and Python's plistlib each read and write the
// same file three times; the best passes are printed side by side, with the ratio.
// Movra writes as it writes a library index (ZRLibraryIndex::writeOptions: a
// movie's path, bookmark and unique ID are not looked up among the values written).
//
// Run: build/bin/PropertyListBench [--movies=N] [benchmark flags]

#include "library/index/ZRLibraryIndex.h"
#include "platform/values/ZRPropertyList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Set in main before the benchmarks run. gFile holds the bytes that the Movra passes read, while
// Python opens gPath itself, so both must describe the same file.
int gMovieCount = 100000;
QString gPath;
QByteArray gFile;

// Builds one record. The generator is passed by reference so that each movie continues the
// sequence; a copy would give the movies the same random values. The UUID does not come from it,
// so the unique IDs differ from run to run even with a fixed seed.
ZRDictionary movieRecord(int index, std::mt19937& random)
{
    const QString title = QStringLiteral("Movie Title %1 (%2)").arg(index).arg(1950 + int(random() % 70));
    // Groups repeat every 97 movies (movie 100 falls into Group 3), but the title carries the
    // index, so the paths stay distinct.
    const QString group = QStringLiteral("Group %1").arg(index % 97);
    // Between 20 and 59 bytes of random content, so bookmarks vary in length and hardly ever
    // repeat.
    QByteArray bookmark(20 + int(random() % 40), '\0');
    for (char& c : bookmark)
        c = char(random());
    const double added = 1.2e9 + double(random() % 400000000);
    // Mixes values that repeat in each record, such as the notes, with ones that differ, such as
    // the path. The file size is widened before multiplying: a 32-bit random number times 37
    // reaches about 1.6e11, beyond 32 bits. Every tenth movie has an editing step and the others
    // an empty array. Braced entries are evaluated left to right, so moving one that draws a
    // random number changes the values after it.
    ZRDictionary record{
        {"Unique ID", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
        {"Path", QStringLiteral("~/Videos/Movra/%1/%2.mp4").arg(group, title)},
        {"Display Name", title},
        {"Rating", int(random() % 6)},
        {"Counter", int(random() % 40)},
        {"Added Timestamp", added},
        {"Last Playback Timestamp", added + double(random() % 1000000)},
        {"Download Timestamp", added - 10.0},
        {"Duration", 60.0 + double(random() % 10000) / 3.0},
        {"File Size", qint64(random()) * 37},
        {"Angle", int(random() % 4) * 90},
        {"Aspect Ratio", 0.5625},
        {"Visible Area", ZRDictionary{{"x", 0.0}, {"y", 0.1}, {"w", 1.0}, {"h", 0.8}}},
        {"Tags",
            ZRDictionary{{"genre", ZRDictionary{{"Tag", "Genre"}, {"Value", "Comedy;Drama"}}},
                {"year", ZRDictionary{{"Tag", "Year"}, {"Value", QString::number(1950 + index % 70)}}}}},
        {"Bookmark", bookmark},
        {"Player Position", QStringLiteral("0:00:%1:%2.00/600").arg(random() % 60).arg(random() % 60)},
        {"Editing Steps",
            index % 10 == 0 ? ZRArray{ZRDictionary{{"Action", "Trim"}, {"Range", "0:00:00:01.00/600~0:00:00:02.00/600"}}}
                            : ZRArray::create()},
        {"Original URL", QStringLiteral("https://video.example.com/watch?v=%1").arg(index, 8, 16, QLatin1Char('0'))},
        {"Notes", QStringLiteral("Seen with friends.")},
        {"Has Cover Image", bool(random() % 2)},
        {"Has Poster Image", true},
        {"Grey-Scale Poster", false},
        {"Lemon", false},
        {"Playing Application", ""},
        {"Source Records", ZRArray{ZRDictionary{{"Kind", "File"}, {"Size", qint64(random())}}}},
    };
    return record;
}

ZRDictionary libraryTree(int movies)
{
    // A fixed seed keeps the drawn values the same between runs with the same movie count.
    std::mt19937 random(1);
    ZRArray children = ZRArray::create();
    children.mutableList().reserve(movies);
    for (int i = 0; i < movies; ++i)
        children.addObject(movieRecord(i, random));
    return ZRDictionary{{"Version", 3}, {"Movies", children},
        {"Library", ZRArray{ZRDictionary{{"Type", "LibraryStorageContainer"}, {"Children", ZRArray::create()}}}}};
}

void BM_ReadBinaryLibrary(benchmark::State& state)
{
    for (auto _ : state) {
        // The tree is destroyed at the end of each pass through the loop, so this time includes
        // freeing it, unlike the read time in timeMovra.
        ZRValue value = ZRPropertyList::read(gFile);
        benchmark::DoNotOptimize(value);
        if (value.isNil())
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * gFile.size());
}

void BM_WriteBinaryLibrary(benchmark::State& state)
{
    // Read once before the loop, so that only writing is timed.
    const ZRValue tree = ZRPropertyList::read(gFile);
    for (auto _ : state) {
        auto data = ZRPropertyList::write(tree, ZRPropertyList::Format::Binary, nullptr, ZRLibraryIndex::writeOptions());
        benchmark::DoNotOptimize(data);
    }
    // The rate is counted in bytes of the input file, not of the data just written, which keeps it
    // on the same scale as the read rate.
    state.SetBytesProcessed(state.iterations() * gFile.size());
}

BENCHMARK(BM_ReadBinaryLibrary)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WriteBinaryLibrary)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Zeros mean that no measurement was made; main then leaves out the ratio if they are Python's.
struct Rates {
    double readMBps = 0;
    double writeMBps = 0;
};

// Passes of each reader and writer over the file; the best pass counts, so that
// other work on the machine disturbs the comparison less.
constexpr int kPasses = 3;

Rates timeMovra()
{
    const double mb = double(gFile.size()) / 1e6;
    // Starts at a billion seconds, so the first pass always replaces it.
    double read = 1e9;
    double write = 1e9;
    for (int pass = 0; pass < kPasses; ++pass) {
        QElapsedTimer timer;
        timer.start();
        const ZRValue tree = ZRPropertyList::read(gFile);
        read = std::min(read, double(timer.nsecsElapsed()) / 1e9);
        // Restarted so that the write time excludes the read. The tree is freed at the end of the
        // pass, outside both times, as the Python program does with its del.
        timer.restart();
        const auto written
            = ZRPropertyList::write(tree, ZRPropertyList::Format::Binary, nullptr, ZRLibraryIndex::writeOptions());
        write = std::min(write, double(timer.nsecsElapsed()) / 1e9);
        if (tree.isNil() || !written)
            return {};
    }
    // Megabytes of 1e6 bytes over the best seconds: 56 MB read in 0.5 s gives 112 MB/s.
    return {mb / read, mb / write};
}

Rates timePython()
{
    // Loads the file before any timer starts, as gFile is already in memory for Movra. Without
    // sort_keys=False, plistlib would also spend time sorting the keys. The output is two numbers
    // parted by a space, which the code below splits.
    const char* program = R"(
import plistlib, sys, time
data = open(sys.argv[1], 'rb').read()
r = w = float('inf')
for _ in range(int(sys.argv[2])):
    t = time.perf_counter(); tree = plistlib.loads(data); r = min(r, time.perf_counter() - t)
    t = time.perf_counter(); out = plistlib.dumps(tree, fmt=plistlib.FMT_BINARY, sort_keys=False); w = min(w, time.perf_counter() - t)
    del tree, out
mb = len(data) / 1e6
print(mb / r, mb / w)
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(program), gPath, QString::number(kPasses)});
    // No time limit, as the default of 30 seconds could cut off a large library. If python3 cannot
    // be started, this fails too and zeros are returned.
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return {};
    const QStringList numbers = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char(' '));
    return {numbers.value(0).toDouble(), numbers.value(1).toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // Taken out here because it is not a flag of the benchmark library. The prefix has 9
        // characters, so "--movies=5000" leaves "5000".
        if (argument.startsWith("--movies="))
            gMovieCount = argument.mid(9).toInt();
        else
            arguments.push_back(argv[i]);
    }
    // A variable of its own, since Initialize takes its address and lowers it as it consumes
    // flags.
    int count = int(arguments.size());

    gPath = QDir::tempPath() + QStringLiteral("/movra-bench-library.plist");
    if (!ZRPropertyList::writeFile(libraryTree(gMovieCount), gPath))
        return 1;
    // Read back from disk, so that Movra and Python work on identical bytes.
    QFile file(gPath);
    file.open(QIODevice::ReadOnly);
    gFile = file.readAll();
    std::printf("library of %d movies: %.1f MB binary property list at %s\n", gMovieCount, double(gFile.size()) / 1e6,
        qPrintable(gPath));

    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Rates movra = timeMovra();
    const Rates python = timePython();
    std::printf("\n%-26s %12s %12s\n", "same file, best of 3 passes", "read MB/s", "write MB/s");
    std::printf("%-26s %12.1f %12.1f\n", "Movra", movra.readMBps, movra.writeMBps);
    std::printf("%-26s %12.1f %12.1f\n", "Python plistlib", python.readMBps, python.writeMBps);
    // Guards the division when Python gave no result.
    if (python.readMBps > 0 && python.writeMBps > 0)
        std::printf("%-26s %11.1fx %11.1fx\n", "Movra / plistlib", movra.readMBps / python.readMBps,
            movra.writeMBps / python.writeMBps);
    // Only now, because timePython opens the file by its path.
    QFile::remove(gPath);
    return 0;
}
