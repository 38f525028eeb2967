// Selection editing through the controller on a real 4 s clip: the selection
// commands, trim, cut, copy and paste recorded as editing steps and replayed when
// the movie opens again, snippet files, revert, and still images in the player.

#include "app/ZRAppTestFixture.h"

#include "../../movie/ZRMovieFixture.h"
#include "app/ZRMainWindow.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/movie/ZRMoviePasteboard.h"
#include "platform/player/ZRMoviePlayer.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;
using Settings = ZRMovieUserSettings;

double seconds(const ZRMovieTime& time) { return time.timeScale > 0 ? double(time.timeValue) / time.timeScale : -1; }

class ZRSelectionEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        appDefaults().setObject(folder->path(), QStringLiteral("Library Path"));
        clip = movieOfFile(ZRMovieFixture::clipPath(), QStringLiteral("Clip.mp4"));
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"),
            ZRArray { makeGroup(QStringLiteral("Clips"), ZRArray { clip }) }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        showPlayerInMainWindow(*controller);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { removePlayerFromMainWindowAndEmptyLibrary(*controller); }
    Movie movieOfFile(const QString& source, const QString& name)
    {
        const QString path = folder->path() + u'/' + name;
        EXPECT_TRUE(QFile::copy(source, path)) << source.toStdString();
        auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(path);
        movie->setUniqueLibraryID(QStringLiteral("M-") + name);
        return movie;
    }
    // Chooses the clip and waits until the player has it.
    void chooseClip()
    {
        ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(clip), false, false, false));
        ASSERT_TRUE(waitUntil([&] { return controller->playerView()->player()->isLoaded(); }, 10000));
        // The present time must stay where the commands put it: a playing movie
        // would move on between a jump and the command that reads the time.
        controller->pause();
        ASSERT_TRUE(waitUntil([&] { return !controller->isPlaying(); }, 10000));
    }
    std::shared_ptr<ZRMovie> movie() { return controller->currentMovie(); }
    void goTo(double time)
    {
        ASSERT_TRUE(controller->goToTimeInCurrentMovie(qint64(time * movie()->timeScale()), QString()));
    }
    ZRDictionary step(qsizetype index) { return clip->editingSteps().objectAtIndex(index).toDictionary(); }
    QString snippetFolder() const
    {
        return ZRMovieEditing::snippetFolderPath(controller->movieSnippetsPath(), clip->uniqueLibraryID());
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    Movie clip;
};

// A fresh opening of the same file with the clip's recorded steps, as the next
// launch would open it.
double durationWhenOpenedAgain(const Movie& movie)
{
    ZRMovie reopened;
    if (!reopened.openFile(movie->path()))
        return -1;
    ZRMovieEditing::performEditingSteps(reopened, movie->editingSteps(),
        ZRMainController::defaultController()->movieSnippetsPath(), movie->uniqueLibraryID());
    return seconds(reopened.duration());
}

TEST_F(ZRSelectionEditingTest, SelectionCommandsFollowTheirRules)
{
    chooseClip();
    // The start after the present end moves the end to the movie's end.
    goTo(1.0);
    controller->setSelectionEnd(nullptr);
    EXPECT_DOUBLE_EQ(seconds(movie()->selection().duration), 1.0);
    goTo(2.0);
    controller->setSelectionStart(nullptr);
    EXPECT_DOUBLE_EQ(seconds(movie()->selection().time), 2.0);
    EXPECT_DOUBLE_EQ(seconds(movie()->selection().end()), 4.0);
    // The end before the present start moves the start to 0.
    goTo(1.5);
    controller->setSelectionEnd(nullptr);
    EXPECT_DOUBLE_EQ(seconds(movie()->selection().time), 0.0);
    EXPECT_DOUBLE_EQ(seconds(movie()->selection().end()), 1.5);
    controller->selectAll(nullptr);
    EXPECT_DOUBLE_EQ(seconds(movie()->selection().duration), 4.0);
    controller->clearSelection(nullptr);
    EXPECT_FALSE(ZRMovieEditing::hasSelection(movie().get()));
    EXPECT_TRUE(clip->editingSteps().isNil()); // selecting edits nothing
}

TEST_F(ZRSelectionEditingTest, EditsAreRecordedReplayedAndRevertedOnAFourSecondClip)
{
    chooseClip();
    const QString snippetsPath = controller->movieSnippetsPath();
    ASSERT_FALSE(snippetsPath.isEmpty());

    // Trim to [1 s, 3 s]: one step, 2.0 s now and when opened again.
    goTo(1.0);
    controller->setSelectionStart(nullptr);
    goTo(3.0);
    controller->setSelectionEnd(nullptr);
    controller->trimToTimeRange(nullptr);
    ASSERT_EQ(clip->editingSteps().count(), 1);
    EXPECT_EQ(step(0).stringForKey("Action"), QStringLiteral("Trim"));
    const auto trimmed = ZRMovieTimeRange::fromString(step(0).stringForKey("Range"));
    ASSERT_TRUE(trimmed);
    EXPECT_DOUBLE_EQ(seconds(trimmed->time), 1.0);
    EXPECT_DOUBLE_EQ(seconds(trimmed->duration), 2.0);
    EXPECT_DOUBLE_EQ(seconds(movie()->duration()), 2.0);
    EXPECT_EQ(clip->userSettings().integerForKey(Settings::Duration), 2);
    EXPECT_DOUBLE_EQ(durationWhenOpenedAgain(clip), 2.0);
    // The player shows the trimmed movie.
    EXPECT_TRUE(waitUntil([&] { return controller->playerView()->player()->loadedEDL() == movie()->mpvEDLString(); }));

    // A cut with nothing selected: a zero-range "Cut", nothing removed, and the
    // replay still succeeds.
    controller->clearSelection(nullptr);
    controller->cut(nullptr);
    ASSERT_EQ(clip->editingSteps().count(), 2);
    EXPECT_EQ(step(1).stringForKey("Action"), QStringLiteral("Cut"));
    const auto cutRange = ZRMovieTimeRange::fromString(step(1).stringForKey("Range"));
    ASSERT_TRUE(cutRange);
    EXPECT_EQ(cutRange->duration.timeValue, 0);
    EXPECT_DOUBLE_EQ(seconds(movie()->duration()), 2.0);
    ZRMovie reopened;
    ASSERT_TRUE(reopened.openFile(clip->path()));
    EXPECT_TRUE(ZRMovieEditing::performEditingSteps(reopened, clip->editingSteps(), snippetsPath, clip->uniqueLibraryID()));

    // A copy records nothing (and with nothing selected, copies nothing).
    controller->copy(nullptr);
    EXPECT_EQ(clip->editingSteps().count(), 2);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!copied || !copied->hasFormat(ZRMoviePasteboard::movieSegmentsMimeType));

    // A 1 s movie file on the clipboard pasted at 0.5 s: a playable snippet, 3.0 s.
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(ZRMovieFixture::snippetPath()) });
    QGuiApplication::clipboard()->setMimeData(data);
    goTo(0.5);
    controller->paste(nullptr);
    ASSERT_EQ(clip->editingSteps().count(), 3);
    EXPECT_EQ(step(2).stringForKey("Action"), QStringLiteral("Paste"));
    const QString snippet = step(2).stringForKey("Movie Snippet");
    EXPECT_TRUE(snippet.startsWith(QStringLiteral("Snippet "))) << snippet.toStdString();
    const QString snippetFile = ZRMovieEditing::snippetPath(snippetsPath, clip->uniqueLibraryID(), snippet);
    ASSERT_FALSE(snippetFile.isEmpty());
    const ZRMovieFixture::Probe probe = ZRMovieFixture::probe(snippetFile);
    EXPECT_TRUE(probe.ok);
    EXPECT_NEAR(probe.duration, 1.0, 0.05);
    EXPECT_EQ(probe.width, 320);
    const auto pasteRange = ZRMovieTimeRange::fromString(step(2).stringForKey("Range"));
    ASSERT_TRUE(pasteRange);
    EXPECT_DOUBLE_EQ(seconds(pasteRange->time), 0.5);
    EXPECT_NEAR(seconds(movie()->duration()), 3.0, 0.01);
    EXPECT_NEAR(durationWhenOpenedAgain(clip), 3.0, 0.01);
    // The pasted picture is there, where it was pasted.
    EXPECT_LT(ZRMovieFixture::meanDifference(movie()->frameImageAtTime(ZRMovieTime::fromSeconds(1.0, 600)),
                  ZRMovieFixture::ffmpegFrame(ZRMovieFixture::snippetPath(), 0.5)),
        12.0);

    // Revert: no steps, no cached duration, no snippets, the whole 4.0 s in the player.
    controller->undoEditing(nullptr);
    EXPECT_TRUE(clip->editingSteps().isNil());
    EXPECT_FALSE(clip->userSettings().containsKey(Settings::Duration));
    EXPECT_FALSE(QFileInfo::exists(snippetFolder()));
    ASSERT_TRUE(movie());
    EXPECT_DOUBLE_EQ(seconds(movie()->duration()), 4.0);
    EXPECT_TRUE(controller->playerView()->movie() == movie());
    EXPECT_FALSE(controller->isPlaying());
    EXPECT_TRUE(waitUntil([&] { return controller->playerView()->player()->isLoaded(); }, 10000));
}

TEST_F(ZRSelectionEditingTest, CopiedSelectionsPasteExactlyAndEmptyClipboardsAreRefused)
{
    chooseClip();
    // An empty clipboard: refused, logged, nothing recorded or written.
    {
        ZRLogCapture log;
        controller->paste(nullptr);
        EXPECT_TRUE(clip->editingSteps().isNil());
        EXPECT_DOUBLE_EQ(seconds(movie()->duration()), 4.0);
        EXPECT_TRUE(log.lines.join(u'\n').contains(QStringLiteral("pasted movie reference error"))) << log.lines.join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(snippetFolder()) && !QDir(snippetFolder()).isEmpty());
    }
    // Cut [1 s, 2 s]: recorded with its range, the rest shown, the stretch on the
    // clipboard in our type and as the file's URL.
    goTo(1.0);
    controller->setSelectionStart(nullptr);
    goTo(2.0);
    controller->setSelectionEnd(nullptr);
    controller->cut(nullptr);
    ASSERT_EQ(clip->editingSteps().count(), 1);
    EXPECT_EQ(step(0).stringForKey("Action"), QStringLiteral("Cut"));
    EXPECT_DOUBLE_EQ(seconds(movie()->duration()), 3.0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(ZRMoviePasteboard::movieSegmentsMimeType));
    EXPECT_EQ(data->urls(), QList<QUrl> { QUrl::fromLocalFile(clip->path()) });
    // Pasted back where it was: the movie is whole again, frame for frame.
    goTo(1.0);
    controller->paste(nullptr);
    ASSERT_EQ(clip->editingSteps().count(), 2);
    EXPECT_DOUBLE_EQ(seconds(movie()->duration()), 4.0);
    EXPECT_NEAR(durationWhenOpenedAgain(clip), 4.0, 0.01);
    EXPECT_LT(ZRMovieFixture::meanDifference(movie()->frameImageAtTime(ZRMovieTime::fromSeconds(1.52, 600)),
                  ZRMovieFixture::ffmpegFrame(ZRMovieFixture::clipPath(), 1.52)),
        12.0);
    // Two pastes at one place: two steps with snippet files of their own.
    controller->paste(nullptr);
    ASSERT_EQ(clip->editingSteps().count(), 3);
    EXPECT_NE(step(1).stringForKey("Movie Snippet"), step(2).stringForKey("Movie Snippet"));
    EXPECT_EQ(QDir(snippetFolder()).entryList(QDir::Files).size(), 2);
}

TEST_F(ZRSelectionEditingTest, StillImagesShowTheirFullPictureAfterTheSmallOne)
{
    appDefaults().setBool(true, QStringLiteral("Draw Images Directly"));
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    ASSERT_TRUE(big.save(folder->path() + QStringLiteral("/Big.png")));
    QImage other(800, 600, QImage::Format_RGB32);
    other.fill(Qt::darkRed);
    ASSERT_TRUE(other.save(folder->path() + QStringLiteral("/Other.png")));
    auto first = ZRMovieRepresentationOriginal::movieRepresentationWithPath(folder->path() + QStringLiteral("/Big.png"));
    auto second
        = ZRMovieRepresentationOriginal::movieRepresentationWithPath(folder->path() + QStringLiteral("/Other.png"));
    first->setUniqueLibraryID(QStringLiteral("M-Big"));
    second->setUniqueLibraryID(QStringLiteral("M-Other"));
    ASSERT_TRUE(first->isConsideredStillImage());

    // Quickly one after the other: only the last one's full picture arrives.
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(first), false, false, false));
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(second), false, false, false));
    EXPECT_TRUE(controller->isPreloadingMovieReplacingImage());
    const QImage small = controller->playerView()->movieReplacingImage();
    EXPECT_EQ(std::min(small.width(), small.height()), 200); // a poster covers 200 x 200
    const double magnification = controller->currentMagnification();
    ASSERT_TRUE(waitUntil([&] { return !controller->isPreloadingMovieReplacingImage(); }, 10000));
    const QImage full = controller->playerView()->movieReplacingImage();
    EXPECT_EQ(full.size(), QSize(800, 600));
    EXPECT_EQ(full.pixelColor(400, 300), QColor(Qt::darkRed));
    // The full picture keeps the size on screen the small one had.
    EXPECT_NEAR(controller->currentMagnification(), magnification * small.width() / 800.0, 1e-9);
    // Still images are not edited.
    controller->selectAll(nullptr);
    controller->trimToTimeRange(nullptr);
    EXPECT_TRUE(second->editingSteps().isNil());

    // A screenshot of the player's part of the screen is what it shows.
    ZRMovieView* view = controller->playerView();
    view->repaint();
    const QRect area(view->mapToGlobal(QPoint(view->width() / 2 - 20, view->height() / 2 - 20)), QSize(40, 40));
    const QImage shot = controller->screenshotWithScreenRect(area);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(40, 40));
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2).rgb(), QColor(Qt::darkRed).rgb());

    // A real picture, to be looked at under Xvfb.
    auto picture = movieOfFile(ZRMovieFixture::stillImagePath(), QStringLiteral("Picture.png"));
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(picture), false, false, false));
    ASSERT_TRUE(waitUntil([&] { return !controller->isPreloadingMovieReplacingImage(); }, 10000));
    EXPECT_EQ(controller->playerView()->movieReplacingImage().size(), QSize(320, 240));
    ZRSaveScreenshot(QStringLiteral("still-image"));
    controller->chooseNoMovie();
}

} // namespace
