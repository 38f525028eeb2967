// The movie tile with real clips: its frames, what it draws in each state, the
// rating control and its drags over several tiles, and hover previews (one at a
// time, every stop letting go of the file and the core, the slider window over
// the playing preview).

#include "support/ZRHover.h"
#include "app/ZRAppTestFixture.h"

#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewSliderWindow.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "browser/controls/ZROnStateViaActionSwitch.h"
#include "browser/controls/ZRRatingView.h"
#include "browser/tiles/ZRMoviePreviewMovieView.h"
#include "browser/tiles/ZRMoviePreviewSlider.h"
#include "platform/ZRDisplaySleepInhibitor.h"
#include "platform/player/ZRMoviePlayer.h"
#include "platform/player/ZRMoviePlayerGLWidget.h"
#include "playback/ZRMovie.h"
#include "support/ZRScreenshot.h"

#include <QCursor>
#include <QDir>
#include <QOpenGLWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 320 by 240 picture of one colour with a darker rectangle from (40, 40) to (160, 120), so a
// test can read the plain colour near the edges and still tell the picture from a flat fill.
QImage posterImage(const QColor& color)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(QRect(40, 40, 120, 80), color.darker(160));
    return image;
}

// How many of the process's open files are the file at the path.
int openDescriptorsFor(const QString& path)
{
    int count = 0;
    // Both sides are compared in canonical form, so a symbolic link in the temporary folder's path
    // doesn't hide a match. The file has to exist: canonicalFilePath() gives an empty string for
    // one that does not, and nothing useful could be matched against that.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Linux lists each open descriptor of the process here as a symbolic link to its target. A
    // file opened twice has two entries and counts as 2.
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (QFileInfo(entry.symLinkTarget()).canonicalFilePath() == canonical)
            ++count;
    }
    return count;
}

// Gives each test reset defaults, a temporary folder and, through showGrid(), a grid of its own.
// The usual path is makeMovies(), showGrid(), tileAt() and then hoverUntilPlaying(); tileAt(),
// movieAt() and the hover helpers read the grid, so showGrid() has to come before them.
class ZRMovieTilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests switch settings such as "Hide Preview Ratings" on and leave them so; without this
        // reset they would carry over into the next test.
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
    }
    void TearDown() override
    {
        // The grid goes before the folder and the controller pointer, and the events it leaves
        // queued are handled while both are still there.
        grid.reset();
        QCoreApplication::processEvents();
    }

    // Movies named M0...; the first `clips` of them real 4 s clips (or of `seconds`).
    ZRArray makeMovies(int count, int clips = 0, int seconds = 4)
    {
        ZRArray movies = ZRArray::create();
        for (int index = 0; index < count; ++index) {
            const QString name = QStringLiteral("M") + QString::number(index);
            if (index < clips) {
                // The clip is written under the folder and name that makeMovie() gets below, so
                // the movie finds a real file. A failure is reported with EXPECT, because the
                // ASSERT macros can't be used in a function that returns a value.
                EXPECT_TRUE(writeClip(folder->path() + QLatin1Char('/') + name + QStringLiteral(".mov"), seconds));
            }
            // A movie without a clip claims 60 seconds, so it still has a duration to show
            // although nothing could be played.
            auto movie = makeMovie(folder->path(), name, index < clips ? seconds : 60.0);
            // Steps of 47 degrees keep the hues apart: index 7 gives 329, index 8 wraps from 376
            // to 16, and the twelve movies of the largest grid here all differ.
            movie->setPosterImage(posterImage(QColor::fromHsv((index * 47) % 360, 160, 220)), false);
            movies.addObject(ZRValue(movie));
        }
        return movies;
    }
    // A shown, active grid of the movies.
    ZRGroupView* showGrid(const ZRArray& movies, const QSize& size = QSize(640, 420))
    {
        // A second call replaces the earlier grid, and tile pointers taken from that one are then
        // no longer valid.
        grid = std::make_unique<ZRGroupView>();
        grid->resize(size);
        // Drawn with OpenGL from the start, as the main window with its player view
        // is: the first OpenGL view of a shown window makes the window anew, which
        // takes the activation away (under Xvfb it never comes back).
        if (ZRMoviePlayerGLWidget::isOpenGLAvailable())
            (new QOpenGLWidget(grid.get()))->setGeometry(0, 0, 1, 1);
        grid->clear();
        grid->setRepresentedGroup(makeGroup(QStringLiteral("G"), movies));
        for (const ZRValue& movie : movies)
            grid->addItem(movie);
        grid->show();
        grid->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        // Laid out without animation, so the tiles have their final frames when the caller reads
        // them or points at them.
        grid->tileByAnimating(false);
        // The anchor is static and so outlasts a grid; each new grid has to be set, or the slider
        // window would not follow its scrolling.
        ZRMoviePreviewSliderWindow::setScrolledAnchorView(grid.get());
        return grid.get();
    }
    // Gives null if the proxy's view is of another class. The index is not checked, so it has to
    // be below the number of movies added.
    ZRMoviePreviewView* tileAt(int index) const
    {
        return qobject_cast<ZRMoviePreviewView*>(grid->movieProxies()[size_t(index)]->view());
    }
    std::shared_ptr<ZRMovieRepresentationPrototype> movieAt(int index) const
    {
        return grid->movieProxies()[size_t(index)]->representedItem().objectAs<ZRMovieRepresentationPrototype>();
    }
    static QPointF pictureCentre(ZRMoviePreviewView* tile) { return tile->previewFrame().center(); }
    // Gives null while the tile, its movie view or the player is absent, so a wait can poll it as
    // a preview comes and goes.
    static ZRMoviePlayer* playerOf(ZRMoviePreviewView* tile)
    {
        return tile && tile->moviePreviewMovieView() ? tile->moviePreviewMovieView()->player() : nullptr;
    }
    // Hovers the tile's picture and waits until its preview plays on.
    bool hoverUntilPlaying(ZRMoviePreviewView* tile)
    {
        ZRSendHover(tile, pictureCentre(tile));
        // The player is looked up anew at each poll, since it exists only once the hover delay has
        // passed and the preview has loaded.
        if (!waitUntil([&] { return playerOf(tile) && playerOf(tile)->isPlaying(); }, 8000))
            return false;
        // Being in the playing state does not yet show that time runs, so the position must also
        // advance by more than 0.2 s from here. Both waits together can take up to 16 s before the
        // helper gives up.
        const double start = playerOf(tile)->timePosition();
        return waitUntil([&] { return playerOf(tile) && playerOf(tile)->timePosition() > start + 0.2; }, 8000);
    }

    // Borrowed from the test environment; the fixture doesn't delete it, so a movie chosen in a
    // test has to be let go there.
    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    // Declared after the folder, so that even without TearDown() the grid would be destroyed
    // first.
    std::unique_ptr<ZRGroupView> grid;
};

} // namespace

TEST_F(ZRMovieTilesTest, FramesFollowTheWidthTheRatingAndTheHover)
{
    struct Case {
        double width;
        int rating;
        bool hovered;
        bool starsShown;
    };
    // The widths sit on either side of two limits. Under the pointer the stars appear from 89 on,
    // whatever the rating, and 88 is too narrow even with a rating of 5. Without the pointer they
    // need both a rating and more width: 141 suffices, 89 does not.
    const QList<Case> cases = {
        { 89, 0, false, false },
        { 89, 1, false, false },
        { 89, 0, true, true },
        { 89, 1, true, true },
        { 141, 0, false, false },
        { 141, 1, false, true },
        { 141, 0, true, true },
        { 88, 5, true, false },
    };
    auto movie = makeMovie(folder->path(), QStringLiteral("Frames"));
    for (const Case& c : cases) {
        movie->setRating(ZRValue(c.rating));
        // A new tile for each case, so the hover of one case cannot show stars in the next.
        ZRMoviePreviewView tile { ZRValue(movie) };
        tile.resize(int(c.width), 100);
        if (c.hovered)
            tile.mouseEnteredHeader();
        const QRectF stars = tile.ratingCellFrame();
        EXPECT_EQ(!stars.isEmpty(), c.starsShown) << c.width << " " << c.rating << " " << c.hovered;
        if (c.starsShown) {
            // The stars keep to the right edge: at width 141 they start at 73, at width 89 at 21,
            // just clear of the menu button, which ends at 18.
            EXPECT_EQ(stars, QRectF(c.width - 68, 1, 68, 21));
        }
        EXPECT_EQ(tile.contextMenuButtonFrame(), c.hovered ? QRectF(0, 2, 18, 18) : QRectF());
        // The header takes the top 22 pixels whether hovered or not, which leaves 100 - 22 = 78
        // for the picture.
        EXPECT_EQ(tile.previewFrame(), QRectF(0, 22, c.width, 78));
    }
    // At width 200 and under the pointer the stars would show, so only this setting can be what
    // removes them.
    appDefaults().setBool(true, QStringLiteral("Hide Preview Ratings"));
    ZRMoviePreviewView withoutStars { ZRValue(movie) };
    withoutStars.resize(200, 150);
    withoutStars.mouseEnteredHeader();
    EXPECT_FALSE(withoutStars.hasRatingCell());
    EXPECT_TRUE(withoutStars.ratingCellFrame().isEmpty());
}

TEST_F(ZRMovieTilesTest, TheDurationBezelShowsUnknownWorkingAndUnwatched)
{
    auto movie = makeMovie(folder->path(), QStringLiteral("Bezel"), 75);
    ZRMoviePreviewView tile { ZRValue(movie) };
    EXPECT_EQ(tile.durationText(), QStringLiteral("1:15"));
    EXPECT_TRUE(tile.showsUnwatchedMark());
    // One counted playback is enough to take the unwatched mark away.
    movie->incrementCounter();
    EXPECT_FALSE(tile.showsUnwatchedMark());
    movie->setDuration(0.05);
    EXPECT_EQ(tile.durationText(), QString()) << "a short movie that is there shows no duration";
    movie->setMissing(true, false);
    EXPECT_EQ(tile.durationText(), QStringLiteral("?"));
    // The tile was made before this setting changed, so it has to read the default each time it is
    // asked for its text.
    appDefaults().setBool(true, QStringLiteral("Preview Headers Reflect Availability"));
    EXPECT_EQ(tile.durationText(), QString()) << "the header shows the missing state instead";
    // The movie is still marked missing and the header setting is still on; the ellipsis shows
    // that being crawled comes before both.
    movie->setIsBeingCrawled(true);
    EXPECT_EQ(tile.durationText(), QString(QChar(0x2026)));
    movie->setIsBeingCrawled(false);
    // A fresh movie is needed here: the first one has been counted, so its mark would be gone even
    // without the setting.
    auto unplayed = makeMovie(folder->path(), QStringLiteral("Unplayed"), 20);
    appDefaults().setBool(true, QStringLiteral("Hide Zero-Counter Indicators"));
    EXPECT_FALSE(ZRMoviePreviewView(ZRValue(unplayed)).showsUnwatchedMark());
}

TEST_F(ZRMovieTilesTest, TileStatesDrawTheirLockPlaySymbolAndCapsule)
{
    // Draws the tile into an image without showing it. The magenta ground makes any spot the tile
    // leaves unpainted differ from the grey poster.
    const auto render = [](ZRMoviePreviewView& tile) {
        QImage image(tile.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        tile.drawPreviewViewContentWithBounds(painter, QRectF(tile.rect()));
        return image;
    };
    auto movie = makeMovie(folder->path(), QStringLiteral("States"), 30);
    movie->setPosterImage(posterImage(QColor(200, 200, 200)), false);
    ZRMoviePreviewView tile { ZRValue(movie) };
    tile.resize(200, 172);
    const QPoint corner(20, 40); // in the picture, outside the lock and the badges
    // Below the 22 pixel header the picture is 200 by 150, so the poster is scaled by 0.625 and
    // its dark rectangle begins at (25, 47) in the tile. The point (20, 40) therefore falls on the
    // plain grey.
    const QImage plain = render(tile);
    EXPECT_EQ(plain.pixelColor(corner), QColor(200, 200, 200)) << "the poster fills the picture";

    movie->setITunesItem(ZRDictionary { { "Protected", true } });
    const QImage locked = render(tile);
    EXPECT_LT(locked.pixelColor(corner).lightness(), 140) << "the large lock dims the whole picture";
    // The second argument marks the poster as a custom one; the same picture was set with false
    // above, so the flag alone makes the difference.
    movie->setPosterImage(posterImage(QColor(200, 200, 200)), true);
    EXPECT_EQ(render(tile).pixelColor(corner), QColor(200, 200, 200)) << "a custom poster gets the small lock only";
    // The lock is taken away again, since the next pictures are compared with the plain one.
    movie->setITunesItem(ZRDictionary());

    // The current movie's faint play symbol covers 1.55 times the picture's
    // shorter side (clipped to it) at opacity 0.2.
    controller->mainWindow()->show();
    // The controller is about to open this movie, so a real clip has to lie at its path first.
    ASSERT_TRUE(writeClip(movie->path(), 4));
    ASSERT_TRUE(controller->chooseMovieRepresentation(ZRValue(movie), false, false, false));
    // The choice may take effect only after events have run, so the tile is not drawn until the
    // controller reports a current movie.
    ASSERT_TRUE(waitUntil([&] { return !controller->currentMovieRepresentation().isNil(); }, 5000));
    const QImage current = render(tile);
    // With a picture 150 high the symbol measures 1.55 * 150 = 232.5, so the point (100, 100),
    // close to the picture's centre, lies well inside it. The comparison is with the same point of
    // the plain tile.
    EXPECT_NE(current.pixelColor(QPoint(100, 100)), plain.pixelColor(QPoint(100, 100)));
    controller->chooseNoMovie();
    // There is no wait here: the tile must draw without the symbol as soon as chooseNoMovie()
    // returns.
    EXPECT_EQ(render(tile).pixelColor(QPoint(100, 100)), plain.pixelColor(QPoint(100, 100)));

    // The download capsule only above a fraction of 0.0001.
    const auto capsule = [](double fraction) {
        QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        ZRMoviePreviewView::drawDownloadStatusInRect(painter, QStringLiteral("Loading"), fraction, QRectF(0, 0, 200, 150));
        painter.end();
        int lit = 0;
        // Counts the bright pixels along one row, y = 150 - 20 + 5 = 135, which crosses the
        // capsule near the bottom. The count stands for the filled length, so 0.9 must give more
        // than 0.5, while 0.00005, half the threshold, must draw nothing.
        for (int x = 0; x < 200; ++x)
            lit += image.pixelColor(x, 150 - 2 * 10 + 5).lightness() > 40 ? 1 : 0;
        return lit;
    };
    EXPECT_EQ(capsule(0.00005), 0);
    EXPECT_GT(capsule(0.5), 60);
    EXPECT_GT(capsule(0.9), capsule(0.5));
}

TEST_F(ZRMovieTilesTest, RatingKeysTickTheSwitch)
{
    ZRRatingView view;
    ZROnStateViaActionSwitch tick;
    view.setOnStateSwitch(&tick);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        int rating;
    };
    // The cases run in this order on one view, and a refused key leaves the rating as it was. That
    // is why the 5 without Control and the 6, which is above the highest rating, still expect the
    // 3 set by the first case.
    const QList<Case> cases = {
        { Qt::Key_3, Qt::ControlModifier, true, 3 },
        { Qt::Key_5, Qt::NoModifier, false, 3 },
        { Qt::Key_6, Qt::ControlModifier, false, 3 },
        { Qt::Key_0, Qt::ControlModifier, true, 0 },
    };
    for (const Case& c : cases) {
        // Cleared before each key, so a tick afterwards can only come from this key.
        tick.setChecked(false);
        // The event also carries the digit as text, counted up from '0': Key_6 gives "6".
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(QChar('0' + (c.key - Qt::Key_0))));
        EXPECT_EQ(view.performKeyEquivalent(&press), c.handled) << c.key;
        EXPECT_EQ(view.rating(), c.rating);
        EXPECT_EQ(tick.isChecked(), c.handled);
    }
}

TEST_F(ZRMovieTilesTest, ARatingDragRatesOneOrWithAltEverySelectedTile)
{
    ZRArray movies = makeMovies(5);
    // A rating of 1 makes the stars show without a hover, so the pressed tile has a rating frame
    // to aim at.
    for (const ZRValue& movie : movies)
        movie.objectAs<ZRMovieRepresentationPrototype>()->setRating(ZRValue(1));
    showGrid(movies);
    for (bool alternate : { false, true }) {
        // Selected anew in each round: tiles 0 to 2 are selected, the press lands on tile 1, and
        // tiles 3 and 4 stay outside as the control.
        grid->selectItems(ZRArray { movies.objectAtIndex(0), movies.objectAtIndex(1), movies.objectAtIndex(2) },
            true, false, false);
        ZRMoviePreviewView* tile = tileAt(1);
        const QRectF stars = tile->ratingCellFrame();
        ASSERT_FALSE(stars.isEmpty());
        const int wanted = alternate ? 4 : 2;
        // Aims at the middle of the wanted star. With a strip 68 wide each star takes 13.6, so
        // star 2 is hit 20.4 from the left and star 4 at 47.6.
        const QPoint point(int(stars.x() + stars.width() / 5 * (wanted - 0.5)), int(stars.center().y()));
        const Qt::KeyboardModifiers modifiers = alternate ? Qt::AltModifier : Qt::NoModifier;
        QTest::mousePress(tile, Qt::LeftButton, modifiers, point);
        // Tile 0 tracks in both rounds, also without Alt. Tracking alone therefore doesn't mean
        // that the tile will be rated on release.
        EXPECT_TRUE(tileAt(0)->tracksRatingCell()) << "the selected tiles' stars follow";
        EXPECT_FALSE(tileAt(3)->tracksRatingCell());
        QTest::mouseRelease(tile, Qt::LeftButton, modifiers, point);
        EXPECT_FALSE(tileAt(0)->tracksRatingCell());
        for (int index = 0; index < 5; ++index) {
            // Without Alt the ratings end as 1, 2, 1, 1, 1; with Alt as 4, 4, 4, 1, 1.
            const int expected = index == 1 || (alternate && index < 3) ? wanted : (alternate ? 1 : (index == 1 ? 2 : 1));
            EXPECT_EQ(movieAt(index)->rating().intValue(), expected) << alternate << " " << index;
        }
        // Back to 1, so that the Alt round doesn't start with the rating left by the first.
        for (const ZRValue& movie : movies)
            movie.objectAs<ZRMovieRepresentationPrototype>()->setRating(ZRValue(1));
    }
}

TEST_F(ZRMovieTilesTest, AHoveredTilePlaysItsPreviewAndEveryStopLetsGo)
{
    appDefaults().setDouble(0.1, QStringLiteral("Hover Preview Delay"));
    // Twelve tiles are more than the grid can show at once, which the scrolling below needs. Only
    // the first two have clips, and only those two are hovered.
    ZRArray movies = makeMovies(12, 2);
    showGrid(movies);
    ZRMoviePreviewView* first = tileAt(0);
    ZRMoviePreviewView* second = tileAt(1);
    ASSERT_TRUE(first && second);
    const QString firstPath = movieAt(0)->path();

    ASSERT_TRUE(hoverUntilPlaying(first));
    EXPECT_EQ(ZRMoviePreviewView::playingPreviewView(), first);
    EXPECT_GE(openDescriptorsFor(firstPath), 1) << "the preview reads its file";
    EXPECT_TRUE(controller->currentMovieRepresentation().isNil()) << "the player is left alone";
    EXPECT_EQ(movieAt(0)->counter().intValue(), 0) << "a preview counts no playback";
    EXPECT_FALSE(ZRDisplaySleepInhibitor::sharedInhibitor().isInhibited());

    ZRMoviePreviewSliderWindow* sliderWindow = ZRMoviePreviewSliderWindow::sharedWindow();
    ASSERT_TRUE(sliderWindow);
    EXPECT_TRUE(sliderWindow->isVisible());
    ZRMoviePreviewMovieView* movieView = first->moviePreviewMovieView();
    // Worked out anew at each call, because scrolling moves the movie view on the screen while its
    // strip frame stays the same within the view.
    const auto stripOnScreen = [&] {
        return QRect(movieView->mapToGlobal(movieView->previewSliderFrame().topLeft()), movieView->previewSliderFrame().size());
    };
    EXPECT_EQ(sliderWindow->geometry(), stripOnScreen());
    EXPECT_TRUE(waitUntil([&] { return sliderWindow->slider()->value() > 0; }, 3000)) << "the slider follows the time";
    grid->verticalScrollBar()->setValue(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(sliderWindow->geometry(), stripOnScreen()) << "the slider follows the scrolling";
    // Scrolled back, so the second tile is hovered with the grid in its starting position.
    grid->verticalScrollBar()->setValue(0);

    // A second hover stops the first.
    ZRSendLeave(first);
    ASSERT_TRUE(hoverUntilPlaying(second));
    EXPECT_FALSE(first->moviePreviewMovieView()->hasPlayer());
    // Checked without a wait: by the time the second preview plays, the first must have closed its
    // file already.
    EXPECT_EQ(openDescriptorsFor(firstPath), 0) << "the stopped preview holds no file";
    EXPECT_EQ(sliderWindow->movieView(), second->moviePreviewMovieView());

    // Leaving the picture stops and unloads; no core remains.
    ZRSendLeave(second);
    // These checks follow the leave directly, so stopping, unloading and hiding the slider must
    // all be done before the leave event returns.
    EXPECT_EQ(ZRMoviePreviewView::playingPreviewView(), nullptr);
    EXPECT_FALSE(second->moviePreviewMovieView()->hasPlayer());
    EXPECT_FALSE(second->moviePreviewMovieView()->isVisible());
    EXPECT_FALSE(sliderWindow->isVisible());
    EXPECT_EQ(openDescriptorsFor(movieAt(1)->path()), 0);

    // A deactivated window ends the preview.
    ASSERT_TRUE(hoverUntilPlaying(first));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Unlike a leave, a change of activation may reach the tile a little later, so this stop is
    // given up to 2 s.
    EXPECT_TRUE(waitUntil([&] { return !first->moviePreviewMovieView()->hasPlayer(); }, 2000));
    // The grid must be active again before the next hover.
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));

    // A tile scrolled away mid-preview stops it.
    ZRSendLeave(first);
    ASSERT_TRUE(hoverUntilPlaying(first));
    // The first tile is in the top row, so scrolling to the end takes it out of view with no leave
    // event sent.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(ZRMoviePreviewView::playingPreviewView(), nullptr);
    EXPECT_EQ(openDescriptorsFor(firstPath), 0);
}

TEST_F(ZRMovieTilesTest, SettingsAndModesThatKeepThePreviewOrSliderAway)
{
    appDefaults().setDouble(0.1, QStringLiteral("Hover Preview Delay"));
    ZRArray movies = makeMovies(3, 2);
    showGrid(movies);
    ZRMoviePreviewView* tile = tileAt(0);

    // Each setting is put back before the next is tried, so that only one at a time can keep the
    // preview or the slider away.
    appDefaults().setBool(true, QStringLiteral("Hide Preview Controls"));
    ASSERT_TRUE(hoverUntilPlaying(tile));
    // The shared slider window may not exist if no preview has needed it yet, so null counts as
    // not shown.
    EXPECT_TRUE(!ZRMoviePreviewSliderWindow::sharedWindow() || !ZRMoviePreviewSliderWindow::sharedWindow()->isVisible());
    ZRSendLeave(tile);
    appDefaults().setBool(false, QStringLiteral("Hide Preview Controls"));

    appDefaults().setInteger(1, QStringLiteral("Preview Mode (Current)"));
    ZRSendHover(tile, pictureCentre(tile));
    // Asked right after the hover, before the 0.1 s delay can pass, because a timer that has run
    // out could look the same as one never started.
    EXPECT_FALSE(tile->isPreviewPlayerTimerActive()) << "cover mode plays no previews";
    EXPECT_TRUE(waitUntil([&] { return tile->badgeAnimationStage() >= 1.0; }, 2000)) << "but the badge fades in";
    ZRSendLeave(tile);
    appDefaults().setInteger(0, QStringLiteral("Preview Mode (Current)"));

    appDefaults().setBool(true, QStringLiteral("Do Not Start Preview On Hover"));
    ZRSendHover(tile, pictureCentre(tile));
    EXPECT_FALSE(tile->isPreviewPlayerTimerActive());
    ZRSendLeave(tile);
    appDefaults().setBool(false, QStringLiteral("Do Not Start Preview On Hover"));

    // The current movie plays in the player, never as a preview.
    ASSERT_TRUE(controller->chooseMovieRepresentation(grid->movieProxies()[1]->representedItem(), false, false, false));
    ZRMoviePreviewView* current = tileAt(1);
    ZRSendHover(current, pictureCentre(current));
    EXPECT_FALSE(current->isPreviewPlayerTimerActive());
    ZRSendLeave(current);
    // TearDown() leaves the controller as it is, so the current movie is dropped here.
    controller->chooseNoMovie();
}

TEST_F(ZRMovieTilesTest, TheSliderSeeksToItsFractionOfTheDuration)
{
    appDefaults().setDouble(0.1, QStringLiteral("Hover Preview Delay"));
    // With 90 s the middle lies at 45 s, far beyond what the preview could reach by simply playing
    // on during the wait.
    ZRArray movies = makeMovies(1, 1, 90);
    showGrid(movies);
    ZRMoviePreviewView* tile = tileAt(0);
    ASSERT_TRUE(hoverUntilPlaying(tile));
    ZRMoviePreviewSliderWindow* sliderWindow = ZRMoviePreviewSliderWindow::sharedWindow();
    ASSERT_TRUE(sliderWindow && sliderWindow->isVisible());
    const std::shared_ptr<ZRMovie> movie = tile->moviePreviewMovieView()->movie();
    const ZRMovieTime duration = movie->duration();
    ASSERT_NEAR(duration.seconds(), 90, 0.5);
    // Without this, the updates that follow the playing time could move the slider back before the
    // seek is seen.
    ZRMoviePreviewSliderWindow::cancelSliderUpdates();
    sliderWindow->slider()->setValue(ZRMoviePreviewSlider::resolution() / 2);
    // The seek target in the duration's own units: 90 s at a scale of 600 is 54000, and half of
    // that 27000.
    const qint64 half = qint64(std::trunc(0.5 * double(duration.timeValue)));
    EXPECT_TRUE(waitUntil([&] { return std::abs(tile->moviePreviewMovieView()->player()->timePosition() - 45) < 0.5; }, 5000));
    if (duration.timeScale == 600) {
        EXPECT_EQ(half, 27000);
    }
    // The preview keeps playing after the seek, so half a second is allowed: 300 units at a scale
    // of 600.
    EXPECT_NEAR(movie->currentTime().convertedToScale(duration.timeScale).timeValue, half, duration.timeScale / 2);

    // A press on the strip drags the slider, not the tile.
    ZRMoviePreviewMovieView* view = tile->moviePreviewMovieView();
    const QRect strip = view->previewSliderFrame();
    // The press lands at a quarter of the strip and the drag ends at a tenth. The limit of a fifth
    // lies between them, so the check passes only if the slider followed the move and not just the
    // press.
    const QPoint quarter(strip.x() + strip.width() / 4, strip.center().y());
    QTest::mousePress(view, Qt::LeftButton, {}, quarter);
    QTest::mouseMove(view, QPoint(strip.x() + strip.width() / 10, strip.center().y()));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(strip.x() + strip.width() / 10, strip.center().y()));
    EXPECT_LT(sliderWindow->slider()->value(), ZRMoviePreviewSlider::resolution() / 5);
    EXPECT_EQ(ZRMoviePreviewView::playingPreviewView(), tile) << "the slider click leaves the preview playing";
    ZRSendLeave(tile);
}

TEST_F(ZRMovieTilesTest, ATileGridOfPostersRatingsAndAPlayingPreview)
{
    appDefaults().setDouble(0.1, QStringLiteral("Hover Preview Delay"));
    ZRArray movies = makeMovies(9, 1);
    // Each tile shows another state in one picture: 1 rated, 2 missing, 3 protected, 4 being
    // crawled, 5 played and selected, 6 with a hovered header, 0 playing its preview.
    movies.objectAtIndex(1).objectAs<ZRMovieRepresentationPrototype>()->setRating(ZRValue(4));
    movies.objectAtIndex(2).objectAs<ZRMovieRepresentationPrototype>()->setMissing(true, false);
    movies.objectAtIndex(3).objectAs<ZRMovieRepresentationPrototype>()->setITunesItem(ZRDictionary { { "Protected", true } });
    movies.objectAtIndex(4).objectAs<ZRMovieRepresentationPrototype>()->setIsBeingCrawled(true);
    movies.objectAtIndex(5).objectAs<ZRMovieRepresentationPrototype>()->incrementCounter();
    showGrid(movies, QSize(860, 560));
    grid->selectItems(ZRArray { movies.objectAtIndex(5) }, true, false, false);
    // Called directly, so tile 6 shows its hovered header while the hover events go to tile 0.
    tileAt(6)->mouseEnteredHeader();
    ASSERT_TRUE(hoverUntilPlaying(tileAt(0)));
    ZRSaveScreenshot(QStringLiteral("movie-tiles-preview-mode"), 600);
    ZRSendLeave(tileAt(0));
    appDefaults().setInteger(1, QStringLiteral("Preview Mode (Current)"));
    // The covers are stretched from 320 by 240 to an upright 200 by 280, so a tile shaped for
    // covers can be told from one shaped for posters.
    for (const ZRValue& movie : movies)
        movie.objectAs<ZRMovieRepresentationPrototype>()->setCoverImage(posterImage(QColor(90, 120, 200)).scaled(200, 280));
    // The mode changes the shape of the tiles, so they are laid out again before the picture and
    // the height check.
    grid->tileByAnimating(false);
    grid->viewport()->update();
    ZRSaveScreenshot(QStringLiteral("movie-tiles-cover-mode"), 400);
    EXPECT_GT(grid->movieProxies()[0]->frame().height(), grid->movieProxies()[0]->frame().width());
}
