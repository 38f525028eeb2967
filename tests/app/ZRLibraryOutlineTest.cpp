// The library outline with the real controller and main window: which storages
// list their movies, what each row's cell shows, renaming, and the outline view's
// own handling of the mouse and the keys.

#include "app/ZRAppTestFixture.h"

#include "app/outline/ZRLibraryOutlineModel.h"
#include "browser/ZRMovieCell.h"
#include "browser/ZRMovieCellDelegate.h"
#include "browser/ZRMovieOutlineView.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "support/ZRScreenshot.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class ZRLibraryOutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // Library: Movies { Series { Season { 12 movies }, 28 movies }, Comedy { A } }
        // Temporary { T, Extras { X } }, Downloads { D }, Conversions { C }
        season = makeGroup(QStringLiteral("Season"), ZRArray::create());
        for (int number = 1; number <= 12; ++number)
            ZRLibraryContainer(season).rawChildren().addObject(makeMovie(folder->path(), QStringLiteral("E%1").arg(number)));
        series = makeGroup(QStringLiteral("Series"), ZRArray { season });
        for (int number = 1; number <= 28; ++number)
            ZRLibraryContainer(series).rawChildren().addObject(makeMovie(folder->path(), QStringLiteral("S%1").arg(number)));
        alpha = makeMovie(folder->path(), QStringLiteral("Alpha"));
        comedy = makeGroup(QStringLiteral("Comedy"), ZRArray { alpha });
        movies = makeGroup(QStringLiteral("Movies"), ZRArray { series, comedy });
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        library = makeStorage(QStringLiteral("Library"), ZRArray { movies });
        tango = makeMovie(folder->path(), QStringLiteral("Tango"));
        extras = makeGroup(QStringLiteral("Extras"), ZRArray { makeMovie(folder->path(), QStringLiteral("X")) });
        temporary = makeStorage(QStringLiteral("Temporary"), ZRArray { tango, extras });
        // The Downloads and Conversions storages show proxies of the library's
        // downloading and converting movies, made by the refresh.
        download = makeMovie(folder->path(), QStringLiteral("Download"));
        conversion = makeMovie(folder->path(), QStringLiteral("Conversion"));
        ZRLibraryContainer(comedy).rawChildren().addObjectsFromArray(ZRArray { download, conversion });
        download->setDownloadingMovieBeforePlaying(true);
        conversion->setConversion(ZRDictionary { { "Preset", "Small" } });
        downloads = makeStorage(QStringLiteral("Downloads"), ZRArray::create());
        conversions = makeStorage(QStringLiteral("Conversions"), ZRArray::create());
        install(ZRArray { library, temporary, downloads, conversions });
        controller->mainWindow()->show();
    }
    void TearDown() override
    {
        controller->chooseNoMovie();
        while (controller->isSelectionFrozen())
            controller->releaseFrozenSelections();
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    void install(const ZRArray& storages)
    {
        controller->setLibrary(storages);
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    ZRMovieOutlineView* outline() { return controller->libraryList(); }
    QModelIndex rowOf(const ZRValue& item) { return controller->libraryListModel()->indexForItem(item); }
    ZRMovieCell cellOf(const ZRValue& item)
    {
        ZRMovieCell cell;
        controller->outlineViewWillDisplayCellForTableColumnItem(outline(), cell, 0, item);
        return cell;
    }
    QPoint centreOf(const ZRValue& item) { return outline()->visualRect(rowOf(item)).center(); }
    // The proxy a derived storage shows of its movie.
    ZRValue proxyIn(const ZRDictionary& storage) { return ZRLibraryContainer(storage).rawChildren().firstObject(); }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    ZRDictionary season, series, comedy, movies, library, extras, temporary, downloads, conversions;
    std::shared_ptr<ZRMovieRepresentationOriginal> alpha, tango, download, conversion;
};

ZRArray childrenOf(ZRMainController* controller, const ZRValue& item)
{
    return controller->outlineViewChildrenOfItem(controller->libraryList(), item);
}

bool holds(const ZRArray& items, const ZRValue& item)
{
    for (const ZRValue& entry : items) {
        if (entry.isIdenticalTo(item))
            return true;
    }
    return false;
}
} // namespace

TEST_F(ZRLibraryOutlineTest, TheDisplayModeChoosesWhichContainersListTheirMovies)
{
    const struct {
        int mode;
        bool temporaryMovies, downloadsMovies, groupMovies;
    } cases[] = { { 0, true, true, false }, { 1, true, true, true }, { 2, false, true, false } };
    for (const auto& c : cases) {
        appDefaults().setInteger(c.mode, QStringLiteral("Source List Display Mode"));
        const ZRArray inTemporary = childrenOf(controller, temporary);
        EXPECT_EQ(holds(inTemporary, tango), c.temporaryMovies) << c.mode;
        EXPECT_TRUE(holds(inTemporary, extras)) << "containers always, mode " << c.mode;
        EXPECT_EQ(holds(childrenOf(controller, downloads), proxyIn(downloads)), c.downloadsMovies) << c.mode;
        EXPECT_EQ(holds(childrenOf(controller, comedy), alpha), c.groupMovies) << c.mode;
    }
    // An empty Temporary storage is not shown at all, nor its spacer.
    ZRLibraryContainer(temporary).rawChildren().removeAllObjects();
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    const ZRArray top = controller->visibleTopLevelItemsWithSpacers(true);
    EXPECT_FALSE(holds(top, temporary));
    EXPECT_EQ(top.count(), 6); // Library, Downloads and Conversions, each after its spacer
}

TEST_F(ZRLibraryOutlineTest, StoragesOpenWhenTheyAppearOrGetTheirFirstEntries)
{
    // The refresh of the set-up showed Temporary and filled Downloads and Conversions.
    EXPECT_TRUE(outline()->isExpanded(rowOf(temporary)));
    EXPECT_TRUE(outline()->isExpanded(rowOf(downloads)));
    EXPECT_TRUE(outline()->isExpanded(rowOf(conversions)));
    // Closed again, a storage that had entries before stays closed.
    outline()->collapse(rowOf(downloads));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    EXPECT_FALSE(outline()->isExpanded(rowOf(downloads)));
}

TEST_F(ZRLibraryOutlineTest, HeadingsAreShiftedWithoutATriangleAndNeverSelected)
{
    const ZRDictionary emptyLibrary = makeStorage(QStringLiteral("Library"), ZRArray::create());
    const ZRDictionary onlyMovies = makeStorage(QStringLiteral("Temporary"), ZRArray { tango });
    install(ZRArray { emptyLibrary, onlyMovies });
    ZRMovieCell libraryCell = cellOf(emptyLibrary);
    EXPECT_TRUE(libraryCell.groupItem());
    EXPECT_TRUE(libraryCell.shifted());
    EXPECT_TRUE(libraryCell.image().isNull());
    // Opened as it appeared; closed, it shows its count.
    outline()->collapse(rowOf(onlyMovies));
    ZRMovieCell temporaryCell = cellOf(onlyMovies);
    EXPECT_TRUE(controller->outlineViewIsItemExpandable(outline(), onlyMovies));
    EXPECT_FALSE(temporaryCell.shifted());
    EXPECT_EQ(temporaryCell.status(), "1");
    // The Library heading has no triangle, even with children.
    install(ZRArray { library, temporary });
    bool hidden = false;
    EXPECT_TRUE(outline()->treatAsGroupItemAtRow(rowOf(library), &hidden));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(outline()->frameOfOutlineCellAtRow(rowOf(library)).isEmpty());
    EXPECT_TRUE(cellOf(library).shifted());
    hidden = false;
    EXPECT_TRUE(outline()->treatAsGroupItemAtRow(rowOf(temporary), &hidden));
    EXPECT_FALSE(hidden);
    EXPECT_FALSE(controller->outlineViewShouldSelectItem(outline(), library));
    const ZRValue spacer = controller->visibleTopLevelItemsWithSpacers(true).firstObject();
    EXPECT_FALSE(controller->outlineViewShouldSelectItem(outline(), spacer));
    EXPECT_TRUE(controller->outlineViewShouldSelectItem(outline(), comedy));
    ZRMovieCell spacerCell = cellOf(spacer);
    EXPECT_TRUE(spacerCell.status().isNull());
    EXPECT_FALSE(spacerCell.groupItem());
}

TEST_F(ZRLibraryOutlineTest, CountsAndTheZeroCountRule)
{
    const ZRDictionary empty = makeGroup(QStringLiteral("Nothing"), ZRArray::create());
    ZRLibraryContainer(movies).rawChildren().addObject(empty);
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    EXPECT_EQ(cellOf(comedy).status(), "3");
    EXPECT_EQ(cellOf(series).status(), "40");
    const struct {
        int countMode;
        bool showZero;
        const char* shown;
    } cases[] = { { 0, false, nullptr }, { 0, true, "0" }, { 1, true, nullptr }, { 2, true, "0" } };
    for (const auto& c : cases) {
        appDefaults().setInteger(c.countMode, QStringLiteral("Item Count Mode"));
        appDefaults().setBool(c.showZero, QStringLiteral("Show Zero Item Counts"));
        const ZRMovieCell cell = cellOf(empty);
        if (c.shown)
            EXPECT_EQ(cell.status(), QString::fromLatin1(c.shown)) << c.countMode << c.showZero;
        else
            EXPECT_TRUE(cell.status().isEmpty()) << c.countMode << c.showZero;
        EXPECT_EQ(cell.percentage(), 0);
        EXPECT_FALSE(cell.canCancel());
    }
    // An expanded heading shows no count, a collapsed one its count.
    outline()->collapse(rowOf(temporary));
    EXPECT_EQ(cellOf(temporary).status(), "2");
    outline()->expand(rowOf(temporary));
    EXPECT_TRUE(cellOf(temporary).status().isEmpty());
}

TEST_F(ZRLibraryOutlineTest, TheCurrentMoviesPositionShowsInItsCollapsedAncestors)
{
    const ZRValue third = ZRLibraryContainer(season).rawChildren().objectAtIndex(2);
    // Choosing opens the movie: the third one gets a real clip.
    ASSERT_TRUE(writeClip(folder->path() + QStringLiteral("/E3.mov")));
    ASSERT_TRUE(controller->chooseMovieRepresentation(third, QUrl(), false, false, false));
    const QString arrow = rightTriangleArrowString();
    // The parent: "▸ 3 / 12", open or not.
    EXPECT_EQ(cellOf(season).status(), arrow + QStringLiteral(" 3 / 12"));
    outline()->expand(rowOf(library));
    outline()->expand(rowOf(movies));
    outline()->collapse(rowOf(series));
    const QChar dot(0x00B7);
    EXPECT_EQ(cellOf(series).status(), arrow + QStringLiteral(" 3 / 12 ") + dot + QStringLiteral(" 40"));
    appDefaults().setBool(true, QStringLiteral("Source List Arrows Reflect Current Movie Depth"));
    EXPECT_EQ(cellOf(series).status(), arrow + arrow + QStringLiteral(" 3 / 12 ") + dot + QStringLiteral(" 40"));
    EXPECT_EQ(cellOf(season).status(), arrow + QStringLiteral(" 3 / 12"));
    // Once open, the grandparent shows its plain count.
    outline()->expand(rowOf(series));
    EXPECT_EQ(cellOf(series).status(), "40");
    EXPECT_FALSE(cellOf(series).playing());
    EXPECT_TRUE(cellOf(third).playing());
    EXPECT_FALSE(cellOf(alpha).playing());

    // Without counts a collapsed ancestor shows the playing mark and no text.
    appDefaults().setBool(true, QStringLiteral("Hide Item Counts"));
    outline()->collapse(rowOf(series));
    EXPECT_TRUE(cellOf(series).playing());
    EXPECT_TRUE(cellOf(series).status().isEmpty());
    outline()->expand(rowOf(series));
    EXPECT_FALSE(cellOf(series).playing());
    EXPECT_FALSE(cellOf(comedy).playing());
}

TEST_F(ZRLibraryOutlineTest, ProgressAndTheCancelGlyphOnlyInTheirOwnStorage)
{
    tango->setMissing(true, false);
    ASSERT_TRUE(proxyIn(conversions).objectAs<ZRMovieRepresentationPrototype>()->isConverting());
    const ZRMovieCell converting = cellOf(proxyIn(conversions));
    EXPECT_TRUE(converting.canCancel());
    EXPECT_TRUE(converting.status().endsWith(QChar(0x2716)));
    EXPECT_FALSE(converting.image().isNull());
    EXPECT_TRUE(cellOf(proxyIn(downloads)).canCancel());
    // The same movies shown in an ordinary group: no glyph (the download keeps its
    // progress, the conversion follows the other rules).
    EXPECT_FALSE(cellOf(download).canCancel());
    EXPECT_FALSE(cellOf(download).status().contains(QChar(0x2716)));
    EXPECT_FALSE(cellOf(conversion).canCancel());
    EXPECT_TRUE(cellOf(conversion).status().isEmpty());
    EXPECT_EQ(cellOf(tango).status(), "?");

    // The highlighted glyph follows the movie's setting.
    download->userSettings().setBool(true, ZRMovieUserSettings::HighlightCancelButton);
    EXPECT_TRUE(cellOf(proxyIn(downloads)).isCancelButtonHighlighted());
    download->userSettings().removeObjectForKey(ZRMovieUserSettings::HighlightCancelButton);
}

TEST_F(ZRLibraryOutlineTest, DrawingRowsLeavesTheLibraryAsItIs)
{
    // A library without Downloads and Conversions storages; after its refresh one
    // movie starts downloading and another converting, as happens before the next
    // refresh comes.
    const auto noir = makeMovie(folder->path(), QStringLiteral("Noir"));
    const auto trip = makeMovie(folder->path(), QStringLiteral("Trip"));
    const ZRDictionary group = makeGroup(QStringLiteral("Films"), ZRArray { noir });
    const ZRDictionary ownLibrary = makeStorage(QStringLiteral("Library"), ZRArray { group });
    const ZRDictionary ownTemporary = makeStorage(QStringLiteral("Temporary"), ZRArray { trip });
    install(ZRArray { ownLibrary, ownTemporary });
    trip->setDownloadingMovieBeforePlaying(true);
    noir->setConversion(ZRDictionary { { "Preset", "Small" } });
    // Every row drawn, open and closed (a closed heading asks for its pie).
    outline()->expandAll();
    outline()->viewport()->repaint();
    EXPECT_FALSE(cellOf(trip).canCancel());
    cellOf(noir);
    outline()->collapseAll();
    outline()->viewport()->repaint();
    const ZRArray storages = controller->library();
    ASSERT_EQ(storages.count(), 2);
    EXPECT_TRUE(storages.objectAtIndex(0).isIdenticalTo(ownLibrary));
    EXPECT_TRUE(storages.objectAtIndex(1).isIdenticalTo(ownTemporary));
    trip->setDownloadingMovieBeforePlaying(false);
    noir->setConversion(ZRDictionary());
}

TEST_F(ZRLibraryOutlineTest, RenamesFollowTheRules)
{
    // A group takes the new name; an empty one leaves it as it was.
    controller->outlineViewSetObjectValueForTableColumnByItem(outline(), QStringLiteral("Sitcoms"), 0, comedy);
    EXPECT_EQ(comedy.stringForKey(QStringLiteral("Name")), "Sitcoms");
    controller->outlineViewSetObjectValueForTableColumnByItem(outline(), QStringLiteral("   "), 0, comedy);
    EXPECT_EQ(comedy.stringForKey(QStringLiteral("Name")), "Sitcoms");
    // A movie takes its display name.
    EXPECT_TRUE(controller->outlineViewCanEditItem(outline(), alpha));
    controller->outlineViewSetObjectValueForTableColumnByItem(outline(), QStringLiteral("First"), 0, alpha);
    EXPECT_EQ(alpha->displayName(), "First");
    // A storage section, a spacer and a downloading movie are not renamed.
    const ZRValue spacer = controller->visibleTopLevelItemsWithSpacers(true).firstObject();
    for (const ZRValue& item : { ZRValue(movies), spacer }) {
        EXPECT_FALSE(controller->outlineViewCanEditItem(outline(), item));
        EXPECT_FALSE(controller->outlineViewShouldEditTableColumnItem(outline(), 0, item));
        const QString before = controller->outlineViewObjectValueForTableColumnByItem(outline(), 0, item);
        controller->outlineViewSetObjectValueForTableColumnByItem(outline(), QStringLiteral("Renamed"), 0, item);
        EXPECT_EQ(controller->outlineViewObjectValueForTableColumnByItem(outline(), 0, item), before);
    }
    EXPECT_FALSE(controller->outlineViewCanEditItem(outline(), download));
    // The renames join one refresh on the next pass of the event loop, which lifts
    // their freeze.
    EXPECT_EQ(controller->selectionFreezeLevel(), 1);
    EXPECT_TRUE(waitUntil([&] { return !controller->isSelectionFrozen(); }));
}

// --- The outline view ---

TEST_F(ZRLibraryOutlineTest, RightClickSelectsOnlyWhatMayBeSelected)
{
    outline()->expand(rowOf(library));
    outline()->expand(rowOf(movies));
    controller->selectLibraryItem(series);
    const struct {
        const char* label;
        ZRValue item;
        bool selects;
    } cases[] = { { "heading", library, false }, { "spacer", controller->visibleTopLevelItemsWithSpacers(true).objectAtIndex(2), false },
        { "unselected group", comedy, true } };
    for (const auto& c : cases) {
        std::unique_ptr<QMenu> menu(outline()->menuForEvent(centreOf(c.item)));
        ASSERT_NE(menu, nullptr) << c.label;
        const ZRArray selected = controller->selectedLibraryItems();
        ASSERT_EQ(selected.count(), 1) << c.label;
        EXPECT_TRUE(selected.firstObject().isIdenticalTo(c.selects ? ZRValue(c.item) : ZRValue(series))) << c.label;
        EXPECT_EQ(representedObject(menu->menuAction()).isNil(), !c.selects) << c.label;
    }
}

TEST_F(ZRLibraryOutlineTest, TheCancelGlyphIsTrackedInTheRightmostFifteenPoints)
{
    outline()->expand(rowOf(downloads));
    const QRect frame = outline()->frameOfCellAtColumn(0, rowOf(proxyIn(downloads)));
    ASSERT_FALSE(frame.isEmpty());
    const QPoint inside(frame.right() - 7, frame.center().y());
    const QPoint outside(frame.right() - 40, frame.center().y());
    const auto highlighted = [&] { return download->userSettings().boolForKey(ZRMovieUserSettings::HighlightCancelButton); };
    QWidget* viewport = outline()->viewport();

    // Out and back in, released outside: nothing cancelled, the key gone.
    QTest::mousePress(viewport, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(highlighted());
    QTest::mouseMove(viewport, outside);
    QMouseEvent moveOut(QEvent::MouseMove, outside, viewport->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &moveOut);
    EXPECT_FALSE(highlighted());
    QMouseEvent moveIn(QEvent::MouseMove, inside, viewport->mapToGlobal(inside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &moveIn);
    EXPECT_TRUE(highlighted());
    QApplication::sendEvent(viewport, &moveOut);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, outside);
    EXPECT_FALSE(download->userSettings().containsKey(ZRMovieUserSettings::HighlightCancelButton));
    EXPECT_TRUE(download->isDownloading());
    EXPECT_TRUE(outline()->cancelTrackingItem().isNil());

    // Deactivation ends the tracking as a release outside.
    QTest::mousePress(viewport, Qt::LeftButton, {}, inside);
    ASSERT_FALSE(outline()->cancelTrackingItem().isNil());
    QEvent deactivate(QEvent::ActivationChange);
    QApplication::sendEvent(outline(), &deactivate);
    if (!outline()->isActiveWindow()) {
        EXPECT_TRUE(outline()->cancelTrackingItem().isNil());
        EXPECT_FALSE(download->userSettings().containsKey(ZRMovieUserSettings::HighlightCancelButton));
        EXPECT_TRUE(download->isDownloading());
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, outside);

    // Released inside: the download is cancelled.
    QTest::mousePress(viewport, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(download->isDownloading());
    EXPECT_FALSE(download->userSettings().containsKey(ZRMovieUserSettings::HighlightCancelButton));

    // A downloading movie in an ordinary group starts no tracking.
    appDefaults().setInteger(1, QStringLiteral("Source List Display Mode"));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    alpha->setDownloadingMovieBeforePlaying(true);
    outline()->expand(rowOf(library));
    outline()->expand(rowOf(movies));
    outline()->expand(rowOf(comedy));
    const QRect groupFrame = outline()->frameOfCellAtColumn(0, rowOf(alpha));
    ASSERT_FALSE(groupFrame.isEmpty());
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(groupFrame.right() - 7, groupFrame.center().y()));
    EXPECT_TRUE(outline()->cancelTrackingItem().isNil());
    EXPECT_FALSE(alpha->userSettings().containsKey(ZRMovieUserSettings::HighlightCancelButton));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(groupFrame.right() - 7, groupFrame.center().y()));
    EXPECT_TRUE(alpha->isDownloading());
}

TEST_F(ZRLibraryOutlineTest, ArrowKeysExpandAndCollapseOneSelectedRow)
{
    outline()->expand(rowOf(library));
    outline()->expand(rowOf(movies));
    controller->selectLibraryItem(series);
    outline()->setFocus();
    QTest::keyClick(outline(), Qt::Key_Right);
    EXPECT_TRUE(outline()->isExpanded(rowOf(series)));
    QTest::keyClick(outline(), Qt::Key_Left);
    EXPECT_FALSE(outline()->isExpanded(rowOf(series)));
    // A childless row: Left has the standard meaning (to the parent), nothing opens.
    controller->selectLibraryItem(comedy);
    QTest::keyClick(outline(), Qt::Key_Right);
    EXPECT_FALSE(outline()->isExpanded(rowOf(comedy)));
}

TEST_F(ZRLibraryOutlineTest, DeleteKeysBeepWithNothingDeletableAndReturnKeepsTheRenamedRow)
{
    outline()->expand(rowOf(library));
    outline()->expand(rowOf(movies));
    outline()->selectionModel()->clearSelection();
    outline()->setFocus();
    ASSERT_FALSE(outline()->canDeleteSelection());
    QTest::keyClick(outline(), Qt::Key_Delete); // beeps, deletes nothing
    EXPECT_TRUE(holds(ZRLibraryContainer(movies).rawChildren(), comedy));

    outline()->selectAndRenameItem(comedy);
    QPointer<QLineEdit> editor = outline()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), "Comedy");
    editor->setText(QStringLiteral("Farce"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(!editor || !editor->isVisible()); // the edit ended, no other row's began
    EXPECT_EQ(comedy.stringForKey(QStringLiteral("Name")), "Farce");
    EXPECT_TRUE(waitUntil([&] { return !controller->isSelectionFrozen(); }));
    const ZRArray selected = controller->selectedLibraryItems();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_TRUE(selected.firstObject().isIdenticalTo(comedy));
    EXPECT_TRUE(outline()->hasFocus() || !outline()->isActiveWindow());
}

TEST_F(ZRLibraryOutlineTest, PaintingConfiguresOnlyTheShownRows)
{
    // Many groups: only those in view are configured when the outline paints.
    ZRArray groups = ZRLibraryContainer(movies).rawChildren();
    for (int number = 0; number < 500; ++number)
        groups.addObject(makeGroup(QStringLiteral("Group %1").arg(number), ZRArray::create()));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    outline()->expand(rowOf(library));
    outline()->expand(rowOf(movies));
    const qint64 before = ZRMovieCellDelegate::numberOfConfiguredCells();
    outline()->viewport()->repaint();
    const qint64 configured = ZRMovieCellDelegate::numberOfConfiguredCells() - before;
    EXPECT_GT(configured, 0);
    EXPECT_LT(configured, outline()->viewport()->height() / 10 + 5);
}

// The main window as a user sees it, flat and classic: headings, counts, the
// current movie's position and playing mark, a download's cancel glyph, the pie
// of the Conversions heading and the search scope bar. Saved only under Xvfb
// (scripts/screenshot); the assertions hold everywhere.
TEST_F(ZRLibraryOutlineTest, TheMainWindowAsShown)
{
    controller->mainWindow()->resize(1100, 650);
    outline()->expand(rowOf(library));
    outline()->expand(rowOf(movies));
    outline()->expand(rowOf(downloads));
    outline()->collapse(rowOf(conversions));
    controller->setLongTermNumberOfConversions(4); // one of four left: a pie
    // The browser shows a group with a search and its scope bar.
    controller->selectLibraryItem(comedy);
    controller->searchField()->setText(QStringLiteral("a"));
    controller->updateSearchResults();
    EXPECT_TRUE(controller->groupScopeBar()->isVisibleTo(controller->mainWindow()));
    EXPECT_GT(cellOf(conversions).percentage(), 0);
    EXPECT_TRUE(cellOf(proxyIn(downloads)).canCancel());
    for (const bool flat : { true, false }) {
        appDefaults().setBool(flat, QStringLiteral("ZRFlatUserInterfaceDrawing"));
        controller->mainWindow()->update();
        ZRSaveScreenshot(flat ? QStringLiteral("outline-search-flat") : QStringLiteral("outline-search-classic"));
    }
    // A current movie: its position in the collapsed ancestors, the playing mark;
    // in single window mode the player takes the browser's place.
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    outline()->collapse(rowOf(series));
    const ZRValue third = ZRLibraryContainer(season).rawChildren().objectAtIndex(2);
    controller->chooseMovieRepresentation(third, QUrl(), false, false, false);
    controller->updateUserInterface();
    EXPECT_FALSE(cellOf(series).status().isEmpty());
    for (const bool flat : { true, false }) {
        appDefaults().setBool(flat, QStringLiteral("ZRFlatUserInterfaceDrawing"));
        controller->mainWindow()->update();
        ZRSaveScreenshot(flat ? QStringLiteral("outline-playing-flat") : QStringLiteral("outline-playing-classic"));
    }
}
