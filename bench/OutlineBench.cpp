// The library outline of the main window with 1,000 and 100,000 movies in 5,000
// nested folders and 10,000 movies in the Temporary storage (listed in the outline):
// seconds to the first painted outline after a refresh, to expand everything, per
// scroll step (median and worst of 200 steps), a refresh that restores the
// selection and the expansion, and how many row cells one paint configures. The
// movies lie on a volume that is not mounted ("Missing Movies Mode" 1 keeps them).

#include "ZRBenchSupport.h"
#include "app/ZRLibraryOutlineModel.h"
#include "app/ZRMainController.h"
#include "browser/ZRMovieCellDelegate.h"
#include "browser/ZRMovieOutlineView.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kTemporaryMovies = 10000;

ZRValue makeMovie(int i)
{
    const QString path = QStringLiteral("/mnt/MovraBenchVolume/Movie %1.mov").arg(i);
    auto movie = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
    movie->setUniqueLibraryID(QStringLiteral("MOVIE-%1").arg(i));
    return ZRValue(std::static_pointer_cast<ZRObject>(movie));
}

ZRDictionary makeContainer(const QString& name, const QString& uniqueID)
{
    return ZRDictionary { { "Type", "Container" }, { "Name", name }, { "Unique ID", uniqueID },
        { "Children", ZRArray::create() } };
}

// 50 top folders of 10 folders of 9 folders (5,050 in all), the movies spread over
// the innermost ones; the Temporary storage takes 10,000 (half of a smaller library).
ZRArray makeLibrary(int movies, ZRDictionary* firstLeaf)
{
    ZRDictionary section = makeContainer(QStringLiteral("Movies"), QStringLiteral("S-Movies"));
    section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
    std::vector<ZRDictionary> leaves;
    for (int a = 0; a < 50; ++a) {
        ZRDictionary top = makeContainer(QStringLiteral("Folder %1").arg(a), QStringLiteral("F-%1").arg(a));
        ZRDictionary(section).arrayForKey(QStringLiteral("Children")).addObject(top);
        for (int b = 0; b < 10; ++b) {
            ZRDictionary middle = makeContainer(QStringLiteral("Folder %1.%2").arg(a).arg(b), QStringLiteral("F-%1-%2").arg(a).arg(b));
            top.arrayForKey(QStringLiteral("Children")).addObject(middle);
                for (int c = 0; c < 9; ++c) {
                ZRDictionary leaf = makeContainer(
                    QStringLiteral("Folder %1.%2.%3").arg(a).arg(b).arg(c), QStringLiteral("F-%1-%2-%3").arg(a).arg(b).arg(c));
                middle.arrayForKey(QStringLiteral("Children")).addObject(leaf);
                leaves.push_back(leaf);
                    }
        }
    }
    const int inFolders = std::max(movies - kTemporaryMovies, movies / 2);
    for (int i = 0; i < inFolders; ++i)
        leaves[size_t(i) % leaves.size()].arrayForKey(QStringLiteral("Children")).addObject(makeMovie(i));
    *firstLeaf = leaves.front();
    ZRDictionary library = makeContainer(QStringLiteral("Library"), QStringLiteral("T-Library"));
    library.setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
    library.arrayForKey(QStringLiteral("Children")).addObject(section);
    ZRDictionary temporary = makeContainer(QStringLiteral("Temporary"), QStringLiteral("T-Temporary"));
    temporary.setObject(QStringLiteral("Temporary"), QStringLiteral("Top Level"));
    for (int i = inFolders; i < movies; ++i)
        temporary.arrayForKey(QStringLiteral("Children")).addObject(makeMovie(i));
    return ZRArray { library, temporary };
}

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Paints the outline's visible rows (into a picture, as the screen would get them).
void paintOutline(ZRMovieOutlineView* outline)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(outline->viewport()->grab());
}

void BM_Outline(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    ZRDictionary leaf;
    controller.setLibrary(makeLibrary(int(state.range(0)), &leaf));
    ZRMovieOutlineView* outline = controller.libraryList();
    outline->window()->show();
    QElapsedTimer timer;
    double firstPaint = 0, expandAll = 0, refresh = 0, median = 0, worst = 0;
    qint64 cellsPerPaint = 0;
    for (auto _ : state) {
        timer.start();
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        paintOutline(outline);
        firstPaint = seconds(timer);

        timer.start();
        outline->expandAll();
        paintOutline(outline);
        expandAll = seconds(timer);

        // Scrolling by one page at a time from the top, each step painted.
        std::vector<double> steps;
        QScrollBar* scroll = outline->verticalScrollBar();
        scroll->setValue(0);
        for (int step = 0; step < 200; ++step) {
            timer.start();
            scroll->setValue(scroll->value() + scroll->pageStep());
            paintOutline(outline);
            steps.push_back(seconds(timer));
        }
        std::sort(steps.begin(), steps.end());
        median = steps[steps.size() / 2];
        worst = steps.back();

        const qint64 before = ZRMovieCellDelegate::numberOfConfiguredCells();
        paintOutline(outline);
        cellsPerPaint = ZRMovieCellDelegate::numberOfConfiguredCells() - before;

        // A refresh that keeps the selection (a leaf) and the whole tree open.
        controller.selectLibraryItem(leaf);
        timer.start();
        controller.updateLibraryWhileKeepingSelections();
        paintOutline(outline);
        refresh = seconds(timer);
    }
    state.counters["first paint s"] = firstPaint;
    state.counters["expand all s"] = expandAll;
    state.counters["scroll median ms"] = median * 1000;
    state.counters["scroll worst ms"] = worst * 1000;
    state.counters["refresh s"] = refresh;
    state.counters["cells per paint"] = double(cellsPerPaint);
    state.counters["rows"] = double(controller.libraryListModel()->rowCount());
    std::printf("%7lld movies: first paint %.3f s, expand all %.3f s, scroll step median %.2f ms worst %.2f ms, "
                "refresh %.3f s, %lld cells per paint\n",
        static_cast<long long>(state.range(0)), firstPaint, expandAll, median * 1000, worst * 1000, refresh,
        static_cast<long long>(cellsPerPaint));
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_Outline)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRMainController& controller = *ZRMainController::makeDefaultController();
        ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode"));
        ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), &controller);
        ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), &controller);
        controller.mainWindow()->resize(1000, 700);
        controller.mainWindow()->show();
    });
}
