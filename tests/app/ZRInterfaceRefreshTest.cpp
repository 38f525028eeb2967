// The interface refresh with the real controller and main window: the view-mode
// buttons, the search field's pause, the preview-size slider and its scale, the
// coalesced redraw of the grid, and the split handle's delegate answers.

#include "app/ZRAppTestFixture.h"

#include "browser/ZRGroupView.h"
#include "browser/ZRPreviewSizeSliderScale.h"
#include "foundation/ZRDelayedPerformer.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "library/items/ZRLibraryContainer.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Checks how the main controller turns selection, typing, slider moves and redraw requests into
// what the window shows. The fixture installs a small library, Library > Movies > Comedy with
// three movies, into the controller, and tests then drive that controller and read back widgets,
// the group's own settings and the user defaults. Controller and defaults reach beyond a single
// test, so set-up resets the defaults and tear-down empties what was installed. The slider scale
// is plain arithmetic and is tested without the fixture.
class ZRInterfaceRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests here write keys such as the preview width and the display mode, so a value left by
        // an earlier test would change the expected results.
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        ZRArray movies = ZRArray::create();
        for (const char* name : { "Alpha", "Bravo", "Charlie" })
            movies.addObject(makeMovie(folder->path(), QString::fromLatin1(name)));
        comedy = makeGroup(QStringLiteral("Comedy"), movies);
        section = makeGroup(QStringLiteral("Movies"), ZRArray { comedy });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        library = makeStorage(QStringLiteral("Library"), ZRArray { section });
        controller->setLibrary(ZRArray { library });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // The slider tests derive their expected widths from the grid's canvas, so the window gets
        // a definite size before it is shown.
        controller->mainWindow()->resize(1000, 600);
        controller->mainWindow()->show();
        // Lets the pending show and resize events arrive before a test reads positions or widths.
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // A search or redraw still waiting for its delay would otherwise fire after this test,
        // against a library that is gone.
        ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(controller);
        controller->searchField()->clear();
        // The library is taken out while the fixture's members still exist; the temporary folder
        // with the movies is deleted only afterwards, when the fixture is destroyed.
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    // Handles to the same containers the controller shows: a mode set through comedy here is what
    // the controller finds when it selects the group.
    ZRDictionary comedy, section, library;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints; true would swallow the paint
        // being counted.
        return false;
    }
};
} // namespace

TEST_F(ZRInterfaceRefreshTest, AStorageHidesTheModeButtonsAndMovesTheEditButton)
{
    QAbstractButton* list = controller->groupViewListModeButton();
    QAbstractButton* edit = controller->smartGroupEditButton();
    // Nothing selected: no mode buttons, the edit button in their place.
    EXPECT_FALSE(list->isVisibleTo(list->parentWidget()));
    EXPECT_EQ(edit->x(), list->x());
    controller->selectLibraryItem(comedy);
    // isVisibleTo the parent asks about the button's own hidden state, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(list->isVisibleTo(list->parentWidget()));
    // Kept to check later that the button returns to exactly this place after a section has moved
    // it.
    const int editX = edit->x();
    EXPECT_GT(editX, list->x() + list->width());
    EXPECT_EQ(controller->groupTabView()->currentIndex(), 1); // previews by default

    controller->selectLibraryItem(section); // a section has no movies of its own
    EXPECT_FALSE(list->isVisibleTo(list->parentWidget()));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(edit->x(), list->x());
    EXPECT_EQ(controller->groupTabView()->currentIndex(), 1);

    // The group's own mode, and the edit button back in its place.
    ZRLibraryContainer(comedy).setDisplayMode(0);
    // The mode was written while the section was selected, so it is this selection that brings it
    // to the tabs and buttons.
    controller->selectLibraryItem(comedy);
    EXPECT_EQ(edit->x(), editX);
    EXPECT_EQ(controller->groupTabView()->currentIndex(), 0);
    EXPECT_TRUE(list->isChecked());
    // A mode button stores the mode in the group and as the default.
    controller->changeGroupViewMode(controller->groupViewCoverModeButton());
    // The cover button stores 11 in the group while the tab index is 1, the same tab the previews
    // use: the stored mode and the tab index are different numbers.
    EXPECT_EQ(ZRLibraryContainer(comedy).displayMode(), 11);
    EXPECT_EQ(appDefaults().integerForKey(QStringLiteral("Group Content Display Mode")), 11);
    EXPECT_EQ(appDefaults().integerForKey(QStringLiteral("Preview Mode (Current)")), 1);
    EXPECT_EQ(controller->groupTabView()->currentIndex(), 1);
}

TEST_F(ZRInterfaceRefreshTest, TypingSearchesOnceAfterAPauseAndClearingAtOnce)
{
    controller->selectLibraryItem(comedy);
    QLineEdit* field = controller->searchField();
    // Reads the container afresh on every call, so the wait below sees the query change.
    const auto query = [&] { return ZRLibraryContainer(comedy).query(); };
    QElapsedTimer typing;
    typing.start();
    QTest::keyClicks(field, QStringLiteral("abc"));
    EXPECT_TRUE(query().isEmpty()) << "no search while typing";
    EXPECT_TRUE(ZRDelayedPerformer::hasPendingPerformRequest(controller, QStringLiteral("updateSearchResults")));
    ASSERT_TRUE(waitUntil([&] { return query() == QLatin1String("abc"); }, 3000));
    // The clock started before the first key, so it covers the typing as well as the pause; a
    // search run without a pause would fall short of this bound.
    EXPECT_GE(typing.elapsed(), 480);
    EXPECT_FALSE(ZRDelayedPerformer::hasPendingPerformRequest(controller, QStringLiteral("updateSearchResults")));
    // The shown movies are the matches, and the scope bar is shown above them.
    EXPECT_TRUE(controller->groupScopeBar()->isVisibleTo(controller->groupScopeBar()->parentWidget()));
    EXPECT_EQ(controller->groupScopeBar()->parentWidget(), controller->groupTabView()->parentWidget());

    field->clear();
    // No events are processed after clear(), so the search must have run inside that call.
    EXPECT_TRUE(query().isEmpty()) << "clearing searches at once";
    EXPECT_FALSE(ZRDelayedPerformer::hasPendingPerformRequest(controller, QStringLiteral("updateSearchResults")));
    EXPECT_FALSE(controller->groupScopeBar()->isVisibleTo(controller->groupScopeBar()->parentWidget()));
}

TEST(ZRPreviewSizeSliderScale, MapsAndMapsBack)
{
    // The last range is only 1 wide but still counts as a range, unlike the 0.005 wide one further
    // down.
    const struct {
        double minimum, maximum;
    } ranges[] = { { 71, 640 }, { 71, 200 }, { 100, 101 } };
    for (const auto& r : ranges) {
        EXPECT_DOUBLE_EQ(ZRPreviewSizeSliderScale::sliderValueForTileWidth(r.minimum, r.minimum, r.maximum), r.minimum);
        EXPECT_NEAR(ZRPreviewSizeSliderScale::sliderValueForTileWidth(r.maximum, r.minimum, r.maximum), r.maximum, 1e-9);
        EXPECT_DOUBLE_EQ(ZRPreviewSizeSliderScale::tileWidthForSliderValue(r.minimum, r.minimum, r.maximum), r.minimum);
        EXPECT_NEAR(ZRPreviewSizeSliderScale::tileWidthForSliderValue(r.maximum, r.minimum, r.maximum), r.maximum, 1e-9);
        const double middle = (r.minimum + r.maximum) / 2;
        const double value = ZRPreviewSizeSliderScale::sliderValueForTileWidth(middle, r.minimum, r.maximum);
        // Round trip: for 71 to 640 the middle width 355.5 goes to a slider value and must come
        // back as 355.5.
        EXPECT_NEAR(ZRPreviewSizeSliderScale::tileWidthForSliderValue(value, r.minimum, r.maximum), middle, 1e-9);
        // Small widths take most of the travel.
        if (r.maximum - r.minimum > 50) {
            // For 71 to 640 the width 355.5 must stand above slider value 355.5, so the smaller
            // half of the widths gets more than half the travel.
            EXPECT_GT(value, middle);
        }
        // Out of range: clamped.
        EXPECT_DOUBLE_EQ(ZRPreviewSizeSliderScale::sliderValueForTileWidth(r.minimum - 10, r.minimum, r.maximum), r.minimum);
        EXPECT_DOUBLE_EQ(ZRPreviewSizeSliderScale::sliderValueForTileWidth(r.maximum + 10, r.minimum, r.maximum), r.maximum);
    }
    // No range (a grid no wider than twice its spacing, or max not above min): the
    // slider stands at its minimum and means the minimum, never a division by 0.
    for (const auto& r : { std::pair { 71.0, 71.0 }, std::pair { 71.0, 50.0 }, std::pair { -20.0, -4.0 }, std::pair { 71.0, 71.005 } }) {
        // 90 lies above all four pairs, so mere clamping would not do: for -20 and -4 it would
        // give -4, where the minimum -20 is expected.
        EXPECT_DOUBLE_EQ(ZRPreviewSizeSliderScale::sliderValueForTileWidth(90, r.first, r.second), r.first);
        const double width = ZRPreviewSizeSliderScale::tileWidthForSliderValue(90, r.first, r.second);
        EXPECT_DOUBLE_EQ(width, r.first);
        EXPECT_TRUE(std::isfinite(width));
    }
}

TEST_F(ZRInterfaceRefreshTest, TheSliderSnapsToAFillingWidthUnlessShiftIsHeld)
{
    controller->selectLibraryItem(comedy);
    auto* grid = qobject_cast<ZRGroupView*>(controller->groupView());
    QSlider* slider = controller->previewSizeSlider();
    ASSERT_FALSE(slider->isHidden());
    const double spacing = ZRGroupView::spacing();
    const double canvas = grid->canvasWidth();
    const int columns = 3;
    // Three tiles need four gaps, so 3 * width + 4 * spacing = canvas. With a canvas of 620 and a
    // spacing of 20 that is 600 / 3 - 20 = 180.
    const double filling = (canvas - spacing) / columns - spacing;
    // A slider value for a width 4 % below the filling one.
    const int value = int(std::lround(
        ZRPreviewSizeSliderScale::sliderValueForTileWidth(filling * 0.96, slider->minimum(), slider->maximum())));
    // The slider holds whole numbers, so the width is computed back from the rounded value instead
    // of being taken as exactly 96 %.
    const double chosen = ZRPreviewSizeSliderScale::tileWidthForSliderValue(value, slider->minimum(), slider->maximum());
    // Rounding must not have changed the column count, or snapping would aim at a width other than
    // filling.
    ASSERT_EQ(ZRGroupView::numberOfColumnsForWidth(chosen, spacing, canvas), columns);
    const auto width = [&] { return appDefaults().doubleForKey(QStringLiteral("Preview Width")); };
    {
        // With signals blocked, moving the slider does not itself start a size change; the two
        // calls below do that with known modifiers.
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    controller->changePreviewSizeWithModifiers(slider, Qt::ShiftModifier);
    EXPECT_NEAR(width(), chosen, 0.01);
    // Same slider position as before, now without Shift: the stored width moves from chosen up to
    // filling.
    controller->changePreviewSizeWithModifiers(slider, Qt::NoModifier);
    EXPECT_NEAR(width(), filling, 0.01);
    // The slider shows a stored width through the scale.
    controller->updateUserInterface();
    // The width is read back from the grid, so the slider is compared with the tile size in use.
    const double shown = grid->moviePreviewViewSizeForContainer(comedy, grid->size()).width();
    EXPECT_EQ(slider->value(),
        int(std::lround(ZRPreviewSizeSliderScale::sliderValueForTileWidth(shown, slider->minimum(), slider->maximum()))));
}

TEST_F(ZRInterfaceRefreshTest, TilesWiderThanTheGridAreNarrowedToItsRoom)
{
    controller->selectLibraryItem(comedy);
    auto* grid = qobject_cast<ZRGroupView*>(controller->groupView());
    // Room for one tile with a gap on either side, rounded down: a canvas of 620.5 and a spacing
    // of 20 give 580. Being whole, it also fits the slider's integer maximum.
    const double room = std::floor(grid->canvasWidth() - 2 * ZRGroupView::spacing());
    appDefaults().setDouble(room + 300, QStringLiteral("Preview Width"));
    controller->trimPreviewSize();
    EXPECT_DOUBLE_EQ(appDefaults().doubleForKey(QStringLiteral("Preview Width")), room);
    EXPECT_EQ(controller->previewSizeSlider()->maximum(), int(room));
    // A width that fits stays.
    appDefaults().setDouble(room - 50, QStringLiteral("Preview Width"));
    controller->trimPreviewSize();
    EXPECT_DOUBLE_EQ(appDefaults().doubleForKey(QStringLiteral("Preview Width")), room - 50);
}

TEST_F(ZRInterfaceRefreshTest, ThreeRedrawRequestsRedrawTheGridOnce)
{
    controller->selectLibraryItem(comedy);
    auto* gridView = qobject_cast<ZRGroupView*>(controller->groupView());
    ASSERT_TRUE(gridView->isVisible());
    QWidget* grid = gridView->viewport();
    // The refill's tiles move to their places first; those frames are no redraws.
    ASSERT_TRUE(waitUntil([&] { return !gridView->isAnimating(); }, 2000));
    // Paints still queued from the selection are dealt with before the counter is installed.
    QCoreApplication::processEvents();
    PaintCounter counter;
    // The filter sits on the viewport because a scroll area's contents are painted there, not on
    // the view itself.
    grid->installEventFilter(&counter);
    for (int request = 0; request < 3; ++request)
        controller->updateMovieRepresentationPreviewsAfterDelay();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "nothing before the half second";
    // Waits 200 ms past the half second while running the event loop, which the delayed request
    // needs in order to fire.
    QTest::qWait(700);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_FALSE(ZRDelayedPerformer::hasPendingPerformRequest(
        controller, QStringLiteral("updateMovieRepresentationPreviewsAfterDelay")));
    grid->removeEventFilter(&counter);
}

TEST_F(ZRInterfaceRefreshTest, TheSplitHandleAsksForItsMinimumWidths)
{
    QWidget* handle = controller->mainWindowSolomon();
    EXPECT_EQ(controller->solomonShiftButtonLeftMinimumWidth(handle), 100.0);
    EXPECT_EQ(controller->solomonShiftButtonRightMinimumWidth(handle), 550.0);
    // Must hold before the next line dereferences the optional. The delegate does answer, but with
    // a null string, which differs from giving no answer.
    ASSERT_TRUE(controller->solomonShiftButtonAutoSaveName(handle).has_value());
    EXPECT_TRUE(controller->solomonShiftButtonAutoSaveName(handle)->isNull());
}
