/*
 * Checks movie edits by opening a fixture clip of 320 x 240 pixels and 4 seconds, editing it, and
 * comparing size, duration and frames with expected values and with what ffmpeg makes of the same
 * source. The first tests call each edit directly; the replay tests pass lists of stored steps to
 * performEditingSteps, with a snippet folder laid out on disk. Tests and table rows that edit open
 * a fresh movie, because an edit changes the movie in place and later edits build on it.
 */
#include "ZRMovieFixture.h"

#include "foundation/movies/ZRMovieEditing.h"
#include "platform/ZRLog.h"
#include "platform/movie/ZRPlatformMovie.h"
#include "support/ZRLogCapture.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ZRMovieFixture;

namespace {

constexpr double kFrame = 0.04;
const QString kUniqueID = QStringLiteral("0F8D0C1E-5B2A-4C43-9E61-3A7B2D9C4E10");
const QString kSnippetName = QStringLiteral("Snippet 6A1F2B3C-4D5E-4F60-8172-93A4B5C6D7E8");

ZRMovieTime seconds(double value) { return ZRMovieTime::fromSeconds(value, 600); }

// Writes a range as a stored step holds it, through the type's own toString, so the tests need not
// spell out the text format.
QString rangeText(double start, double length)
{
    return ZRMovieTimeRange { seconds(start), seconds(length) }.toString();
}

ZRDictionary area(double x, double y, double w, double h)
{
    return ZRDictionary { { "x", x }, { "y", y }, { "w", w }, { "h", h } };
}

// EXPECT and not ASSERT, because ASSERT can only return from a void function. A clip that fails to
// open is reported, yet the caller still gets a movie object.
std::unique_ptr<ZRPlatformMovie> openClip(const QString& path = clipPath())
{
    auto movie = std::make_unique<ZRPlatformMovie>();
    EXPECT_TRUE(movie->openFile(path));
    return movie;
}

TEST(ZRMovieEditing, NormalisesAnglesAndRotatesTheTracks)
{
    // The wanted angle is first brought into one turn: 450 - 360 = 90, -90 + 360 = 270, and 360
    // becomes 0. If it equals the current angle nothing turns, the call gives false and the
    // out-value keeps its -1. The last row claims 90 for a movie that was never turned: the
    // current angle is the caller's word, not read from the movie.
    const struct {
        int angle, current;
        bool rotated;
        int resulting;
        QSizeF size;
    } cases[] = {
        { 450, 0, true, 90, QSizeF(240, 320) },
        { -90, 0, true, 270, QSizeF(240, 320) },
        { 360, 0, false, -1, QSizeF(320, 240) },
        { 180, 0, true, 180, QSizeF(320, 240) },
        { 90, 90, false, -1, QSizeF(320, 240) },
    };
    for (const auto& c : cases) {
        auto movie = openClip();
        int resulting = -1;
        EXPECT_EQ(ZRMovieEditing::setAngle(*movie, c.angle, c.current, &resulting), c.rotated) << c.angle;
        EXPECT_EQ(resulting, c.resulting) << c.angle;
        EXPECT_EQ(movie->naturalSize(), c.size) << c.angle;
    }
}

// A quarter turn turns the picture clockwise, as ffmpeg's "transpose=clock" does.
TEST(ZRMovieEditing, TurnsThePictureClockwise)
{
    auto movie = openClip();
    // Size could not tell the direction, since 90 and 270 degrees both give 240 x 320; only the
    // pixels can.
    ASSERT_TRUE(ZRMovieEditing::setAngle(*movie, 90, 0));
    EXPECT_LT(
        meanDifference(movie->frameImageAtTime(seconds(2)), ffmpegFrame(clipPath(), 2.0, "transpose=clock")), 2.0);
}

TEST(ZRMovieEditing, CropsInTheShownOrientation)
{
    // Fractions that floats hold exactly: x 0.25, y 0.125, w 0.5, h 0.625 of the
    // shown picture, y from the bottom.
    const struct {
        int angle;
        // The clip is in pixels of the unturned picture, from its top left corner. At 0 degrees
        // its top is (1 - 0.125 - 0.625) x 240 = 60. At 90 the shown picture is 240 x 320 and the
        // area starts 80 from its top; shown y is the track's x, so the clip has x 80 and width
        // 0.625 x 320 = 200.
        QRect clip;
        QSizeF shown;
    } cases[] = {
        { 0, QRect(80, 60, 160, 150), QSizeF(160, 150) },
        { 90, QRect(80, 60, 200, 120), QSizeF(120, 200) },
        { 180, QRect(80, 30, 160, 150), QSizeF(160, 150) },
        { 270, QRect(40, 60, 200, 120), QSizeF(120, 200) },
    };
    for (const auto& c : cases) {
        auto movie = openClip();
        if (c.angle) {
            ASSERT_TRUE(ZRMovieEditing::setAngle(*movie, c.angle, 0));
        }
        ASSERT_TRUE(ZRMovieEditing::setVisibleArea(*movie, area(0.25, 0.125, 0.5, 0.625), c.angle));
        EXPECT_EQ(movie->tracks()[0].clipRect, c.clip) << c.angle;
        EXPECT_EQ(movie->naturalSize(), c.shown) << c.angle;
        EXPECT_EQ(movie->frameImageAtTime(seconds(1)).size(), c.shown.toSize()) << c.angle;
    }
    // The frame shows the cropped part of the picture.
    auto movie = openClip();
    ASSERT_TRUE(ZRMovieEditing::setVisibleArea(*movie, area(0.25, 0.125, 0.5, 0.625), 0));
    EXPECT_LT(
        meanDifference(movie->frameImageAtTime(seconds(1)), ffmpegFrame(clipPath(), 1.0, "crop=160:150:80:60")), 2.0);
    // A second area crops inside the first.
    ASSERT_TRUE(ZRMovieEditing::setVisibleArea(*movie, area(0.5, 0, 0.5, 1), 0));
    // The fractions refer to what is visible now: half of 160 is 80, so x = 80 + 80 = 160 and the
    // width is 80, while y and height stay.
    EXPECT_EQ(movie->tracks()[0].clipRect, QRect(160, 60, 80, 150));
    EXPECT_FALSE(ZRMovieEditing::setVisibleArea(*movie, ZRDictionary(), 0));
}

TEST(ZRMovieEditing, ScalesToTheAspectRatio)
{
    const struct {
        int angle;
        // Height over width of the shown picture. The width stays and the height follows: 320 x
        // 1.5 = 480, and after a quarter turn 240 x 0.5625 = 135. Zero and values very close to it
        // are refused and leave the size alone.
        float ratio;
        bool applied;
        QSizeF size;
    } cases[] = {
        { 0, 0.5625f, true, QSizeF(320, 180) }, // a vertical scale of 0.75
        { 90, 0.5625f, true, QSizeF(240, 135) }, // 240 x 0.5625 / 320
        { 0, 1.5f, true, QSizeF(320, 480) },
        { 0, 0.0f, false, QSizeF(320, 240) },
        { 0, 0.0005f, false, QSizeF(320, 240) },
    };
    for (const auto& c : cases) {
        auto movie = openClip();
        if (c.angle) {
            ASSERT_TRUE(ZRMovieEditing::setAngle(*movie, c.angle, 0));
        }
        EXPECT_EQ(ZRMovieEditing::setAspectRatio(*movie, c.ratio, c.angle), c.applied) << c.ratio;
        EXPECT_EQ(movie->naturalSize(), c.size) << c.angle << " " << c.ratio;
    }
}

TEST(ZRMovieEditing, TrimsToARange)
{
    const struct {
        const char* label;
        double start, length;
        // A range that ends late is cut at the movie's end: 3 to 13 in a movie of 4 seconds leaves
        // 1 second. An empty range, or one starting past the end, is refused, and duration and
        // first frame must show the movie untouched.
        bool trimmed;
        double duration;
        double firstFrameAt; // in the original
    } cases[] = {
        { "inside", 1, 2, true, 2, 1 },
        { "whole movie", 0, 4, true, 4, 0 },
        { "ending past the end is clamped", 3, 10, true, 1, 3 },
        { "empty", 1, 0, false, 4, 0 },
        { "after the end", 5, 1, false, 4, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto movie = openClip();
        EXPECT_EQ(ZRMovieEditing::trimToTimeRange(*movie, { seconds(c.start), seconds(c.length) }), c.trimmed);
        EXPECT_NEAR(movie->duration().seconds(), c.duration, kFrame);
        EXPECT_LT(meanDifference(movie->frameImageAtTime(seconds(0)), ffmpegFrame(clipPath(), c.firstFrameAt)), 2.0);
    }
}

TEST(ZRMovieEditing, DeletesAndPastes)
{
    auto movie = openClip();
    ZRPlatformMovie snippet;
    ASSERT_TRUE(snippet.openFile(snippetPath()));
    // Pasting inserts and overwrites nothing: 4 + 1 = 5 seconds. Time 2.5 is then 0.5 into the
    // snippet, and 3.5 shows the clip's 2.5, pushed back by one second.
    ASSERT_TRUE(ZRMovieEditing::pasteMovie(*movie, snippet, seconds(2)));
    EXPECT_NEAR(movie->duration().seconds(), 5.0, kFrame);
    EXPECT_LT(meanDifference(movie->frameImageAtTime(seconds(2.5)), ffmpegFrame(snippetPath(), 0.5)), 2.0);
    EXPECT_LT(meanDifference(movie->frameImageAtTime(seconds(3.5)), ffmpegFrame(clipPath(), 2.5)), 2.0);
    EXPECT_TRUE(ZRMovieEditing::deleteTimeRange(*movie, { seconds(2), seconds(1) }));
    EXPECT_NEAR(movie->duration().seconds(), 4.0, kFrame);
    EXPECT_FALSE(ZRMovieEditing::deleteTimeRange(*movie, { seconds(2), seconds(0) }));
    EXPECT_FALSE(ZRMovieEditing::hasSelection(movie.get()));
    movie->setSelection({ seconds(1), seconds(1) });
    EXPECT_TRUE(ZRMovieEditing::hasSelection(movie.get()));
    EXPECT_FALSE(ZRMovieEditing::hasSelection(nullptr));
}

// Snippet names and unique IDs come from library files: only plain names are
// joined to the snippets folder.
TEST(ZRMovieEditing, JoinsOnlyPlainSnippetNames)
{
    const QString folder = "/library/Movie Snippets";
    // Both parts become path components, so each must be a single plain name. A number or an
    // extension after the identifier is accepted, and so is an ID of another form; separators, dot
    // names, empty parts and a bare Snippet give an empty path.
    const struct {
        QString uniqueID, name;
        bool accepted;
    } cases[] = {
        { kUniqueID, kSnippetName, true },
        { kUniqueID, kSnippetName.toLower().replace("snippet", "Snippet"), true },
        { kUniqueID, kSnippetName + " 2", true },
        { kUniqueID, kSnippetName + ".mov", true },
        { "iTunesTrack-5A3C9F21D0E4B7A8", kSnippetName, true },
        { kUniqueID, "../" + kSnippetName, false },
        { kUniqueID, kSnippetName + "/../../../etc/passwd", false },
        { kUniqueID, "/etc/passwd", false },
        { kUniqueID, "Snippet", false },
        { kUniqueID, "Snippet ../../x", false },
        { kUniqueID, "", false },
        { "..", kSnippetName, false },
        { ".", kSnippetName, false },
        { "a/b", kSnippetName, false },
        { "../" + kUniqueID, kSnippetName, false },
        { "", kSnippetName, false },
    };
    for (const auto& c : cases) {
        const QString path = ZRMovieEditing::snippetPath(folder, c.uniqueID, c.name);
        EXPECT_EQ(path, c.accepted ? folder + "/" + c.uniqueID + "/" + c.name : QString())
            << c.uniqueID.toStdString() << " " << c.name.toStdString();
    }
}

// Lays out what the replay reads: the snippets folder, in it a folder named by the movie's unique
// ID, and in that the snippet file which Paste steps name.
class ZRMovieEditingReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = ZRTestEnvironment::makeTemporaryFolder();
        snippets = folder->filePath("Movie Snippets");
        ASSERT_TRUE(QDir().mkpath(snippets + "/" + kUniqueID));
        // A snippet is a real movie file.
        ASSERT_TRUE(QFile::copy(snippetPath(), snippets + "/" + kUniqueID + "/" + kSnippetName));
    }

    bool replay(ZRPlatformMovie& movie, const QList<ZRDictionary>& steps)
    {
        ZRArray array = ZRArray::create();
        for (const ZRDictionary& step : steps)
            array.addObject(step);
        return ZRMovieEditing::performEditingSteps(movie, array, snippets, kUniqueID);
    }

    std::unique_ptr<QTemporaryDir> folder;
    QString snippets;
};

TEST_F(ZRMovieEditingReplay, AppliesEveryKindOfStep)
{
    auto movie = openClip();
    // The duration runs from 4 to 5 after the paste, 4.5 after the cut, 4 after the delete and 3
    // after the trim. Skipped steps do not make the result false. The angle set by one step must
    // reach the crop after it, or the area would be mapped as if the picture were upright.
    EXPECT_TRUE(replay(*movie,
        {
            { { "Action", "Paste" }, { "Range", rangeText(2, 0) }, { "Movie Snippet", kSnippetName } },
            { { "Action", "Cut" }, { "Range", rangeText(0, 0.5) } },
            { { "Action", "Delete" }, { "Range", rangeText(0, 0.5) } },
            { { "Action", "Resize" }, { "Range", rangeText(0, 1) } }, // unknown: skipped
            { { "Action", "Set Angle" }, { "Angle", 90 } },
            { { "Action", "Set Visible Area" }, { "Area", area(0.25, 0.125, 0.5, 0.625) } },
            { { "Action", "Set Aspect Ratio" } }, // no ratio: skipped
            { { "Action", "Trim" }, { "Range", rangeText(0.5, 3) } },
        }));
    EXPECT_NEAR(movie->duration().seconds(), 3.0, kFrame);
    // The crop was mapped through the quarter turn.
    EXPECT_EQ(movie->tracks()[0].clipRect, QRect(80, 60, 200, 120));
    EXPECT_EQ(movie->naturalSize(), QSizeF(120, 200));
    // At 0 s the trimmed movie shows the original's 1.5 s (1 s cut, then 0.5 s trimmed).
    const QImage expected = ffmpegFrame(clipPath(), 1.5, "transpose=clock,crop=120:200:60:80");
    EXPECT_LT(meanDifference(movie->frameImageAtTime(seconds(0)), expected), 2.5);
}

// A failed step is logged and reported, and the steps after it still run.
TEST_F(ZRMovieEditingReplay, GoesOnAfterAFailedStep)
{
    auto movie = openClip();
    ZRLogCapture log;
    // Four steps fail: a snippet that does not exist, a name with path separators, a zero ratio
    // and an unreadable range. A missing ratio is merely skipped, but a ratio of zero counts as a
    // failure. The last two steps must still leave 2 seconds at 240 x 320.
    EXPECT_FALSE(replay(*movie,
        {
            { { "Action", "Paste" }, { "Range", rangeText(1, 0) },
                { "Movie Snippet", "Snippet 00000000-0000-0000-0000-000000000000" } },
            { { "Action", "Paste" }, { "Range", rangeText(1, 0) },
                { "Movie Snippet", "../../" + kUniqueID + "/" + kSnippetName } },
            { { "Action", "Set Aspect Ratio" }, { "Ratio", 0.0 } },
            { { "Action", "Trim" }, { "Range", "one to three" } },
            { { "Action", "Set Angle" }, { "Angle", 90 } },
            { { "Action", "Trim" }, { "Range", rangeText(1, 2) } },
        }));
    EXPECT_EQ(log.lines.size(), 4) << log.lines.join("\n").toStdString();
    for (const QString& line : log.lines)
        EXPECT_TRUE(line.startsWith("cannot perform editing step <")) << line.toStdString();
    EXPECT_NEAR(movie->duration().seconds(), 2.0, kFrame);
    EXPECT_EQ(movie->naturalSize(), QSizeF(240, 320));
}

// The angle the movie has already, and the cut of an empty selection, change nothing.
TEST_F(ZRMovieEditingReplay, TreatsTheCurrentAngleAndAnEmptyCutAsNothingToDo)
{
    auto movie = openClip();
    ZRLogCapture log;
    // Called directly, setAngle and deleteTimeRange return false in these cases. The replay has to
    // tell "nothing to do" from a failure, so it returns true and logs nothing.
    EXPECT_TRUE(replay(*movie,
        { { { "Action", "Set Angle" }, { "Angle", 360 } }, { { "Action", "Cut" }, { "Range", rangeText(0.5, 0) } },
            { { "Action", "Trim" }, { "Range", rangeText(1, 2) } } }));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_NEAR(movie->duration().seconds(), 2.0, kFrame);
    EXPECT_EQ(movie->naturalSize(), QSizeF(320, 240));
    // An empty list changes nothing.
    EXPECT_TRUE(replay(*movie, {}));
}

// A snippet is the movie rendered into a new file of the movie's own folder, which
// the replay pastes; IDs that are no plain file names get none.
TEST_F(ZRMovieEditingReplay, WritesSnippetsThatTheReplayPastes)
{
    auto pasted = openClip(snippetPath());
    QString error;
    const QString name = ZRMovieEditing::writeMovieSnippet(*pasted, snippets, kUniqueID, &error);
    ASSERT_FALSE(name.isEmpty()) << error.toStdString();
    // A new snippet must not take the name of the one already in the folder, which stored steps
    // may still refer to.
    EXPECT_NE(name, kSnippetName);
    const Probe written = probe(snippets + "/" + kUniqueID + "/" + name);
    ASSERT_TRUE(written.ok);
    EXPECT_NEAR(written.duration, 1.0, kFrame);
    auto movie = openClip();
    EXPECT_TRUE(replay(*movie, { { { "Action", "Paste" }, { "Range", rangeText(1, 0) }, { "Movie Snippet", name } } }));
    EXPECT_NEAR(movie->duration().seconds(), 5.0, kFrame);
    // This is 0.5 seconds into the pasted second. The limit is wider than elsewhere because the
    // picture was rendered once more when the snippet was written.
    EXPECT_LT(meanDifference(movie->frameImageAtTime(seconds(1.5)), ffmpegFrame(snippetPath(), 0.5)), 12.0);

    // The ID ../x would lead out of the snippets folder to its neighbour x, which is where the
    // second check looks. An ID that starts with a dot and an empty one are refused too.
    for (const QString& id : { QStringLiteral("../x"), QStringLiteral(".hidden"), QString() }) {
        EXPECT_TRUE(ZRMovieEditing::writeMovieSnippet(*pasted, snippets, id, &error).isEmpty()) << id.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder->filePath("x"))) << id.toStdString();
    }
    // Removing the folder removes every snippet; a folder that is gone already is fine.
    EXPECT_TRUE(ZRMovieEditing::removeMovieSnippets(snippets, kUniqueID));
    // The folder goes with both snippets in it, the copied one and the written one.
    EXPECT_FALSE(QFileInfo::exists(snippets + "/" + kUniqueID));
    EXPECT_TRUE(ZRMovieEditing::removeMovieSnippets(snippets, kUniqueID));
}

} // namespace
