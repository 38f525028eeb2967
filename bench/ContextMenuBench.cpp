// Context menus for 1, 1,000 and 10,000 selected movies of libraries of 1,000 and
// 100,000 movies (desktop entries for their type installed, so the open-with part
// is built too): seconds to build the menu, and to build and show it with its
// items validated (popped up and closed). The movies lie on a volume that is not
// mounted ("Missing Movies Mode" 1 keeps them).

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "platform/ZRDesktopEntryIndex.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>

#include <cstdio>
#include <memory>

namespace {
double milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Five players for QuickTime movies, as a desktop has a handful.
void installPlayers()
{
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(folder);
    for (int i = 0; i < 5; ++i) {
        QFile entry(folder + QStringLiteral("/bench-player-%1.desktop").arg(i));
        if (entry.open(QIODevice::WriteOnly))
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Player %1\nMimeType=video/quicktime;\n"
                                       "Exec=/bin/true %F\n")
                            .arg(i)
                            .toUtf8());
    }
    ZRDesktopEntryIndex::sharedIndex().invalidate();
}

void BM_ContextMenu(benchmark::State& state)
{
    const int libraryMovies = int(state.range(0));
    const int selected = int(state.range(1));
    ZRMainController& controller = *ZRMainController::defaultController();
    controller.setLibrary(ZRBenchMakeLibrary(libraryMovies, 0));
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRArray all = controller.nonProxyUnfilteredMovieRepresentations();
    ZRArray items = ZRArray::create();
    for (qsizetype i = 0; i < selected && i < all.count(); ++i)
        items.addObject(all.objectAtIndex(i));
    QElapsedTimer timer;
    double build = 0, shown = 0;
    qsizetype lines = 0;
    for (auto _ : state) {
        timer.start();
        std::unique_ptr<QMenu> menu(controller.contextMenuForItems(items, ZRArray(), true));
        build = milliseconds(timer);
        lines = menu->actions().size();
        timer.start();
        std::unique_ptr<QMenu> again(controller.contextMenuForItems(items, ZRArray(), true));
        again->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        again->hide();
        shown = milliseconds(timer);
    }
    state.counters["build ms"] = build;
    state.counters["shown ms"] = shown;
    std::printf("%7d movies, %6d selected: built %.2f ms, built and shown %.2f ms, %lld items\n", libraryMovies,
        selected, build, shown, static_cast<long long>(lines));
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_ContextMenu)
    ->Args({ 1000, 1 })
    ->Args({ 1000, 1000 })
    ->Args({ 100000, 1 })
    ->Args({ 100000, 1000 })
    ->Args({ 100000, 10000 })
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(true, [] {
            ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode"));
            installPlayers();
        });
    });
}
