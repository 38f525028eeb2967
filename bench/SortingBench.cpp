// How fast the library sorts a large group: 100,000 movies by name and by date
// through ZRSortLibraryItems, next to the floor it cannot beat, std::sort of the
// plain name strings with a QCollator of the same settings (numeric,
// case-insensitive) and nothing else.

#include "../tests/library/ZRSortingFixture.h"

#include "library/items/ZRListID.h"
#include "library/search/ZRSortFunctions.h"
#include "library/search/ZRSortStringCache.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
constexpr int kMovieCount = 100000;

QStringList sampleNames()
{
    static const char* prefixes[] = { "", "The ", "A ", "" };
    static const char* words[] = { "Holiday", "Birthday", "Concert", "Garden", "Harbour", "Wedding", "Picnic" };
    QRandomGenerator random(7);
    QStringList names;
    names.reserve(kMovieCount);
    for (int i = 0; i < kMovieCount; ++i)
        names << QStringLiteral("%1%2 %3 - Part %4")
                     .arg(QLatin1String(prefixes[random.bounded(4)]), QLatin1String(words[random.bounded(7)]))
                     .arg(random.bounded(2000))
                     .arg(random.bounded(30));
    return names;
}

// The movies of one large group, with their sort names made once (as the movies
// cache them) so that every run measures the sort alone.
const ZRArray& sampleMovies()
{
    static const ZRArray movies = [] {
        ZRInvalidateSortStringCache();
        QRandomGenerator random(11);
        ZRArray made = ZRArray::create();
        for (const QString& name : sampleNames()) {
            auto movie = ZRSortingTestMovie::named(name);
            movie->uniqueID = QStringLiteral("%1").arg(made.count());
            movie->date_ = ZRDate { 1.0e9 + random.bounded(4.0e8) };
            movie->sortName();
            made.addObject(movie);
        }
        return made;
    }();
    return movies;
}

void sortMovies(benchmark::State& state, const ZRListID& criterion)
{
    const ZRArray& movies = sampleMovies();
    const ZRSortContext context(criterion, false);
    for (auto _ : state) {
        ZRArray items = movies.copy();
        ZRSortLibraryItemArray(items, &ZRCompareLibraryItems, context.pointer());
        benchmark::DoNotOptimize(items);
    }
    state.SetItemsProcessed(state.iterations() * movies.count());
}
} // namespace

static void BM_SortMoviesByName(benchmark::State& state) { sortMovies(state, ZRGroupListName); }
BENCHMARK(BM_SortMoviesByName)->Unit(benchmark::kMillisecond);

static void BM_SortMoviesByDate(benchmark::State& state) { sortMovies(state, ZRGroupListDate); }
BENCHMARK(BM_SortMoviesByDate)->Unit(benchmark::kMillisecond);

// The floor, over the plain names, and over the names without their ignorable
// prefixes (what the name order compares first).
static void sortStringsWithCollator(benchmark::State& state, const QStringList& names)
{
    QCollator collator { QLocale(QLocale::English, QLocale::UnitedStates) };
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
            [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(state.iterations() * names.count());
}

static void BM_SortNameStringsWithCollator(benchmark::State& state) { sortStringsWithCollator(state, sampleNames()); }
BENCHMARK(BM_SortNameStringsWithCollator)->Unit(benchmark::kMillisecond);

static void BM_SortSortStringsWithCollator(benchmark::State& state)
{
    ZRInvalidateSortStringCache();
    QStringList sortStrings;
    for (const QString& name : sampleNames())
        sortStrings << ZRRetainedSortString(name);
    sortStringsWithCollator(state, sortStrings);
}
BENCHMARK(BM_SortSortStringsWithCollator)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
