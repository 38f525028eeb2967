// Opening a folder of 1,000 movie files into a library of 100,000 movies (90,000 in
// 5,050 nested folders, 10,000 in the Temporary storage, which opened movies join and
// whose copies of them move): seconds to gather the folder (listing, filters, new
// movies), to add the movies (one walk of the Temporary storage for the copies), and
// for the whole open with its refresh; then the same folder added again (all 1,000
// are copies, moved), and, for comparison, the cost of one search of the Temporary
// storage per file (the tree's URL search done for each file). The library's movies
// lie on a volume that is not mounted.

#include "ZRBenchLibrary.h"
#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "acquisition/opening/ZRMutableArrayExtensions.h"
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <cstdio>
#include <vector>

namespace {
constexpr int kLibraryMovies = 100000;
constexpr int kTemporaryMovies = 10000;
constexpr int kFolderFiles = 1000;

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

void BM_OpenFolder(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString trip = folder.filePath(QStringLiteral("Trip"));
    QDir().mkpath(trip);
    const QStringList clips = ZRBenchMakeClips(folder.path(), 1);
    if (clips.isEmpty()) {
        state.SkipWithError("ffmpeg failed");
        return;
    }
    for (int i = 0; i < kFolderFiles; ++i)
        QFile::copy(clips.first(), QStringLiteral("%1/Clip %2.mp4").arg(trip).arg(i));

    ZRMainController& controller = *ZRMainController::defaultController();
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Do Not Play On Open"));
    ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode"));
    double gather = 0, add = 0, open = 0, reopen = 0, searchPerFile = 0;
    for (auto _ : state) {
        controller.setLibrary(ZRBenchMakeLibrary(kLibraryMovies, kTemporaryMovies));
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        QElapsedTimer timer;

        // Gathering and adding on their own (into a throw-away list).
        timer.start();
        QList<QUrl> urls;
        ZRArray items = ZRArray::create();
        addMovieURLsFromPaths(urls, { trip }, QString(), &items);
        gather = seconds(timer);
        timer.start();
        ZRArray siblings = ZRArray::create();
        controller.addLibraryItems(items, urls, ZRArray(), siblings, -1, nullptr);
        add = seconds(timer);
        controller.stopCrawlingAndWaitUntilDone(false);

        // The whole open, then the same folder again: every file is a copy.
        timer.start();
        controller.openMovieFiles({ trip });
        open = seconds(timer);
        timer.start();
        controller.openMovieFiles({ trip });
        reopen = seconds(timer);

        // One search of the Temporary storage per file, as the tree's URL search.
        const ZRArray temporaryChildren = ZRLibraryContainer(controller.temporaryStorage()).rawChildren();
        timer.start();
        for (const QUrl& url : urls) {
            ZRValue movie;
            benchmark::DoNotOptimize(controller.nonSmartPlaylistSiblingsOfLibraryItemWithURL(
                QUrl::fromLocalFile(url.toLocalFile() + QStringLiteral(".absent")), temporaryChildren, &movie, nullptr,
                nullptr, nullptr));
        }
        searchPerFile = seconds(timer);
        controller.stopCrawlingAndWaitUntilDone(false);
    }
    state.counters["gather s"] = gather;
    state.counters["add s"] = add;
    state.counters["open s"] = open;
    state.counters["open again s"] = reopen;
    state.counters["search per file s"] = searchPerFile;
    std::printf("%d files into %d movies: gather %.3f s (%.3f ms per file), add %.3f s, whole open %.3f s, "
                "open again (all copies) %.3f s; a search of the Temporary storage per file would add %.3f s\n",
        kFolderFiles, kLibraryMovies, gather, gather * 1000 / kFolderFiles, add, open, reopen, searchPerFile);
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
} // namespace

BENCHMARK(BM_OpenFolder)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(false);
    });
}
