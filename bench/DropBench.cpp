// Dropping movies onto a static playlist in a library of 100,000 movies: 1,000
// movies of the Temporary storage onto a playlist of 1,000, and 10,000 onto one of
// 10,000 (none of them in it yet, so each becomes a proxy in the playlist and its
// "Static Proxies" grows by their IDs). Seconds for the drop alone (the rule, the
// places of the dragged movies, the proxies, the rebuilt record) and for the drop
// with the refresh the views start after it. The movies lie on a volume that is not
// mounted.

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "app/ZRMimeDataExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/values/ZRUserDefaults.h"

#include <QElapsedTimer>
#include <QMimeData>

#include <cstdio>

namespace {
constexpr int kLibraryMovies = 100000;
constexpr int kTemporaryMovies = 10000;

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// The library with a Smart Groups storage holding a static playlist of the first
// movies of the Library's folders.
ZRDictionary installPlaylist(ZRMainController& controller, int size)
{
    ZRArray library = ZRBenchMakeLibrary(kLibraryMovies, kTemporaryMovies);
    ZRArray ids = ZRArray::create();
    for (int i = 0; i < size; ++i)
        ids.addObject(QStringLiteral("MOVIE-%1").arg(i));
    ZRDictionary playlist = ZRBenchMakeContainer(QStringLiteral("Playlist"), QStringLiteral("P-Bench"));
    playlist.setObject(ids, QStringLiteral("Static Proxies"));
    ZRDictionary smart = ZRBenchMakeContainer(QStringLiteral("Smart Groups"), QStringLiteral("T-Smart"));
    smart.setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
    smart.arrayForKey(QStringLiteral("Children")).addObject(playlist);
    library.addObject(smart);
    controller.setLibrary(library);
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    return playlist;
}

void BM_DropOntoStaticPlaylist(benchmark::State& state)
{
    const int size = int(state.range(0));
    ZRMainController& controller = *ZRMainController::defaultController();
    double drop = 0, withRefresh = 0;
    qsizetype proxies = 0;
    for (auto _ : state) {
        ZRDictionary playlist = installPlaylist(controller, size);
        const ZRArray temporary = ZRLibraryContainer(controller.temporaryStorage()).rawChildren();
        ZRArray dragged = ZRArray::create();
        for (int i = 0; i < size; ++i)
            dragged.addObject(temporary.objectAtIndex(i));
        QMimeData data;
        setLibraryItems(&data, dragged, nullptr);
        QElapsedTimer timer;
        timer.start();
        const ZRArray children = ZRLibraryContainer(playlist).rawChildren();
        const bool changed = controller.dropFileURLs({}, &data, children.count(), children, playlist, true);
        drop = seconds(timer);
        controller.updateLibraryAndInvalidateDependencies(true, false, true);
        withRefresh = seconds(timer);
        proxies = changed ? playlist.arrayForKey(QStringLiteral("Static Proxies")).count() : -1;
        invalidateDraggedLibraryItemsCache();
    }
    state.counters["drop s"] = drop;
    state.counters["with refresh s"] = withRefresh;
    std::printf("%d movies onto a static playlist of %d (library of %d): drop %.3f s, with the refresh %.3f s; "
                "the playlist lists %lld movies\n",
        size, size, kLibraryMovies, drop, withRefresh, static_cast<long long>(proxies));
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_DropOntoStaticPlaylist)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(false);
        ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode"));
    });
}
