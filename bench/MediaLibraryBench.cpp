// The other media libraries and new files in the library folders:
// - an iTunes library file of 50,000 tracks (2,000 of them videos) written by
//   Python's plistlib, read into movies by the reader (the first read, and a read
//   without a change of the file, which reuses the movies), beside plistlib loading
//   the same file;
// - the scan for new files of a library folder of 10,000 files in 100 folders,
//   without and with the timestamp option (its second scan skips unchanged folders).

#include "ZRBenchMainWindow.h"
#include "ZRBenchSupport.h"
#include "acquisition/ZRILifeMediaLibrary.h"
#include "app/ZRMainController.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {
// The Python script writes every (kTracks / kVideos)th track as a video: 50000 / 2000 = 25, so
// tracks 0, 25, 50 and so on up to 49975, which makes 2,000. The division drops a remainder, so
// kVideos must divide kTracks for the count to come out exactly, and must not exceed it, or the
// step becomes 0.
constexpr int kTracks = 50000;
constexpr int kVideos = 2000;
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Runs Python; answers its standard output.
QByteArray python(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList { QStringLiteral("-c"), program } + arguments);
    process.waitForFinished(600000);
    return process.readAllStandardOutput();
}

void BM_ITunesLibrary(benchmark::State& state)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + QStringLiteral("/iTunes");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/iTunes Music Library.xml");
    python(QStringLiteral(R"(import plistlib, sys
tracks, every = {}, int(sys.argv[2]) // int(sys.argv[3])
for i in range(int(sys.argv[2])):
    track = {'Track ID': i, 'Name': 'Track %d' % i, 'Artist': 'Artist %d' % (i % 300), 'Album': 'Album %d' % (i % 900),
             'Total Time': 200000 + i, 'Persistent ID': '%016X' % (i * 7919), 'Kind': 'MPEG audio file',
             'Location': 'file://localhost/Music/Artist%%20%d/Track%%20%d.mp3' % (i % 300, i)}
    if i % every == 0:
        track.update({'Has Video': True, 'Video Width': 1280, 'Video Height': 720, 'Kind': 'MPEG-4 video file',
                      'Location': 'file://localhost/Movies/Clip%%20%d.m4v' % i})
    tracks[str(i)] = track
with open(sys.argv[1], 'wb') as f: plistlib.dump({'Major Version': 1, 'Tracks': tracks}, f)
)"),
        { path, QString::number(kTracks), QString::number(kVideos) });

    ZRILifeMediaLibrary& reader = ZRILifeMediaLibrary::sharedInstance();
    double first = 0, again = 0;
    qsizetype movies = 0;
    for (auto _ : state) {
        // The reset comes before the clock starts, so its cost stays out of the first read.
        reader.resetForTesting();
        QElapsedTimer timer;
        timer.start();
        // An empty pool offers no movies to reuse, so this read has to make them all. The second
        // call gets the result as its pool, which is why it must be kept until then.
        const ZRArray made = reader.iTunesMovieRepresentationsFromPool(ZRArray());
        first = seconds(timer);
        // Starting a running timer sets it back to zero, so the first time has to be read before
        // this line.
        timer.start();
        benchmark::DoNotOptimize(reader.iTunesMovieRepresentationsFromPool(made));
        again = seconds(timer);
        movies = made.count();
        // Both times are taken by now, so this tidying does not count in them. Crawling is stopped
        // before the queue is emptied, and the loop walks a copy because removeCrawler changes the
        // queue itself.
        ZRMainController::defaultController()->stopCrawlingAndWaitUntilDone(false);
        for (const ZRValue& movie : ZRMainController::defaultController()->crawlerQueue().copy())
            ZRMainController::defaultController()->removeCrawler(movie);
    }
    // Python takes the time itself, around the load alone, so starting the interpreter and
    // importing the modules are left out of the comparison.
    const double plistlib = python(QStringLiteral("import plistlib, sys, time\nt = time.perf_counter()\n"
                                                  "plistlib.load(open(sys.argv[1], 'rb'))\nprint(time.perf_counter() - t)"),
        { path })
                                .trimmed()
                                .toDouble();
    state.counters["read s"] = first;
    state.counters["unchanged s"] = again;
    state.counters["plistlib s"] = plistlib;
    std::printf("iTunes file of %d tracks (%.1f MB): %lld movies in %.3f s, again without a change %.3f s; "
                "plistlib loads the file in %.3f s\n",
        kTracks, double(QFileInfo(path).size()) / 1e6, qlonglong(movies), first, again, plistlib);
}

void BM_NewFilesScan(benchmark::State& state)
{
    ZRMainController& controller = *ZRMainController::defaultController();
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // The folder must outlive the scans: its destructor deletes the whole tree when the function
    // returns.
    QTemporaryDir root;
    const QString library = root.filePath(QStringLiteral("Movra"));
    for (int f = 0; f < kFolders; ++f) {
        const QString folder = QStringLiteral("%1/Folder %2").arg(library).arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            // The same 100 names recur in every folder, so only the full path tells two files
            // apart. The content is five bytes of text and no playable movie, which is enough for
            // a scan that looks for files.
            QFile file(QStringLiteral("%1/Movie %2.mov").arg(folder).arg(i));
            file.open(QIODevice::WriteOnly);
            file.write("movie");
        }
    }
    defaults.setObject(library, QStringLiteral("Library Path"));
    double plain = 0, stampedFirst = 0, stampedSecond = 0;
    qsizetype found = 0, foundSecond = 0;
    for (auto _ : state) {
        // Both keys are cleared so that the plain scan runs without the option and the first scan
        // with it finds no timestamps from an earlier iteration.
        defaults.removeObjectForKey(QStringLiteral("Check For Non-Library Files Via Top-Level Modification Date"));
        defaults.removeObjectForKey(QStringLiteral("Library Check Timestamps"));
        QElapsedTimer timer;
        timer.start();
        found = controller.nonLibraryFilesFromAllVolumes(true).count();
        plain = seconds(timer);
        defaults.setBool(true, QStringLiteral("Check For Non-Library Files Via Top-Level Modification Date"));
        timer.start();
        benchmark::DoNotOptimize(controller.nonLibraryFilesFromAllVolumes(true));
        stampedFirst = seconds(timer);
        timer.start();
        // This repeats the previous call with no file touched in between. Its count is printed
        // beside that of the plain scan, so the skipped folders show in the number as well as in
        // the time.
        foundSecond = controller.nonLibraryFilesFromAllVolumes(true).count();
        stampedSecond = seconds(timer);
    }
    state.counters["scan s"] = plain;
    state.counters["timestamps first s"] = stampedFirst;
    state.counters["timestamps second s"] = stampedSecond;
    std::printf("new files in %d folders of %d files: %lld found in %.3f s; with the timestamp option %.3f s, "
                "then %.4f s (%lld found: unchanged folders skipped)\n",
        kFolders, kFilesPerFolder, qlonglong(found), plain, stampedFirst, stampedSecond, qlonglong(foundSecond));
}
} // namespace

// One iteration is enough because the bodies time their own steps and keep the last values. The
// time the library reports for the iteration covers all these steps together.
BENCHMARK(BM_ITunesLibrary)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_NewFilesScan)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] {
        ZRBenchMainController(false);
    });
}
