// The main window's state: titles, status lines, buttons, the library pane, the
// minimum size, the progress sheet and the window delegate's answers.

#include "app/ZRAppTestFixture.h"

#include "app/ZRApplication.h"
#include "app/ZRButtonImage.h"
#include "app/ZRMainWindow.h"
#include "browser/ZRMovieOutlineView.h"
#include "browser/ZRSolomonShiftButton.h"
#include "library/items/ZRItemArray.h"
#include "library/items/ZRLibraryContainer.h"
#include "playback/ZRDedicatedPlayerWindow.h"
#include "playback/ZRMovieView.h"
#include "support/ZRWaitUntil.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class ZRWindowStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        shortMovie = makeMovie(folder->path(), QStringLiteral("Short"), 4.9);
        longMovie = makeMovie(folder->path(), QStringLiteral("Long"), 5.0);
        // The player opens the movies it shows.
        // The player opens the movies it shows (the fast buttons go by their lengths).
        for (const auto& [name, seconds] : { std::pair { "Short", 4 }, { "Long", 6 }, { "Third", 1 } })
            ASSERT_TRUE(writeClip(folder->path() + QStringLiteral("/%1.mov").arg(QLatin1String(name)), seconds));
        third = makeMovie(folder->path(), QStringLiteral("Third"), 90.0);
        shorts = makeGroup(QStringLiteral("Shorts"), ZRArray { shortMovie, longMovie, third });
        drama = makeGroup(QStringLiteral("Drama"), ZRArray { shorts });
        ZRDictionary movies = makeGroup(QStringLiteral("Movies"), ZRArray { drama });
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        temporary = makeStorage(QStringLiteral("Temporary"), ZRArray::create());
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { movies }), temporary });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        controller->mainWindow()->show();
        windowSize = controller->mainWindow()->size();
    }
    void TearDown() override
    {
        controller->chooseNoMovie();
        controller->setGroupItemsParent({});
        controller->setGroupMovieItems({});
        controller->setGroupSubgroupItems({});
        takePlayerOut();
        // The player sizes the window to the movies it shows.
        controller->mainWindow()->resize(windowSize);
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        ZRApplication::setTerminationObserver({});
    }

    // The player view in the main window's player container, as a shown movie has it.
    void putPlayerIn()
    {
        QWidget* container = controller->mainWindow()->playerContainer();
        controller->groupContainerView()->hide();
        controller->playerView()->setParent(container);
        controller->playerView()->setGeometry(container->rect());
        controller->playerView()->show();
    }
    void takePlayerOut()
    {
        QWidget* holder = controller->playbackControlView()->parentWidget();
        if (controller->playerView()->parentWidget() != holder)
            controller->playerView()->setParent(holder);
        controller->groupContainerView()->show();
    }
    QString status() { return controller->mainWindow()->statusText(); }

    ZRMainController* controller = nullptr;
    QSize windowSize;
    std::unique_ptr<QTemporaryDir> folder;
    std::shared_ptr<ZRMovieRepresentationOriginal> shortMovie, longMovie, third;
    ZRDictionary shorts, drama, temporary;
};
} // namespace

TEST_F(ZRWindowStateTest, TitlesNameTheMovieOrTheShownGroup)
{
    ZRMainWindow* window = controller->mainWindow();
    controller->updateWindowTitles();
    EXPECT_EQ(window->windowTitle(), "Movra");
    // With the library hidden the title names the shown group and its ancestors.
    controller->setGroupItemsParent(shorts);
    appDefaults().setBool(true, QStringLiteral("Hide Library"));
    controller->updateWindowTitles();
    // (The storage and the section show their roles' names.)
    const QString library = ZRLibraryContainer(controller->libraryStorage()).displayName();
    const QString movies = ZRLibraryContainer(controller->libraryStorageMoviesSection()).displayName();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Movra \u2014 %1 \u25B8 %2 \u25B8 Drama \u25B8 Shorts").arg(library, movies));
    appDefaults().setBool(false, QStringLiteral("Hide Library"));

    // A movie in the main window's player (single window mode) names it, with its file.
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    putPlayerIn();
    controller->chooseMovieRepresentation(ZRValue(third), {}, false, false, false);
    EXPECT_EQ(window->windowTitle(), "Third");
    EXPECT_EQ(window->windowFilePath(), third->path());
    appDefaults().setBool(true, QStringLiteral("Show Full Path In Main Window Title"));
    controller->updateWindowTitles();
    EXPECT_EQ(window->windowTitle(), third->readableLocationPrefixedByDisplayNameIfDifferent());
    appDefaults().setBool(true, QStringLiteral("Static Main Window Title"));
    controller->updateWindowTitles();
    EXPECT_EQ(window->windowTitle(), "Movra");
    EXPECT_TRUE(window->windowFilePath().isEmpty());
    // A movie whose player is in no window leaves the main window's title alone.
    takePlayerOut();
    appDefaults().setBool(false, QStringLiteral("Static Main Window Title"));
    controller->updateWindowTitles();
    EXPECT_EQ(window->windowTitle(), "Movra");
}

TEST_F(ZRWindowStateTest, WithoutSingleWindowModeTheDedicatedWindowNamesAndShowsTheMovie)
{
    ZRMainWindow* window = controller->mainWindow();
    appDefaults().setBool(false, QStringLiteral("Single Window Mode"));
    putPlayerIn();
    controller->chooseMovieRepresentation(ZRValue(third), {}, false, false, false);
    auto* dedicated = qobject_cast<ZRDedicatedPlayerWindow*>(controller->dedicatedPlayerWindow());
    ASSERT_TRUE(dedicated);
    // The player moved out of the main window into the dedicated one (where the
    // picture may ride in a child carrier window), and the browser came back.
    EXPECT_EQ(controller->playerView()->playerWindow(), dedicated);
    EXPECT_EQ(controller->playerView()->parentWidget(), dedicated->playerContainer());
    EXPECT_EQ(controller->groupContainerView()->window(), window);
    EXPECT_TRUE(dedicated->isVisible()) << "the window that plays is shown";
    // The dedicated window carries the movie's title and file; the main window
    // keeps the product's title.
    EXPECT_EQ(dedicated->windowTitle(), "Third");
    EXPECT_EQ(dedicated->windowFilePath(), third->path());
    EXPECT_EQ(window->windowTitle(), "Movra");
    EXPECT_TRUE(window->windowFilePath().isEmpty());
    // Its status line is the one that holds the player: the movie's info button.
    EXPECT_EQ(dedicated->statusText(), third->readableLocation());
    EXPECT_TRUE(dedicated->statusIsAction());
    EXPECT_NE(window->statusText(), third->readableLocation());

    // Single window mode again: the player comes back, the dedicated window hides
    // and the current movie stays.
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    controller->updateUserInterface();
    EXPECT_EQ(controller->playerView()->window(), window);
    EXPECT_FALSE(dedicated->isVisible());
    EXPECT_FALSE(controller->currentMovieRepresentation().isNil());
    EXPECT_EQ(window->windowTitle(), "Third");
    EXPECT_TRUE(window->statusIsAction());
}

TEST_F(ZRWindowStateTest, TheStatusLineCountsTheShownGroup)
{
    // A group shown in the list: its mode buttons are there, the list's on.
    controller->groupViewListModeButton()->show();
    controller->groupViewListModeButton()->setChecked(true);
    controller->setGroupItemsParent(shorts);
    const ZRArray items { shortMovie, longMovie, third };
    controller->setGroupMovieItems(items);
    controller->updateStatusFields();
    EXPECT_EQ(status(), "3 movies" + spacedParanthesizedDurationAndMovieFileSizeDescription(items));
    controller->setGroupMovieItems(ZRArray { third });
    controller->updateStatusFields();
    EXPECT_TRUE(status().startsWith(QStringLiteral("1 movie"))) << status().toStdString();

    // Subgroups in the grid: counted beside the movies, in the chosen order.
    controller->groupViewPreviewModeButton()->setChecked(true);
    ASSERT_FALSE(controller->groupViewListModeButton()->isChecked());
    controller->setGroupItemsParent(drama);
    controller->setGroupMovieItems(ZRArray::create());
    controller->setGroupSubgroupItems(ZRArray { shorts });
    controller->updateStatusFields();
    EXPECT_TRUE(status().startsWith(QStringLiteral("1 subgroup \u2014 3 movies"))) << status().toStdString();
    appDefaults().setInteger(1, QStringLiteral("Subgroup Previews Position"));
    controller->updateStatusFields();
    EXPECT_TRUE(status().startsWith(QStringLiteral("3 movies"))) << status().toStdString();
    EXPECT_TRUE(status().endsWith(QStringLiteral("\u2014 1 subgroup"))) << status().toStdString();
    appDefaults().setBool(true, QStringLiteral("Only Count Top-Level Children In Preview Mode"));
    controller->updateStatusFields();
    EXPECT_EQ(status(), "1 subgroup");
    controller->groupViewListModeButton()->setChecked(true);
}

TEST_F(ZRWindowStateTest, AnOnlineSearchCountsItsHiddenMatches)
{
    // 25 fetched matches, 5 of them without a duration (not shown), of 500 overall.
    ZRLibraryContainer online = ZRLibraryContainer::create(QStringLiteral("Search"));
    online.record().setObject(QStringLiteral("Online"), QStringLiteral("Online"));
    online.setQuery(QStringLiteral("cats"));
    ZRArray matches = ZRArray::create();
    for (int number = 0; number < 25; ++number)
        matches.addObject(makeMovie(folder->path(), QStringLiteral("match %1").arg(number), number < 20 ? 30.0 : 0.0));
    online.record().setObject(ZRDictionary { { "Query", "cats" }, { "YouTube Matches", ZRArray::create() },
                                  { "Vimeo Matches", matches }, { "Searching", false }, { "Search YouTube", false },
                                  { "Search Vimeo", true }, { "Vimeo Overall Count", 500 } },
        QStringLiteral("Search"));
    controller->setGroupItemsParent(online.record());
    controller->updateStatusFields();
    EXPECT_TRUE(status().startsWith(QStringLiteral("[5+] 20 of 495 movies"))) << status().toStdString();

    // While a search runs: three bullets.
    online.record().dictionaryForKey(QStringLiteral("Search")).setBool(true, QStringLiteral("Searching"));
    online.record().dictionaryForKey(QStringLiteral("Search")).setObject(ZRArray::create(), QStringLiteral("Vimeo Matches"));
    controller->updateStatusFields();
    EXPECT_EQ(status(), "\u2022\u2022\u2022");
}

TEST_F(ZRWindowStateTest, AMovieInThePlayerShowsItsLocationAsAButtonOrALink)
{
    controller->groupContainerView()->hide();
    putPlayerIn();
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    controller->chooseMovieRepresentation(ZRValue(third), {}, false, false, false);
    ZRMainWindow* window = controller->mainWindow();
    EXPECT_EQ(status(), third->readableLocation());
    EXPECT_TRUE(window->statusIsAction()); // opens the info panel
    // The choice counts the movie after the status was drawn; the next update shows it.
    controller->updateStatusFields();
    EXPECT_EQ(window->statusToolTip(), third->toolTip());
    appDefaults().setBool(true, QStringLiteral("Path Link Display Never Shows Info"));
    controller->updateStatusFields();
    EXPECT_FALSE(window->statusIsAction());
    EXPECT_EQ(window->statusLink(), third->path());
    EXPECT_EQ(window->statusToolTip(), "Show in Finder");
    appDefaults().setInteger(1, QStringLiteral("Path Link Display Mode"));
    controller->updateStatusFields();
    EXPECT_EQ(status(), "Third");
    EXPECT_EQ(window->statusToolTip(), third->readableLocation());
}

TEST_F(ZRWindowStateTest, FastButtonsHideForMoviesUnderFiveSecondsAndTheRowClosesUp)
{
    QAbstractButton* previous = controller->previousMovieButton();
    QAbstractButton* next = controller->nextMovieButton();
    const auto place = [&] { return std::pair { previous->x(), next->x() }; };
    controller->chooseMovieRepresentation(ZRValue(longMovie), {}, false, false, false);
    ASSERT_FALSE(controller->fastBackwardButton()->isHidden());
    const auto wide = place();
    // Three playable siblings: the previous and next buttons show.
    EXPECT_FALSE(previous->isHidden());
    EXPECT_EQ(previous->toolTip(), "Previous Movie");

    controller->chooseMovieRepresentation(ZRValue(shortMovie), {}, false, false, false);
    EXPECT_TRUE(controller->fastBackwardButton()->isHidden());
    EXPECT_TRUE(controller->fastForwardButton()->isHidden());
    EXPECT_FALSE(controller->fastForwardButton()->isEnabled());
    EXPECT_EQ(place(), std::pair(wide.first + previous->width(), wide.second - next->width()));
    // Hiding again moves nothing.
    controller->updateButtons();
    EXPECT_EQ(place(), std::pair(wide.first + previous->width(), wide.second - next->width()));

    controller->chooseMovieRepresentation(ZRValue(longMovie), {}, false, false, false);
    EXPECT_FALSE(controller->fastBackwardButton()->isHidden());
    EXPECT_EQ(place(), wide);

    // Without a movie nothing plays: the play switch and the slider hide.
    controller->chooseNoMovie();
    controller->updateButtons();
    EXPECT_TRUE(controller->playPauseSwitch()->isHidden());
    EXPECT_TRUE(controller->timeSlider()->isHidden());
    EXPECT_TRUE(previous->isHidden());
    EXPECT_EQ(buttonImageName(controller->cropButton()), "ZRCropOff");
}

TEST_F(ZRWindowStateTest, TheClearButtonFollowsTheTemporaryStorageAndTheSwitch)
{
    QAbstractButton* clear = controller->clearTemporaryStorageButton();
    QAbstractButton* visibility = controller->libraryListVisibilitySwitch();
    controller->updateButtons();
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(visibility->isHidden());
    const int x = clear->x();
    ZRLibraryContainer(temporary).rawChildren().addObject(makeMovie(folder->path(), QStringLiteral("Clip")));
    appDefaults().setBool(true, QStringLiteral("Hide Library"));
    controller->updateButtons();
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(clear->toolTip(), "Clear Temporary Storage");
    EXPECT_FALSE(visibility->isHidden());
    EXPECT_EQ(clear->x(), x + 15);
    controller->updateButtons();
    EXPECT_EQ(clear->x(), x + 15);
    appDefaults().setBool(false, QStringLiteral("Hide Library"));
    controller->updateButtons();
    EXPECT_EQ(clear->x(), x);
}

TEST_F(ZRWindowStateTest, HidingTheLibraryMovesThePlayerAreaOrResizesTheWindow)
{
    ZRMainWindow* window = controller->mainWindow();
    QWidget* area = window->playerContainer()->parentWidget();
    const int d = controller->libraryAddButton()->parentWidget()->width() + 1;
    const QRect shown = area->geometry();
    // With the browser shown the area covers the library.
    controller->togglePlaylistVisibility(nullptr);
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Hide Library")));
    EXPECT_EQ(area->geometry(), shown.adjusted(-d, 0, 0, 0));
    EXPECT_EQ(controller->libraryListVisibilitySwitch()->toolTip(), "Show Library");
    EXPECT_EQ(buttonImageName(controller->libraryListVisibilitySwitch()), "ZRListHidden");
    controller->togglePlaylistVisibility(nullptr);
    EXPECT_EQ(area->geometry(), shown);
    EXPECT_EQ(buttonImageName(controller->libraryListVisibilitySwitch()), "ZRListVisible");

    // With the player in the window, the window itself shrinks and grows by d.
    putPlayerIn();
    const int width = window->width();
    const int containerWidth = window->playerContainer()->width();
    controller->togglePlaylistVisibility(nullptr);
    EXPECT_EQ(window->width(), width - d);
    EXPECT_EQ(window->playerContainer()->width(), containerWidth);
    controller->togglePlaylistVisibility(nullptr);
    EXPECT_EQ(window->width(), width);
    EXPECT_EQ(window->playerContainer()->width(), containerWidth);
    // The minimum width keeps 150 points for the player.
    controller->updateMainWindowMinimumSizeAndLibraryListWidthConstraints();
    EXPECT_EQ(window->minimumWidth(), window->width() - containerWidth + 150);
    EXPECT_EQ(window->minimumHeight(), 120);
}

TEST_F(ZRWindowStateTest, APressInTheGrabStripOverAnotherViewDragsTheSplitHandle)
{
    ZRMainWindow* window = controller->mainWindow();
    ZRSolomonShiftButton* handle = window->solomonButton();
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->canShift());
    // A point of the strip outside the handle: another view there, or the window.
    const QRect strip = handle->additionalSolomonRectInWindowCoordinates(true);
    const QRect handleFrame(handle->mapTo(window, QPoint(0, 0)), handle->size());
    QPoint point;
    QWidget* under = nullptr;
    for (int y = strip.top(); y <= strip.bottom() && !under; y += 4) {
        for (int x = strip.left(); x <= strip.right() && !under; ++x) {
            if (handleFrame.contains(QPoint(x, y)))
                continue;
            QWidget* child = window->childAt(QPoint(x, y));
            under = child ? child : window;
            point = QPoint(x, y);
        }
    }
    ASSERT_TRUE(under) << "the handle covers the whole strip";
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(window, point));
    EXPECT_EQ(QWidget::mouseGrabber(), handle);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(window, point));
    // Outside the strip the press stays with the view under it.
    QAbstractScrollArea* library = controller->libraryList();
    QTest::mousePress(library->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NE(QWidget::mouseGrabber(), handle);
    QTest::mouseRelease(library->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(ZRWindowStateTest, TheProgressSheetShowsOverItsWindow)
{
    ZRMainController& c = *controller;
    c.setSystemEventTapEnabled(true);
    c.showProgressSheetWithStatus(QStringLiteral("Moving files"), true, c.mainWindow(), false);
    ASSERT_TRUE(c.isProgressSheetVisible());
    EXPECT_EQ(c.progressText()->text(), "Moving files");
    EXPECT_EQ(c.progressBar()->maximum(), 0); // indeterminate
    EXPECT_TRUE(c.progressCancelButton()->isHidden());
    EXPECT_FALSE(c.isSystemEventTapEnabled());
    EXPECT_EQ(c.progressPanel()->parentWidget(), c.mainWindow());
    // A second request while it shows changes nothing.
    c.showProgressSheetWithStatus(QStringLiteral("Other"), false, c.mainWindow(), true);
    EXPECT_EQ(c.progressText()->text(), "Moving files");
    // Its window is active again once it goes (the media keys need an active window).
    ASSERT_TRUE(ZRWaitUntil([&] { return QApplication::activeWindow() == c.progressPanel(); }, 3000));
    c.hideProgressSheetIfVisible();
    EXPECT_FALSE(c.isProgressSheetVisible());
    EXPECT_TRUE(c.isSystemEventTapEnabled());
    EXPECT_TRUE(ZRWaitUntil([&] { return QApplication::activeWindow() == c.mainWindow(); }, 3000));
    // A cancellable sheet ends by its Cancel button.
    c.showProgressSheetWithStatus(QString(), false, c.mainWindow(), true);
    EXPECT_TRUE(c.progressText()->text().isEmpty());
    EXPECT_EQ(c.progressBar()->maximum(), 100);
    ASSERT_FALSE(c.progressCancelButton()->isHidden());
    c.progressCancelButton()->click();
    EXPECT_FALSE(c.isProgressSheetVisible());
}

TEST_F(ZRWindowStateTest, ClosingTheMainWindowHidesItOrQuits)
{
    ZRMainWindow* window = controller->mainWindow();
    QList<QObject*> terminations;
    ZRApplication::setTerminationObserver([&](QObject* sender) { terminations.append(sender); });
    ZRLibraryContainer(temporary).rawChildren().addObject(makeMovie(folder->path(), QStringLiteral("Clip")));
    appDefaults().setBool(true, QStringLiteral("Forget Playlist On Close (Hidden)"));
    EXPECT_FALSE(window->close()); // the controller hides it itself
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(ZRLibraryContainer(temporary).rawChildren().isEmpty());
    EXPECT_TRUE(terminations.isEmpty());

    window->show();
    appDefaults().setBool(true, QStringLiteral("Quit On Close"));
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(terminations.size(), 1); // nothing active: no question
    window->show();
}

TEST_F(ZRWindowStateTest, AWindowSizedWhileHiddenShowsTheSizeItWasGiven)
{
    // A group is shown in the browser: the window's resizes store the container's
    // size as the custom size.
    ZRMainWindow* window = controller->mainWindow();
    QWidget* container = window->playerContainer();
    controller->setGroupItemsParent(shorts);
    ASSERT_EQ(container->window(), window);
    window->hide();
    QCoreApplication::processEvents();

    // Sized for the custom size twice while hidden, as the launch and then the
    // refresh that shows the remembered group do it.
    appDefaults().setObject(QStringLiteral("{900, 600}"), QStringLiteral("Custom Size"));
    for (int pass = 0; pass < 2; ++pass) {
        controller->resizeMainWindowForGroupViewing();
        EXPECT_EQ(container->size(), QSize(900, 600)) << "pass " << pass;
    }
    // The hidden library leaves its room to the browser.
    const int d = controller->libraryAddButton()->parentWidget()->width() + 1;
    controller->togglePlaylistVisibility(nullptr);
    EXPECT_EQ(container->size(), QSize(900 + d, 600));

    // Showing is no resize: the sizes stay, and so does the custom size.
    const QSize sized = window->size();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), sized);
    EXPECT_EQ(container->size(), QSize(900 + d, 600));
    EXPECT_EQ(container->mapTo(window, QPoint(container->width(), 0)).x(), window->width());
    EXPECT_EQ(appDefaults().stringForKey(QStringLiteral("Custom Size")), "{900, 600}");
    controller->togglePlaylistVisibility(nullptr);
}
