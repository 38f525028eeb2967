// What the end of a conversion does with the movie and its files: the real
// movraconverter turns clip.avi into clip.mp4 beside it and the old file goes to
// the Trash; a Trash that refuses keeps the old file; an export leaves the movie
// alone; a failure leaves everything as it was.

#include "ZRConversionTestFixture.h"

#include "acquisition/conversion/ZRConversionQueue.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "movie/ZRMovieFixture.h"

#include <QDir>
#include <QFile>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;
using Settings = ZRMovieUserSettings;

class ZRConversionResultTest : public ZRConversionTest {
protected:
    // Removes only a plain file: QFile::remove() fails on a folder, so a Trash that was never
    // broken stays. It runs before the inherited clean-up and after every test of the class.
    void TearDown() override
    {
        QFile::remove(trashPath()); // a broken Trash is whole again
        ZRConversionTest::TearDown();
    }
    static QString trashPath() { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash"); }
    // A file where the Trash folder belongs makes every move to the Trash fail.
    static void breakTrash()
    {
        // The folder has to go first, since no file can be created in its place; the data folder
        // above it is made in case it is not there yet.
        QDir(trashPath()).removeRecursively();
        QDir().mkpath(qEnvironmentVariable("XDG_DATA_HOME"));
        QFile(trashPath()).open(QIODevice::WriteOnly);
    }
};
} // namespace

TEST_F(ZRConversionResultTest, ConvertingClipAviLeavesClipMp4BesideItAndTheOldFileInTheTrash)
{
    useRealConverter();
    const QString avi = path(QStringLiteral("clip.avi"));
    // A real AVI with MPEG-4 video and MP3 audio, because the real converter has to read it.
    ASSERT_TRUE(ZRMovieFixture::runFFmpeg({ "-i", ZRMovieFixture::clipPath(), "-c:v", "mpeg4", "-c:a", "libmp3lame", avi }));
    const Movie movie = movieAt(QStringLiteral("clip.avi"));
    // The shown name carries the extension, so it has to follow the file: the stored name is
    // "clip.mp4" afterwards.
    movie->setDisplayName(QStringLiteral("clip.avi"));
    // Trims to a piece that starts at 1 second and lasts 2: the second time is a length, not an
    // end, which is why the probe below expects 2.0 seconds and not 1.0.
    movie->userSettings().setObject(ZRArray { ZRDictionary { { QStringLiteral("Action"), "Trim" },
                                        { QStringLiteral("Range"), "0:00:00:01.00/600~0:00:00:02.00/600" } } },
        Settings::EditingSteps);
    movie->userSettings().setInteger(90, Settings::Angle);

    ASSERT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitUntilAllEnded({ movie })) << log->lines.join('\n').toStdString();
    const QString converted = path(QStringLiteral("clip.mp4"));
    EXPECT_EQ(movie->path(), converted);
    EXPECT_FALSE(QFile::exists(avi));
    EXPECT_TRUE(QFile::exists(trashedFile(QStringLiteral("clip.avi"))));
    // The steps and the angle are in the new file now.
    const ZRMovieFixture::Probe probe = ZRMovieFixture::probe(converted);
    ASSERT_TRUE(probe.ok);
    EXPECT_NEAR(probe.duration, 2.0, 0.1);
    // The quarter turn swaps the sides, so a picture of 320 by 240 ends up 240 wide and 320 high.
    EXPECT_EQ(probe.width, 240);
    EXPECT_EQ(probe.height, 320);
    // If steps or angle stayed in the settings, they would be applied a second time to a file that
    // already contains them.
    EXPECT_TRUE(movie->editingSteps().isEmpty());
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::Angle));
    EXPECT_EQ(movie->userSettings().stringForKey(Settings::Name), QStringLiteral("clip.mp4"));
    // Nothing stays behind in the Conversions folder.
    EXPECT_FALSE(QFile::exists(ZRConversionQueue::intermediateConversionBasePath() + QStringLiteral("/Movra Conversion ")
        + movie->uniqueLibraryID() + QStringLiteral(".mp4")));
}

TEST_F(ZRConversionResultTest, ATrashThatRefusesKeepsTheOldFile)
{
    breakTrash();
    const Movie movie = movieAt(QStringLiteral("clip.avi"));
    ASSERT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitUntilAllEnded({ movie }));
    // The refusal costs only the clean-up: the movie still moves to the new file, and the old one
    // stays beside it.
    EXPECT_EQ(movie->path(), path(QStringLiteral("clip.mp4")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("clip.mp4"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("clip.avi"))));
    EXPECT_TRUE(logged(QStringLiteral("keeping <") + path(QStringLiteral("clip.avi")) + QLatin1Char('>')));
}

TEST_F(ZRConversionResultTest, AnExportLeavesTheMovieAndAFailureLeavesEverything)
{
    const Movie exported = movieAt(QStringLiteral("exported.mov"));
    const QString target = path(QStringLiteral("out/Export.mkv"));
    QDir().mkpath(path(QStringLiteral("out")));
    // The third argument, a target path, makes this an export: the result goes there and the movie
    // keeps its file.
    ASSERT_TRUE(convert(exported, QStringLiteral("mkv-h264"), target));
    ASSERT_TRUE(waitUntilAllEnded({ exported }));
    EXPECT_EQ(exported->path(), path(QStringLiteral("exported.mov")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("exported.mov"))));
    EXPECT_TRUE(QFile::exists(target));

    // Set only after the export has ended, as that one has to succeed.
    qputenv("MOVRA_CONVERTER_MODE", "fail");
    const Movie failed = movieAt(QStringLiteral("failed.mov"));
    ASSERT_TRUE(convert(failed, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitUntilAllEnded({ failed }));
    EXPECT_FALSE(failed->isConverting());
    EXPECT_EQ(failed->path(), path(QStringLiteral("failed.mov")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("failed.mov"))));
    EXPECT_TRUE(logged(QLatin1Char('<') + failed->displayName() + QStringLiteral("> conversion error: -2")));
}

TEST_F(ZRConversionResultTest, TheMovieInThePlayerIsChosenAgainWithItsNewFile)
{
    useRealConverter();
    ASSERT_TRUE(QFile::copy(ZRMovieFixture::clipPath(), path(QStringLiteral("playing.mov"))));
    const Movie movie = movieAt(QStringLiteral("playing.mov"));
    const Movie other = movieAt(QStringLiteral("other.avi"));
    ASSERT_TRUE(controller().chooseMovieRepresentation(ZRValue(movie), QUrl(), false, false, false));
    ASSERT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitUntilAllEnded({ movie }));
    const auto current = controller().currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>();
    // Fatal on null, because the following lines go through the pointer.
    ASSERT_TRUE(current);
    // The player may hold a proxy, so the comparison goes through to the original movie.
    EXPECT_EQ(current->unproxiedMovie(), movie);
    EXPECT_EQ(current->path(), path(QStringLiteral("playing.mp4")));

    // Another movie's conversion leaves the player's choice alone.
    ZRConversionQueue::setConverterLaunchPath(QStringLiteral(MOVRA_BINARY_DIR "/bin/ZRStandInConverter"));
    ASSERT_TRUE(convert(other, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitUntilAllEnded({ other }));
    // This compares pointers, so the player must still hold the very object it held before.
    EXPECT_EQ(controller().currentMovieRepresentation().objectAs<ZRMovieRepresentationPrototype>(), current);
    controller().chooseNoMovie();
}
