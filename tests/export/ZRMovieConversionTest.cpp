/*
 * Runs movie export end to end and judges the results from outside. A listed exporter record is
 * looked up by identifier, turned into settings, and handed to an export that replays editing
 * steps on an opened movie before it writes a file. That file is then measured with probe and
 * compared as a picture with a frame that ffmpeg makes from the source. The log handler and the
 * settings dialog runner are process-wide, so a test that installs one puts the former state back
 * before it ends.
 */
#include "foundation/movies/ZRMovieConversion.h"
#include "export/ZRExportTestFixture.h"
#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "movie/ZRMovieFixture.h"
#include "platform/ZRLog.h"
#include "platform/movie/ZRMovieExporter.h"
#include "platform/movie/ZRPlatformMovie.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ZRMovieFixture::Probe;
using ZRMovieFixture::probe;

// Builds a step with one parameter. Steps that need more, such as Paste with its range and
// snippet, are written out as dictionaries where they are used.
ZRDictionary step(const QString& action, const QString& key, const ZRValue& value)
{
    return ZRDictionary { { QStringLiteral("Action"), action }, { key, value } };
}

// Gives each test its own folder and its own opened clip, since googletest makes a new fixture
// object per test. Edits to the movie and counts of the files in the folder therefore start from a
// known state.
class ZRMovieConversionTest : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can use folder and
    // movie without checking them again.
    void SetUp() override
    {
        folder = ZRTestEnvironment::makeTemporaryFolder();
        ASSERT_FALSE(ZRMovieFixture::clipPath().isEmpty());
        ASSERT_TRUE(movie.openFile(ZRMovieFixture::clipPath()));
    }
    QString path(const QString& name) const { return folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> folder;
    ZRPlatformMovie movie;
};

} // namespace

// The dictionary key is the name shown in a list and must be unique, while the record's "name" may
// differ from it. The first of several equal names keeps its plain name in the record and only its
// key gets a number; later ones get the number in both.
TEST(ZRExportComponentInfo, EquallyNamedExportersGetTheFirstFreeNumbers)
{
    using Listed = ZRExportComponentInfo::Listed;
    // In the last case "N 1" is taken by a real exporter. The second N gets the first free number,
    // 2, in key and name. The first N, whose key is numbered after that, finds 1 and 2 taken and
    // ends under "N 3", still with the record name "N".
    const struct {
        const char* title;
        QList<Listed> listed;
        // key -> (record's "name", identifier)
        QList<std::tuple<QString, QString, QString>> expected;
    } cases[] = {
        { "a name that occurs once keeps it", { { "N", "a" }, { "M", "b" } },
            { { "M", "M", "b" }, { "N", "N", "a" } } },
        { "two equal names", { { "N", "a" }, { "N", "b" } }, { { "N 1", "N", "a" }, { "N 2", "N 2", "b" } } },
        { "three equal names", { { "N", "a" }, { "N", "b" }, { "N", "c" } },
            { { "N 1", "N", "a" }, { "N 2", "N 2", "b" }, { "N 3", "N 3", "c" } } },
        { "a real N 2 listed before the second N", { { "N", "a" }, { "N 2", "b" }, { "N", "c" } },
            { { "N 1", "N", "a" }, { "N 2", "N 2", "b" }, { "N 3", "N 3", "c" } } },
        // The first N must not overwrite the exporter really named "N 1".
        { "a real N 1", { { "N 1", "a" }, { "N", "b" }, { "N", "c" } },
            { { "N 1", "N 1", "a" }, { "N 2", "N 2", "c" }, { "N 3", "N", "b" } } },
    };
    for (const auto& c : cases) {
        const ZRDictionary list = ZRExportComponentInfo::componentsByName(c.listed);
        QStringList keys;
        for (const auto& [key, name, identifier] : c.expected) {
            keys.append(key);
            const ZRDictionary record = list.dictionaryForKey(key);
            EXPECT_EQ(record.stringForKey("name"), name) << c.title << ": " << key.toStdString();
            EXPECT_EQ(ZRExportComponentInfo::identifier(record), identifier) << c.title << ": " << key.toStdString();
        }
        // Comparing the whole key list also catches a surplus or overwritten entry. The expected
        // rows stand in alphabetical order, not in the order listed: M comes before N in the first
        // case although N was listed first.
        EXPECT_EQ(list.allKeys(), keys) << c.title;
    }
}

TEST(ZRMovieConversionComponents, ListsTheMovieExportersOfThisMachineWithTheirExtensions)
{
    const ZRDictionary list = ZRMovieConversion::availableExportComponents();
    ASSERT_FALSE(list.isNil());
    for (const auto& [identifier, extension] :
        { std::pair { "mp4-h264", "mp4" }, std::pair { "mov-h264", "mov" }, std::pair { "m4a-aac", "m4a" } }) {
        const ZRDictionary component = ZRListedComponentWithIdentifier(identifier);
        ASSERT_FALSE(component.isNil()) << identifier;
        EXPECT_EQ(ZRMovieConversion::extensionForComponent(component), QString(extension)) << identifier;
        // The lookup by name takes the record's "name", not the key under which the record is
        // listed.
        EXPECT_EQ(ZRMovieConversion::extensionForComponentWithName(component.stringForKey("name")), QString(extension));
        // A stored record is a plain property list.
        EXPECT_FALSE(component.deeplyMutableCopy().isNil());
    }
    // A nil record, a record whose identifier belongs to no exporter here and an unknown name all
    // give no value rather than an empty string, so callers must test the optional before they use
    // it.
    EXPECT_EQ(ZRMovieConversion::extensionForComponent({}), std::nullopt);
    EXPECT_EQ(ZRMovieConversion::extensionForComponent(ZRExportComponentInfo::make("Old", "spit-mpg4")), std::nullopt);
    EXPECT_EQ(ZRMovieConversion::extensionForComponentWithName("No Such Exporter"), std::nullopt);
}

// Goes through the ways a settings request can end. A nil result alone does not tell a missing
// exporter from a cancelled dialog; the two out-values do: both are false when no exporter was
// found, both true after a cancel.
TEST_F(ZRMovieConversionTest, SettingsStartFromTheDefaultsAndTheDialogCanBeCancelled)
{
    const ZRDictionary component = ZRListedComponentWithIdentifier("mp4-h264");
    const ZRDictionary defaults = ZRMovieExporter::exporterWithIdentifier("mp4-h264")->defaultSettings();

    // No record: nil, out-values untouched.
    bool shown = true, cancelled = true;
    EXPECT_TRUE(ZRMovieConversion::exportSettingsForComponent(movie, {}, {}, true, &shown, &cancelled).isNil());
    EXPECT_TRUE(shown && cancelled);

    // A record of no exporter here.
    QStringList logged;
    // The handler writes to a local list by reference, so it has to be replaced by the previous
    // one before the list goes out of scope.
    ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { logged.append(line); });
    EXPECT_TRUE(ZRMovieConversion::exportSettingsForComponent(
        movie, ZRExportComponentInfo::make("Old", "spit-mpg4"), {}, false, &shown, &cancelled)
                    .isNil());
    ZRSetLogHandler(previous);
    EXPECT_EQ(logged, QStringList { "cannot open component" });
    EXPECT_FALSE(shown || cancelled);

    // Without a dialog runner a dialog cannot be shown; the defaults come back.
    shown = cancelled = true;
    ZRDictionary settings
        = ZRMovieConversion::exportSettingsForComponent(movie, component, {}, true, &shown, &cancelled);
    EXPECT_EQ(settings, defaults);
    EXPECT_FALSE(shown || cancelled);

    // Starting settings are kept where usable; an encoder the exporter cannot use is not.
    ZRDictionary start = defaults.copy();
    start.setObject(qint64(800000), "Video Bit Rate");
    start.setObject("prores_ks", "Video Codec");
    // The out-pointers can be omitted when no dialog is wanted. The bit rate of 800000 survives,
    // while prores_ks is replaced by the exporter's own libx264 instead of failing the request.
    settings = ZRMovieConversion::exportSettingsForComponent(movie, component, start, false);
    EXPECT_EQ(settings.longLongForKey("Video Bit Rate"), 800000);
    EXPECT_EQ(settings.stringForKey("Video Codec"), "libx264");

    // A dialog that the user confirms with a change, and one that is cancelled.
    std::optional<ZRDictionary> dialogAnswer;
    ZRDictionary dialogSaw;
    // The runner stands in for the real dialog: a returned dictionary means confirmed, an empty
    // optional means cancelled. It refers to locals of this test and must be removed before they
    // are gone.
    ZRMovieConversion::setSettingsDialogRunner([&](const ZRDictionary& shownComponent, const ZRDictionary& current,
                                                   const ZRPlatformMovie&) -> std::optional<ZRDictionary> {
        EXPECT_EQ(shownComponent, component);
        dialogSaw = current;
        return dialogAnswer;
    });
    ZRDictionary edited = settings.copy();
    edited.setObject(qint64(640), "Width");
    dialogAnswer = edited;
    settings = ZRMovieConversion::exportSettingsForComponent(movie, component, start, true, &shown, &cancelled);
    // The dialog gets the merged starting settings, not the bare defaults, so the user sees the
    // values chosen before.
    EXPECT_EQ(dialogSaw.longLongForKey("Video Bit Rate"), 800000);
    EXPECT_EQ(settings.longLongForKey("Width"), 640);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(cancelled);

    dialogAnswer.reset();
    // The start settings are still valid here, yet a cancel gives nil and not those settings, so a
    // caller cannot mistake it for a confirmation without changes.
    settings = ZRMovieConversion::exportSettingsForComponent(movie, component, start, true, &shown, &cancelled);
    ZRMovieConversion::setSettingsDialogRunner({});
    EXPECT_TRUE(settings.isNil());
    EXPECT_TRUE(shown && cancelled);
}

// Each row replays its steps on the clip of 320 by 240 and 4 s, then checks size, length, codecs
// and one picture of the output.
TEST_F(ZRMovieConversionTest, ExportsApplyTheEditingSteps)
{
    // The area is given in fractions of the picture with y counted from the bottom, so y from 0.5
    // to 1 is the upper half. ffmpeg's crop counts from the top, which is why the same quarter is
    // 160:120:0:0 there.
    const ZRDictionary quarterArea { { "x", 0.0 }, { "y", 0.5 }, { "w", 0.5 }, { "h", 0.5 } };
    // Angles are absolute: 90 followed by -90 gives a quarter turn counterclockwise, not the
    // upright picture. A range is start~length, so the trim keeps seconds 1 to 3 and its output at
    // 1 s shows source second 2. The ratio is height by width: 0.5 keeps the width of 320 and
    // makes the height 160.
    const struct {
        const char* title;
        const char* exporter;
        ZRArray steps;
        int width, height;
        double duration;
        // ffmpeg's own rendering of the expected picture at 1 s of the output
        double sourceSeconds;
        const char* filters;
        const char* formatName;
    } cases[] = {
        { "rotation", "mp4-h264", ZRArray { step("Set Angle", "Angle", 90) }, 240, 320, 4, 1, "transpose=clock",
            "mp4" },
        { "half turn", "mp4-h264", ZRArray { step("Set Angle", "Angle", 180) }, 320, 240, 4, 1, "hflip,vflip", "mp4" },
        { "three quarter turns after one", "mp4-h264",
            ZRArray { step("Set Angle", "Angle", 90), step("Set Angle", "Angle", -90) }, 240, 320, 4, 1,
            "transpose=cclock", "mp4" },
        { "trim", "mov-h264", ZRArray { step("Trim", "Range", "0:00:00:01.00/600~0:00:00:02.00/600") }, 320, 240, 2, 2,
            "", "mov" },
        { "crop of the top left quarter", "mkv-h264", ZRArray { step("Set Visible Area", "Area", quarterArea) }, 160,
            120, 4, 1, "crop=160:120:0:0", "matroska" },
        { "an area without width shows the whole picture", "mp4-h264",
            ZRArray { step(
                "Set Visible Area", "Area", ZRDictionary { { "x", 0.5 }, { "y", 0.0 }, { "w", 0.0 }, { "h", 1.0 } }) },
            320, 240, 4, 1, "", "mp4" },
        { "aspect ratio", "mp4-h264", ZRArray { step("Set Aspect Ratio", "Ratio", 0.5) }, 320, 160, 4, 1,
            "scale=320:160", "mp4" },
    };
    for (const auto& c : cases) {
        // A movie opened per row keeps the edits of one row from adding to those of the next.
        ZRPlatformMovie edited;
        ASSERT_TRUE(edited.openFile(ZRMovieFixture::clipPath()));
        const ZRDictionary component = ZRListedComponentWithIdentifier(c.exporter);
        ASSERT_FALSE(component.isNil()) << c.title;
        // The title serves as the file name, so the titles must differ: seven rows have to leave
        // seven files for the count at the end.
        const QString output
            = path(QStringLiteral("%1.%2").arg(c.title, *ZRMovieConversion::extensionForComponent(component)));
        ASSERT_TRUE(ZRMovieConversion::exportMovieWithEditingSteps(edited, c.steps, {}, "ID", output, component, {}))
            << c.title;

        const Probe written = probe(output);
        ASSERT_TRUE(written.ok) << c.title;
        EXPECT_TRUE(written.formatName.contains(c.formatName)) << c.title << ": " << written.formatName.toStdString();
        EXPECT_EQ(written.width, c.width) << c.title;
        EXPECT_EQ(written.height, c.height) << c.title;
        EXPECT_NEAR(written.duration, c.duration, 0.1) << c.title;
        EXPECT_EQ(written.videoCodec, "h264") << c.title;
        EXPECT_EQ(written.audioCodec, "aac") << c.title;
        // The sound must be cut along with the picture: after the trim it lasts 2 s as well, not
        // the 4 s of the source.
        EXPECT_NEAR(written.audioDuration, c.duration, 0.1) << c.title;

        // The expected picture comes from the untouched clip through ffmpeg's filters, so a
        // mistake in the movie's own drawing cannot hide itself by appearing on both sides.
        const QImage expected = ZRMovieFixture::ffmpegFrame(ZRMovieFixture::clipPath(), c.sourceSeconds, c.filters);
        const QImage got = ZRMovieFixture::ffmpegFrame(output, 1.0);
        // H.264 is lossy, so the pictures are compared by their mean difference and not for
        // equality.
        EXPECT_LT(ZRMovieFixture::meanDifference(got, expected), 8.0) << c.title;
    }
    // Only the finished files are left in the folder.
    EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 7);
}

// One step that cannot be replayed fails the whole export; the steps before it do not lead to a
// partly edited file.
TEST_F(ZRMovieConversionTest, AFailedReplayFailsTheExport)
{
    const QString output = path("failed.mp4");
    QStringList logged;
    ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { logged.append(line); });
    // The turn can be applied, but the snippet was never put into the fresh folder, so the paste
    // after it has nothing to insert.
    const ZRArray steps { step("Set Angle", "Angle", 90),
        ZRDictionary { { "Action", "Paste" }, { "Range", "0:00:00:01.00/600~0:00:00:00.00/600" },
            { "Movie Snippet", "Snippet 0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0" } } };
    // The result is kept and checked later, after the log handler has been put back.
    const bool exported = ZRMovieConversion::exportMovieWithEditingSteps(
        movie, steps, folder->path(), "ID", output, ZRListedComponentWithIdentifier("mp4-h264"), {});
    ZRSetLogHandler(previous);
    EXPECT_FALSE(exported);
    EXPECT_FALSE(QFile::exists(output));
    // Must be fatal, because the next line reads the second entry. The export's own message comes
    // last, after one that was logged earlier.
    ASSERT_EQ(logged.size(), 2);
    EXPECT_TRUE(logged[1].startsWith("cannot export <" + output + ">")) << logged[1].toStdString();
}

TEST_F(ZRMovieConversionTest, SavesFlattenedAndFailsWithoutPathOrPicture)
{
    // Without a record: a flattened QuickTime movie of the edited movie.
    const QString flattened = path("flat.mov");
    ASSERT_TRUE(ZRMovieConversion::exportToPath(movie, flattened, {}, {}));
    const Probe written = probe(flattened);
    EXPECT_TRUE(written.formatName.contains("mov"));
    EXPECT_EQ(written.width, 320);
    EXPECT_NEAR(written.duration, 4, 0.1);
    // Made like any new file of the user's, not as a private temporary file.
    const QString plain = path("plain");
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. Its permissions show what the process gives to ordinary new files, whatever
    // its umask is.
    ASSERT_TRUE(QFile(plain).open(QIODevice::WriteOnly));
    EXPECT_EQ(QFileInfo(flattened).permissions(), QFileInfo(plain).permissions());
    // Taken away again so that it does not count among the files left at the end.
    QFile::remove(plain);

    // An empty path fails with a record as well as in a plain save, and nothing is written for
    // either.
    EXPECT_FALSE(ZRMovieConversion::exportToPath(movie, {}, ZRListedComponentWithIdentifier("mp4-h264"), {}));
    EXPECT_FALSE(ZRMovieConversion::saveToPath(movie, {}));

    // An export that cannot write anything (an audio exporter for a silent movie)
    // leaves the file that was there and no temporary file.
    ZRPlatformMovie silent;
    ASSERT_TRUE(silent.openFile(ZRMovieFixture::anamorphicClipPath()));
    const QString target = path("kept.wav");
    {
        // The inner scope closes the file and so flushes "old" to disk before the export gets to
        // the same path.
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ZRLogHandler previous = ZRSetLogHandler([](const QString&) {});
    EXPECT_FALSE(ZRMovieConversion::exportToPath(silent, target, ZRListedComponentWithIdentifier("wav-pcm"), {}));
    ZRSetLogHandler(previous);
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // The two files are flat.mov and kept.wav. Hidden files are included so that a temporary file
    // with a leading dot would be noticed too.
    EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Takes its cases from the list of this machine, so an exporter added to the list is tested
// without a change here.
TEST_F(ZRMovieConversionTest, EveryExporterWritesAFileThatFFprobeReads)
{
    // Starts at 1 s and lasts 1 s, which keeps the run short over the whole list and still sends
    // each exporter through the replay of steps.
    const ZRArray trim { step("Trim", "Range", "0:00:00:01.00/600~0:00:00:01.00/600") };
    const ZRDictionary list = ZRMovieConversion::availableExportComponents();
    for (const QString& name : list.allKeys()) {
        const ZRDictionary component = list.dictionaryForKey(name);
        const QString identifier = ZRExportComponentInfo::identifier(component);
        const std::optional<ZRMovieExporter> exporter = ZRMovieExporter::exporterWithIdentifier(identifier);
        ASSERT_TRUE(exporter) << identifier.toStdString();
        ZRPlatformMovie clip;
        ASSERT_TRUE(clip.openFile(ZRMovieFixture::clipPath()));
        // Identifiers name the files, for example mp4-h264.mp4, so exporters that share an
        // extension do not write over each other.
        const QString output = path(identifier + u'.' + *ZRMovieConversion::extensionForComponent(component));
        ASSERT_TRUE(ZRMovieConversion::exportMovieWithEditingSteps(clip, trim, {}, "ID", output, component, {}))
            << identifier.toStdString();
        const Probe written = probe(output);
        ASSERT_TRUE(written.ok) << identifier.toStdString();
        EXPECT_NEAR(written.duration, 1.0, 0.15) << identifier.toStdString();
        // An exporter without video encoders must write no picture at all, which probe reports as
        // width 0. With them the clip's 320 is kept.
        EXPECT_EQ(written.width, exporter->videoEncoders().isEmpty() ? 0 : 320) << identifier.toStdString();
        // Works in both directions: an exporter with audio encoders must write sound, and one
        // without them must not.
        EXPECT_EQ(written.audioCodec.isEmpty(), exporter->audioEncoders().isEmpty()) << identifier.toStdString();
    }
}

// A turn by 45 degrees cannot be done by swapping sides, so the output takes the size of the box
// around the turned picture.
TEST_F(ZRMovieConversionTest, TurnsOtherThanQuarterTurnsAreDrawnAsTheMovieShowsThem)
{
    ASSERT_TRUE(ZRMovieEditing::setAngle(movie, 45, 0));
    const QString output = path("turned.mp4");
    ASSERT_TRUE(ZRMovieConversion::exportToPath(movie, output, ZRListedComponentWithIdentifier("mp4-h264"), {}));
    // 560 / 1.4142 is 395.98, which becomes 396, an even number.
    const Probe written = probe(output);
    // The bounding box of the turned picture: (320 + 240) / sqrt(2), in whole pairs.
    EXPECT_EQ(written.width, 396);
    EXPECT_EQ(written.height, 396);
    // 600/600 is 1 s, the same moment that is read from the output. The reference here is the
    // movie's own drawing, since the point is that export and display agree.
    const QImage shown = movie.frameImageAtTime(ZRMovieTime::make(600, 600));
    EXPECT_LT(ZRMovieFixture::meanDifference(ZRMovieFixture::ffmpegFrame(output, 1.0), shown), 8.0);
}

// The clip of 4 s grows to 5 s by the paste and returns to 4 s by the delete, so the length alone
// would not show a lost step. The pictures below do.
TEST_F(ZRMovieConversionTest, StretchesOfSeveralFilesFollowEachOtherInTheExport)
{
    // A silent snippet of 1 s pasted at 1 s, and the last second deleted after it.
    const QString snippetName = QStringLiteral("Snippet 0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0.mp4");
    // The export is given the folder "snippets" and "ID" separately and finds the snippet in the
    // subfolder named by the latter.
    ASSERT_TRUE(QDir().mkpath(folder->filePath("snippets/ID")));
    ASSERT_TRUE(QFile::copy(ZRMovieFixture::snippetPath(), folder->filePath("snippets/ID/" + snippetName)));
    const ZRArray steps {
        ZRDictionary { { "Action", "Paste" }, { "Range", "0:00:00:01.00/600~0:00:00:00.00/600" },
            { "Movie Snippet", snippetName } },
        step("Delete", "Range", "0:00:00:04.00/600~0:00:00:01.00/600"),
    };
    const QString output = path("pasted.mp4");
    ASSERT_TRUE(ZRMovieConversion::exportMovieWithEditingSteps(
        movie, steps, folder->filePath("snippets"), "ID", output, ZRListedComponentWithIdentifier("mp4-h264"), {}));
    const Probe written = probe(output);
    EXPECT_NEAR(written.duration, 4, 0.1);
    EXPECT_NEAR(written.audioDuration, 4, 0.1); // silence under the snippet
    // One moment in the middle of each output second, away from the cuts. Seconds 0 to 1 are the
    // clip, 1 to 2 the snippet, and from 2 on the clip goes on where it was split: output 2.5 is
    // clip second 1.5.
    const struct {
        double outputSeconds;
        QString source;
        double sourceSeconds;
    } pictures[] = {
        { 0.5, ZRMovieFixture::clipPath(), 0.5 },
        { 1.5, ZRMovieFixture::snippetPath(), 0.5 },
        { 2.5, ZRMovieFixture::clipPath(), 1.5 },
        { 3.5, ZRMovieFixture::clipPath(), 2.5 },
    };
    for (const auto& p : pictures)
        EXPECT_LT(ZRMovieFixture::meanDifference(ZRMovieFixture::ffmpegFrame(output, p.outputSeconds),
                      ZRMovieFixture::ffmpegFrame(p.source, p.sourceSeconds)),
            8.0)
            << p.outputSeconds;
}

// Progress has to rise evenly from just above 0 to exactly 1, for encoded pictures, for sound
// alone and for a save without an exporter.
TEST_F(ZRMovieConversionTest, ExportsReportTheirProgressFrameByFrame)
{
    const ZRArray trim { step("Trim", "Range", "0:00:00:01.00/600~0:00:00:02.00/600") };
    // The trim leaves 2 s, so 50 reports mean at least 25 for each second of pictures.
    const struct {
        const char* title;
        QString movie;
        const char* exporter;
        int atLeastReports; // a picture (or a frame of sound) each
    } cases[] = {
        { "pictures", ZRMovieFixture::clipPath(), "mp4-h264", 50 },
        { "sound only", ZRMovieFixture::audioPath(), "m4a-aac", 40 },
        { "a flattened save", ZRMovieFixture::clipPath(), nullptr, 50 },
    };
    for (const auto& c : cases) {
        ZRPlatformMovie clip;
        ASSERT_TRUE(clip.openFile(c.movie)) << c.title;
        QList<double> reports;
        // A nil record selects the flattened save, which has to report progress like an encoding
        // export.
        const ZRDictionary component = c.exporter ? ZRListedComponentWithIdentifier(c.exporter) : ZRDictionary();
        // The files end in ".out", so the format has to come from the record and cannot be taken
        // from the file name.
        ASSERT_TRUE(ZRMovieConversion::exportMovieWithEditingSteps(clip, trim, {}, "ID",
            path(QString::fromUtf8(c.title) + ".out"), component, {},
            [&](double fraction) { reports.append(fraction); }))
            << c.title;
        // Fatal, because the checks below read the first, middle and last report and need a list
        // that is not empty.
        ASSERT_GE(reports.size(), c.atLeastReports) << c.title;
        // With 50 reports the first is about 1/50, or 0.02. A larger value would mean that early
        // frames went unreported.
        EXPECT_LT(reports.first(), 0.05) << c.title;
        EXPECT_DOUBLE_EQ(reports.last(), 1.0) << c.title;
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end())) << c.title;
        EXPECT_GT(reports.first(), 0.0) << c.title;
        // Halfway through the pictures (or sounds) half of the movie is written.
        EXPECT_NEAR(reports[reports.size() / 2], 0.5, 0.06) << c.title;
    }
}
