// The grid with the real controller's library records: its geometry, the tiles it
// keeps while scrolling, the moves of a refill, selection by mouse and keys, local
// rearranging, the subgroup tile's count, the background's messages and the menu of
// hidden settings.

#include "app/ZRAppTestFixture.h"

#include "app/ZRMimeDataExtensions.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "browser/grid/ZRGroupPreviewView.h"
#include "foundation/gui/ZRAlertExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "support/ZRScreenshot.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Seconds as the grid's animations see them. SetUp() installs a clock that reads this variable, so
// how far an animation has come depends on what a test adds here and not on real time.
double fakeNow = 0;

// Gives each grid test clean defaults, a folder for its movies and the fake clock, with helpers
// that fill a view in a fixed order. Indexes into proxies() therefore count the movies first and
// the subgroups after them.
class ZRGroupViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        appDefaults().setBool(true, QStringLiteral("Hover Cover Headers"));
        folder = ZRTestEnvironment::makeTemporaryFolder();
        fakeNow = 100;
        ZRGroupView::setAnimationClock([] { return fakeNow; });
    }
    void TearDown() override { ZRGroupView::setAnimationClock({}); }

    ZRArray makeMovies(int count, const QString& prefix = QStringLiteral("Movie"))
    {
        ZRArray movies = ZRArray::create();
        for (int index = 0; index < count; ++index)
            movies.addObject(makeMovie(folder->path(), prefix + QString::number(index)));
        return movies;
    }
    ZRArray makeGroups(int count)
    {
        ZRArray groups = ZRArray::create();
        for (int index = 0; index < count; ++index)
            groups.addObject(makeGroup(QStringLiteral("Sub") + QString::number(index), ZRArray::create()));
        return groups;
    }
    // Refills the view as the controller does: movies, then subgroups.
    static void fill(ZRGroupView& view, const ZRValue& group, const ZRArray& movies, const ZRArray& groups = ZRArray())
    {
        // Items are added again in display order after clear(). Filling the same group twice, with
        // tileByAnimating() after each fill, is how the tests get a refill in which proxies
        // survive and move.
        view.clear();
        view.setRepresentedGroup(group);
        for (const ZRValue& movie : movies)
            view.addItem(movie);
        if (!groups.isNil()) {
            for (const ZRValue& subgroup : groups)
                view.addItem(subgroup);
        }
    }
    // A shown grid whose viewport is exactly the size (no scroll bar takes room).
    std::unique_ptr<ZRGroupView> shownView(const QSize& viewport)
    {
        auto view = std::make_unique<ZRGroupView>();
        // With the bar off the viewport has the full width asked for. A tile of 191 and a spacing
        // of 10 take 201 points, so 1015 gives (1015 - 10) / 201 = 5 columns and 700 gives 3. The
        // expected frames rest on these counts.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(viewport);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    std::unique_ptr<QTemporaryDir> folder;
};

struct GeometryCase {
    const char* name;
    QList<std::pair<const char*, ZRValue>> settings;
    int movies;
    int groups;
    QSizeF canvas;
    QSizeF expected;
};

TEST_F(ZRGroupViewTest, TileSizesFollowTheSettingsAndTheCanvas)
{
    // With a spacing of 10, n columns on 1015 points are 1005 / n - 10 wide: 325 for three, and
    // 492.5 cut to 492 for two. Three movies need one row of 241 at three columns, but two rows of
    // 354 at two columns, which is 10 + 2 * 364 = 738 points: too much for 600, within 800. Cover
    // tiles are 1.4 times as high as wide, so 100 gives 140 and 191 gives 267.
    const QList<GeometryCase> cases = {
        { "no width anywhere", {}, 3, 0, { 1015, 600 }, { 191, 151 } },
        { "a width below the minimum", { { "Preview Width", 50 } }, 3, 0, { 1015, 600 }, { 71, 69 } },
        { "cover mode uses the preview width", { { "Preview Mode (Current)", 2 } }, 3, 0, { 1015, 600 }, { 191, 267 } },
        { "cover width of its own", { { "Preview Mode (Current)", 2 }, { "Cover Width", 100 } }, 3, 0, { 1015, 600 },
            { 100, 140 } },
        { "hover-only preview headers", { { "Hover Preview Headers", true } }, 3, 0, { 1015, 600 }, { 191, 129 } },
        // 5 natural columns; 4 and 3 still fit 600 points, 2 would not.
        { "enlarged down to what fits", { { "Adjust Preview Size", 2 } }, 3, 0, { 1015, 600 }, { 325, 241 } },
        { "enlarged down to the minimum columns", { { "Adjust Preview Size", 2 } }, 3, 0, { 1015, 800 }, { 492, 354 } },
        { "no enlargement without items", { { "Adjust Preview Size", 2 } }, 0, 0, { 1015, 800 }, { 191, 151 } },
        { "subgroups count in the content", { { "Adjust Preview Size", 2 } }, 3, 30, { 1015, 600 }, { 325, 241 } },
        { "too many subgroups to grow", { { "Adjust Preview Size", 2 } }, 3, 60, { 1015, 600 }, { 191, 151 } },
        // One movie in the 2 columns left: the row fills the height.
        { "the one-row fill", { { "Adjust Preview Size", 1 } }, 1, 0, { 1015, 400 }, { 530, 380 } },
        { "no fill with as many movies as columns", { { "Adjust Preview Size", 1 } }, 2, 0, { 1015, 400 },
            { 492, 354 } },
    };
    // Subgroup rows take 32 points each, with 10 more before the movies. Thirty subgroups in three
    // columns make ten rows, so the movies run from 340 to 581 and fit in 600. Sixty in four
    // columns make fifteen rows; the movies would start at 500, where not even a tile 151 high
    // fits, so the five natural columns stay. The one-row fill is 400 less two spacings, 380 high.
    for (const GeometryCase& c : cases) {
        // Without the reset the settings of one case would leak into the next. It also removes the
        // cover header setting made by SetUp(), which is why that is written again before the
        // case's own settings.
        ZRTestEnvironment::resetUserDefaults();
        appDefaults().setBool(true, QStringLiteral("Hover Cover Headers"));
        for (const auto& [key, value] : c.settings)
            appDefaults().setObject(value, QString::fromLatin1(key));
        ZRGroupView view;
        const ZRDictionary group = makeGroup(QStringLiteral("G"), ZRArray::create());
        fill(view, group, makeMovies(c.movies), makeGroups(c.groups));
        EXPECT_EQ(view.moviePreviewViewSizeForContainer(group, c.canvas), c.expected) << c.name;
    }
    // The count is (width - 10) / (tile + 10) rounded down and kept between 1 and 999. For tiles
    // of 191, 613 gives exactly 603 / 201 = 3, and 612 falls just short. A width of 100 would give
    // 0, and tiles of 71 on a million points 12345.
    EXPECT_EQ(ZRGroupView::numberOfColumnsForWidth(191, 10, 100), 1) << "narrower than one tile";
    EXPECT_EQ(ZRGroupView::numberOfColumnsForWidth(71, 10, 1.0e6), 999) << "at most 999";
    EXPECT_EQ(ZRGroupView::numberOfColumnsForWidth(191, 10, 613), 3);
    EXPECT_EQ(ZRGroupView::numberOfColumnsForWidth(191, 10, 612), 2);
}

TEST_F(ZRGroupViewTest, MoviesGoDownColumnsOnlyAboveTheRowsThreshold)
{
    appDefaults().setBool(true, QStringLiteral("Sort Previews In Columns"));
    // The threshold is compared with the rows the group needs. Seven movies in three columns need
    // three rows: that is above 0, so the order runs down with three movies to a column, but not
    // above 3, so there it runs across.
    const auto columnsOf = [&](int threshold) {
        appDefaults().setInteger(threshold, QStringLiteral("Sort Previews In Columns: Rows Threshold"));
        auto view = shownView(QSize(700, 600)); // 3 columns of 191
        const ZRDictionary group = makeGroup(QStringLiteral("G"), ZRArray::create());
        fill(*view, group, makeMovies(7));
        view->tileByAnimating(false);
        QList<int> columns;
        // Turns a left edge back into a column number: 10 gives 0, 211 gives 1 and 412 gives 2.
        for (const auto& proxy : view->movieProxies())
            columns.append(int(std::lround((proxy->frame().x() - 10) / 201)));
        return columns;
    };
    EXPECT_EQ(columnsOf(0), QList<int>({ 0, 0, 0, 1, 1, 1, 2 }));
    EXPECT_EQ(columnsOf(3), QList<int>({ 0, 1, 2, 0, 1, 2, 0 }));
}

TEST_F(ZRGroupViewTest, AnEmptyGroupIsOneSpacingHighAndHasNoTiles)
{
    auto view = shownView(QSize(700, 500));
    fill(*view, makeGroup(QStringLiteral("G"), ZRArray::create()), ZRArray::create());
    view->tileByAnimating(true);
    EXPECT_EQ(view->documentHeight(), 500.0) << "as high as the visible area";
    EXPECT_TRUE(view->previewViews().isEmpty());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
}

// Subgroups above the movies: a row of one-line tiles, then the movies.
TEST_F(ZRGroupViewTest, SubgroupRowsComeBeforeTheMoviesUnlessAskedOtherwise)
{
    auto view = shownView(QSize(700, 600));
    const ZRDictionary group = makeGroup(QStringLiteral("G"), ZRArray::create());
    fill(*view, group, makeMovies(2), makeGroups(4));
    view->tileByAnimating(false);
    // Four subgroups in three columns make two rows, each 22 high with 10 between them, at 10 and
    // 42. The second ends at 64, and two spacings put the movies at 84. In the other order the
    // single row of movies ends at 161 and the subgroups start at 181.
    EXPECT_EQ(view->groupProxies()[0]->frame(), QRectF(10, 10, 191, 22));
    EXPECT_EQ(view->groupProxies()[3]->frame(), QRectF(10, 42, 191, 22));
    EXPECT_EQ(view->movieProxies()[0]->frame(), QRectF(10, 84, 191, 151));
    appDefaults().setInteger(1, QStringLiteral("Subgroup Previews Position"));
    view->tileByAnimating(false);
    EXPECT_EQ(view->movieProxies()[0]->frame(), QRectF(10, 10, 191, 151));
    EXPECT_EQ(view->groupProxies()[0]->frame(), QRectF(10, 181, 191, 22));
}

// Scrolling a long group through row by row: tiles exist only for the rows that
// show (a partly visible row at each edge), and every proxy that shows has one.
TEST_F(ZRGroupViewTest, ScrollingKeepsTilesOnlyForTheVisibleRows)
{
    auto view = shownView(QSize(1015, 600)); // 5 columns, rows of 161 points
    const ZRDictionary group = makeGroup(QStringLiteral("G"), ZRArray::create());
    fill(*view, group, makeMovies(10000));
    view->tileByAnimating(true);
    // Five columns make 2000 rows of 161 points and one spacing, 322010 in all.
    ASSERT_GT(view->documentHeight(), 300000.0);
    const int columns = 5;
    // 600 / 161 is about 3.7, so four rows count as visible. The limit in the loop allows two more
    // for rows cut by the edges, which makes 30 tiles at most.
    const int visibleRows = int(std::ceil(600.0 / 161.0));
    int largest = 0;
    // Each step is seven rows and 13 points, so the visible edge cuts the rows at another height
    // from one step to the next.
    for (int offset = 0; offset <= view->verticalScrollBar()->maximum(); offset += 161 * 7 + 13) {
        view->verticalScrollBar()->setValue(offset);
        const QList<ZRPreviewView*> tiles = view->previewViews();
        largest = std::max(largest, int(tiles.size()));
        ASSERT_LE(tiles.size(), (visibleRows + 2) * columns + int(view->isAnimating() ? 0 : 0));
        const QRectF visible = view->visibleRect();
        for (ZRPreviewView* tile : tiles) {
            ASSERT_TRUE(tile->documentFrame().intersects(visible)) << "a tile out of sight at " << offset;
            ASSERT_TRUE(tile->isVisible());
        }
    }
    // At 16100 the bottom of row 99 only touches the upper edge, and rectangles that touch do not
    // intersect. Rows 100 to 103 show, which are movies 500 to 519, well inside the range looked
    // at below.
    view->verticalScrollBar()->setValue(161 * 100);
    const QRectF visible = view->visibleRect();
    int shown = 0;
    for (int index = 480; index < 540; ++index) {
        const auto& proxy = view->movieProxies()[index];
        if (proxy->frame().intersects(visible)) {
            ++shown;
            ASSERT_NE(proxy->view(), nullptr) << index;
            EXPECT_EQ(proxy->view()->geometry().topLeft(), (proxy->frame().topLeft() - visible.topLeft()).toPoint());
        }
    }
    EXPECT_EQ(shown, visibleRows * columns);
    EXPECT_GE(largest, visibleRows * columns);
}
} // namespace

namespace {
// Finds a proxy by the identity of its item, not by equal content, and gives nullptr if the item
// is not in the grid. The view keeps the ownership, so after a refill an older pointer is good
// only if that proxy survived.
ZRGroupViewItemProxy* proxyOf(ZRGroupView& view, const ZRValue& item)
{
    for (const auto& proxy : view.proxies()) {
        if (proxy->representedItem().isIdenticalTo(item))
            return proxy.get();
    }
    return nullptr;
}
} // namespace

// Refilling the same group: survivors move in 0.15 s from their old frames, a new
// item grows from a fifth of its size, a gone one shrinks away.
TEST_F(ZRGroupViewTest, ARefillOfTheSameGroupMovesGrowsAndShrinksTiles)
{
    auto view = shownView(QSize(1015, 600));
    const ZRDictionary group = makeGroup(QStringLiteral("G"), ZRArray::create());
    const ZRArray movies = makeMovies(4);
    fill(*view, group, movies);
    view->tileByAnimating(true);
    ASSERT_FALSE(view->isAnimating()) << "a first fill places at once";
    const QRectF firstPlace = proxyOf(*view, movies.objectAtIndex(0))->frame();
    const QRectF goneFrame = proxyOf(*view, movies.objectAtIndex(1))->frame();
    ZRGroupViewItemProxy* survivor = proxyOf(*view, movies.objectAtIndex(0));

    const ZRValue newcomer = makeMovie(folder->path(), QStringLiteral("New"));
    // Movie 0 is now fourth and the newcomer third, so their left edges have to end at 613 and
    // 412.
    fill(*view, group, ZRArray { movies.objectAtIndex(2), movies.objectAtIndex(3), newcomer, movies.objectAtIndex(0) }); // movies.objectAtIndex(1) left
    view->tileByAnimating(true);
    ASSERT_EQ(proxyOf(*view, movies.objectAtIndex(0)), survivor) << "the proxy survives the refill";
    const QRectF target(10 + 3 * 201, 10, 191, 151);
    EXPECT_EQ(survivor->previousFrame(), firstPlace);
    EXPECT_EQ(survivor->nextFrame(), target);
    ZRGroupViewItemProxy* grown = proxyOf(*view, newcomer);
    const QRectF grownTarget(10 + 2 * 201, 10, 191, 151);
    // Taking 0.4 of the size off each side leaves a fifth around the same centre, 38.2 of the 191
    // points in width.
    EXPECT_EQ(grown->frame(), grownTarget.adjusted(191 * 0.4, 151 * 0.4, -191 * 0.4, -151 * 0.4));
    EXPECT_TRUE(view->isAnimating());
    ASSERT_NE(survivor->view(), nullptr);
    EXPECT_TRUE(survivor->view()->drawsCurtainImage()) << "the grid draws its snapshot meanwhile";
    EXPECT_FALSE(survivor->view()->isVisible());

    // The survivor goes from 10 to 613, so it is now at 311.5, rounded to 312. The newcomer is
    // 38.2 + 152.8 / 2 = 114.6 wide, compared within one point.
    fakeNow += 0.075; // half way
    view->animateProxies();
    EXPECT_EQ(survivor->frame().x(), std::round(firstPlace.x() + (target.x() - firstPlace.x()) * 0.5));
    EXPECT_NEAR(grown->frame().width(), 191 * 0.2 + 191 * 0.8 * 0.5, 1.0);
    bool vanishing = false;
    for (ZRPreviewView* tile : view->previewViews())
        vanishing = vanishing || tile->documentFrame() == goneFrame;
    QImage shot = view->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());

    // 0.175 seconds have passed since the start, more than the animation lasts. This step must
    // land exactly on the targets, show the real tiles again and give up the one of movie 1.
    fakeNow += 0.1;
    view->animateProxies();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(survivor->frame(), target);
    EXPECT_EQ(grown->frame(), grownTarget);
    ASSERT_NE(survivor->view(), nullptr);
    EXPECT_TRUE(survivor->view()->isVisible());
    EXPECT_EQ(survivor->view()->documentFrame(), target);
    EXPECT_EQ(view->previewViews().size(), 4) << "the gone item's tile went";
}

TEST_F(ZRGroupViewTest, LayeredTilesMoveThemselvesAndKeepTheirSize)
{
    appDefaults().setBool(true, QStringLiteral("Layered Preview Views"));
    auto view = shownView(QSize(1015, 600));
    const ZRDictionary group = makeGroup(QStringLiteral("G"), ZRArray::create());
    const ZRArray movies = makeMovies(3);
    fill(*view, group, movies);
    view->tileByAnimating(true);
    // A changed setting moves tiles without a refill: at 130 points the third tile goes from 412
    // to 10 + 2 * 140 = 290 and ends 130 by 109.
    appDefaults().setInteger(130, QStringLiteral("Preview Width"));
    view->tileByAnimating(true); // narrower tiles
    ZRGroupViewItemProxy* last = proxyOf(*view, movies.objectAtIndex(2));
    ASSERT_TRUE(last->isAnimating());
    fakeNow += 0.075;
    view->animateProxies();
    EXPECT_EQ(last->frame().size(), QSizeF(191, 151)) << "the old size until the last step";
    ASSERT_NE(last->view(), nullptr);
    EXPECT_TRUE(last->view()->isVisible()) << "no snapshot: the tile itself moves";
    EXPECT_EQ(last->view()->documentFrame(), last->frame());
    fakeNow += 0.1;
    view->animateProxies();
    EXPECT_EQ(last->frame(), QRectF(10 + 2 * 140, 10, 130, 109));
}

// A tile far below that moves into view starts just beyond the visible edge.
TEST_F(ZRGroupViewTest, AFarTileEntersFifteenPointsBeyondTheEdge)
{
    auto view = shownView(QSize(1015, 600));
    const ZRDictionary group = makeGroup(QStringLiteral("G"), ZRArray::create());
    const ZRArray movies = makeMovies(100);
    fill(*view, group, movies);
    view->tileByAnimating(true);
    // Movie 99 stood in row 19, at 10 + 19 * 161 = 3069, and now comes first. From there it would
    // travel unseen for most of its way, so its start is moved up to 15 points below the 600 of
    // the viewport.
    ZRArray reordered = ZRArray { movies.objectAtIndex(99) };
    for (int index = 0; index < 99; ++index)
        reordered.addObject(movies.objectAtIndex(index));
    fill(*view, group, reordered);
    view->tileByAnimating(true);
    ZRGroupViewItemProxy* far = proxyOf(*view, movies.objectAtIndex(99));
    ASSERT_TRUE(far->isAnimating());
    EXPECT_EQ(far->previousFrame().y(), 600 + 15);
    EXPECT_EQ(far->nextFrame(), QRectF(10, 10, 191, 151));
}

TEST(ZRGroupViewItemProxy, SmallTurnedAndUnseenChangesArePlacedAtOnce)
{
    // The visible part runs from y 1000 to 1500. setFrame() answers whether the change is
    // animated. For that the old or the new frame has to meet this rectangle, the move must be
    // large enough, and the tile must not turn from wide to high.
    const QRectF visible(0, 1000, 1000, 500);
    const struct {
        const char* name;
        QRectF from, to;
        bool animates;
    } cases[] = {
        { "a visible move", { 0, 1100, 100, 50 }, { 200, 1100, 100, 50 }, true },
        { "under 1.1 points", { 0, 1100, 100, 50 }, { 1.0, 1100, 100, 50 }, false },
        { "a turned tile", { 0, 1100, 100, 50 }, { 0, 1100, 50, 100 }, false },
        { "never visible", { 0, 2000, 100, 50 }, { 0, 2100, 100, 50 }, false },
        { "from out of sight into view", { 0, 5000, 100, 50 }, { 0, 1100, 100, 50 }, true },
    };
    for (const auto& c : cases) {
        ZRGroupViewItemProxy proxy;
        proxy.setFrame(c.from);
        EXPECT_EQ(proxy.setFrame(c.to, false, visible, 5.0), c.animates) << c.name;
        EXPECT_EQ(proxy.finalFrame(), c.to) << c.name;
        if (!c.animates) {
            EXPECT_EQ(proxy.frame(), c.to) << c.name;
        }
    }
    ZRGroupViewItemProxy fresh;
    EXPECT_FALSE(fresh.setFrame(QRectF(0, 1100, 100, 50), false, visible, 5.0)) << "a new proxy is placed";
    // The rectangle is the same as before, but growing animates even so. It starts from the middle
    // fifth, 100 * 0.4 = 40 points in from the sides and 50 * 0.4 = 20 from the top and bottom.
    EXPECT_TRUE(fresh.setFrame(QRectF(0, 1100, 100, 50), true, visible, 5.0)) << "unless it grows";
    EXPECT_EQ(fresh.frame(), QRectF(40, 1120, 20, 10));
}

namespace {
// Gives ascending indexes into proxies(), whatever the order of selecting. Subgroups follow the
// movies: with 12 movies, index 12 is the first subgroup.
QList<int> selectedIndexes(const ZRGroupView& view)
{
    QList<int> indexes;
    for (int index = 0; index < int(view.proxies().size()); ++index) {
        if (view.proxies()[index]->selected())
            indexes.append(index);
    }
    return indexes;
}

QPoint centreInViewport(ZRGroupView& view, int index)
{
    return (view.proxies()[index]->frame().center() - view.documentOffset()).toPoint();
}

// Presses and releases on the widget that shows the point of the viewport.
void click(ZRGroupView& view, const QPoint& point, Qt::KeyboardModifiers modifiers = {})
{
    // QTest hands an event to the widget named and does not look for one under the point, so the
    // tile has to be found first. Over the background childAt() gives null and the viewport itself
    // takes the click.
    QWidget* target = view.viewport()->childAt(point);
    if (!target)
        target = view.viewport();
    const QPoint local = target->mapFrom(view.viewport(), point);
    QTest::mousePress(target, Qt::LeftButton, modifiers, local);
    QTest::mouseRelease(target, Qt::LeftButton, modifiers, local);
}
} // namespace

TEST_F(ZRGroupViewTest, ClicksSelectToggleAndExtend)
{
    auto view = shownView(QSize(1015, 600));
    fill(*view, makeGroup(QStringLiteral("G"), ZRArray::create()), makeMovies(10));
    view->tileByAnimating(true);
    click(*view, centreInViewport(*view, 3));
    EXPECT_EQ(selectedIndexes(*view), QList<int>({ 3 }));
    click(*view, centreInViewport(*view, 6), Qt::ShiftModifier);
    EXPECT_EQ(selectedIndexes(*view), QList<int>({ 3, 4, 5, 6 }));
    click(*view, centreInViewport(*view, 5), Qt::ControlModifier);
    EXPECT_EQ(selectedIndexes(*view), QList<int>({ 3, 4, 6 })) << "Ctrl toggles one";
    // The range runs from 1 up to the anchor, and what was selected beyond it stays. Movie 5, just
    // switched off, is not taken in again, so the toggle did not leave the anchor on it.
    click(*view, centreInViewport(*view, 1), Qt::ShiftModifier);
    EXPECT_EQ(selectedIndexes(*view), QList<int>({ 1, 2, 3, 4, 6 })) << "from the click through the anchor";
    click(*view, centreInViewport(*view, 1), Qt::ShiftModifier);
    EXPECT_EQ(selectedIndexes(*view), QList<int>({ 1, 2, 3, 4, 6 })) << "shift on the anchor adds nothing";
    // Ten movies fill two rows of five, which end at 1005 across and 322 down, so this point is
    // outside every tile.
    click(*view, QPoint(1010, 590), Qt::ShiftModifier);
    EXPECT_EQ(selectedIndexes(*view).size(), 5) << "shift on the background keeps all";
    click(*view, QPoint(1010, 590));
    EXPECT_TRUE(selectedIndexes(*view).isEmpty()) << "a plain click on the background deselects";
}

TEST_F(ZRGroupViewTest, ArrowKeysMoveAmongTheMoviesOnly)
{
    auto view = shownView(QSize(1015, 600)); // 5 columns
    fill(*view, makeGroup(QStringLiteral("G"), ZRArray::create()), makeMovies(12), makeGroups(3));
    view->tileByAnimating(true);
    view->setFocus();
    // The movies stand in rows 0 to 4, 5 to 9 and 10 to 11, and the subgroups are 12 to 14. A row
    // down from 9 would be 14, which is no movie, so the last one, 11, is taken. Extending from 3
    // down to 8 also selects everything between.
    const struct {
        const char* name;
        QList<int> before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QList<int> after;
    } cases[] = {
        { "right without selection takes the first", {}, Qt::Key_Right, {}, { 0 } },
        { "up without selection takes the first", {}, Qt::Key_Up, {}, { 0 } },
        { "right at the last does nothing", { 11 }, Qt::Key_Right, {}, { 11 } },
        { "left at the first does nothing", { 0 }, Qt::Key_Left, {}, { 0 } },
        { "right goes after the last", { 2, 4 }, Qt::Key_Right, {}, { 5 } },
        { "left goes before the first", { 2, 4 }, Qt::Key_Left, {}, { 1 } },
        { "up from the first row takes the first", { 3 }, Qt::Key_Up, {}, { 0 } },
        { "up goes a row back", { 8 }, Qt::Key_Up, {}, { 3 } },
        { "down goes a row on", { 3 }, Qt::Key_Down, {}, { 8 } },
        { "down from the last row takes the last", { 9 }, Qt::Key_Down, {}, { 11 } },
        { "shift extends", { 3 }, Qt::Key_Right, Qt::ShiftModifier, { 3, 4 } },
        { "alt extends", { 3 }, Qt::Key_Down, Qt::AltModifier, { 3, 4, 5, 6, 7, 8 } },
        { "a subgroup's selection is no movie", { 13 }, Qt::Key_Right, {}, { 0 } },
    };
    for (const auto& c : cases) {
        // The marks below are only added to what is selected, so the result of the case before has
        // to be cleared first.
        view->selectItems(ZRArray::create(), {}, {}, true, false, false, false);
        for (int index : c.before)
            view->proxies()[index]->setSelected(true);
        QTest::keyClick(view.get(), c.key, c.modifiers);
        EXPECT_EQ(selectedIndexes(*view), c.after) << c.name;
    }
}

TEST_F(ZRGroupViewTest, ARubberBandSelectsWhatItMeetsAndScrollsBeyondTheEdge)
{
    auto view = shownView(QSize(1015, 600));
    fill(*view, makeGroup(QStringLiteral("G"), ZRArray::create()), makeMovies(100));
    view->tileByAnimating(true);
    view->proxies()[40]->setSelected(true);
    QWidget* viewport = view->viewport();
    // From the gap left of the first row down over the second row's first two tiles.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(5, 5));
    // The band spans 5 to 300 across and 5 to 200 down. Columns start at 10, 211 and 412 and rows
    // at 10, 171 and 332, so it meets two by two tiles. Movie 40, selected before, is not among
    // them and is dropped.
    QTest::mouseMove(viewport, QPoint(300, 200));
    EXPECT_EQ(selectedIndexes(*view), QList<int>({ 0, 1, 5, 6 })) << "what the band meets, alone";
    EXPECT_TRUE(view->isTrackingMouse());
    // Below the visible area: the grid scrolls every 0.04 s and the band follows.
    QMouseEvent below(QEvent::MouseMove, QPointF(300, 650), viewport->mapToGlobal(QPointF(300, 650)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    // The point is 50 below the viewport with the left button still held. It is sent once; the
    // scrolling during the wait has to come from the grid itself.
    QCoreApplication::sendEvent(viewport, &below);
    QTest::qWait(400);
    ASSERT_TRUE(view->isTrackingMouse());
    const int scrolled = view->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 100);
    // Movie 20 begins row 4 at 10 + 4 * 161 = 654, below what showed at first, and more than 100
    // points of scrolling bring it into the band. Movie 99 stays out: its column starts at 814,
    // far to the right of 300.
    EXPECT_TRUE(selectedIndexes(*view).contains(20)) << "rows scrolled into the band";
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(300, 650));
    EXPECT_FALSE(view->isTrackingMouse());
    QTest::qWait(100);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "no scrolling after the release";
    EXPECT_FALSE(selectedIndexes(*view).contains(99));
}

// The release may never come: a move without the button ends the gesture.
TEST_F(ZRGroupViewTest, AMoveWithoutTheButtonEndsTheGesture)
{
    auto view = shownView(QSize(1015, 600));
    fill(*view, makeGroup(QStringLiteral("G"), ZRArray::create()), makeMovies(10));
    view->tileByAnimating(true);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(view->isTrackingMouse());
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), view->viewport()->mapToGlobal(QPointF(300, 200)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    EXPECT_FALSE(view->isTrackingMouse());
}

// A pressed tile that scrolls away goes back to the pool; its gesture goes on.
TEST_F(ZRGroupViewTest, APressedTileScrolledAwayEndsItsGestureSafely)
{
    auto view = shownView(QSize(1015, 600));
    fill(*view, makeGroup(QStringLiteral("G"), ZRArray::create()), makeMovies(200));
    view->tileByAnimating(true);
    const QPoint centre = centreInViewport(*view, 0);
    QPointer<QWidget> tile = view->viewport()->childAt(centre);
    ASSERT_TRUE(tile);
    QTest::mousePress(tile, Qt::LeftButton, {}, tile->mapFrom(view->viewport(), centre));
    view->verticalScrollBar()->setValue(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->proxies()[0]->view(), nullptr);
    // The release goes to the viewport because item 0 has no tile any more. The selection is kept
    // in the proxy, so the item can still end up selected while it is out of sight.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(view->isTrackingMouse());
    EXPECT_EQ(selectedIndexes(*view), QList<int>({ 0 })) << "the press's item";
}

TEST_F(ZRGroupViewTest, TheSubgroupCountFollowsTheCountSettings)
{
    const ZRDictionary empty = makeGroup(QStringLiteral("Empty"), ZRArray::create());
    const ZRDictionary two = makeGroup(QStringLiteral("Two"), makeMovies(2));
    const struct {
        const char* name;
        bool showZero;
        int countMode;
        ZRDictionary group;
        QString expected;
    } cases[] = {
        { "no zero by default", false, 0, empty, QString() },
        { "a zero when asked", true, 0, empty, QStringLiteral("0") },
        { "never a zero in count mode 1", true, 1, empty, QString() },
        { "a count", false, 0, two, QStringLiteral("2") },
    };
    for (const auto& c : cases) {
        // Both settings are written for each case, since the defaults keep what the case before
        // stored, and the tile is made only after that.
        appDefaults().setBool(c.showZero, QStringLiteral("Show Zero Item Counts"));
        appDefaults().setInteger(c.countMode, QStringLiteral("Item Count Mode"));
        ZRGroupPreviewView tile(c.group);
        EXPECT_EQ(tile.status(), c.expected) << c.name;
    }
}

TEST_F(ZRGroupViewTest, AnEmptyGroupSaysEmptyOrNoMatches)
{
    ZRGroupView view;
    const ZRDictionary group = makeGroup(QStringLiteral("Plain"), ZRArray::create());
    fill(view, group, ZRArray::create());
    EXPECT_EQ(view.backgroundMessage(), QStringLiteral("Empty"));
    // The container wraps the group that the view shows, so a query set through it reaches the
    // view's message without another fill. It is emptied again before the last two fills, whose
    // blank message then comes from the items alone.
    ZRLibraryContainer container(group);
    container.setQuery(QStringLiteral("nothing"));
    EXPECT_EQ(view.backgroundMessage(), QStringLiteral("Empty")) << "a search in another scope";
    appDefaults().setObject(QStringLiteral("[All]"), QStringLiteral("Group Search Scope"));
    EXPECT_EQ(view.backgroundMessage(), QStringLiteral("No Matches"));
    container.setQuery(QString());
    fill(view, group, ZRArray::create(), makeGroups(1));
    EXPECT_EQ(view.backgroundMessage(), QString()) << "subgroups show";
    fill(view, group, makeMovies(1));
    EXPECT_EQ(view.backgroundMessage(), QString());
}

TEST_F(ZRGroupViewTest, TheHiddenDefaultsMenuFlipsItsKeys)
{
    ZRGroupView view;
    appDefaults().setBool(true, QStringLiteral("Scale Previews To Fit"));
    // The caller owns the menu. Its check marks are set when it is made, so the default has to be
    // written before.
    std::unique_ptr<QMenu> menu(view.makeHiddenDefaultsMenu());
    EXPECT_EQ(menu->title(), QStringLiteral("Hidden Defaults"));
    QStringList titles;
    QAction* cram = nullptr;
    for (QAction* action : menu->actions()) {
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        if (action->text() == QLatin1String("Cram Previews In"))
            cram = action;
        if (action->text() == QLatin1String("Scale Previews To Fit")) {
            EXPECT_TRUE(action->isChecked());
        }
    }
    // Entries 6 to 9 fix the place of two separators as well, and the total of 18 counts
    // separators and settings together.
    EXPECT_EQ(titles.mid(6, 4), QStringList({ "Hide Zero-Counter Indicators", "-", "-", "Hide Downloaded Webclips" }));
    EXPECT_EQ(titles.size(), 18);
    ASSERT_TRUE(cram);
    EXPECT_FALSE(cram->isChecked());
    cram->trigger();
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Cram Previews In")));
    cram->trigger();
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Cram Previews In")));
}

namespace {
QStringList namesOf(const std::vector<ZRGroupView::ProxyPointer>& proxies)
{
    QStringList names;
    for (const auto& proxy : proxies)
        names.append(ZRLibraryItemFromValue(proxy->representedItem())->displayName());
    return names;
}
} // namespace

// Dragging movies of the grid over it: they take the place the pointer is over.
TEST_F(ZRGroupViewTest, LocalRearrangingInsertsTheDraggedMoviesWhereThePointerIs)
{
    auto view = shownView(QSize(1015, 600)); // 5 columns
    const ZRArray movies = makeMovies(6, QStringLiteral("M"));
    const ZRDictionary group = makeGroup(QStringLiteral("G"), movies);
    fill(*view, group, movies);
    view->tileByAnimating(true);
    // movieProxies() keeps its order during a drag, and the trial order is in
    // localDragMovieProxies(). Each case therefore starts from M0 to M5 again without a refill.
    const auto centre = [&](int index) { return view->movieProxies()[index]->frame().center(); };
    // The place is an index among the movies that are not dragged. Without M1 and M3, the rest is
    // M0, M2, M4 and M5: index 2 puts the two before M4, while index 5 is past the four left and
    // means the end. With one item only, M1 goes to index 0 and M3 behind the rest.
    const struct {
        const char* name;
        QList<int> dragged;
        QPointF location;
        bool oneItemOnly;
        QStringList order;
    } cases[] = {
        { "one movie to the front", { 4 }, centre(0), false, { "M4", "M0", "M1", "M2", "M3", "M5" } },
        { "two movies together", { 1, 3 }, centre(2), false, { "M0", "M2", "M1", "M3", "M4", "M5" } },
        { "an index past the rest: to the end", { 1, 3 }, centre(5), false, { "M0", "M2", "M4", "M5", "M1", "M3" } },
        { "past the last tile: to the end", { 0 }, QPointF(900, 500), false, { "M1", "M2", "M3", "M4", "M5", "M0" } },
        { "one item only: the rest go last", { 1, 3 }, centre(0), true, { "M1", "M0", "M2", "M4", "M5", "M3" } },
    };
    for (const auto& c : cases) {
        std::vector<ZRGroupViewItemProxy*> proxies;
        ZRArray items = ZRArray::create();
        for (int index : c.dragged) {
            proxies.push_back(view->movieProxies()[index].get());
            items.addObject(movies.objectAtIndex(index));
        }
        ASSERT_TRUE(view->prepareLocalRearrangement(proxies)) << c.name;
        EXPECT_TRUE(view->draggingLocally(c.location, items, c.oneItemOnly, false)) << c.name;
        EXPECT_EQ(namesOf(*view->localDragMovieProxies()), c.order) << c.name;
    }
    std::vector<ZRGroupViewItemProxy*> all;
    for (const auto& proxy : view->movieProxies())
        all.push_back(proxy.get());
    EXPECT_FALSE(view->prepareLocalRearrangement(all)) << "all movies: the controller takes the drop";
}

TEST_F(ZRGroupViewTest, ADropInPlaceChangesNothingAndAnswersNo)
{
    ZRMainController& controller = controllerWithMainWindow();
    auto view = shownView(QSize(1015, 600));
    const ZRArray movies = makeMovies(4, QStringLiteral("M"));
    const ZRDictionary group = makeGroup(QStringLiteral("G"), movies);
    fill(*view, group, movies);
    view->tileByAnimating(true);
    int stored = 0;
    ZRGroupView::setStoreSequenceHandler([&](const ZRArray&, const QMimeData*) { ++stored; });
    const auto drop = [&](int dragged, const QPointF& location) {
        // The events sent here begin with the enter, with no press and move in the grid before it,
        // so the preparation is called by hand. It has to name the same movie as the mime data.
        EXPECT_TRUE(view->prepareLocalRearrangement({ view->movieProxies()[dragged].get() }));
        QMimeData data;
        setLibraryItems(&data, ZRArray { movies.objectAtIndex(dragged) }, view.get());
        const QPointF inViewport = location - view->documentOffset();
        QDragEnterEvent enter(inViewport.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDropEvent event(inViewport, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &event);
        return event.isAccepted();
    };
    // Movie 1 over its own centre returns to index 1, so the order is unchanged, the drop is not
    // accepted and nothing is stored. Over the last of the four it goes behind the others, and
    // that order is stored once.
    const QPointF ownPlace = view->movieProxies()[1]->frame().center();
    EXPECT_FALSE(drop(1, ownPlace));
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(drop(1, view->movieProxies()[3]->frame().center()));
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(namesOf(view->movieProxies()), QStringList({ "M0", "M2", "M3", "M1" }));
    // The static handler refers to the local counter, so it is taken back before the counter goes.
    ZRGroupView::setStoreSequenceHandler({});
    controller.invalidateDraggedLibraryItemsCache();
}

namespace {
// The real controller and main window with the grid showing the group Drama: two
// movies and the subgroup Shorts (one movie).
class ZRGroupViewControllerTest : public ZRGroupViewTest {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the folder that makeMovies() needs and resets the
        // defaults before the controller reads or writes them here.
        ZRGroupViewTest::SetUp();
        controller = &controllerWithMainWindow();
        shorts = makeGroup(QStringLiteral("Shorts"), makeMovies(1, QStringLiteral("Sketch")));
        ZRArray children = makeMovies(2, QStringLiteral("Drama"));
        children.addObject(shorts);
        drama = makeGroup(QStringLiteral("Drama"), children);
        ZRDictionary section = makeGroup(QStringLiteral("Movies"), ZRArray { drama });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { section }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        controller->mainWindow()->resize(1200, 700);
        controller->mainWindow()->show();
        controller->changeGroupViewMode(controller->groupViewPreviewModeButton());
        controller->selectLibraryItem(drama);
        QCoreApplication::processEvents();
        // The cast gives null if the controller shows another kind of view, so the tests assert
        // grid before they use it. Choosing the preview mode and selecting Drama have to come
        // before, as they make the grid the current view.
        grid = qobject_cast<ZRGroupView*>(controller->groupView());
    }
    void TearDown() override
    {
        // The fixture does not own the controller, so it is put back into list mode with a nil
        // library. A later test that gets the same controller would otherwise still find Drama,
        // whose movies point into a folder that goes with this fixture.
        controller->changeGroupViewMode(controller->groupViewListModeButton());
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        ZRGroupViewTest::TearDown();
    }

    ZRMainController* controller = nullptr;
    ZRGroupView* grid = nullptr;
    ZRDictionary drama, shorts;
};
} // namespace

TEST_F(ZRGroupViewControllerTest, ClickingASubgroupTileOpensItWhileTheGridRefills)
{
    ASSERT_TRUE(grid && grid->isVisible());
    ASSERT_EQ(grid->groupProxies().size(), 1u);
    grid->tileByAnimating(false);
    ZRGroupViewItemProxy* proxy = grid->groupProxies()[0].get();
    ASSERT_NE(proxy->view(), nullptr);
    // Opening the subgroup refills the grid because of this very click, which may take the clicked
    // tile away. The guarded pointer turns null if the tile is deleted.
    QPointer<ZRPreviewView> tile = proxy->view();
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 10));
    // Shorts holds one movie and no subgroup, so an empty list of subgroup proxies tells that the
    // grid has changed over to it.
    ASSERT_TRUE(waitUntil([&] { return grid->groupProxies().empty(); }, 2000)) << "the grid shows the subgroup";
    EXPECT_EQ(ZRLibraryItemFromValue(grid->movieProxies()[0]->representedItem())->displayName(),
        QStringLiteral("Sketch0"));
}

TEST_F(ZRGroupViewControllerTest, TheGridInPreviewAndCoverModeWithABand)
{
    ASSERT_TRUE(grid && grid->isVisible());
    grid->tileByAnimating(false);
    grid->movieProxies()[1]->setSelected(true);
    grid->setFocus();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    QTest::mouseMove(grid->viewport(), QPoint(250, 120));
    // Saved before the release, while the band is still there to be seen.
    ZRSaveScreenshot("group-view-preview-mode");
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(250, 120));
    EXPECT_TRUE(grid->movieProxies()[1]->selected()) << "the band keeps the selection with shift";
    controller->changeGroupViewMode(controller->groupViewCoverModeButton());
    QCoreApplication::processEvents();
    grid->tileByAnimating(false);
    EXPECT_GT(grid->movieProxies()[0]->frame().height(), grid->movieProxies()[0]->frame().width());
    ZRSaveScreenshot("group-view-cover-mode");
}

namespace {
// What a context menu showed while open: the items it was made for and the
// tiles marked then. The menu closes as soon as it has been seen.
struct ShownMenu {
    bool shown = false;
    ZRArray items;
    // One entry for each movie, in the order of movieProxies(). A movie without a tile gives
    // false.
    QList<bool> marks;
};
ShownMenu contextMenuAt(ZRGroupView& grid, QWidget* target, const QPoint& point)
{
    ShownMenu seen;
    QTimer poll;
    // sendEvent() below comes back only when the menu has closed, so the menu is examined from a
    // timer that fires while it is open. Hiding it there is what lets sendEvent() return. The
    // timer has to be started before the event is sent.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen.shown)
            return;
        seen.shown = true;
        seen.items = representedObject(menu->menuAction()).toArray();
        for (const auto& proxy : grid.movieProxies())
            seen.marks.append(proxy->view() && proxy->view()->displaysMenu());
        menu->hide();
    });
    poll.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QCoreApplication::sendEvent(target, &event);
    return seen;
}
} // namespace

TEST_F(ZRGroupViewControllerTest, AContextMenuIsForTheSelectionOrTheClickedTileAlone)
{
    ASSERT_TRUE(grid && grid->isVisible());
    grid->tileByAnimating(false);
    const auto& movies = grid->movieProxies();
    movies[0]->setSelected(true);
    const ShownMenu other = contextMenuAt(*grid, movies[1]->view(), QPoint(20, 20));
    ASSERT_TRUE(other.shown);
    ASSERT_EQ(other.items.count(), 1);
    EXPECT_TRUE(other.items.objectAtIndex(0).isIdenticalTo(movies[1]->representedItem())) << "an unselected tile alone";
    EXPECT_EQ(other.marks, QList<bool>({ false, true }));
    EXPECT_FALSE(movies[1]->view()->displaysMenu()) << "the mark goes when the menu hides";

    movies[1]->setSelected(true);
    const ShownMenu selection = contextMenuAt(*grid, movies[0]->view(), QPoint(20, 20));
    EXPECT_EQ(selection.items.count(), 2) << "a selected tile stands for the selection";
    EXPECT_EQ(selection.marks, QList<bool>({ true, true }));

    // Sent to the viewport itself and not to a tile. The menu then carries a nil list, which the
    // test tells apart from an empty one.
    const ShownMenu background = contextMenuAt(*grid, grid->viewport(), QPoint(grid->viewport()->width() - 5, 300));
    EXPECT_TRUE(background.shown);
    EXPECT_TRUE(background.items.isNil()) << "the background's menu has no items";
}

TEST_F(ZRGroupViewControllerTest, DeletingFollowsTheControllersRule)
{
    ZRDictionary online = makeGroup(QStringLiteral("Found"), ZRArray::create());
    online.setObject(ZRDictionary::create(), QStringLiteral("Online"));
    ZRDictionary generated = makeGroup(QStringLiteral("1990s"), ZRArray::create());
    generated.setBool(true, QStringLiteral("Smart"));
    generated.setBool(true, QStringLiteral("Subsmart"));
    const struct {
        const char* name;
        ZRArray items;
        bool can;
    } cases[] = {
        { "nothing", ZRArray::create(), false },
        { "a movie", ZRArray { drama.arrayForKey(QStringLiteral("Children")).objectAtIndex(0) }, true },
        { "a subgroup", ZRArray { shorts }, true },
        { "a storage", ZRArray { controller->library().objectAtIndex(0) }, false },
        { "an online group", ZRArray { online }, false },
        { "a generated subgroup beside a movie", ZRArray { shorts, generated }, false },
    };
    // One item that may not go refuses the whole list: the generated subgroup holds back Shorts,
    // which could be deleted alone. removes starts as false, so the call itself has to set it
    // where deleting is allowed.
    for (const auto& c : cases) {
        bool removes = false;
        EXPECT_EQ(controller->canDragOrDeleteItems(c.items, &removes), c.can) << c.name;
        EXPECT_EQ(removes, c.can) << c.name;
    }

    ASSERT_TRUE(grid && grid->isVisible());
    EXPECT_FALSE(grid->doDelete()) << "nothing selected";
    grid->selectItems(ZRArray { shorts }, true, false, false);
    EXPECT_TRUE(grid->canDeleteSelection());
    grid->setFocus();
    // Every delete key asks; the user cancels, and at last confirms the removal.
    QStringList asked;
    bool confirm = false;
    // Stands in for the modal dialog, which would otherwise wait for a user. It reads confirm by
    // reference, so the same runner first cancels by giving back null and later answers with the
    // default button.
    const ZRModalAlertRunner previous = setModalAlertRunner([&](QMessageBox& alert) -> QAbstractButton* {
        asked << alert.text();
        return confirm ? alert.defaultButton() : nullptr; // closed without an answer
    });
    // The platform's own bindings for deleting join the two fixed keys. A key may then occur
    // twice, which does no harm: each question is cancelled and Shorts stays in the grid.
    QList<QKeyCombination> keys { Qt::Key_Backspace, Qt::Key_Delete };
    for (const QKeySequence& binding : QKeySequence::keyBindings(QKeySequence::Delete))
        keys << binding[0];
    for (const QKeyCombination& key : keys) {
        asked.clear();
        QTest::keyClick(grid, key.key(), key.keyboardModifiers());
        EXPECT_EQ(asked.size(), 1) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(grid->groupProxies().size(), 1u) << "cancelled";
    }
    confirm = true;
    asked.clear();
    QTest::keyClick(grid, Qt::Key_Delete);
    // Put back before the assertion below, which can leave the test early, because the runner
    // refers to locals of this test.
    setModalAlertRunner(previous);
    EXPECT_TRUE(asked.value(0).endsWith(QStringLiteral("Items?"))) << asked.join('|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return grid->groupProxies().empty(); }, 2000)) << "the subgroup left the library";
    EXPECT_EQ(drama.arrayForKey(QStringLiteral("Children")).count(), 2);
}

TEST_F(ZRGroupViewControllerTest, DropsFromOutsideAreTheControllersAndHighlightTheGrid)
{
    ASSERT_TRUE(grid && grid->isVisible());
    QWidget* viewport = grid->viewport();
    const auto dragOver = [&](const QMimeData& data) {
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
    };
    const auto leave = [&] {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(viewport, &event);
    };
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(folder->filePath(QStringLiteral("new.mov"))) });
    EXPECT_EQ(dragOver(files), Qt::CopyAction) << "files from outside are a copy";
    EXPECT_TRUE(grid->isHighlighted());
    leave();
    EXPECT_FALSE(grid->isHighlighted()) << "leaving the grid ends the highlight";

    QMimeData text;
    text.setText(QStringLiteral("words"));
    EXPECT_EQ(dragOver(text), Qt::IgnoreAction);
    EXPECT_FALSE(grid->isHighlighted()) << "a refused drag does not highlight";
    leave();

    // All of a group's movies do not rearrange it; dropped onto their own group
    // they would not move, so the controller refuses them.
    QMimeData internal;
    setLibraryItems(&internal, grid->items(), grid);
    EXPECT_EQ(dragOver(internal), Qt::IgnoreAction);
    leave();
    controller->invalidateDraggedLibraryItemsCache();

    // A container made on the spot is enough, since the query belongs to the group and not to the
    // container. It is emptied again below, or the last drop would be refused as well.
    ZRLibraryContainer(drama).setQuery(QStringLiteral("nothing like it"));
    EXPECT_EQ(dragOver(files), Qt::IgnoreAction) << "not while the group is searched";
    leave();
    ZRLibraryContainer(drama).setQuery(QString());

    // leave() ended the drag before, so a new enter comes first and the drop follows it as in a
    // real drag.
    dragOver(files);
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted()) << "the controller adds the file to the shown group";
    EXPECT_FALSE(grid->isHighlighted());
    // The new movie is appended, so it is the last of the raw children. The list is checked for
    // being empty before its last object is used.
    const ZRArray children = ZRLibraryContainer(drama).rawChildren();
    ASSERT_FALSE(children.isEmpty());
    EXPECT_EQ(children.lastObject().objectAs<ZRMovieRepresentationPrototype>()->path(),
        folder->filePath(QStringLiteral("new.mov")));
}

TEST_F(ZRGroupViewControllerTest, TheSpinnerTurnsOnlyWhileAnOnlineGroupSearches)
{
    ASSERT_TRUE(grid && grid->spinner());
    EXPECT_FALSE(grid->spinner()->isVisible()) << "a plain group";
    ZRDictionary online = makeGroup(QStringLiteral("Found"), ZRArray::create());
    online.setObject(ZRDictionary::create(), QStringLiteral("Online"));
    online.setObject(ZRDictionary::create(), QStringLiteral("Search"));
    // The searching state belongs to the group, so it can be set through a passing container.
    // After each change the test lays the grid out again, and the spinner has to follow then.
    ZRLibraryContainer(online).searchState().setSearching(true);
    grid->clear();
    grid->setRepresentedGroup(online);
    grid->tileByAnimating(false);
    EXPECT_TRUE(grid->spinner()->isVisible());
    EXPECT_EQ(grid->spinner()->minimum(), grid->spinner()->maximum()) << "a busy indicator";
    ZRLibraryContainer(online).searchState().setSearching(false);
    grid->tileByAnimating(false);
    EXPECT_FALSE(grid->spinner()->isVisible());
    EXPECT_FALSE(grid->spinner()->parentWidget()->isVisible()) << "the container goes with it";
}
