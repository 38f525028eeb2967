// The group list with the real controller and main window: what its cells show,
// edits in place, stars, header clicks, double clicks, the empty state, the context
// menu's selection and its columns.

#include "app/ZRAppTestFixture.h"

#include "browser/ZRGroupTableView.h"
#include "browser/table/ZRTableCellDelegate.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "kit/events/ZRCurrentEvent.h"
#include "library/items/ZRLibraryContainer.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "support/ZRScreenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Drives the group list through the real controller, starting each test from a library of one
// storage, one section and two groups, with the four-movie group shown. Tests find a row by the
// movie's identity, because a sort or a refresh can move it, and find a cell by its column's
// identifier. Input goes in as mouse and key events, model edits or direct controller calls, and
// results are read back from the model's roles, the movies and the files on disk. Some effects
// arrive later through the event loop, so those checks wait. TearDown leaves the controller with
// an empty library for the next test.
class ZRGroupListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, since it would otherwise wipe the two values set below it.
        ZRTestEnvironment::resetUserDefaults();
        appDefaults().setInteger(0, QStringLiteral("Group Content Display Mode"));
        appDefaults().setBool(true, QStringLiteral("Do Not Play On Open"));
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // Real clips: a movie chosen stays the current one only when it opens.
        for (const char* name : { "Casablanca", "Metropolis", "Nosferatu", "Vertigo" }) {
            writeClip(folder->path() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".mov"));
            // Tests name movies by this order: 0 Casablanca, 1 Metropolis, 2 Nosferatu, 3 Vertigo.
            // That is not their row, which depends on the list's sorting and comes from rowOf().
            movies.append(makeMovie(folder->path(), QString::fromLatin1(name)));
        }
        ZRArray children = ZRArray::create();
        for (const auto& movie : movies)
            children.addObject(movie);
        drama = makeGroup(QStringLiteral("Drama"), children);
        empty = makeGroup(QStringLiteral("Nothing"), ZRArray::create());
        ZRDictionary section = makeGroup(QStringLiteral("Movies"), ZRArray { drama, empty });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { section }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        controller->mainWindow()->resize(900, 500);
        controller->mainWindow()->show();
        show(drama);
    }
    void TearDown() override
    {
        // The hook goes first: a test may have installed one that captures a local variable by
        // reference, and that variable is gone by now, so a refresh set off by the lines below
        // must not reach it.
        controller->setRefreshInterfaceHook(nullptr);
        // The temporary folder is deleted with the fixture, after this method, so the current
        // movie is let go while its clip still exists.
        controller->chooseNoMovie();
        // Releases until the controller reports no freeze, so a test that stopped early with
        // several outstanding does not leave a frozen selection to the next one.
        while (controller->isSelectionFrozen())
            controller->releaseFrozenSelections();
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // Selects the group in the library and then updates the interface directly, so a caller can
    // read the group's rows from the model as soon as this returns.
    void show(const ZRDictionary& group)
    {
        controller->selectLibraryItem(group);
        controller->updateUserInterface();
    }
    ZRGroupTableView* list() { return qobject_cast<ZRGroupTableView*>(controller->groupList()); }
    ZRTableDataSourceModel* model() { return list()->tableModel(); }
    // Looked up on each call because columns can be added while a test runs. A result of 0 or more
    // means the column exists.
    int columnOf(const char* identifier) { return model()->columnWithIdentifier(QString::fromLatin1(identifier)); }
    QModelIndex cell(int row, const char* identifier) { return model()->index(row, columnOf(identifier)); }
    // Reads what the delegate would draw without painting anything. An invalid cell gives a
    // default-made appearance instead of a failure, so tests check the row or column first where
    // it could be absent.
    ZRTableCellAppearance appearance(int row, const char* identifier)
    {
        return cell(row, identifier).data(ZRTableCellAppearanceRole).value<ZRTableCellAppearance>();
    }
    // Sends one event straight to the viewport, where an item view takes its mouse input, and
    // returns once it has been handled. The last button argument is what is still held after the
    // event: nothing for a release, the left button for a press or double click.
    void sendMouse(QEvent::Type type, const QPoint& at)
    {
        QMouseEvent event(type, at, list()->viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &event);
    }
    // The row of a movie in the list as shown now.
    int rowOf(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie)
    {
        // Fetched anew on each call, so the answer fits the current order. A row kept in a
        // variable goes stale once a refresh reorders the list; -1 means the movie is not shown.
        const ZRArray items = controller->groupMovieItems();
        for (qsizetype row = 0; row < items.count(); ++row) {
            if (ZRLibraryItemIdentity(items.objectAtIndex(row)) == ZRLibraryItemIdentity(ZRValue(movie)))
                return int(row);
        }
        return -1;
    }

    // Borrowed from controllerWithMainWindow(), so the fixture does not delete it; whatever a test
    // changes in it has to be undone in TearDown.
    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    ZRDictionary drama, empty;
};
} // namespace

TEST_F(ZRGroupListTest, CellsShowTheShownGroupsMoviesInPlace)
{
    ASSERT_TRUE(list());
    ASSERT_EQ(model()->rowCount(), 4);
    // Rated after the list was shown and with no refresh in between: the cells read the movie when
    // they are asked for data. The index column counts from 1, so a movie in row 1 shows "2".
    movies.at(1)->setRating(qint64(4));
    const int metropolis = rowOf(movies.at(1));
    ASSERT_GE(metropolis, 0);
    const struct {
        const char* column;
        QString shown;
    } cases[] = { { "GroupListIndex", QString::number(metropolis + 1) }, { "GroupListName", QStringLiteral("Metropolis") },
        { "GroupListRating", QStringLiteral("4") }, { "GroupListTime", QStringLiteral("1:00") } };
    for (const auto& c : cases)
        EXPECT_EQ(cell(metropolis, c.column).data().toString(), c.shown) << c.column;
    EXPECT_EQ(cell(metropolis, "GroupListName").data(Qt::ToolTipRole).toString(), movies.at(1)->toolTip());
    EXPECT_EQ(list()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(list()->verticalHeader()->defaultSectionSize(), 18);
}

TEST_F(ZRGroupListTest, TheNameCellShowsPlayingMissingAndDownloadingMovies)
{
    const int casablanca = rowOf(movies.at(0)), metropolis = rowOf(movies.at(1)), nosferatu = rowOf(movies.at(2));
    ASSERT_TRUE(controller->chooseMovieRepresentation(movies.at(0), QUrl(), false, false, false));
    movies.at(1)->setMissing(true, false);
    movies.at(2)->setDownloadingMovieBeforePlaying(true);
    EXPECT_TRUE(appearance(casablanca, "GroupListName").playing);
    EXPECT_FALSE(appearance(metropolis, "GroupListName").playing);
    // A missing movie's name is dark red, and light red once its row is selected. With the second
    // argument of setMissing true it takes the disabled text colour instead, even though the row
    // is still selected.
    EXPECT_EQ(appearance(metropolis, "GroupListName").textColor, QColor::fromRgbF(0.65f, 0, 0));
    list()->selectRows({ metropolis });
    EXPECT_EQ(appearance(metropolis, "GroupListName").textColor, QColor::fromRgbF(1.0f, 0.8f, 0.8f));
    movies.at(1)->setMissing(true, true);
    EXPECT_EQ(appearance(metropolis, "GroupListName").textColor,
        list()->palette().color(QPalette::Disabled, QPalette::Text));
    const ZRTableCellAppearance downloading = appearance(nosferatu, "GroupListName");
    EXPECT_FALSE(downloading.playing);
    EXPECT_EQ(downloading.status, movies.at(2)->shortDownloadStatus());
    EXPECT_FALSE(downloading.canCancel);
    // No name edit while downloading; tag and name columns otherwise.
    EXPECT_FALSE(controller->tableViewCanEditColumnWithIdentifierRow(list(), "GroupListName", nosferatu));
    EXPECT_TRUE(controller->tableViewCanEditColumnWithIdentifierRow(list(), "GroupListName", casablanca));
    EXPECT_TRUE(controller->tableViewCanEditColumnWithIdentifierRow(list(), "AccessoryTagListName: genre", casablanca));
    EXPECT_FALSE(controller->tableViewCanEditColumnWithIdentifierRow(list(), "GroupListTime", casablanca));
    // Whether a cell may be edited is asked in two ways. The name of the downloading movie is
    // refused above, while its rating column still answers yes here, so its stars can be set
    // during the download.
    EXPECT_TRUE(controller->tableViewShouldEditTableColumnRow(list(), "GroupListRating", nosferatu)) << "stars are clicked";
    // The index is faint unless its row is selected.
    EXPECT_EQ(appearance(casablanca, "GroupListIndex").textColor, QColor::fromRgbF(0, 0, 0, 0.4f));
    // Metropolis is still selected from the colour checks above, which is why its index has the
    // full text colour while Casablanca's is black at 40 percent.
    EXPECT_EQ(appearance(metropolis, "GroupListIndex").textColor, list()->palette().color(QPalette::Active, QPalette::Text));
    controller->chooseNoMovie();
}

TEST_F(ZRGroupListTest, ASelectedRowDrawsItsNameLightAsItsOtherCells)
{
    const int row = rowOf(movies.at(2));
    list()->selectRows({ row });
    // The text of a cell: its light and its dark pixels on the row's highlight.
    const auto inks = [&](const char* column) {
        QRect text = list()->visualRect(cell(row, column));
        // Moving the left edge keeps the right one, so the width shrinks by 22 before the next
        // line caps it. A cell 200 wide gives 178 and then 60, while a narrow one stays within its
        // own bounds.
        text.setLeft(text.left() + 22); // past the name cell's icon
        text.setWidth(qMin(text.width(), 60));
        const QImage image = list()->viewport()->grab(text).toImage();
        int light = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int gray = qGray(image.pixel(x, y));
                // Each comparison adds 0 or 1. Grays from 80 to 200 count as neither, which leaves
                // out the blended edges of the letters and a highlight of middling brightness.
                light += gray > 200;
                dark += gray < 80;
            }
        }
        return std::pair { light, dark };
    };
    // The selection is drawn in one colour with the focus and may be drawn in another without it,
    // so the text must be light in both cases. Focusing the library list takes the focus away
    // while the row stays selected.
    for (const bool focused : { true, false }) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        if (focused)
            list()->setFocus();
        else
            controller->libraryList()->setFocus();
        QApplication::processEvents();
        for (const char* column : { "GroupListName", "GroupListTime" }) {
            const auto [light, dark] = inks(column);
            // More than 10 light pixels prove that text was drawn at all; without this, an empty
            // cell would pass the check for no dark pixels.
            EXPECT_GT(light, 10) << column;
            EXPECT_EQ(dark, 0) << column;
        }
    }
}

TEST_F(ZRGroupListTest, StarsAreHighlightedWhenRatedOrSelectedAndADragRefreshesOnce)
{
    const int row = rowOf(movies.at(3));
    EXPECT_FALSE(appearance(row, "GroupListRating").highlighted);
    movies.at(3)->setRating(qint64(2));
    EXPECT_TRUE(appearance(row, "GroupListRating").highlighted);
    // Back to no stars, so that the highlight checked next can come only from the selection.
    movies.at(3)->setRating(qint64(0));
    list()->selectRows({ row });
    EXPECT_TRUE(appearance(row, "GroupListRating").highlighted);

    int refreshes = 0;
    controller->setRefreshInterfaceHook([&refreshes] { ++refreshes; });
    list()->setFocus();
    const QRect stars = list()->visualRect(cell(row, "GroupListRating"));
    const QRectF frame = ZRTableCellDelegate::ratingFrameForRect(stars);
    // The fraction runs across the frame of the five stars, not the whole cell. Each star takes
    // 0.2 of it, so 0.15 falls in the first star, 0.75 in the fourth and 0.95 in the fifth, giving
    // ratings 1, 4 and 5.
    const auto at = [&](double fraction) { return QPoint(int(frame.left() + frame.width() * fraction), stars.center().y()); };
    QTest::mousePress(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at(0.15));
    EXPECT_EQ(movies.at(3)->rating().intValue(), 1);
    for (double fraction : { 0.35, 0.55, 0.75 }) {
        // A move has no button of its own, so the first button argument is empty and the second
        // carries the held left button, which marks the move as part of a drag.
        QMouseEvent move(QEvent::MouseMove, at(fraction), list()->viewport()->mapToGlobal(at(fraction)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list()->viewport(), &move);
    }
    EXPECT_EQ(movies.at(3)->rating().intValue(), 4) << "the rating follows the pointer";
    // Runs the event loop for a moment, so a refresh queued by the press or the moves would be
    // counted before the check for zero.
    QTest::qWait(30);
    EXPECT_EQ(refreshes, 0) << "no refresh while dragging";
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, at(0.95));
    EXPECT_EQ(movies.at(3)->rating().intValue(), 5);
    EXPECT_TRUE(waitUntil([&] { return refreshes == 1; }, 2000));
    // The wait above ends at the first refresh; these further 30 milliseconds give a second one
    // the time to show up in the count.
    QTest::qWait(30);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(list()->selectionModel()->isRowSelected(rowOf(movies.at(3)), QModelIndex())) << "kept by the refresh";
    // The tint is 1 in an active window with the focus on the list and 2 otherwise. Both are
    // accepted because a test display may not activate the window.
    EXPECT_EQ(appearance(rowOf(movies.at(3)), "GroupListRating").tint, list()->isActiveWindow() && list()->hasFocus() ? 1 : 2);
}

TEST_F(ZRGroupListTest, OneHeaderTwiceTogglesTheDirectionAnotherKeepsIt)
{
    ZRLibraryContainer group(drama);
    controller->tableViewDidClickTableColumn(list(), columnOf("GroupListName"));
    EXPECT_EQ(group.sortCriterionAccordingToNonVolatileAncestor(nullptr, true), QStringLiteral("GroupListName"));
    // Only the change is tested, not a fixed direction, so the test does not depend on how the
    // group was sorted before the first click.
    const bool first = controller->groupListSortsDescending();
    controller->tableViewDidClickTableColumn(list(), columnOf("GroupListName"));
    EXPECT_EQ(controller->groupListSortsDescending(), !first);
    controller->tableViewDidClickTableColumn(list(), columnOf("GroupListTime"));
    EXPECT_EQ(controller->groupListSortsDescending(), !first) << "another column keeps the direction";
    EXPECT_EQ(group.sortCriterionAccordingToNonVolatileAncestor(nullptr, true), QStringLiteral("GroupListTime"));
    EXPECT_EQ(list()->horizontalHeader()->sortIndicatorSection(), columnOf("GroupListTime"));
    // The rows follow the criterion: names descending.
    controller->tableViewDidClickTableColumn(list(), columnOf("GroupListName"));
    // Coming from the time column, the click above kept the direction. If that was ascending, a
    // second click on the same header turns it, so the names end up descending either way and
    // Vertigo comes first.
    if (!controller->groupListSortsDescending())
        controller->tableViewDidClickTableColumn(list(), columnOf("GroupListName"));
    EXPECT_EQ(cell(0, "GroupListName").data().toString(), QStringLiteral("Vertigo"));
}

TEST_F(ZRGroupListTest, ADoubleClickChoosesTheMovieAndNeverEdits)
{
    const int row = rowOf(movies.at(2));
    // With the row already selected, the first click is one that would open the name editor if
    // left alone, so this checks that the second press prevents the edit.
    list()->selectRows({ row });
    list()->setFocus();
    const QPoint name = list()->visualRect(cell(row, "GroupListName")).center();
    // Press, release, and the second press as the window system reports it.
    sendMouse(QEvent::MouseButtonPress, name);
    sendMouse(QEvent::MouseButtonRelease, name);
    sendMouse(QEvent::MouseButtonDblClick, name);
    sendMouse(QEvent::MouseButtonRelease, name);
    // An editor opened by the first click would come only after a delay, so the check for none
    // waits until the double click interval has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(ZRLibraryItemIdentity(controller->currentMovieRepresentation()), ZRLibraryItemIdentity(ZRValue(movies.at(2))));
    EXPECT_FALSE(list()->currentEditor());
    controller->chooseNoMovie();
}

TEST_F(ZRGroupListTest, AClickOnTheSelectedRowsNameEditsItAndReturnKeepsTheRow)
{
    const int row = rowOf(movies.at(0));
    list()->selectRows({ row });
    list()->setFocus();
    const QPoint name = list()->visualRect(cell(row, "GroupListName")).center() + QPoint(40, 0);
    sendMouse(QEvent::MouseButtonPress, name);
    sendMouse(QEvent::MouseButtonRelease, name);
    // The editor does not open within the click itself, as a second press could still follow;
    // hence the wait.
    ASSERT_TRUE(waitUntil([&] { return list()->currentEditor() != nullptr; }, 3000));
    auto* field = qobject_cast<QLineEdit*>(list()->currentEditor());
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("Casablanca Remastered"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(movies.at(0)->displayName(), QStringLiteral("Casablanca Remastered"));
    // Asks the window for its focus widget instead of asking the list for hasFocus(), which would
    // be false whenever the window is not the active one.
    EXPECT_TRUE(waitUntil([&] { return list()->window()->focusWidget() == list(); }, 2000)) << "the list keeps the focus";
    EXPECT_TRUE(waitUntil([&] {
        // The new name can change the sorting, so the row is looked up on every try, and -1 is
        // ruled out before the selection is asked about it.
        const int now = rowOf(movies.at(0));
        return now >= 0 && list()->selectionModel()->isRowSelected(now, QModelIndex());
    }));
}

TEST_F(ZRGroupListTest, ARenameInTheListMovesTheFileInAnOrganisedLibraryNeverOverAnother)
{
    // An organised library folder whose Drama folder holds the group's files.
    const QString library = folder->path() + QStringLiteral("/Library Folder");
    const QString dramaFolder = library + QStringLiteral("/Drama/");
    appDefaults().setObject(library, QStringLiteral("Library Path"));
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> organised;
    ZRArray children = ZRArray::create();
    for (const char* name : { "Rebecca", "Notorious" }) {
        const QString title = QString::fromLatin1(name);
        // Each file contains its own first title, so after a rename its content tells which file
        // now lies at a path: Suspicion.mov must still read "Rebecca".
        writeFile(dramaFolder + title + QStringLiteral(".mov"), title.toUtf8());
        organised.append(makeMovie(library + QStringLiteral("/Drama"), title));
        children.addObject(organised.last());
    }
    drama = makeGroup(QStringLiteral("Drama"), children);
    ZRDictionary section = makeGroup(QStringLiteral("Movies"), ZRArray { drama });
    section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
    controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { section }) });
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    show(drama);
    ASSERT_EQ(model()->rowCount(), 2);

    // The edit as the list's editor commits it.
    const auto rename = [&](const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const QString& name) {
        const int row = rowOf(movie);
        // A failed assertion in here leaves only the lambda, not the test, so the checks after a
        // rename still run.
        ASSERT_GE(row, 0);
        ASSERT_TRUE(model()->setData(cell(row, "GroupListName"), name, Qt::EditRole));
    };
    rename(organised.at(0), QStringLiteral("Suspicion"));
    EXPECT_EQ(organised.at(0)->path(), dramaFolder + QStringLiteral("Suspicion.mov"));
    EXPECT_EQ(readFile(dramaFolder + QStringLiteral("Suspicion.mov")), QByteArray("Rebecca"));
    EXPECT_FALSE(QFileInfo::exists(dramaFolder + QStringLiteral("Rebecca.mov")));

    // A file bearing the new name stays as it is; the movie's file goes beside it.
    writeFile(dramaFolder + QStringLiteral("Spellbound.mov"), "someone else's");
    rename(organised.at(1), QStringLiteral("Spellbound"));
    EXPECT_EQ(readFile(dramaFolder + QStringLiteral("Spellbound.mov")), QByteArray("someone else's"));
    // The name Spellbound.mov is taken, so the file gets " 1" before its extension, while the
    // title checked below stays "Spellbound" without the number.
    EXPECT_EQ(organised.at(1)->path(), dramaFolder + QStringLiteral("Spellbound 1.mov"));
    EXPECT_EQ(readFile(dramaFolder + QStringLiteral("Spellbound 1.mov")), QByteArray("Notorious"));
    EXPECT_FALSE(QFileInfo::exists(dramaFolder + QStringLiteral("Notorious.mov")));
    EXPECT_EQ(organised.at(1)->displayName(), QStringLiteral("Spellbound"));

    // The refresh the rename queued keeps both files where they are.
    EXPECT_TRUE(waitUntil([&] { return rowOf(organised.at(1)) >= 0 && model()->rowCount() == 2; }));
    // Both rows can be there before the queued refresh has run, so the loop gets 50 milliseconds
    // more before the files are checked again.
    QTest::qWait(50);
    EXPECT_EQ(readFile(dramaFolder + QStringLiteral("Spellbound.mov")), QByteArray("someone else's"));
    EXPECT_EQ(organised.at(1)->path(), dramaFolder + QStringLiteral("Spellbound 1.mov"));
    EXPECT_EQ(organised.at(0)->path(), dramaFolder + QStringLiteral("Suspicion.mov"));
}

TEST_F(ZRGroupListTest, TheEmptyListSaysEmptyOrNoMatches)
{
    show(empty);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(list()->emptyStateText(), QStringLiteral("Empty"));
    // The group is still empty; the search scope alone turns the text from "Empty" to "No
    // Matches". It is removed again so that the next check depends only on the group's own search.
    appDefaults().setObject(QStringLiteral("[All]"), QStringLiteral("Group Search Scope"));
    EXPECT_EQ(list()->emptyStateText(), QStringLiteral("No Matches"));
    appDefaults().removeObjectForKey(QStringLiteral("Group Search Scope"));
    // A group whose movies a search hides.
    show(drama);
    // The copy made here shares its content with drama, so the entry reaches the group being
    // shown. The text is worked out when asked for, with no refresh needed in between.
    ZRDictionary(drama).setObject(ZRDictionary { { "Searching", true } }, QStringLiteral("Search"));
    EXPECT_EQ(list()->emptyStateText(), QStringLiteral("No Matches"));
}

TEST_F(ZRGroupListTest, ARightClickSelectsAsTheMenuExpects)
{
    list()->selectRows({ 0, 1, 2 });
    const auto rightClick = [&](const QPoint& at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &event);
        // A menu the click opened can still be up after the event returns; it is closed so that
        // the next right click reaches the list without one in the way.
        for (QWidget* menu : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu*>(menu) && menu->isVisible())
                menu->close();
        }
    };
    rightClick(list()->visualRect(cell(1, "GroupListTime")).center());
    EXPECT_EQ(controller->selectedGroupListItems().count(), 3) << "a selected row keeps the selection";
    rightClick(list()->visualRect(cell(3, "GroupListTime")).center());
    EXPECT_EQ(controller->selectedGroupListItems().count(), 1);
    EXPECT_TRUE(list()->selectionModel()->isRowSelected(3, QModelIndex()));
    // Four rows of 18 pixels take up 72, so a point just above the viewport's bottom edge lies
    // below the last row.
    rightClick(QPoint(10, list()->viewport()->height() - 5));
    EXPECT_EQ(controller->selectedGroupListItems().count(), 0) << "outside the rows: none";
}

TEST_F(ZRGroupListTest, ColumnsAreMadeShownHiddenAndSurviveSavingAndRestoring)
{
    QAction counter(QStringLiteral("Play Count"));
    // The action carries the column's identifier as its represented object, and
    // toggleColumnVisibility() reads it from there. The first toggle makes the column, and later
    // ones hide or show it.
    setRepresentedObject(&counter, QStringLiteral("GroupListCounter"));
    list()->toggleColumnVisibility(&counter);
    const int made = columnOf("GroupListCounter");
    ASSERT_GE(made, 0);
    EXPECT_EQ(model()->column(made).minimumWidth, 30);
    EXPECT_EQ(list()->horizontalHeader()->sectionSize(made), 150);
    EXPECT_EQ(list()->horizontalHeader()->visualIndex(made), list()->horizontalHeader()->count() - 1) << "at the end";
    QAction genre(QStringLiteral("Genre"));
    setRepresentedObject(&genre, QStringLiteral("Genre"));
    list()->toggleColumnVisibility(&genre);
    // The plain tag name "Genre" becomes an identifier with a prefix and the name in lower case,
    // while the header keeps the spelling of the action.
    const int tag = columnOf("AccessoryTagListName: genre");
    ASSERT_GE(tag, 0);
    EXPECT_EQ(model()->headerData(tag, Qt::Horizontal).toString(), QStringLiteral("Genre"));
    // An unusual width, so that finding 111 again later can only mean it was kept, not that a
    // default was applied.
    list()->horizontalHeader()->resizeSection(tag, 111);
    // Hidden and shown again: the same column with its width.
    list()->toggleColumnVisibility(&genre);
    EXPECT_FALSE(list()->isColumnShown("AccessoryTagListName: genre"));
    list()->toggleColumnVisibility(&genre);
    EXPECT_EQ(columnOf("AccessoryTagListName: genre"), tag);
    EXPECT_EQ(list()->horizontalHeader()->sectionSize(tag), 111);

    // An edit of the tag column sets the tag named as the header shows it.
    controller->tableViewSetObjectValueForTableColumnRow(list(), QStringLiteral("Noir"), "AccessoryTagListName: genre", 0);
    EXPECT_EQ(cell(0, "AccessoryTagListName: genre").data().toString(), QStringLiteral("Noir"));

    // Stored with the counter column shown and the tag column at 111. The two changes that follow
    // make the list differ from the record, so the restore has something to undo in both.
    list()->storeTableColumns();
    list()->toggleColumnVisibility(&counter); // hidden now
    list()->horizontalHeader()->resizeSection(tag, 60);
    list()->restoreTableColumns();
    EXPECT_TRUE(list()->isColumnShown("GroupListCounter"));
    EXPECT_EQ(list()->horizontalHeader()->sectionSize(tag), 111);

    // A list that has not made the columns yet makes them from the stored record.
    ZRGroupTableView fresh;
    // The same autosave name leads this list to the record stored above. It starts with only two
    // columns, so the tag and counter columns can come only from that record.
    fresh.setAutosaveName(list()->autosaveName());
    fresh.setController(controller);
    fresh.setInitialColumns({ { "GroupListName", "Name", ZRTableCellKind::MovieCell, 200 },
        { "GroupListTime", "Time", ZRTableCellKind::Text, 60 } });
    fresh.restoreTableColumns();
    EXPECT_TRUE(fresh.isColumnShown("AccessoryTagListName: genre"));
    EXPECT_TRUE(fresh.isColumnShown("GroupListCounter"));
}

TEST_F(ZRGroupListTest, Screenshot)
{
    // Enough rows for the scroll bar and its corner button.
    for (int number = 1; number <= 40; ++number) {
        auto extra = makeMovie(folder->path(), QStringLiteral("Short %1").arg(number), 30 + number);
        extra->setRating(qint64(number % 6));
        // Added directly to the group's own child list, which is why the library is updated and
        // the group shown again before any row is looked up.
        ZRLibraryContainer(drama).rawChildren().addObject(extra);
    }
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    show(drama);
    movies.at(0)->setRating(qint64(3));
    movies.at(2)->setRating(qint64(5));
    movies.at(1)->setMissing(true, false);
    controller->chooseMovieRepresentation(movies.at(3), QUrl(), false, false, false);
    // The row is looked up after the update, as the 40 extra movies may have moved it. The picture
    // then shows a selected, a missing and a playing movie together.
    list()->selectRows({ rowOf(movies.at(2)) });
    list()->setFocus();
    QTest::qWait(50);
    ZRSaveScreenshot("group-list");
    controller->chooseNoMovie();
}
