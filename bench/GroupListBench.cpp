// The group list (the browser's list mode) showing one group of 100,000 movies:
// seconds from choosing the group to its first painted frame; re-sorting by name,
// date added, time and a tag, each as the library's sort of the movies alone and
// as the whole path of a header click to the next painted frame; a page of
// scrolling (median and worst of 200 steps); Select All to its painted frame; and
// how many data() questions one painted frame asks the table model. The movies lie
// on a volume that is not mounted ("Missing Movies Mode" 1 keeps them).

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "browser/ZRGroupTableView.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRListID.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/search/ZRSortContext.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Nanoseconds to seconds as a double, so a short step keeps its fraction: 1,500,000 ns gives
// 0.0015.
double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

void paint(ZRGroupTableView* list)
{
    // Pending layout and update events go first, so that the grab shows the list's new state.
    // grab() renders the viewport before it returns, which lets a timer read straight afterwards
    // include the painting.
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(list->viewport()->grab());
}

// The benchmark picks from this table with % 7, so the number of entries and that divisor must
// change together.
const char* const kGenres[] = { "Drama", "Comedy", "Western", "Noir", "Horror", "Musical", "Documentary" };

// Builds the library once, then takes all its figures in one pass with its own timer. The
// framework's own time covers the whole loop body, so the separate figures go out as counters and
// as one printed line.
void BM_GroupList(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    const int count = int(state.range(0));
    ZRArray children = ZRArray::create();
    for (int i = 0; i < count; ++i) {
        const ZRValue movie = ZRBenchMakeMovie(i);
        auto original = movie.objectAs<ZRMovieRepresentationOriginal>();
        // The multiplier scatters the durations, so that the time sort does not meet a list
        // already in order. They lie between 60 and 7259: movie 0 gets 60, movie 1 gets 60 + 7919
        // % 7200 = 779.
        original->setDuration(60 + (i * 7919) % 7200);
        // Neighbouring movies get different genres: 0, 1, 2 and 3 take the entries 0, 3, 6 and 2,
        // which are Drama, Noir, Documentary and Western.
        original->setValueForTag(QString::fromLatin1(kGenres[(i * 31) % 7]), QStringLiteral("Genre"));
        children.addObject(movie);
    }
    // The tree is built from the inside out: the movies in a group, the group in the "Movies"
    // section, the section in the top-level library. The group is kept in a variable because the
    // loop selects it by that value.
    ZRDictionary group = ZRBenchMakeContainer(QStringLiteral("Everything"), QStringLiteral("G-Everything"));
    group.setObject(children, QStringLiteral("Children"));
    ZRDictionary section = ZRBenchMakeContainer(QStringLiteral("Movies"), QStringLiteral("S-Movies"));
    section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
    section.arrayForKey(QStringLiteral("Children")).addObject(group);
    ZRDictionary library = ZRBenchMakeContainer(QStringLiteral("Library"), QStringLiteral("T-Library"));
    library.setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
    library.arrayForKey(QStringLiteral("Children")).addObject(section);
    controller.setLibrary(ZRArray { library });
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    auto* list = qobject_cast<ZRGroupTableView*>(controller.groupList());
    // The tag sort below looks up a column for the genre tag, so the column is switched on before
    // the loop. The action only carries the tag's name to the list. The call toggles, so a second
    // one would undo the first.
    QAction genre(QStringLiteral("Genre"));
    setRepresentedObject(&genre, QStringLiteral("Genre"));
    list->toggleColumnVisibility(&genre);

    QElapsedTimer timer;
    double show = 0, median = 0, worst = 0, selectAll = 0;
    qint64 dataPerFrame = 0;
    // One row per sort criterion, with both times in seconds: library for the bare sort of the
    // movies, path for the header click up to the painted list.
    struct Sort {
        const char* name;
        QString criterion;
        double library = 0, path = 0;
    } sorts[] = { { "name", ZRGroupListName }, { "date", ZRGroupListDate }, { "time", ZRGroupListTime },
        { "tag", ZRListIDForAccessoryTag(QStringLiteral("genre")) } };
    for (auto _ : state) {
        timer.start();
        controller.selectLibraryItem(group);
        controller.updateUserInterface();
        paint(list);
        show = seconds(timer);

        for (Sort& sort : sorts) {
            // The bare sort works on a copy, so the controller's own items are still unsorted by
            // this criterion when the click follows. Copying and building the context stay outside
            // the timer.
            ZRArray items = controller.groupMovieItems().copy();
            const ZRSortContext context(sort.criterion, false);
            timer.start();
            ZRSortLibraryItemArray(items, &ZRCompareLibraryItems, context.pointer());
            sort.library = seconds(timer);
            // The column is looked up before the timer restarts, so path holds only the click's
            // work and the painting.
            const int column = list->tableModel()->columnWithIdentifier(sort.criterion);
            timer.start();
            controller.tableViewDidClickTableColumn(list, column);
            paint(list);
            sort.path = seconds(timer);
        }

        std::vector<double> steps;
        QScrollBar* scroll = list->verticalScrollBar();
        // Starts at the top, so that the 200 page steps run down through the group. The scroll bar
        // keeps its value within its range, so a group shorter than that would stay on its last
        // page.
        scroll->setValue(0);
        for (int step = 0; step < 200; ++step) {
            timer.start();
            scroll->setValue(scroll->value() + scroll->pageStep());
            paint(list);
            steps.push_back(seconds(timer));
        }
        // Once sorted, the median is entry 100 of the 200 and the worst is the last one.
        std::sort(steps.begin(), steps.end());
        median = steps[steps.size() / 2];
        worst = steps.back();

        // The model's count is a running total, so only the difference between two readings
        // belongs to this step.
        const qint64 before = ZRTableDataSourceModel::numberOfDataCalls();
        list->viewport()->update();
        paint(list);
        dataPerFrame = ZRTableDataSourceModel::numberOfDataCalls() - before;

        timer.start();
        list->selectAll();
        // Fetching the selected items inside the timed stretch makes the cost of collecting
        // 100,000 of them part of the figure.
        benchmark::DoNotOptimize(controller.selectedGroupListItems());
        paint(list);
        selectAll = seconds(timer);
    }
    state.counters["show s"] = show;
    for (const Sort& sort : sorts) {
        state.counters[std::string("sort ") + sort.name + " library s"] = sort.library;
        state.counters[std::string("sort ") + sort.name + " path s"] = sort.path;
    }
    state.counters["scroll median ms"] = median * 1000;
    state.counters["scroll worst ms"] = worst * 1000;
    state.counters["select all s"] = selectAll;
    state.counters["data() per frame"] = double(dataPerFrame);
    std::printf("%7d rows: show %.3f s;", count, show);
    for (const Sort& sort : sorts)
        std::printf(" sort by %s %.3f s (library %.3f s);", sort.name, sort.path, sort.library);
    std::printf(" scroll page median %.2f ms worst %.2f ms; select all %.3f s; %lld data() per frame\n", median * 1000,
        worst * 1000, selectAll, static_cast<long long>(dataPerFrame));
    // The controller is shared and outlives this function, so it is given an empty library and
    // updated again to let go of the benchmark's movies.
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

// The argument arrives as state.range(0). One iteration is enough because the variables keep only
// the last pass, and the scroll figures already rest on 200 steps.
BENCHMARK(BM_GroupList)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(true, [] {
            ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
            // BM_GroupList sets no defaults itself and relies on these two.
            defaults.setInteger(1, QStringLiteral("Missing Movies Mode"));
            defaults.setInteger(0, QStringLiteral("Group Content Display Mode"));
        });
    });
}
