// How long a group search of a 100,000-movie library takes for each keystroke of
// a two-word query with a negation, beside a plain case-insensitive substring scan
// of the display names (the floor a search asking every movie cannot beat), and
// what preparing the searched texts costs at the first search after a refresh.
// The end of the run prints each keystroke beside the scan.

#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSearchHooks.h"
#include "library/search/ZRSearchIndex.h"

#include "../tests/search/ZRSearchTestMovie.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Milliseconds per iteration of each benchmark's last run, for the summary.
std::map<std::string, double>& results()
{
    static std::map<std::string, double> results;
    return results;
}

constexpr int kMovies = 100000;

const QStringList& names()
{
    static const QStringList names = [] {
        const QStringList words { "Cat", "Dog", "Holiday", "Beach", "Birthday", "Garden", "Snow", "Concert", "Lake",
            "Party", "Train", "Kitchen", "Cathedral", "Doghouse", "Market" };
        QRandomGenerator random(7);
        QStringList list;
        for (int i = 0; i < kMovies; ++i)
            list << QStringLiteral("%1 %2 %3 - Part %4.mov")
                        .arg(words.at(random.bounded(words.size())), words.at(random.bounded(words.size())))
                        .arg(2000 + random.bounded(25))
                        .arg(random.bounded(40));
        return list;
    }();
    return names;
}

// The library: one storage with one group of every movie, made the controller's.
void installLibrary()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ZRLibraryContainer storage = ZRLibraryContainer::create(QStringLiteral("Library"));
    storage.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
    ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("Movies"));
    storage.rawChildren().addObject(group.record());
    QRandomGenerator random(11);
    for (int i = 0; i < kMovies; ++i) {
        ZRDictionary tags = ZRDictionary::create();
        tags.setObject(ZRDictionary { { "Tag", "Genre" }, { "Value", i % 3 ? "Family" : "Travel" } }, "genre");
        tags.setObject(ZRDictionary { { "Tag", "Place" }, { "Value", i % 5 ? "Home" : "Abroad" } }, "place");
        auto movie = ZRSearchTestMovie::make(
            names().at(i), QStringLiteral("MOVIE-%1").arg(i), int(random.bounded(6)), 1000, 60);
        movie->tags = tags;
        group.rawChildren().addObject(movie);
    }
    ZRSearchHooks hooks;
    hooks.tags = [](ZRLibraryItem& movie) { return static_cast<ZRSearchTestMovie&>(movie).tags; };
    ZRSetSearchHooks(hooks);
    ZRMainController* controller = ZRMainController::makeDefaultController();
    controller->setLibrary(ZRArray { storage.record() });
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
}

// The query as typed, one keystroke at a time.
const QStringList kKeystrokes { "c", "ca", "cat", "cat -", "cat -d", "cat -do", "cat -dog" };

} // namespace

static void BM_GroupSearch(benchmark::State& state)
{
    installLibrary();
    const QString text = kKeystrokes.at(state.range(0));
    state.SetLabel(text.toStdString());
    ZRMainController& controller = *ZRMainController::defaultController();
    qsizetype found = 0;
    controller.searchIndex();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        ZRArray matches = ZRArray::create();
        if (const std::optional<ZRParsedQuery> query = ZRParsedQuery::parsedQuery(text))
            controller.addMatchesForParsedQuery(matches, *query, ZRLibraryContainer(), true, true, false, nullptr);
        found = matches.count();
        benchmark::DoNotOptimize(matches);
    }
    results()[text.toStdString()] = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["matches"] = double(found);
    state.SetItemsProcessed(state.iterations() * kMovies);
}
BENCHMARK(BM_GroupSearch)->DenseRange(0, int(kKeystrokes.size()) - 1)->Unit(benchmark::kMillisecond);

// The floor: the first word alone, as a substring of the display names.
static void BM_SubstringScanOfNames(benchmark::State& state)
{
    const QStringList& list = names();
    qsizetype found = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        found = 0;
        for (const QString& name : list)
            found += name.contains(QStringLiteral("cat"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
    results()["scan"] = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.counters["matches"] = double(found);
    state.SetItemsProcessed(state.iterations() * kMovies);
}
BENCHMARK(BM_SubstringScanOfNames)->Unit(benchmark::kMillisecond);

// The first search after a refresh prepares the texts of every movie.
static void BM_PrepareSearchTexts(benchmark::State& state)
{
    installLibrary();
    const ZRArray movies = ZRMainController::defaultController()->nonProxyFilteredMovieRepresentations();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        ZRSearchIndex index(movies);
        benchmark::DoNotOptimize(index);
    }
    results()["prepare"] = double(timer.nsecsElapsed()) / 1e6 / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMovies);
}
BENCHMARK(BM_PrepareSearchTexts)->Unit(benchmark::kMillisecond);

static void printSummary()
{
    const auto scan = results().find("scan");
    if (scan == results().end())
        return;
    std::printf("\nplain scan of the names for \"cat\": %.1f ms\n", scan->second);
    for (const QString& keystroke : kKeystrokes) {
        const auto found = results().find(keystroke.toStdString());
        if (found != results().end())
            std::printf("search \"%s\": %.1f ms, %.2f x the scan\n", qPrintable(keystroke), found->second,
                found->second / scan->second);
    }
    if (const auto prepare = results().find("prepare"); prepare != results().end())
        std::printf("preparing the texts (first search after a refresh): %.1f ms\n", prepare->second);
}

int main(int argc, char** argv)
{
    const int result = ZRBenchMain(argc, argv, [] {});
    printSummary();
    return result;
}
