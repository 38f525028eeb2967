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

// The library of the size, tagged, with the static playlist "Big" of the first
// 5,000 movies in the Smart Groups storage; refreshed.
ZRBenchMenusLibrary makeLibrary(ZRMainController& controller, int movies)
{
    ZRArray library = ZRBenchMakeLibrary(movies, 0);
    ZRDictionary big = ZRBenchMakeContainer(QStringLiteral("Big"), QStringLiteral("G-Big"));
    ZRArray ids = ZRArray::create();
    for (int i = 0; i < std::min(movies, 5000); ++i)
        ids.addObject(QStringLiteral("MOVIE-%1").arg(i));
    big.setObject(ids, QStringLiteral("Static Proxies"));
    ZRDictionary smart = ZRBenchMakeContainer(QStringLiteral("Smart Groups"), QStringLiteral("T-Smart"));
    smart.setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
    smart.arrayForKey(QStringLiteral("Children")).addObject(big);
    library.addObject(smart);
    controller.setLibrary(library);
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRArray all = controller.nonProxyUnfilteredMovieRepresentations().copy();
    for (qsizetype i = 0; i < all.count(); ++i) {
        auto movie = all.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>();
        movie->setValueForTag(QStringLiteral("Genre %1").arg(i % 20), QStringLiteral("Genre"));
    }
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
    double submenu = 0, keystroke = 0, keystrokeFirst = 0, similarFirst = 0, similar = 0, contexts = 0;
    qsizetype submenuLines = 0, similarLines = 0, contextLines = 0;
    auto typeKeystroke = [&] {
        field->setText(QStringLiteral("Movie 1"));
        timer.start();
        field->insert(QStringLiteral("2"));
        Q_EMIT field->textEdited(field->text());
        return milliseconds(timer);
    };
    auto openSimilarMovies = [&] {
        QMenu menu;
        QAction similarItem(QStringLiteral("Similar Movies"));
        timer.start();
        controller.addTagMatchesMenuItemsForMovieRepresentation(library.shownProxy, &menu, &similarItem);
        Q_EMIT menu.aboutToShow();
        const double elapsed = milliseconds(timer);
        similarLines = menu.actions().size();
        return elapsed;
    };
    auto openOtherContexts = [&] {
        QMenu menu;
        ZRBrowserMenuItems::fillFromDescription(&menu, ZRDictionary { { "_ContextBrowserMenuDelegate_", library.shownProxy } });
        timer.start();
        Q_EMIT menu.aboutToShow();
        const double elapsed = milliseconds(timer);
        contextLines = menu.actions().size();
        return elapsed;
    };
    // The first of each after a refresh: the search prepares its texts, the tag
    // browser makes the genre's table, the context browser its index of places.
    similarFirst = openSimilarMovies();
    const double contextsFirst = openOtherContexts();
    libraryMenu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    keystrokeFirst = typeKeystroke();
    libraryMenu->hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

        // One keystroke of the filter ("Movie 12": about 1 movie in 100, 25 listed).
        keystroke += typeKeystroke();
        libraryMenu->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        similar += openSimilarMovies();
        contexts += openOtherContexts();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++rounds;
    }
    state.counters["submenu ms"] = submenu / rounds;
    state.counters["keystroke ms"] = keystroke / rounds;
    state.counters["similar ms"] = similar / rounds;
    state.counters["contexts ms"] = contexts / rounds;
    std::printf("%6d movies: submenu of %lld (%lld lines) %.1f ms; filter keystroke %.1f ms (first after a refresh "
                "%.0f ms); Similar Movies %.1f ms (first after a refresh %.1f ms, %lld lines); Other Contexts %.2f ms "
                "(first after a refresh %.1f ms, %lld lines)\n",
        movies, static_cast<long long>(library.bigGroupCount), static_cast<long long>(submenuLines), submenu / rounds,
        keystroke / rounds, keystrokeFirst, similar / rounds, similarFirst, static_cast<long long>(similarLines),
        contexts / rounds, contextsFirst, static_cast<long long>(contextLines));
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
