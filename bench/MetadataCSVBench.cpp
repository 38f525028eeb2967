// The metadata CSV export of 100,000 movies with 20 tag columns (some values with
// commas, quotes and line breaks): the text built and written through
// ZRMetadataCSV, beside Python's csv.writer writing the same rows. Best of three
// passes each, in seconds; the two files are compared byte for byte.

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/tags/ZRTagEntry.h"
#include "library/tags/ZRTagTypeEntry.h"
#include "metadata/export/ZRMetadataCSV.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kMovies = 100000;
constexpr int kTags = 20;
constexpr int kPasses = 3;

// The rows' contents, the same formulas as in the Python program below.
QString movieName(int i) { return i % 10 == 0 ? QStringLiteral("Movie %1, the sequel").arg(i) : QStringLiteral("Movie %1").arg(i); }
// The order of the tests decides where several match, and must stay the same as in the Python
// program or the files differ. A sum i + t of 39 divides by 13 and 3 and gives the quoted text; 51
// divides by 17 and 3 and gives the line break; 3 gives no tag.
QString tagValue(int i, int t)
{
    if ((i + t) % 13 == 0)
        return QStringLiteral("Say \"%1\"").arg(i);
    if ((i + t) % 17 == 0)
        return QStringLiteral("line %1\nline %2").arg(i).arg(t);
    if ((i + t) % 3 == 0)
        return QString(); // the movie lacks the tag
    return QStringLiteral("Value %1 of %2").arg(t).arg(i);
}

// In this raw string \n reaches Python as a backslash and an n, which Python then reads as a line
// feed. The rows are built before the clock starts, so its time covers only formatting and
// writing. newline="" keeps Python from translating line ends, and the last line feed is cut off
// after the timing.
const char* const kPython = R"(
import csv, sys, time
movies, tags, passes, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def name(i): return "Movie %d, the sequel" % i if i % 10 == 0 else "Movie %d" % i
def value(i, t):
    if (i + t) % 13 == 0: return 'Say "%d"' % i
    if (i + t) % 17 == 0: return "line %d\nline %d" % (i, t)
    if (i + t) % 3 == 0: return ""
    return "Value %d of %d" % (t, i)
header = ["Name", "Location", "Rating"] + ["Tag %02d" % t for t in range(tags)]
rows = [[name(i), "/bench/Movies/Movie %d.mov" % i, str(i % 6)] + [value(i, t) for t in range(tags)] for i in range(movies)]
best = None
for _ in range(passes):
    start = time.perf_counter()
    with open(path, "w", newline="", encoding="utf-8") as f:
        csv.writer(f, lineterminator="\n").writerows([header] + rows)
    best = min(best or 1e9, time.perf_counter() - start)
with open(path, "rb+") as f:  # no line feed after the last line, as Movra writes
    f.seek(-1, 2); f.truncate()
print(best)
)";

struct Library {
    ZRArray movies = ZRArray::create();
    ZRDictionary tagTypes = ZRDictionary::create();
};

Library& library()
{
    // Built on the first call and kept for the whole run, so the passes export the same movies.
    static Library library = [] {
        Library made;
        for (int t = 0; t < kTags; ++t) {
            // The number is padded to two digits, as %02d does in Python: 3 gives "Tag 03". The
            // lower-case form, "tag 03", is the key here and in each movie's tags, so the two must
            // be formed alike.
            const QString name = QStringLiteral("Tag %1").arg(t, 2, 10, QLatin1Char('0'));
            made.tagTypes.setObject(ZRTagTypeEntry::entryWithName(name), name.toLower());
        }
        for (int i = 0; i < kMovies; ++i) {
            auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(
                QStringLiteral("/bench/Movies/Movie %1.mov").arg(i));
            movie->setDisplayName(movieName(i));
            movie->setRating(i % 6);
            ZRDictionary tags = ZRDictionary::create();
            for (int t = 0; t < kTags; ++t) {
                const QString value = tagValue(i, t);
                // The tag is left out rather than stored empty, so the export has to write an
                // empty field for a missing tag to match the "" in Python's row.
                if (value.isEmpty())
                    continue;
                const QString name = QStringLiteral("Tag %1").arg(t, 2, 10, QLatin1Char('0'));
                tags.setObject(ZRTagEntry::entryWithTag(name, value), name.toLower());
            }
            movie->setTags(tags);
            made.movies.addObject(ZRValue(movie));
        }
        return made;
    }();
    return library;
}

QString outputPath(const char* who) { return QDir::tempPath() + QStringLiteral("/movra-bench-metadata-%1.csv").arg(QLatin1String(who)); }

// Times building the text and writing it, a step more than the Python side times. A failed write
// answers -1, which stays the smallest value in main and so suppresses the ratio there.
double exportOnce()
{
    QElapsedTimer timer;
    timer.start();
    const QString text = ZRMetadataCSV(library().tagTypes).stringWithMovies(library().movies);
    if (!ZRMetadataCSV::writeToPath(text, outputPath("movra")))
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_MetadataCSVExport(benchmark::State& state)
{
    // Builds the movies before the first timed iteration. If a filter leaves this benchmark out,
    // the first pass in main builds them instead, and taking the best pass drops that cost.
    library();
    for (auto _ : state)
        benchmark::DoNotOptimize(exportOnce());
}
BENCHMARK(BM_MetadataCSVExport)->Unit(benchmark::kMillisecond)->Iterations(3);

double pythonSeconds()
{
    QProcess python;
    // The order of the arguments must follow the script's argv[1] to argv[4]: movies, tags,
    // passes, path.
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromUtf8(kPython), QString::number(kMovies),
        QString::number(kTags), QString::number(kPasses), outputPath("python") });
    // -1 waits without a limit. A program that cannot start or ends with an error gives -1, and
    // main then prints no ratio.
    if (!python.waitForFinished(-1) || python.exitCode() != 0)
        return -1;
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().toDouble();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double movra = 1e9;
    for (int pass = 0; pass < kPasses; ++pass)
        movra = std::min(movra, exportOnce());
    const double python = pythonSeconds();
    std::printf("\n%d movies, %d tag columns, best of %d passes\n", kMovies, kTags, kPasses);
    std::printf("%-28s %8.3f s\n", "Movra (build and write)", movra);
    std::printf("%-28s %8.3f s\n", "Python csv.writer (write)", python);
    if (movra > 0 && python > 0)
        std::printf("%-28s %8.2fx\n", "Python / Movra", python / movra);
    // Both files hold the output of their last pass and must be compared before they are removed.
    // A difference also makes the exit status 1, so a calling script notices it.
    const bool same = contents(outputPath("movra")) == contents(outputPath("python"));
    std::printf("files %s\n", same ? "identical" : "DIFFER");
    QFile::remove(outputPath("movra"));
    QFile::remove(outputPath("python"));
    return same ? 0 : 1;
}
