// The real movra program on a session bus of its own, with a home, settings folders
// and a library folder made here: its start-up as its scripts see it, the hand-over
// of a second start (a folder of clips, a misplaced library index and a "movra:"
// link), the crawler connection as a stranger sees it, and the end by
// SIGTERM with the library saved, checked by outside tools (gdbus, dbus-monitor,
// Python's plistlib). Under Xvfb (scripts/screenshot) it also takes a picture of
// the window.

#include "app/ZRAppTestFixture.h"

#include "support/ZRScreenshot.h"
#include "support/ZRTestHTTPServer.h"

#include <QDirIterator>
#include <QProcess>
#include <QXmlStreamReader>

#include <csignal>

#include <gtest/gtest.h>

namespace {
// MOVRA_BINARY_DIR has to be a string literal from the build, since the compiler joins it with the
// literal after it. The test therefore runs the program of the build tree it was compiled for, not
// one found through PATH.
const QString kMovra = QStringLiteral(MOVRA_BINARY_DIR "/bin/movra");
// This is the name on the bus, which gdbus takes as its destination. The interface of the two
// operations is spelled differently, with "ZRCrawlerServer", and the calls below write that one
// out.
const QString kCrawlerName = QStringLiteral("com.orbitfold.MovraCrawlerServer");
const QString kCrawlerPath = QStringLiteral("/com/orbitfold/MovraCrawlerServer");

// The same script body serves before and after the start-up, so its two results can differ only by
// the moment it ran. "exec" puts gdbus in the place of the shell, and gdbus prints "(true,)" or
// "(false,)".
QByteArray nameHasOwnerScript()
{
    return "exec gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
           "--method org.freedesktop.DBus.NameHasOwner com.orbitfold.MovraCrawlerServer";
}

// Gives each test its own folder tree, bus and bus monitor, and stops all processes afterwards.
// SetUp leaves movra unstarted, because a test has to write the library and the settings before
// the program reads them. Every process started through the helpers gets the same environment, so
// several starts of movra meet on one bus and share one home.
class ZRMovraProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = ZRTestEnvironment::makeTemporaryFolder();
        home = root->filePath(QStringLiteral("home"));
        // Starting from the system's environment keeps PATH, the display and the like; the loop
        // then overrides the folders that would lead to the user's own files.
        environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, path] : std::initializer_list<std::pair<const char*, QString>> {
                 { "HOME", home }, { "XDG_CONFIG_HOME", home + QStringLiteral("/.config") },
                 { "XDG_DATA_HOME", home + QStringLiteral("/.local/share") },
                 { "XDG_CACHE_HOME", home + QStringLiteral("/.cache") },
                 { "XDG_STATE_HOME", home + QStringLiteral("/.local/state") },
                 { "XDG_RUNTIME_DIR", root->filePath(QStringLiteral("run")) } }) {
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(name), path);
        }
        // The XDG rules ask for a runtime directory that only its owner can enter (mode 0700),
        // while mkpath leaves the permissions to the umask.
        QFile::setPermissions(root->filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A session bus of its own.
        bus.setProgram(QStringLiteral("dbus-daemon"));
        // "--nofork" keeps the daemon the direct child of this QProcess, so that killing the
        // process ends the bus. "--print-address=1" writes the address to standard output, where
        // it is read below.
        bus.setArguments({ QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        bus.start();
        ASSERT_TRUE(bus.waitForStarted());
        // A started daemon need not have its address yet. canReadLine() turns true only with a
        // complete line, so readLine() cannot return half an address.
        ASSERT_TRUE(waitUntil([&] { return bus.canReadLine(); }, 10000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
        // Must come before the monitor and movra start: a QProcess takes a copy of the
        // environment, and a later change here would not reach it.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        // What the application posts, as anybody on the bus hears it.
        monitorLog = root->filePath(QStringLiteral("monitor.txt"));
        monitor.setProcessEnvironment(environment);
        // Written to a file and not to a pipe, because the termination script of the first test
        // searches it with grep while movra is shutting down.
        monitor.setStandardOutputFile(monitorLog);
        monitor.start(QStringLiteral("dbus-monitor"),
            { QStringLiteral("--address"), address,
                QStringLiteral("type='signal',interface='com.orbitfold.Movra.DistributedNotifications'") });
        ASSERT_TRUE(monitor.waitForStarted());
    }
    void TearDown() override
    {
        // Clients go before the bus they are connected to. After a test that ran to its end movra
        // has stopped already; the kill is for one that left early through a failed ASSERT.
        for (QProcess* process : { &movra, &monitor, &bus }) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // The settings of the user, as the application's domain file holds them.
    void writeSettings(const ZRDictionary& settings)
    {
        ASSERT_TRUE(ZRPropertyList::writeFile(settings, home + QStringLiteral("/.config/com.orbitfold.Movra.plist")));
    }
    // Returns without waiting, so the caller decides whether to wait for the start or for the end.
    // The process is a parameter because the later starts run beside the first one.
    QProcess* startMovra(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment);
        process.setProgram(kMovra);
        process.setArguments(arguments);
        process.start();
        return &process;
    }
    // Collects the program's standard error until the line shows.
    bool waitForLine(const QString& line, int milliseconds = 30000)
    {
        // Reading empties the process's buffer, so whatever is read is added to "errors" and stays
        // there. A line that arrived during an earlier wait is found at once, and a part of a line
        // is enough for a match.
        return waitUntil(
            [&] {
                errors += QString::fromUtf8(movra.readAllStandardError());
                return errors.contains(line);
            },
            milliseconds);
    }
    // Gives the program's exit code, or -1 when it did not start, ran longer than 30 seconds or
    // died by a signal. On the first two the output strings keep their old contents.
    int run(const QString& program, const QStringList& arguments, QString* output = nullptr, QString* error = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // Answered on the application's event loop; this test only waits.
        if (!process.waitForFinished(30000))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        if (error)
            *error = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QString python(const QString& script, const QStringList& arguments)
    {
        QString output;
        QString error;
        // With "-c" Python's sys.argv[0] is "-c" itself, so the first of the arguments is
        // sys.argv[1] in the scripts below.
        const int status = run(QStringLiteral("python3"), QStringList { QStringLiteral("-c"), script } + arguments, &output, &error);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a failure the caller compares whatever was printed.
        EXPECT_EQ(status, 0) << error.toStdString();
        return output.trimmed();
    }

    // Declared before the processes and so destroyed after them: the folder is removed when no
    // QProcess of the fixture is left.
    std::unique_ptr<QTemporaryDir> root;
    QString home;
    QString address;
    QString monitorLog;
    QProcessEnvironment environment;
    QProcess bus;
    QProcess monitor;
    QProcess movra;
    QString errors;
};
} // namespace

// The steps build on one another within one run of the program: what the second start hands over
// is looked for in the index that the SIGTERM shutdown saves. They cannot be reordered without
// changing the expected contents at the end.
TEST_F(ZRMovraProgramTest, StartsUpHandsOverGuardsTheCrawlerAndSavesOnSIGTERM)
{
    const ZRLibraryFolderFixture library(home + QStringLiteral("/Videos"));
    const QString scripts = home + QStringLiteral("/scripts");
    // Looks for the "Saved Library" notification up to 50 times, 0.1 seconds apart, so for about
    // five seconds. The wait is needed because dbus-monitor is a separate process and may write
    // its line a little after the notification was posted.
    const QString termination = writeScript(scripts, QStringLiteral("termination"),
        "for i in $(seq 50); do grep -q 'com.orbitfold.Movra: Saved Library' '" + QFile::encodeName(monitorLog)
            + "' && { echo saved before; exit 0; }; sleep 0.1; done; echo not saved");
    writeSettings(ZRDictionary { { "Library Path", library.folder }, { "Library Selection", "group-drama" },
        { "ZRDebugLog", true }, { "Do Not Forget Playlist On Quit", true },
        { "Pre-Startup Scripts", writeScript(scripts, QStringLiteral("pre"), nameHasOwnerScript()) },
        { "Post-Startup Scripts", writeScript(scripts, QStringLiteral("post"), nameHasOwnerScript()) },
        { "Termination Scripts", termination } });

    startMovra(movra, {});
    ASSERT_TRUE(movra.waitForStarted());
    // Waiting for the later script is enough, since the result of the earlier one is by then in
    // the same collected text.
    ASSERT_TRUE(waitForLine(QStringLiteral("[Post-Startup Scripts] - result:"))) << errors.toStdString();
    // The crawler's name is not yet offered to the pre-startup script, and is to the
    // post-startup one.
    EXPECT_TRUE(errors.contains(QStringLiteral("[Pre-Startup Scripts] - result: <(false,)>"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("[Post-Startup Scripts] - result: <(true,)>"))) << errors.toStdString();
    // Compares the first mention of each script. A missing pre-startup line would give -1 and pass
    // here, which is why its result is expected separately above.
    EXPECT_LT(errors.indexOf(QStringLiteral("[Pre-Startup Scripts]")), errors.indexOf(QStringLiteral("[Post-Startup Scripts]")));
    ZRSaveScreenshot(QStringLiteral("movra-main-window"), 1500);

    // A second start hands its files and links to the first and ends at once: the
    // folder becomes a container of the Temporary storage, the link opens its web
    // address, the misplaced index is refused.
    const QString misplaced = root->filePath(QStringLiteral("loose/Movra.libraryindex"));
    // One byte will do: the refusal expected below is about where the file lies, not about what it
    // holds.
    writeFile(misplaced, "x");
    const QString clips = root->filePath(QStringLiteral("Holiday Clips"));
    for (const char* name : { "Beach.mov", "Harbour.mov", "Market.mov" })
        ASSERT_TRUE(writeClip(clips + QLatin1Char('/') + QLatin1String(name), 2));
    ZRTestHTTPServer server;
    const QByteArray served = readFile(clips + QStringLiteral("/Beach.mov"));
    // The bytes are captured by value, so the route keeps its own hold on them for as long as it
    // can be asked.
    server.route("/served.mov", [served](const ZRTestHTTPRequest& request) { return ZRTestHTTPResponse::file(request, served); });
    QProcess second;
    startMovra(second, { clips, misplaced, QStringLiteral("MOVRA://127.0.0.1:%1/served.mov").arg(server.port()) });
    // The end of the process is required before its exit status and code are looked at, as they
    // mean nothing while it runs.
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // waitForLine reads the first program's output, so this line shows that the path reached that
    // program and was refused there, not in the second start.
    EXPECT_TRUE(waitForLine(QStringLiteral("<%1> appears to be a Movra library, but doesn't have proper surroundings").arg(misplaced)))
        << errors.toStdString();
    EXPECT_TRUE(waitUntil([&] { return !server.requestsFor("/served.mov").isEmpty(); }, 30000));
    ZRSaveScreenshot(QStringLiteral("movra-opened-folder"), 2500);
    QProcess third;
    // With nothing to hand over, a further start must end in the same way and not stay as a second
    // application.
    startMovra(third, {});
    ASSERT_TRUE(waitUntil([&] { return third.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(third.exitCode(), 0);

    // The crawler connection answers no stranger, and shows exactly its two operations.
    QString output;
    QString error;
    // run() also gives a value other than 0 for a timeout. The error name checked next is what
    // tells a refusal from a call that got no answer.
    EXPECT_NE(run(QStringLiteral("gdbus"),
                  { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), kCrawlerName,
                      QStringLiteral("--object-path"), kCrawlerPath, QStringLiteral("--method"),
                      QStringLiteral("com.orbitfold.ZRCrawlerServer.finishCrawlingSession") },
                  &output, &error),
        0);
    EXPECT_TRUE(error.contains(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"))) << error.toStdString();
    EXPECT_TRUE(waitForLine(QStringLiteral("cannot answer <finishCrawlingSession>"))) << errors.toStdString();
    ASSERT_EQ(run(QStringLiteral("gdbus"),
                  { QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"), kCrawlerName,
                      QStringLiteral("--object-path"), kCrawlerPath, QStringLiteral("--xml") },
                  &output, &error),
        0)
        << error.toStdString();
    QStringList methods;
    QXmlStreamReader xml(output);
    // The description may also list the bus's standard interfaces, which have methods of their
    // own. Each interface element sets the flag anew, so only methods inside the crawler's
    // interface are gathered.
    bool inCrawlerInterface = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("interface"))
            inCrawlerInterface = xml.attributes().value(QLatin1String("name")) == QLatin1String("com.orbitfold.ZRCrawlerServer");
        else if (xml.isStartElement() && xml.name() == QLatin1String("method") && inCrawlerInterface)
            methods.append(xml.attributes().value(QLatin1String("name")).toString());
    }
    EXPECT_EQ(methods, (QStringList { "crawlMovie", "finishCrawlingSession" }));

    // SIGTERM: the one shutdown, exit 0, the library saved before the termination
    // script ran.
    ASSERT_EQ(::kill(pid_t(movra.processId()), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return movra.state() == QProcess::NotRunning; }, 30000));
    // Takes what was written since the last wait. QProcess keeps it readable after the end, and
    // the termination script's lines would be missing without this.
    errors += QString::fromUtf8(movra.readAllStandardError());
    EXPECT_EQ(movra.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(movra.exitCode(), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("[Termination Scripts] - result: <saved before>"))) << errors.toStdString();
    // A shutdown that went through its steps twice would show the line twice.
    EXPECT_EQ(errors.count(QStringLiteral("[Termination Scripts] - running...")), 1);

    // Walks down through the children and sorts the IDs, so the place of a movie does not matter.
    // The prefix keeps to the movies of the library fixture: the three clips handed over have
    // paths too, but are not in the expected line.
    const QString movies = python(QStringLiteral("import plistlib,sys\n"
                                                 "def walk(items):\n"
                                                 "  for item in items:\n"
                                                 "    if 'Path' in item and item['User Settings']['Unique ID'].startswith('movie-'): yield item['User Settings']['Unique ID']\n"
                                                 "    yield from walk(item.get('Children', []))\n"
                                                 "print(' '.join(sorted(walk(plistlib.load(open(sys.argv[1],'rb'))))))"),
        { library.indexPath() });
    EXPECT_EQ(movies, "movie-Clip movie-Farce movie-Sketch movie-Tragedy");
    // The Temporary storage kept what was handed over, in its order.
    const QString temporary = python(QStringLiteral("import plistlib,os,sys\n"
                                                    "def name(i):\n"
                                                    "  if 'Children' in i: return '[%s: %s]' % (i['Name'], ' '.join(name(c) for c in i['Children']))\n"
                                                    "  return os.path.basename(i['Path']) if 'Path' in i else i['URL']\n"
                                                    "t=[s for s in plistlib.load(open(sys.argv[1],'rb')) if s.get('Top Level')=='Temporary'][0]\n"
                                                    "print(' '.join(name(c) for c in t['Children']))"),
        { library.indexPath() });
    EXPECT_EQ(temporary,
        QStringLiteral("Clip.mov [Holiday Clips: Beach.mov Harbour.mov Market.mov] http://127.0.0.1:%1/served.mov").arg(server.port()));
    // The outline showed the storages and the remembered group: the save wrote back
    // the expanded storages it had (the selection follows the movies handed over).
    const QString settings = python(
        QStringLiteral("import plistlib,sys\n"
                       "d=plistlib.load(open(sys.argv[1],'rb'))\n"
                       "print(d.get('Library Selection', '-'), ' '.join(sorted(d['Expanded Library Containers'])))"),
        { home + QStringLiteral("/.config/com.orbitfold.Movra.plist") });
    // Only the end is compared, because the first word printed is the selection, which has changed
    // by now. The container IDs are sorted by the script.
    EXPECT_TRUE(settings.endsWith(QStringLiteral("section-movies storage-library storage-temporary"))) << settings.toStdString();
}

// The "Crawling" mark in a saved index is enough to start the crawler; nothing is clicked or
// handed over here.
TEST_F(ZRMovraProgramTest, CrawlsTheMoviesStillMarkedFromTheLastRun)
{
    // Three clips that were waiting for the crawler when the program last quit.
    const QString folder = home + QStringLiteral("/Videos/Movra");
    QDir().mkpath(folder + QStringLiteral("/Movra.library"));
    ZRArray movies = ZRArray::create();
    QStringList clips;
    // The length of each clip equals its number, so a duration stored with the wrong movie would
    // show: "clip-2" must end with 2.
    for (int seconds = 1; seconds <= 3; ++seconds) {
        const QString clip = folder + QStringLiteral("/Clip %1.mp4").arg(seconds);
        ASSERT_EQ(run(QStringLiteral("ffmpeg"),
                      { "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t",
                          QString::number(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p", clip }),
            0);
        clips.append(clip);
        ZRDictionary record = movieRecord(clip, QStringLiteral("clip-%1").arg(seconds));
        // The changed settings are put back into the record, so that it holds the mark whether or
        // not dictionaryForKey gave a copy.
        ZRDictionary settings = record.dictionaryForKey(QStringLiteral("User Settings"));
        settings.setBool(true, QStringLiteral("Crawling"));
        record.setObject(settings, QStringLiteral("User Settings"));
        movies.addObject(record);
    }
    const QString index = folder + QStringLiteral("/Movra.library/Movra.libraryindex");
    // The order counts: the Python script below takes the second storage, index 1, as the
    // Temporary one.
    ASSERT_TRUE(ZRPropertyList::writeFile(
        ZRArray { storageRecord(QStringLiteral("Library"), QStringLiteral("storage-library"), ZRArray()),
            storageRecord(QStringLiteral("Temporary"), QStringLiteral("storage-temporary"), movies) },
        index));
    writeSettings(ZRDictionary { { "Library Path", folder }, { "ZRDebugLog", true } });

    startMovra(movra, {});
    ASSERT_TRUE(movra.waitForStarted());
    // waitForLine would stop at the first match, so this wait counts. "crawler: " in the hand-over
    // lines does not match "crawled: ".
    ASSERT_TRUE(waitUntil(
        [&] {
            errors += QString::fromUtf8(movra.readAllStandardError());
            return errors.count(QStringLiteral("crawled: ")) == 3;
        },
        60000))
        << errors.toStdString();
    EXPECT_EQ(errors.count(QStringLiteral("will hand over to crawler: ")), 3) << "one run for the three";
    ASSERT_EQ(::kill(pid_t(movra.processId()), SIGTERM), 0);
    // The index is read only after the program has ended, when its shutdown can no longer write to
    // the file.
    ASSERT_TRUE(waitUntil([&] { return movra.state() == QProcess::NotRunning; }, 30000));

    // The saved index, read by Python: durations, no marks; the posters, read by
    // ffprobe: one of the clips' size for each movie.
    const QString saved = python(QStringLiteral("import plistlib,sys\n"
                                                "for m in plistlib.load(open(sys.argv[1],'rb'))[1]['Children']:\n"
                                                "  s=m['User Settings']\n"
                                                "  print(s['Unique ID'], s.get('Duration'), s.get('Crawling', False))"),
        { index });
    // Python prints a plist integer as "1" but a real as "1.0", so this also fixes the stored
    // type. A mark that was removed and one set to NO both print False.
    EXPECT_EQ(saved.split(QLatin1Char('\n')), (QStringList { "clip-1 1 False", "clip-2 2 False", "clip-3 3 False" }))
        << saved.toStdString();
    for (int seconds = 1; seconds <= 3; ++seconds) {
        QString duration;
        run(QStringLiteral("ffprobe"),
            { "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", clips[seconds - 1] }, &duration);
        EXPECT_EQ(int(duration.toDouble()), seconds);
        // The poster is looked for by the movie's unique ID, with any extension and in any
        // subfolder of the library.
        QDirIterator posters(folder + QStringLiteral("/Movra.library"),
            { QStringLiteral("clip-%1.*").arg(seconds) }, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(posters.hasNext()) << seconds;
        QString size;
        run(QStringLiteral("ffprobe"),
            { "-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", posters.next() }, &size);
        // The clips were made at 160 by 120, so the poster has to be a frame in full size, not a
        // scaled one.
        EXPECT_EQ(size.trimmed(), "160,120");
    }
}
