// movraconverter as the application meets it: the real tool run on request files,
// its updates heard on a session bus of this test program's own, its output checked
// with ffprobe.

#include "foundation/movies/ZRConversionRequest.h"
#include "foundation/movies/ZRConversionUpdate.h"
#include "movie/ZRMovieFixture.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/values/ZRPropertyList.h"
#include "support/ZRTestEnvironment.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using Notification = ZRDistributedNotificationCenter::Notification;

// The build has to define MOVRA_BINARY_DIR as a string literal, because it is joined with the rest
// of the path at compile time.
const QString kTool = QStringLiteral(MOVRA_BINARY_DIR "/bin/movraconverter");
// No test stores a snippet under this name, so a Paste step that refers to it cannot be carried
// out.
const char* const kSnippetName = "Snippet 0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

using ZRMovieFixture::probe;

// Builds one editing step with a single parameter: step("Set Angle", "Angle", 90) gives a record
// with Action "Set Angle" and Angle 90.
ZRDictionary step(const QString& action, const QString& key, const ZRValue& value)
{
    return ZRDictionary { { QStringLiteral("Action"), action }, { key, value } };
}

// The record that goes under Component in a request. The tests choose an exporter by its
// identifier and leave the name at its default.
ZRDictionary exporter(const char* identifier, const char* name = "Listed")
{
    return ZRDictionary { { "name", name }, { "identifier", identifier } };
}

// 20 s, 640 x 360: an export that lasts long enough for several progress updates.
QString longClipPath()
{
    // Made by the first call and then reused for the life of the process. A failed FFmpeg run is
    // remembered too, as an empty path, which the caller has to check for.
    static const QString path = [] {
        const QString made = ZRTestEnvironment::homePath() + QStringLiteral("/long.mp4");
        return ZRMovieFixture::runFFmpeg({ "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25", "-t", "20", "-c:v",
                   "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", made })
            ? made
            : QString();
    }();
    return path;
}

// One bus and one observer serve the whole suite, while the folder and the request counter are new
// for each test. A test builds a request, convert() writes it and runs the tool, and the returned
// Run holds the exit code and the updates heard for that request's ID.
class ZRMovieConverterTest : public ::testing::Test {
protected:
    // A session bus of this program's own: the tool posts the real notification name,
    // which no other test program then hears or sends.
    static void SetUpTestSuite()
    {
        bus = new QProcess;
        // With --nofork the daemon stays this QProcess's own child, so it can be killed at the
        // end. It prints its address on standard output, from where the first line is read. If
        // that fails the address stays empty, and SetUp stops the test.
        bus->start(QStringLiteral("dbus-daemon"), { "--session", "--nofork", "--print-address=1" });
        if (bus->waitForStarted() && bus->waitForReadyRead(10000))
            busAddress = QString::fromUtf8(bus->readLine()).trimmed();
        // Read when the bus is first used by this process, which is here.
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
        auto& center = ZRDistributedNotificationCenter::defaultCenter();
        // The lambda captures nothing and writes to a static list, so it does not depend on the
        // fixture object of any one test.
        observer = center.addObserver(
            ZRConversionUpdate::notificationName, {}, [](const Notification& n) { heard.append(n); });
        // Listening starts once the bus has our match rule: hear one of our own.
        center.postNotificationName(ZRConversionUpdate::notificationName, QStringLiteral("listening"));
        QElapsedTimer waited;
        waited.start();
        while (heard.isEmpty() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    static void TearDownTestSuite()
    {
        // The observer goes while its bus is still there. The daemon is then waited for, so that
        // the QProcess is not deleted with a running child.
        ZRDistributedNotificationCenter::defaultCenter().removeObserver(observer);
        bus->kill();
        bus->waitForFinished();
        delete bus;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test starts
        // without the bus, the tool or the clip.
        ASSERT_FALSE(busAddress.isEmpty());
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        ASSERT_FALSE(heard.isEmpty()) << "the bus never passed on our own notification";
        ASSERT_TRUE(QFile::exists(kTool));
        ASSERT_FALSE(ZRMovieFixture::clipPath().isEmpty());
        QDir().mkpath(moviesPath());
        heard.clear();
    }

    QString path(const QString& name) const { return folder->filePath(name); }
    QString moviesPath() const { return path("movies"); }
    QString movie(const QString& name) const { return moviesPath() + u'/' + name; }
    QString snippetsPath() const { return path("snippets"); }
    // Returns the path it was given, so that a file can be written in the middle of a table of
    // cases.
    QString write(const QString& file, const QByteArray& bytes) const
    {
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        out.write(bytes);
        return file;
    }
    // Everything in the request's folder but the movies and snippets.
    QStringList outputs() const
    {
        // Hidden entries are listed as well, so a temporary file left behind by the tool would
        // show up. The request file counts too, if it is still there.
        QStringList names = QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll("movies");
        names.removeAll("snippets");
        return names;
    }

    struct Run {
        // No POSIX exit status has this value, as they run from 0 to 255.
        int exitCode = -100;
        qint64 processIdentifier = 0;
        double seconds = 0;
        QList<Notification> updates; // for the request's ID
    };

    // The ID selects which notifications belong to this run by comparing it with their object. An
    // empty ID selects those with an empty object, which is how the request without an ID finds
    // its error.
    Run runTool(const QStringList& arguments, const QString& uniqueID = {})
    {
        Run run;
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        tool.setProcessEnvironment(environment);
        // The tool's error output appears in the test's own, next to the failure it explains.
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Serves both as the limit of 120 seconds for the loop below and as the measure of the run
        // time.
        QElapsedTimer timer;
        timer.start();
        tool.start(kTool, arguments);
        EXPECT_TRUE(tool.waitForStarted());
        // Read while the tool runs, because QProcess reports 0 as the identifier once the process
        // has ended.
        run.processIdentifier = tool.processId();
        // Updates are heard while the tool runs, as the application hears them.
        while (tool.state() != QProcess::NotRunning && timer.elapsed() < 120000)
            if (!tool.waitForFinished(10))
                QCoreApplication::processEvents();
        // Taken before the flush, so that waiting for the bus is not counted. It includes the
        // tool's start, which makes it an upper bound for the time in which updates could be
        // posted.
        run.seconds = timer.nsecsElapsed() / 1e9;
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        run.exitCode = tool.exitCode();
        // The tool has handed all it posted to the bus before it ended; one round
        // trip of ours to the bus comes back after the bus passed it all on to us.
        EXPECT_TRUE(ZRDistributedNotificationCenter::defaultCenter().flush());
        // Deliveries may still be queued as events in this thread after the flush. They have to
        // run before the list is filtered, or the last update could be missed.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        // The list is cleared per test, not per run, so requests within one test need different
        // IDs to keep their updates apart.
        for (const Notification& n : heard)
            if (n.object == uniqueID)
                run.updates.append(n);
        return run;
    }

    // Writes the request beside the outputs and runs the tool on it.
    Run convert(const ZRDictionary& request)
    {
        // The counter is raised first, so the names start at "Movra Conversion 1.plist". The path
        // stays in requestPath so that the caller can check whether the tool removed the request.
        requestPath = path(QStringLiteral("Movra Conversion %1.plist").arg(++requests));
        EXPECT_TRUE(ZRPropertyList::writeFile(request, requestPath, ZRPropertyList::Format::XML));
        return runTool({ requestPath }, request.stringForKey("ID"));
    }

    // The fields common to most conversions; callers add Component, Export Path and the like.
    // Without any addition it asks for a flattened save beside the request.
    ZRDictionary request(const QString& uniqueID, const QString& moviePath) const
    {
        return ZRDictionary { { "ID", uniqueID }, { "Path", moviePath }, { "Snippets Path", snippetsPath() } };
    }

    // Static because SetUpTestSuite runs before any fixture object exists, and because the bus and
    // the observer stay in use from test to test.
    static inline QProcess* bus = nullptr;
    static inline QString busAddress;
    static inline int observer = 0;
    static inline QList<Notification> heard;

    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
    QString requestPath;
    int requests = 0;
};

// All from one sender on the bus, not this program, and the tool's process
// wherever the bus could still tell (it cannot once the tool has ended).
void expectFromTheTool(const QList<Notification>& updates, qint64 processIdentifier, const char* title)
{
    for (const Notification& n : updates) {
        EXPECT_EQ(n.senderName, updates.first().senderName) << title;
        EXPECT_FALSE(n.senderName.isEmpty()) << title;
        // The base service is this process's unique name on the bus, which a notification posted
        // by the test itself would carry.
        EXPECT_NE(n.senderName, QDBusConnection::sessionBus().baseService()) << title;
        if (n.senderProcessIdentifier != 0) {
            EXPECT_EQ(n.senderProcessIdentifier, processIdentifier) << title;
        }
    }
}

// Progress first (at once, growing, for the output path), then one success.
void expectProgressThenSuccess(const QList<Notification>& updates, const QString& target, bool exported,
    qint64 processIdentifier, const char* title)
{
    // At least one progress update and the final one are needed, since the checks below read the
    // first and the last as different kinds.
    ASSERT_GE(updates.size(), 2) << title;
    expectFromTheTool(updates, processIdentifier, title);
    double last = 0;
    // Leaves out the last entry: with three updates, 0 and 1 must be progress and 2 is the
    // success.
    for (qsizetype i = 0; i + 1 < updates.size(); ++i) {
        const std::optional<ZRConversionUpdate> update = ZRConversionUpdate::fromUserInfo(updates[i].userInfo);
        ASSERT_TRUE(update && update->kind == ZRConversionUpdate::Kind::Progress) << title << " " << i;
        EXPECT_EQ(update->path, target) << title;
        // Equal values are allowed, a step back is not. As the comparison starts from 0, a
        // negative first value fails as well.
        EXPECT_GE(update->progress, last) << title;
        EXPECT_LE(update->progress, 1.0) << title;
        last = update->progress;
    }
    EXPECT_LT(ZRConversionUpdate::fromUserInfo(updates.first().userInfo)->progress, 0.1) << title;
    // The whole record is compared, so an additional entry fails too. In the cases here Exported
    // is true where the request named an Export Path and false where the result stays beside the
    // request.
    EXPECT_EQ(updates.last().userInfo, (ZRDictionary { { "Path", target }, { "Exported", exported } })) << title;
}

} // namespace

TEST_F(ZRMovieConverterTest, ConvertsExportsAndSaves)
{
    const QString clip = movie("clip.mp4");
    ASSERT_TRUE(QFile::copy(ZRMovieFixture::clipPath(), clip));
    const QString package = movie("Trip.mseq");
    ASSERT_TRUE(QDir().mkpath(package));
    // The members play one after the other: the 4 s clip and the snippet together make the 5 s
    // expected of the sequence.
    ASSERT_TRUE(QFile::copy(ZRMovieFixture::clipPath(), package + "/1.mp4"));
    ASSERT_TRUE(QFile::copy(ZRMovieFixture::snippetPath(), package + "/2.mp4"));
    // The range holds a start and a duration, not a start and an end: from 1 s on for 2 s, which
    // gives the expected 2 s. The quarter turn then swaps 320 x 240 to 240 x 320.
    const ZRArray trimmedAndTurned { step("Trim", "Range", "0:00:00:01.00/600~0:00:00:02.00/600"),
        step("Set Angle", "Angle", 90) };

    const struct {
        const char* title;
        QString moviePath;
        ZRDictionary extra; // added to the request
        // The export path's own name if the request has one, otherwise "Movra Conversion ", the ID
        // and the extension of the format.
        QString output;     // in the request's folder
        bool exported;
        // Searched for within ffprobe's format name, which can list several names for one format.
        const char* formatName;
        double duration;
        // The settings case gives only a Width of 160. The height follows from the movie's
        // proportions: 160 x 240 / 320 = 120.
        int width, height;
    } cases[] = {
        { "a trimmed quarter turn converted", clip,
            { { "Component", exporter("mp4-h264") }, { "Editing Steps", trimmedAndTurned } },
            "Movra Conversion C-1.mp4", false, "mp4", 2.0, 240, 320 },
        { "a flattened save to the export path", clip, { { "Export Path", path("saved.mov") } }, "saved.mov", true,
            "mov", 4.0, 320, 240 },
        { "a flattened save beside the request", clip, {}, "Movra Conversion C-3.mov", false, "mov", 4.0, 320, 240 },
        { "an export with the request's settings", clip,
            { { "Component", exporter("mkv-h264") }, { "Settings", ZRDictionary { { "Width", 160 } } },
                { "Export Path", path("small.mkv") } },
            "small.mkv", true, "matroska", 4.0, 160, 120 },
        { "a sequence converted", package, { { "Component", exporter("mp4-h264") } }, "Movra Conversion C-5.mp4",
            false, "mp4", 5.0, 320, 240 },
    };
    // The cases get the IDs C-1 to C-5 by position, and some expected output names repeat them, so
    // reordering the table means changing those names.
    int number = 0;
    for (const auto& c : cases) {
        ZRDictionary conversion = request(QStringLiteral("C-%1").arg(++number), c.moviePath);
        conversion.addEntriesFromDictionary(c.extra);
        const Run run = convert(conversion);
        EXPECT_EQ(run.exitCode, 0) << c.title;
        EXPECT_FALSE(QFile::exists(requestPath)) << c.title;
        EXPECT_EQ(outputs(), QStringList { c.output }) << c.title;
        expectProgressThenSuccess(run.updates, path(c.output), c.exported, run.processIdentifier, c.title);

        const ZRMovieFixture::Probe written = probe(path(c.output));
        ASSERT_TRUE(written.ok) << c.title;
        EXPECT_TRUE(written.formatName.contains(c.formatName)) << c.title << ": " << written.formatName.toStdString();
        EXPECT_NEAR(written.duration, c.duration, 0.1) << c.title;
        EXPECT_EQ(written.width, c.width) << c.title;
        EXPECT_EQ(written.height, c.height) << c.title;
        // Removed so that the next case again finds nothing but its own output in the folder.
        QFile::remove(path(c.output));
    }
}

TEST_F(ZRMovieConverterTest, FailuresPostOneErrorAndWriteNothing)
{
    const QString clip = movie("clip.mp4");
    ASSERT_TRUE(QFile::copy(ZRMovieFixture::clipPath(), clip));
    // The extension promises a movie, but the contents are only the letter x repeated, so the file
    // has to be judged by what is in it.
    const QString garbage = write(movie("garbage.mp4"), QByteArray(8192, 'x'));
    // A playlist of a segment on the network, named like a movie.
    const QString playlist = write(movie("playlist.mp4"),
        "#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:4.0,\nhttp://127.0.0.1:9/segment.ts\n#EXT-X-ENDLIST\n");
    // The first member opens and the second does not. The conversion has to fail as a whole
    // instead of writing the part that works.
    const QString broken = movie("Broken.mseq");
    ASSERT_TRUE(QDir().mkpath(broken));
    ASSERT_TRUE(QFile::copy(ZRMovieFixture::clipPath(), broken + "/1.mp4"));
    write(broken + "/2.mp4", QByteArray(8192, 'x'));
    const ZRDictionary mp4 = exporter("mp4-h264");
    // The range starts at 1 s and has no duration, so it marks a place to insert at, and the
    // missing snippet is what makes the step fail.
    const ZRArray missingSnippet { ZRDictionary {
        { "Action", "Paste" }, { "Range", "0:00:00:01.00/600~0:00:00:00.00/600" }, { "Movie Snippet", kSnippetName } } };

    const struct {
        const char* title;
        ZRDictionary request;
    } cases[] = {
        { "an exporter this machine lacks",
            { { "ID", "F-1" }, { "Path", clip }, { "Component", exporter("no-such-exporter") } } },
        { "a component that is no record", { { "ID", "F-2" }, { "Path", clip }, { "Component", "mp4-h264" } } },
        { "no Path", { { "ID", "F-3" }, { "Component", mp4 } } },
        { "no ID", { { "Path", clip }, { "Component", mp4 } } },
        { "an ID that leaves the folder", { { "ID", "../x" }, { "Path", clip }, { "Component", mp4 } } },
        { "an ID of two components", { { "ID", "a/b" }, { "Path", clip }, { "Export Path", path("a.mov") } } },
        { "a file that is no movie", { { "ID", "F-7" }, { "Path", garbage }, { "Component", mp4 } } },
        { "a playlist disguised as a movie", { { "ID", "F-8" }, { "Path", playlist }, { "Component", mp4 } } },
        { "a missing snippet",
            { { "ID", "F-9" }, { "Path", clip }, { "Component", mp4 }, { "Snippets Path", snippetsPath() },
                { "Editing Steps", missingSnippet } } },
        { "a sequence with a member that does not open", { { "ID", "F-10" }, { "Path", broken }, { "Component", mp4 } } },
    };
    for (const auto& c : cases) {
        const Run run = convert(c.request);
        // An exit status is one unsigned byte, so -2 arrives as 256 - 2 = 254. The same -2 is the
        // Reason in the posted error.
        EXPECT_EQ(run.exitCode, 254) << c.title;
        EXPECT_EQ(ZRConversionUpdate::resultForExitStatus(run.exitCode), ZRConversionUpdate::ConversionFailed);
        EXPECT_FALSE(QFile::exists(requestPath)) << c.title;
        EXPECT_EQ(outputs(), QStringList {}) << c.title;
        // Exactly one, so no progress update may come before the error either.
        ASSERT_EQ(run.updates.size(), 1) << c.title;
        EXPECT_EQ(run.updates[0].userInfo, (ZRDictionary { { "Error", "Failed" }, { "Reason", "-2" } })) << c.title;
        expectFromTheTool(run.updates, run.processIdentifier, c.title);
    }
    // Used as part of a path, the ID "../x" would lead to the parent of the request's folder,
    // which outputs() does not list.
    EXPECT_FALSE(QFile::exists(folder->filePath("../x.mp4")));
}

TEST_F(ZRMovieConverterTest, ProgressComesAtOnceAndThenAtMostOncePerInterval)
{
    ASSERT_FALSE(longClipPath().isEmpty());
    const struct {
        const char* title;
        // In seconds. The empty value stands for a request that sets no interval, so that the
        // tool's default applies.
        ZRValue interval;
        double seconds;
        int atLeast; // progress updates: more than the first, with the short interval
    } cases[] = {
        { "a quarter of a second", 0.25, 0.25, 2 },
        { "the default of a second", ZRValue(), 1.0, 1 },
    };
    int number = 0;
    for (const auto& c : cases) {
        ZRDictionary conversion = request(QStringLiteral("P-%1").arg(++number), longClipPath());
        conversion.setObject(exporter("mp4-h264"), "Component");
        conversion.setObject(c.interval, "Update Interval");
        const Run run = convert(conversion);
        ASSERT_EQ(run.exitCode, 0) << c.title;
        const QString target = path(QStringLiteral("Movra Conversion P-%1.mp4").arg(number));
        expectProgressThenSuccess(run.updates, target, false, run.processIdentifier, c.title);
        // The first update came while the tool still ran, so the bus told its process.
        EXPECT_EQ(run.updates.first().senderProcessIdentifier, run.processIdentifier) << c.title;
        // However the updates were spread, the tool's whole run holds no more than
        // one at its start and one per interval after it.
        const qsizetype progress = run.updates.size() - 1;
        EXPECT_GE(progress, c.atLeast) << c.title;
        // The division is cut to a whole number: a run of 2.6 s allows 1 + 10 = 11 updates at 0.25
        // s and 1 + 2 = 3 at one second.
        EXPECT_LE(progress, 1 + qsizetype(run.seconds / c.seconds)) << c.title << ": " << run.seconds << " s";
    }
}

TEST_F(ZRMovieConverterTest, BadCommandLinesAndUnreadableRequestsEndWithOneAndPostNothing)
{
    const QString arrayRoot = path("array.plist");
    // A well-formed property list whose root is an array, so it is the type of the root that is
    // refused and not the syntax.
    ASSERT_TRUE(ZRPropertyList::writeFile(ZRArray { "ID" }, arrayRoot, ZRPropertyList::Format::XML));
    const QString good = path("good.plist");
    ASSERT_TRUE(ZRPropertyList::writeFile(request("B-1", ZRMovieFixture::clipPath()), good));
    const struct {
        const char* title;
        QStringList arguments;
    } cases[] = {
        { "no argument", {} },
        { "two arguments", { good, good } },
        { "a missing request", { path("missing.plist") } },
        { "a request that is no property list", { write(path("garbage.plist"), "<plist>garbage") } },
        { "a request that is no record", { arrayRoot } },
    };
    for (const auto& c : cases) {
        const Run run = runTool(c.arguments);
        // Differs from the 254 of a failed conversion, so the caller can tell that no conversion
        // was begun.
        EXPECT_EQ(run.exitCode, 1) << c.title;
        // Looks at everything heard and not at run.updates, which would hold only notifications
        // with an empty object. Nothing clears the list between the cases, so a single stray
        // update fails the later ones too.
        EXPECT_EQ(heard.size(), 0) << c.title;
    }
    // A request that is carried out gets deleted, so finding this one still there shows that the
    // run with two arguments used neither.
    EXPECT_TRUE(QFile::exists(good)); // never read
}
