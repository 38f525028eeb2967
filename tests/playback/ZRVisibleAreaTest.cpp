// The picture's shape: the stored visible area as the player shows it (a clip of
// four coloured quadrants), cropping by dragging over the player, the ratio texts
// and presets, the lock, and turns dropping crop and ratio.

#include "playback/ZRPlayerFixture.h"

#include "library/movies/ZRMovieUserSettings.h"
#include "kit/windows/ZRFullScreenMessageWindow.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "support/ZRScreenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Playback = ZRMainControllerPlayback;
using Settings = ZRMovieUserSettings;

// Builds a visible area in its stored form: x, y, w and h are fractions of the picture, with y
// counted upwards from the bottom edge, so (0.5, 0, 0.5, 1) is the right half.
ZRDictionary area(double x, double y, double w, double h)
{
    return ZRDictionary { { QStringLiteral("x"), x }, { QStringLiteral("y"), y }, { QStringLiteral("w"), w },
        { QStringLiteral("h"), h } };
}

// The expected rectangles count y downwards from the top, so top = 1 - y - h. The bottom left
// quarter gives 1 - 0 - 0.5 = 0.5, the top band 1 - 0.75 - 0.25 = 0. An area with a side of zero
// or less, or reaching past the picture, has to come back as a null rectangle.
TEST(ZRVisibleAreaRect, StoredWithYFromTheBottomAndUnusableAreasAreNone)
{
    const struct {
        const char* label;
        ZRDictionary stored;
        QRectF expected;
    } cases[] = {
        { "right half", area(0.5, 0, 0.5, 1), QRectF(0.5, 0, 0.5, 1) },
        { "bottom left quarter", area(0, 0, 0.5, 0.5), QRectF(0, 0.5, 0.5, 0.5) },
        { "top band", area(0, 0.75, 1, 0.25), QRectF(0, 0, 1, 0.25) },
        { "no width", area(0, 0, 0, 1), QRectF() },
        { "negative height", area(0, 0, 1, -0.5), QRectF() },
        { "wider than the picture", area(0, 0, 1.5, 1), QRectF() },
        { "none", ZRDictionary(), QRectF() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRMovie::visibleAreaRect(c.stored), c.expected) << c.label;
}

TEST(ZRAspectRatioText, TwoDecimalsAndSidewaysInverted)
{
    // The text is width over height: 940 / 400 = 2.35. Sideways swaps the sides, so 500 x 800
    // reads 800 / 500 = 1.6, and trim drops the trailing zero of 1.60. A size with a side below
    // one point is expected to give an empty text, not a huge or tiny ratio.
    const struct {
        QSizeF size;
        bool sideways, trim;
        QString expected;
    } cases[] = {
        { { 940, 400 }, false, false, "2.35:1" },
        { { 800, 500 }, false, true, "1.6:1" },
        { { 800, 500 }, false, false, "1.60:1" },
        { { 500, 800 }, true, true, "1.6:1" },
        { { 800, 0.5 }, false, true, "" },
        { { 0.5, 800 }, true, true, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Playback::aspectRatioDescription(c.size, c.sideways, c.trim), c.expected);
}

// 160 x 120: red top left, green top right, blue bottom left, yellow bottom right.
bool writeQuadrantClip(const QString& path)
{
    QProcess ffmpeg;
    // Four 80 x 60 tiles are joined in pairs and then stacked. The even sides matter for yuv420p,
    // which stores colour for blocks of 2 x 2 pixels: a border between quadrants never falls
    // inside a block.
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-filter_complex",
            "color=red:s=80x60:d=2[a];color=lime:s=80x60:d=2[b];color=blue:s=80x60:d=2[c];"
            "color=yellow:s=80x60:d=2[d];[a][b]hstack[t];[c][d]hstack[u];[t][u]vstack[out]",
            "-map", "[out]", "-r", "25", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "ultrafast", path });
    // The wait comes first because the exit code means nothing before the process has ended. A
    // missing ffmpeg or a run of over 60 seconds also ends in false.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// Each test starts with the quadrant clip chosen in a container of 640 x 360. The clip is 4:3 and
// the container 16:9, and the drag points and ratios in the tests are worked out from these two
// shapes.
class ZRVisibleAreaTest : public ZRPlayerFixture {
protected:
    void SetUp() override
    {
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // The clip has to be on disk before the player is set up with its name. A failed assertion
        // here ends the set-up, and the test body is then skipped.
        ASSERT_TRUE(writeQuadrantClip(folder->path() + QStringLiteral("/Quadrants.mov")));
        setUpPlayer({ QStringLiteral("Quadrants") }, 2);
        clip = clips.first();
        chooseClip(0, false);
        container()->resize(640, 360);
        controller->updatePlayerViewFrame();
    }
    QWidget* container() { return controller->playerView()->parentWidget(); }
    ZRDictionary settings() { return clip->userSettings(); }
    // The colour in the middle of the player view once a frame was drawn after now.
    QColor shownColour()
    {
        ZRMovieView* view = controller->playerView();
        // Read before the seek: a count taken afterwards could already include the new frame, and
        // the wait would run to its time limit.
        const auto before = view->drawnFrameCount();
        controller->goToTimeInCurrentMovie(clip->movieInstanceOnly(true, false)->timeScale() / 2, QString());
        waitUntil([&] { return view->drawnFrameCount() > before; }, 3000);
        // The condition never holds, so this simply runs for 200 ms and lets late drawing finish
        // before the view is grabbed.
        waitUntil([] { return false; }, 200);
        const QImage image = view->grab().toImage();
        // Without a crop the middle is where all four colours meet. With one quadrant cropped it
        // lies well inside that colour, clear of any bars at the edges.
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // Drags from one point to another in the container once the selection runs.
    void dragWhenSelecting(QPoint from, QPoint to, bool pressKeyInstead = false)
    {
        // Arm this before calling the method that opens the selection: the tests read the outcome
        // as soon as that method returns, so the drag has to run from within it. The points are
        // captured by value because this function has returned long before the timer fires.
        QTimer::singleShot(100, [from, to, pressKeyInstead] {
            QWidget* selection = nullptr;
            // The selection is a window of its own, not a child of the player, so it is looked up
            // by object name among the top-level widgets.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("movieAreaSelectionWindow") && widget->isVisible())
                    selection = widget;
            }
            if (!selection) {
                ADD_FAILURE() << "no area selection";
                return;
            }
            // The points play no part in this case; the key press alone has to end the selection.
            if (pressKeyInstead) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QCoreApplication::sendEvent(selection, &key);
                return;
            }
            ZRSaveScreenshot(QStringLiteral("select-area"), 200);
            QMouseEvent press(QEvent::MouseButtonPress, from, selection->mapToGlobal(QPointF(from)), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(selection, &press);
            // In a move event no button has changed, so the button is NoButton, while the held
            // left button stays in the set of buttons. The release below is the reverse: left has
            // changed and none is held.
            QMouseEvent move(QEvent::MouseMove, to, selection->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
            QCoreApplication::sendEvent(selection, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, selection->mapToGlobal(QPointF(to)), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(selection, &release);
        });
    }

    std::shared_ptr<ZRMovieRepresentationOriginal> clip;
};

TEST_F(ZRVisibleAreaTest, ACropToEachQuadrantShowsItsColour)
{
    // With y counted from the bottom, the top quadrants are the ones stored with y = 0.5.
    const struct {
        const char* label;
        ZRDictionary stored;
        QColor colour;
    } cases[] = {
        { "top left", area(0, 0.5, 0.5, 0.5), Qt::red },
        { "top right", area(0.5, 0.5, 0.5, 0.5), Qt::green },
        { "bottom left", area(0, 0, 0.5, 0.5), Qt::blue },
        { "bottom right", area(0.5, 0, 0.5, 0.5), Qt::yellow },
    };
    for (const auto& c : cases) {
        ZRDictionary s = settings();
        s.setObject(c.stored, Settings::VisibleArea);
        controller->updateForEditedCurrentMovie(s, -1, false, container()->width());
        // The view never grows beyond its container: the player cuts the area out.
        EXPECT_EQ(controller->playerView()->geometry(), container()->rect()) << c.label;
        const QColor shown = shownColour();
        // Encoding and the conversion to YUV and back shift the colours a little, hence a
        // tolerance of 40 per channel. That is still far too small to confuse two quadrants.
        EXPECT_NEAR(shown.red(), c.colour.red(), 40) << c.label;
        EXPECT_NEAR(shown.green(), c.colour.green(), 40) << c.label;
        EXPECT_NEAR(shown.blue(), c.colour.blue(), 40) << c.label;
    }
}

TEST_F(ZRVisibleAreaTest, DraggingTheRightHalfStoresItAndUncroppingRestoresTheRatio)
{
    settings().setFloat(0.5625f, Settings::AspectRatio);
    // The drag ends outside the 640 x 360 container and has to be cut off at its edges: x = 320 /
    // 640 = 0.5, w = (640 - 320) / 640 = 0.5, h = 360 / 360 = 1.
    dragWhenSelecting(QPoint(320, 0), QPoint(700, 400));
    controller->cropMovie();
    const ZRDictionary stored = settings().dictionaryForKey(Settings::VisibleArea);
    ASSERT_FALSE(stored.isNil());
    EXPECT_DOUBLE_EQ(stored.doubleForKey(QStringLiteral("x")), 0.5);
    EXPECT_DOUBLE_EQ(stored.doubleForKey(QStringLiteral("y")), 0.0);
    EXPECT_DOUBLE_EQ(stored.doubleForKey(QStringLiteral("w")), 0.5);
    EXPECT_DOUBLE_EQ(stored.doubleForKey(QStringLiteral("h")), 1.0);
    // The stored ratio is height over width. Half the width at full height doubles it: 0.5625 /
    // 0.5 = 1.125.
    EXPECT_NEAR(settings().floatForKey(Settings::AspectRatio), 1.125, 1e-5);
    // No drag is armed this time: with an area already stored, the same call removes the crop.
    controller->cropMovie();
    EXPECT_TRUE(settings().dictionaryForKey(Settings::VisibleArea).isNil());
    EXPECT_NEAR(settings().floatForKey(Settings::AspectRatio), 0.5625, 1e-5);
}

TEST_F(ZRVisibleAreaTest, AKeyOrATinyAreaChangesNothing)
{
    dragWhenSelecting(QPoint(), QPoint(), true);
    controller->cropMovie();
    EXPECT_TRUE(settings().dictionaryForKey(Settings::VisibleArea).isNil());
    // Only 8 points wide though 190 high: one short side is enough for the area to be dropped.
    dragWhenSelecting(QPoint(10, 10), QPoint(18, 200));
    controller->cropMovie();
    EXPECT_TRUE(settings().dictionaryForKey(Settings::VisibleArea).isNil());
}

TEST_F(ZRVisibleAreaTest, AnAreaDraggedOverThePlayerBecomesTheCustomPoster)
{
    // The top left quarter of the container, once a frame shows: the red quadrant,
    // beside the black bar.
    shownColour();
    // The 4:3 picture is 480 points wide in this container, with a bar of 80 on either side. The
    // dragged area thus holds black up to x = 80 and red from there to 320, and its middle at 160
    // is red.
    dragWhenSelecting(QPoint(0, 0), QPoint(320, 180));
    QObject fromScreen;
    // The sender's tag tells the call where the poster comes from, so a plain object can take the
    // place of a menu item.
    fromScreen.setProperty("tag", 2);
    controller->setCustomPosterImage(&fromScreen);
    ASSERT_TRUE(clip->hasCustomPosterImage());
    const QImage poster = clip->posterImage();
    ASSERT_FALSE(poster.isNull());
    const QColor middle = poster.pixelColor(poster.width() / 2, poster.height() / 2);
    EXPECT_GT(middle.red(), 160);
    EXPECT_LT(middle.green(), 90);
    EXPECT_LT(middle.blue(), 90);
}

TEST_F(ZRVisibleAreaTest, TurningDropsCropAndRatio)
{
    ZRDictionary s = settings();
    s.setObject(area(0.5, 0, 0.5, 1), Settings::VisibleArea);
    s.setFloat(0.5f, Settings::AspectRatio);
    // Puts the crop on the movie itself, so that the turn has something to drop there as well as
    // in the settings.
    controller->updateForEditedCurrentMovie(s, -1, false, container()->width());
    controller->rotate();
    EXPECT_TRUE(settings().dictionaryForKey(Settings::VisibleArea).isNil());
    // The entry itself has to be gone; a ratio reset to some other number would not pass.
    EXPECT_FALSE(settings().objectForKey(Settings::AspectRatio).isNumber());
    EXPECT_TRUE(controller->currentMovie()->visibleArea().isNull());
    EXPECT_EQ(controller->currentMovie()->angle(), 90);
}

TEST_F(ZRVisibleAreaTest, PresetsTickTheMoviesRatioAndCustomRatiosLock)
{
    appDefaults().setBool(true, QStringLiteral("Variable Aspect Ratio"));
    EXPECT_FALSE(controller->isAspectRatioLocked());
    // The 4:3 clip ticks 4:3 whatever the container's shape.
    QMenu menu;
    // An item that is there beforehand shows that the presets are appended and leave earlier items
    // alone.
    menu.addAction(QStringLiteral("Original"));
    controller->addAspectRatioPresetsToMenu(&menu, true);
    QStringList ticked;
    for (QAction* item : menu.actions()) {
        if (item->isChecked())
            ticked.append(item->text());
    }
    EXPECT_EQ(ticked, QStringList { "4:3 (1.33:1)" });
    EXPECT_EQ(menu.actions().first()->text(), "Original");

    // The container's shape becomes the ratio and the lock goes on.
    EXPECT_TRUE(controller->canSetCustomAspectRatio());
    ASSERT_TRUE(controller->setCustomAspectRatioEnabled(true, std::nullopt));
    // With no ratio passed in, the container's 640 x 360 supplies it. That is 1.78:1, so the menu
    // built next has to tick 16:9 and nothing else.
    EXPECT_NEAR(settings().floatForKey(Settings::AspectRatio), 360.0 / 640.0, 1e-5);
    EXPECT_TRUE(controller->isAspectRatioLocked());
    QMenu again;
    again.addAction(QStringLiteral("Original"));
    controller->addAspectRatioPresetsToMenu(&again, true);
    for (QAction* item : again.actions())
        EXPECT_EQ(item->isChecked(), item->text().startsWith(QStringLiteral("16:9"))) << item->text().toStdString();
    controller->toggleCustomAspectRatio();
    EXPECT_FALSE(settings().objectForKey(Settings::AspectRatio).isNumber());
}

// The menu titles, separators as "-", checked items with a leading "*".
QStringList titlesOf(const QMenu& menu)
{
    QStringList titles;
    for (QAction* item : menu.actions())
        titles.append(item->isSeparator() ? QStringLiteral("-") : (item->isChecked() ? u'*' + item->text() : item->text()));
    return titles;
}

TEST_F(ZRVisibleAreaTest, TheLockSwitchAndTheTimeSliderHaveTheirMenus)
{
    QAbstractButton* lock = controller->aspectRatioLockSwitch();
    ASSERT_TRUE(lock);
    const auto menuOf = [&](QWidget* view) {
        // The caller owns the returned menu. A view without one yields an empty list, so a
        // comparison fails instead of dereferencing null.
        std::unique_ptr<QMenu> menu(controller->menuForView(view));
        return menu ? titlesOf(*menu) : QStringList();
    };
    const QStringList presets { "21:9 (2.33:1)", "16:9 (1.78:1)", "16:10 (1.60:1)", "11:8 (1.38:1)", "4:3 (1.33:1)" };
    // Locked to the movie's own 4:3.
    ASSERT_TRUE(controller->isAspectRatioLocked());
    QStringList ticked = presets;
    ticked.last().prepend(u'*');
    EXPECT_EQ(menuOf(lock), (QStringList { "Unlock Aspect Ratio", "-" } + ticked));

    // Free: the container's shape can become the ratio, shown on the first item.
    appDefaults().setBool(true, QStringLiteral("Variable Aspect Ratio"));
    ASSERT_FALSE(controller->isAspectRatioLocked());
    ASSERT_TRUE(controller->canSetCustomAspectRatio());
    QStringList free = menuOf(lock);
    // One item to define the ratio, a separator, five presets, another separator and the reset: 1
    // + 1 + 5 + 1 + 1 = 9.
    ASSERT_EQ(free.size(), 9);
    // Only the start is compared, since the title goes on with the ratio of the container.
    EXPECT_TRUE(free.first().startsWith(QStringLiteral("Define Aspect Ratio"))) << free.first().toStdString();
    EXPECT_EQ(free.mid(1), (QStringList { "-" } + presets + QStringList { "-", "Reset Aspect Ratio" }));

    // A custom ratio locks and can be cleared.
    ASSERT_TRUE(controller->setCustomAspectRatioEnabled(true, std::nullopt));
    const QStringList custom = menuOf(lock);
    ASSERT_FALSE(custom.isEmpty());
    EXPECT_EQ(custom.first(), "Unlock Aspect Ratio");
    EXPECT_EQ(custom.mid(custom.size() - 2), (QStringList { "-", "Clear Custom Aspect Ratio" }));
    // Takes the custom ratio away again, so the checks below do not run with it set.
    controller->toggleCustomAspectRatio();

    std::unique_ptr<QMenu> slider(controller->menuForView(controller->timeSlider()));
    ASSERT_TRUE(slider);
    EXPECT_EQ(titlesOf(*slider),
        (QStringList { "Set Selection Start", "Set Selection End", "Clear Selection", "-",
            "Save Selection as QuickTime Movie...", "Export Selection...", "-", "Cut", "Copy", "Paste", "Delete",
            "Trim to Selection", "-", "Revert to Original" }));
    // Its items work on the current movie.
    EXPECT_EQ(representedObject(slider->actions().first()), ZRValue(clip));
    EXPECT_EQ(controller->menuForView(container()), nullptr);
}

TEST_F(ZRVisibleAreaTest, FreeResizingShowsTheRatioForAMoment)
{
    // Locked: no read-out.
    controller->updateAspectRatioWindow();
    EXPECT_FALSE(controller->aspectRatioWindow());

    appDefaults().setBool(true, QStringLiteral("Variable Aspect Ratio"));
    controller->updateAspectRatioWindow();
    // The cast gives null both when no window is up and when it is of another type, and the
    // assertion below catches either.
    auto* readOut = qobject_cast<ZRFullScreenMessageWindow*>(controller->aspectRatioWindow());
    ASSERT_TRUE(readOut);
    // 640 / 360 = 1.777..., rounded to two decimals.
    EXPECT_EQ(readOut->message(), QStringLiteral("1.78:1"));
    // The read-out is a separate window, so its frame is compared in screen coordinates with the
    // container's corner mapped to the screen.
    EXPECT_EQ(readOut->geometry(), QRect(container()->mapToGlobal(QPoint(0, 0)), QSize(640, 360)));
    // Each step follows the container; the same window stays.
    container()->resize(400, 400);
    controller->updateAspectRatioWindow();
    EXPECT_EQ(controller->aspectRatioWindow(), readOut);
    EXPECT_EQ(readOut->message(), QStringLiteral("1.00:1"));
    // Gone a moment after the last step.
    EXPECT_TRUE(waitUntil([&] { return !controller->aspectRatioWindow(); }, 1000));
}

} // namespace
