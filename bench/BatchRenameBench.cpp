// Batch-rename names for 10,000 movies (each with a series of 100 and, for six in
// seven, a year): placeholders in prefix and suffix, numbered sequences by series
// with single items suppressed, and a regular expression with case conversion;
// each with the pattern cache cold (emptied before every pass) beside warm (filled
// by an earlier pass, as while the user types in the open panel). Then the whole
// path of one change in the open info panel: the find field changes, and the
// names, the status line and the preview are recomputed.

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/rename/ZRBatchRename.h"
#include "metadata/rename/ZRRenamePatternCache.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QElapsedTimer>

#include <cstdio>

namespace {
// Times renaming at two depths over one shared list of movies: ZRBatchRename called directly, and
// the same kind of change driven through the main controller's info panel. movies() supplies the
// list to both benchmarks, and optionsOfKind() turns a benchmark argument into the settings for
// the direct runs. The panel benchmark dereferences the default controller, so the setup passed in
// main has to run before it.
constexpr int kMovies = 10000;
using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;

// Built by the lambda on the first call and handed out by reference afterwards, so later runs work
// on the same movie objects.
const QList<Movie>& movies()
{
    static const QList<Movie> made = [] {
        QList<Movie> list;
        for (int i = 0; i < kMovies; ++i) {
            auto movie = ZRBenchMakeMovie(i).objectAs<ZRMovieRepresentationPrototype>();
            // Movie 205 gets "Series 5" and, as 205 % 7 is 2, the year 1955. Each of the 100
            // series has 100 movies.
            movie->setValueForTag(QStringLiteral("Series %1").arg(i % 100), QStringLiteral("Series"));
            // Movies 0, 7, 14 and so on stay without a year, which leaves the "n.d." alternative
            // in the suffix of kind 0 something to stand in for.
            if (i % 7 != 0)
                movie->setValueForTag(QString::number(1950 + i % 50), QStringLiteral("Year"));
            list.append(movie);
        }
        return list;
    }();
    return made;
}

ZRBatchRenameOptions optionsOfKind(int kind)
{
    ZRBatchRenameOptions options;
    switch (kind) {
    case 0:
        options.action = ZRBatchRenameOptions::PrefixAndSuffix;
        options.prefix = QStringLiteral("<?meta:<\"[\"> series <\"] \">?>");
        options.suffix = QStringLiteral(" (<?meta:year | \"n.d.\"?>)");
        break;
    case 1:
        options.action = ZRBatchRenameOptions::Numbering;
        options.sequenceIdentifier = QStringLiteral("<?meta:series?>");
        options.suppressSingleItems = true;
        options.numberPrefix = QStringLiteral("<?meta:series?> - Part ");
        options.start = 1;
        break;
    // Takes every kind but 0 and 1. kKinds is indexed by the same number, so a new kind needs a
    // case here and a label there.
    default:
        options.action = ZRBatchRenameOptions::FindAndReplace;
        options.regularExpression = true;
        options.ignoreCase = true;
        options.find = QStringLiteral("^(\\w+) \\s+ (\\d+)$");
        options.replace = QStringLiteral("\\U$1\\E No. $2");
        break;
    }
    return options;
}

const char* const kKinds[] = { "placeholders", "sequences", "regex with case conversion" };

void BM_RenameNames(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool warm = state.range(1) != 0;
    const ZRBatchRenameOptions options = optionsOfKind(kind);
    ZRRenamePatternCache cache;
    // This untimed pass fills the cache, which outlives the ZRBatchRename made afresh in each
    // iteration.
    if (warm)
        ZRBatchRename(options, cache).namesForMovies(movies(), true);
    qsizetype affected = 0;
    for (auto _ : state) {
        if (!warm) {
            // Emptying the cache is kept off the clock, so a cold pass counts only the renaming.
            state.PauseTiming();
            cache.clear();
            state.ResumeTiming();
        }
        const ZRBatchRename::Names names = ZRBatchRename(options, cache).namesForMovies(movies(), true);
        // Overwritten, not summed: the counter shows the movies affected in the last pass.
        affected = names.affected.size();
        benchmark::DoNotOptimize(names.newNames.data());
    }
    state.counters["affected"] = double(affected);
    state.SetLabel(std::string(kKinds[kind]) + (warm ? ", warm" : ", cold"));
}

void BM_RenameChangeInOpenPanel(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    ZRArray list = ZRArray::create();
    for (const Movie& movie : movies())
        list.addObject(ZRValue(std::static_pointer_cast<ZRObject>(movie)));
    QAction item;
    item.setProperty("tag", 1);
    setRepresentedObject(&item, ZRDictionary { { "Movies", list } });
    controller.showMovieInfo(&item);
    controller.infoBatchRenameActionSelector()->setCurrentIndex(1);
    controller.infoBatchRenameFRegExSwitch()->setChecked(true);
    controller.infoBatchRenameFReplaceField()->setText(QStringLiteral("\\U$1\\E No. $2"));
    // The two patterns differ only in the final "$". Alternating them makes each iteration a real
    // change of the field's text.
    const QString finds[] = { QStringLiteral("^(\\w+) \\s+ (\\d+)$"), QStringLiteral("^(\\w+) \\s+ (\\d+)") };
    int pass = 0;
    for (auto _ : state) {
        controller.infoBatchRenameFFindField()->setText(finds[pass++ % 2]);
        // The preview is updated by a delayed request, so events are processed until none is
        // pending. Without this wait the loop would time little more than setting the text.
        while (ZRDelayedPerformer::hasPendingPerformRequest(&controller, QStringLiteral("updateBatchRenamePreview")))
            QCoreApplication::processEvents();
    }
    // Reads the status left by the last pattern, before the panel is cancelled.
    state.SetLabel(controller.infoBatchRenameStatusField()->text().toStdString());
    controller.infoCancel(nullptr);
}
} // namespace

BENCHMARK(BM_RenameNames)
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_RenameChangeInOpenPanel)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(false,
            [] { ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode")); });
    });
}
