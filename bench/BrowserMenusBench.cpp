// The menus filled from the library when they open, over libraries of 1,000 and
// 100,000 movies (5,050 nested folders, each movie with one genre of 20): the
// library menu's submenu of a group of 5,000 movies (of all of them in the small
// library), a keystroke in its filter (25 matches listed of many), "Similar Movies"
// of a movie (its genre shared by 1 in 20 movies) and "Other Contexts" of a movie
// shown in that group. Milliseconds per operation; the first opening after a
// refresh (which makes the tag index) is reported apart. The movies lie on a
// volume that is not mounted ("Missing Movies Mode" 1 keeps them).

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/menus/browsers/ZRBrowserMenuItems.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "platform/values/ZRUserDefaults.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>

#include <cstdio>

namespace {
double milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

struct ZRBenchMenusLibrary {
    ZRValue shownProxy; // a movie as the big group shows it
    QString bigGroupName;
    qsizetype bigGroupCount = 0;
};

// The library of the size, tagged, with the group "Big" of proxies of the first
// 5,000 movies in the Smart Groups storage; refreshed.
ZRBenchMenusLibrary makeLibrary(ZRMainController& controller, int movies)
{
    ZRArray library = ZRBenchMakeLibrary(movies, 0);
    controller.setLibrary(library);
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRArray all = controller.nonProxyUnfilteredMovieRepresentations();
    ZRDictionary big = ZRBenchMakeContainer(QStringLiteral("Big"), QStringLiteral("G-Big"));
    for (qsizetype i = 0; i < all.count(); ++i) {
        auto movie = all.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>();
        movie->setValueForTag(QStringLiteral("Genre %1").arg(i % 20), QStringLiteral("Genre"));
        if (i < 5000)
            big.arrayForKey(QStringLiteral("Children")).addObject(ZRValue(std::static_pointer_cast<ZRObject>(
                ZRMovieRepresentationProxy::initWithOriginal(movie))));
    }
    ZRDictionary smart = ZRBenchMakeContainer(QStringLiteral("Smart Groups"), QStringLiteral("T-Smart"));
    smart.setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
    smart.arrayForKey(QStringLiteral("Children")).addObject(big);
    library.addObject(smart);
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    ZRBenchMenusLibrary made;
    const ZRArray shown = big.arrayForKey(QStringLiteral("Children"));
    made.shownProxy = shown.objectAtIndex(shown.count() / 2);
    made.bigGroupCount = shown.count();
    return made;
}

QMenu* submenuTitled(QMenu* menu, const QString& title)
{
    for (QAction* item : menu->actions()) {
        if (item->menu() && item->text() == title)
            return item->menu();
    }
    return nullptr;
}

void BM_BrowserMenus(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    const int movies = int(state.range(0));
    const ZRBenchMenusLibrary library = makeLibrary(controller, movies);
    QMenu* libraryMenu = controller.libraryMenu();
    QLineEdit* field = controller.libraryMenuFilterField();
    QElapsedTimer timer;
    double submenu = 0, keystroke = 0, similarFirst = 0, similar = 0, contexts = 0;
    qsizetype submenuLines = 0, similarLines = 0, contextLines = 0;
    int rounds = 0;
    for (auto _ : state) {
        // The library menu open, its "Big" submenu opened.
        field->clear();
        libraryMenu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QMenu* big = submenuTitled(libraryMenu, QStringLiteral("Big"));
        timer.start();
        Q_EMIT big->aboutToShow();
        submenu += milliseconds(timer);
        submenuLines = big->actions().size();

        // One keystroke of the filter ("Movie 1" matches about a tenth and more).
        field->setText(QStringLiteral("Movie "));
        timer.start();
        field->insert(QStringLiteral("1"));
        Q_EMIT field->textEdited(field->text());
        keystroke += milliseconds(timer);
        libraryMenu->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // "Similar Movies": the first opening after a refresh makes the genre's table.
        if (rounds == 0)
            controller.updateLibraryAndInvalidateDependencies(true, false, false);
        {
            QMenu menu;
            QAction similarItem(QStringLiteral("Similar Movies"));
            timer.start();
            controller.addTagMatchesMenuItemsForMovieRepresentation(library.shownProxy, &menu, &similarItem);
            Q_EMIT menu.aboutToShow();
            (rounds == 0 ? similarFirst : similar) += milliseconds(timer);
            similarLines = menu.actions().size();
        }
        {
            QMenu menu;
            ZRBrowserMenuItems::fillFromDescription(
                &menu, ZRDictionary { { "_ContextBrowserMenuDelegate_", library.shownProxy } });
            timer.start();
            Q_EMIT menu.aboutToShow();
            contexts += milliseconds(timer);
            contextLines = menu.actions().size();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++rounds;
    }
    const int later = std::max(1, rounds - 1);
    state.counters["submenu ms"] = submenu / rounds;
    state.counters["keystroke ms"] = keystroke / rounds;
    state.counters["similar first ms"] = similarFirst;
    state.counters["similar ms"] = similar / later;
    state.counters["contexts ms"] = contexts / rounds;
    std::printf("%6d movies: submenu of %lld (%lld lines) %.1f ms, filter keystroke %.1f ms, Similar Movies "
                "%.1f ms (first after a refresh %.1f ms, %lld lines), Other Contexts %.2f ms (%lld lines)\n",
        movies, static_cast<long long>(library.bigGroupCount), static_cast<long long>(submenuLines), submenu / rounds,
        keystroke / rounds, similar / later, similarFirst, static_cast<long long>(similarLines), contexts / rounds,
        static_cast<long long>(contextLines));
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_BrowserMenus)->Arg(1000)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRMainController& controller = ZRBenchMainController(false,
            [] { ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode")); });
        controller.prepareLibraryMenu();
        ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Menu Search Criterion: Name"));
    });
}
