// A 1 GB download from a local web server (Python's http.server in a process of its
// own, serving a sparse file) through the movie download path (queue, resolution,
// transfer into the Downloads folder), beside the `curl` program fetching the same
// file: MB/s and the CPU seconds of the downloading process, best of three rounds.
//
//   WebDownloadBench [megabytes]

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>

namespace {

// User plus system time. RUSAGE_SELF covers all threads of this process; RUSAGE_CHILDREN counts
// only children that have ended and been waited for, so the web server, still running during the
// rounds, adds nothing to curl's figure.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double seconds = 0;
    double cpu = 0;
};

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick an unused port; the probe closes on return, which leaves the
    // number for the server to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

Figures movraDownload(const QUrl& url, qint64 expectedBytes)
{
    const double cpu = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    const auto movie = ZRMovieRepresentationOriginal::initWithURL(url, true);
    // No exec() runs in this program, so this loop delivers the events while the download is under
    // way.
    while (movie->isDownloading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Taken before the size check and the removal, so that neither counts in the figures.
    const Figures figures { timer.elapsed() / 1000.0, cpuSeconds(RUSAGE_SELF) - cpu };
    const QString path = movie->URL().toLocalFile();
    if (movie->isLemon() || QFileInfo(path).size() != expectedBytes)
        std::fprintf(stderr, "the download failed or is short: %s\n", qPrintable(path));
    QFile::remove(path);
    return figures;
}

Figures curlDownload(const QUrl& url, const QString& target)
{
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    // Blocks until curl has exited, and only then does its CPU time appear under RUSAGE_CHILDREN.
    QProcess::execute(QStringLiteral("curl"), { QStringLiteral("-s"), QStringLiteral("-o"), target, url.toString() });
    const Figures figures { timer.elapsed() / 1000.0, cpuSeconds(RUSAGE_CHILDREN) - cpu };
    QFile::remove(target);
    return figures;
}

Figures best(const QList<Figures>& rounds)
{
    // Needs at least one round. The CPU figure stays with the fastest round by wall time, even if
    // another round used less CPU.
    Figures figures = rounds.first();
    for (const Figures& round : rounds) {
        if (round.seconds < figures.seconds)
            figures = round;
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // The environment has to be set before QApplication is constructed, which reads the platform
    // name; offscreen needs no display.
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const qint64 bytes = megabytes * 1024 * 1024;

    QFile served(home.filePath(QStringLiteral("served.mp4")));
    if (!served.open(QIODevice::WriteOnly) || !served.resize(bytes))
        return 1;
    served.close();
    const int port = freePort();
    QProcess server;
    // http.server serves its working directory, so /served.mp4 in the URL is the file made above.
    server.setWorkingDirectory(home.path());
    server.start(QStringLiteral("python3"),
        { QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
            QStringLiteral("127.0.0.1") });
    server.waitForStarted();
    // waitForStarted() only tells that the process runs; the pause gives Python time to start
    // listening.
    QThread::msleep(800);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/served.mp4").arg(port));

    QList<Figures> movra, curl;
    // The two downloads alternate, so that a slow spell of the machine tends to touch both.
    for (int round = 0; round < 3; ++round) {
        movra.append(movraDownload(url, bytes));
        curl.append(curlDownload(url, home.filePath(QStringLiteral("curl.mp4"))));
    }
    server.kill();
    server.waitForFinished();

    const Figures m = best(movra);
    const Figures c = best(curl);
    std::printf("%lld MB from 127.0.0.1, best of 3\n", megabytes);
    std::printf("movra  %8.1f MB/s  %6.2f s wall  %6.2f s CPU\n", megabytes / m.seconds, m.seconds, m.cpu);
    std::printf("curl   %8.1f MB/s  %6.2f s wall  %6.2f s CPU\n", megabytes / c.seconds, c.seconds, c.cpu);
    // Movra over curl: 3 s against 2 s gives 1.50, so above 1 means slower than curl.
    std::printf("ratio  %8.2f (wall)  %6.2f (CPU)\n", m.seconds / c.seconds, c.cpu > 0 ? m.cpu / c.cpu : 0.0);
    return 0;
}
