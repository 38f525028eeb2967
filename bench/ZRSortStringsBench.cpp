// How fast the one name order sorts a library-sized list of file names.

#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRSortStrings.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
// The fixed seed makes a given count yield the same list every time, so runs compare the same
// work. With 500 x 40 = 20,000 possible names, a list of 10,000 practically always holds
// duplicates, and the comparison also meets equal strings.
QStringList sampleNames(int count)
{
    QStringList names;
    QRandomGenerator random(42);
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Holiday %1 - Part %2.mov").arg(random.bounded(500)).arg(random.bounded(40));
    return names;
}
} // namespace

static void BM_SortNames(benchmark::State& state)
{
    const QStringList names = sampleNames(int(state.range(0)));
    for (auto _ : state) {
        // The list is shared until begin() detaches it, so every pass starts from the same
        // unsorted names, and the copying is timed along with the sorting.
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortNames)->Arg(1000)->Arg(10000);

static void BM_WildcardMatch(benchmark::State& state)
{
    const QStringList names = sampleNames(1000);
    for (auto _ : state) {
        int matches = 0;
        for (const QString& name : names)
            matches += matchesQuery(name, QStringLiteral("holiday 1* part 3*.mov"));
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WildcardMatch);

BENCHMARK_MAIN();
