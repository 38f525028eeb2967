// The preferences window with the real controller: its toolbar, every control
// filled from the settings at first load and stored at a click, the side effects,
// the downloads-container pop-up and the blacklist sheet.

#include "app/ZRAppTestFixture.h"

#include "app/ZRApplicationInterfaceFiles.h"
#include "app/ZRButtonImage.h"
#include "app/preferences/ZRColorWell.h"
#include "app/preferences/ZRPreferenceControls.h"
#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "kit/windows/ZRPreferencesWindow.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <limits>

namespace {
// Fills the process's one controller with a small library and lets each test open the preferences
// window on it. The tree is Library > Movies > Comedy (with Alpha) and Drama > Shorts, then
// Temporary > Trip, then a smart group in a storage of its own. A test that needs a control filled
// from a setting must store the setting before showPreferences(), or delete the window and show it
// again. The helpers act as the user would, so that the controls' own handlers do the storing.
class ZRPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, because the window's controls take their state from the settings and would
        // otherwise show what an earlier test stored.
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        alpha = makeMovie(folder->path(), QStringLiteral("Alpha"));
        comedy = makeGroup(QStringLiteral("Comedy"), ZRArray { alpha });
        shorts = makeGroup(QStringLiteral("Shorts"), ZRArray::create());
        drama = makeGroup(QStringLiteral("Drama"), ZRArray { shorts });
        movies = makeGroup(QStringLiteral("Movies"), ZRArray { comedy, drama });
        // Makes this group the Movies section of the library; the downloads pop-up test expects
        // its groups to be listed under it.
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        ZRDictionary smart = makeGroup(QStringLiteral("Everything"), ZRArray::create());
        smart.setBool(true, QStringLiteral("Smart"));
        trip = makeGroup(QStringLiteral("Trip"), ZRArray::create());
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { movies }),
            makeStorage(QStringLiteral("Temporary"), ZRArray { trip }),
            makeStorage(QStringLiteral("Smart Groups"), ZRArray { smart }) });
        // Follows setLibrary here and in TearDown, so that the interface does not go on showing
        // the tree it had before.
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // Fixed names in place of the exporters of the machine. "iPhone" is deliberately not the
        // first, so a preselection by position would be noticed.
        controller->setExportComponentNamesForTesting(
            [] { return QStringList { QStringLiteral("Web"), QStringLiteral("iPhone"), QStringLiteral("AVI") }; });
        // Moving files into the library folder asks first: the user declines.
        controller->setLibraryAlertRunner(
            [](const QString&, const QString&, const QStringList& buttons) { return int(buttons.size()) - 1; });
    }
    // The controller outlives the test, so what was set on it is undone here. Some tests end with
    // the window already deleted; the delete then relies on preferencesWindow() giving null.
    void TearDown() override
    {
        // The window is kept for the process; a test that fills it anew drops it.
        delete controller->preferencesWindow();
        // Tests set hooks that hold a reference to a local counter. Left in place, such a hook
        // would write to a variable that is gone.
        controller->setRefreshInterfaceHook({});
        controller->setLibraryAlertRunner({});
        controller->setExportComponentNamesForTesting({});
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    void showPreferences()
    {
        controller->showPreferences(nullptr);
        ASSERT_NE(controller->preferencesWindow(), nullptr);
    }
    // Finds a control by its outlet name. A missing control or one of another class fails the test
    // and gives null; the failure is not fatal, since a function with a return value cannot use
    // ASSERT.
    template <class T>
    T* control(const QString& name)
    {
        auto* widget = qobject_cast<T*>(controller->preferencesControl(name));
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Shows the control's section, so that a click reaches it.
    void showSectionOf(QWidget* widget)
    {
        QStackedWidget* tabs = controller->preferencesTabView();
        // Climbs from the control to the ancestor that is a direct page of the tab view. For a
        // widget outside the tabs the loop runs out and the section stays as it is.
        for (QWidget* page = widget; page; page = page->parentWidget()) {
            if (page->parentWidget() == tabs) {
                tabs->setCurrentWidget(page);
                break;
            }
        }
    }
    void click(QAbstractButton* button)
    {
        showSectionOf(button);
        // Near the left edge, where a check box or radio button has its mark. Such a button can be
        // wider than its label, and a click in the empty part at its middle would not count.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    void choose(QComboBox* popUp, int index)
    {
        // Qt sends activated() only for a choice by the user, not for setCurrentIndex(), so it is
        // emitted by hand. The index is set first, for a handler that asks the pop-up for its
        // current item.
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::shared_ptr<ZRMovieRepresentationOriginal> alpha;
    ZRDictionary movies, comedy, drama, shorts, trip;
};

// Picks the rows of the preference table that follow one of the given rules, in the table's order.
// Tests that go through it cover a newly added row without being changed.
QList<ZRPreferenceControl> rowsOf(std::initializer_list<ZRPreferenceRule> rules)
{
    QList<ZRPreferenceControl> rows;
    for (const ZRPreferenceControl& row : ZRPreferenceControls())
        if (std::find(rules.begin(), rules.end(), row.rule) != rules.end())
            rows.append(row);
    return rows;
}
} // namespace

TEST_F(ZRPreferencesTest, TheToolbarSelectsTheSectionsAndFitsTheWindow)
{
    showPreferences();
    QToolBar* toolbar = controller->preferencesToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->objectName(), "Preferences Toolbar 4013");
    EXPECT_FALSE(toolbar->isMovable());
    QStringList identifiers, labels;
    for (QAction* item : toolbar->actions()) {
        identifiers << item->objectName();
        labels << item->text();
        EXPECT_FALSE(item->icon().isNull()) << item->objectName().toStdString();
    }
    EXPECT_EQ(identifiers, (QStringList { "General", "Appearance", "Controls", "Library", "iLife", "Advanced", "Updates" }));
    // The label need not be the identifier: the item at index 4 is "iLife" to the code and
    // "External Media" to the user.
    EXPECT_EQ(labels.at(4), "External Media");
    EXPECT_EQ(controller->preferencesTabView()->currentWidget()->objectName(), "General");

    // Each item shows its section, and the window ends 20 points below its lowest control.
    for (QAction* item : toolbar->actions()) {
        item->trigger();
        QWidget* section = controller->preferencesTabView()->currentWidget();
        EXPECT_EQ(section->objectName(), item->objectName());
        // Takes the bottom edges of the direct children in window coordinates and skips hidden
        // ones. If the lowest control ends at 480, the window must be 500 high.
        int lowest = 0;
        for (QWidget* child : section->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                lowest = std::max(lowest, child->mapTo(controller->preferencesWindow(), QPoint(0, child->height())).y());
        EXPECT_EQ(controller->preferencesWindow()->height() - lowest, 20) << item->objectName().toStdString();
    }
    // An item of no section gets no label and changes nothing.
    QAction* stray = controller->toolbarItemForItemIdentifier(toolbar, QStringLiteral("Elsewhere"), false);
    EXPECT_TRUE(stray->text().isEmpty());
    stray->trigger();
    // "Updates" was the last item triggered in the loop, so it must still be showing.
    EXPECT_EQ(controller->preferencesTabView()->currentWidget()->objectName(), "Updates");
}

// Both values are needed: a control that ignores its setting and merely starts in the right state
// would pass one of the two rounds.
TEST_F(ZRPreferencesTest, EveryControlShowsTheSettingStoredBeforeTheFirstLoad)
{
    // Twice: once with every switch's key YES (and the last item of every pop-up),
    // once with every key NO (and the first item).
    for (const bool keyValue : { true, false }) {
        for (const ZRPreferenceControl& row : rowsOf({ ZRPreferenceRule::OnWhenKey, ZRPreferenceRule::OnWhenNotKey }))
            appDefaults().setBool(keyValue, row.key);
        // "Quit On Close" holds the pause-on-close switch on; it has its own test.
        appDefaults().setBool(false, QStringLiteral("Quit On Close"));
        // Pop-ups: remember each one's chosen item by tag or index once built.
        showPreferences();
        // The first window of each round serves only to learn the pop-ups' items. Their expected
        // positions are kept here, since the widgets go away with that window.
        QHash<QString, int> expectedIndex;
        for (const ZRPreferenceControl& row : rowsOf({ ZRPreferenceRule::ItemWithTag, ZRPreferenceRule::ItemAtIndex })) {
            QComboBox* popUp = control<QComboBox>(row.outlet);
            // The last item in the YES round and the first in the NO round. What is stored for it
            // is the item's tag or its position, depending on the row's rule.
            const int index = keyValue ? popUp->count() - 1 : 0;
            expectedIndex.insert(row.outlet, index);
            appDefaults().setInteger(
                row.rule == ZRPreferenceRule::ItemWithTag ? popUp->itemData(index).toInt() : index, row.key);
        }
        // The controls are filled when the window is built, so the settings written above show
        // only in a new one.
        delete controller->preferencesWindow();
        showPreferences();
        for (const ZRPreferenceControl& row : ZRPreferenceControls()) {
            // These two depend on each other, and the key "Quit On Close" was forced to NO above,
            // so the round's value does not hold for them.
            if (row.outlet == QLatin1String("quitOnCloseSwitch") || row.outlet == QLatin1String("pauseOnCloseSwitch"))
                continue;
            switch (row.rule) {
            case ZRPreferenceRule::OnWhenKey:
                EXPECT_EQ(control<QAbstractButton>(row.outlet)->isChecked(), keyValue) << row.outlet.toStdString();
                break;
            case ZRPreferenceRule::OnWhenNotKey:
                EXPECT_EQ(control<QAbstractButton>(row.outlet)->isChecked(), !keyValue) << row.outlet.toStdString();
                break;
            case ZRPreferenceRule::ItemWithTag:
            case ZRPreferenceRule::ItemAtIndex:
                EXPECT_EQ(control<QComboBox>(row.outlet)->currentIndex(), expectedIndex.value(row.outlet))
                    << row.outlet.toStdString();
                break;
            // These controls follow no common rule that could be checked here; several of them
            // have tests of their own below.
            case ZRPreferenceRule::Own:
                break;
            }
        }
        // The switches that enable a pop-up below them.
        EXPECT_EQ(control<QComboBox>(QStringLiteral("itemCountModeSelector"))->isEnabled(), !keyValue);
        // The two pop-ups go opposite ways: with the keys YES the item count pop-up is off and
        // this one on, with NO the reverse.
        EXPECT_EQ(control<QComboBox>(QStringLiteral("moveCopyToLibrarySelector"))->isEnabled(), keyValue);
        delete controller->preferencesWindow();
    }
}

TEST_F(ZRPreferencesTest, AClickOnASwitchStoresItsKeyAtOnce)
{
    showPreferences();
    for (const ZRPreferenceControl& row : rowsOf({ ZRPreferenceRule::OnWhenKey, ZRPreferenceRule::OnWhenNotKey })) {
        auto* button = control<QAbstractButton>(row.outlet);
        // A disabled button takes no click. The rotation buttons are left out because a second
        // click does not turn a radio button off.
        if (!button->isEnabled() || row.key == QLatin1String("Rotate Counterclockwise"))
            continue;
        // Two clicks try both directions and bring the switch back to where it was, so the rows
        // after it meet the same state.
        for (int clicks = 0; clicks < 2; ++clicks) {
            click(button);
            const bool on = button->isChecked();
            // For a row of the "not" kind the stored value is the opposite of what is seen: switch
            // on stores NO.
            EXPECT_EQ(appDefaults().boolForKey(row.key), row.rule == ZRPreferenceRule::OnWhenKey ? on : !on)
                << row.outlet.toStdString();
        }
    }
    // The pop-ups store their item's tag or index.
    for (const ZRPreferenceControl& row : rowsOf({ ZRPreferenceRule::ItemWithTag, ZRPreferenceRule::ItemAtIndex })) {
        QComboBox* popUp = control<QComboBox>(row.outlet);
        // An item's tag need not equal its position, so the two kinds of row are compared with
        // different numbers.
        const int index = popUp->count() - 1;
        choose(popUp, index);
        EXPECT_EQ(appDefaults().integerForKey(row.key),
            row.rule == ZRPreferenceRule::ItemWithTag ? popUp->itemData(index).toInt() : index)
            << row.outlet.toStdString();
    }
}

TEST_F(ZRPreferencesTest, TheRotationButtonsAreARadioPairThatSetsTheRotateButton)
{
    showPreferences();
    auto* clockwise = control<QAbstractButton>(QStringLiteral("rotateClockwiseButton"));
    auto* counterclockwise = control<QAbstractButton>(QStringLiteral("rotateCounterclockwiseButton"));
    // Both buttons stand for one key, "Rotate Counterclockwise"; after the reset it is not YES,
    // and so the clockwise one is on.
    EXPECT_TRUE(clockwise->isChecked());
    EXPECT_FALSE(counterclockwise->isChecked());
    click(counterclockwise);
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Rotate Counterclockwise")));
    EXPECT_FALSE(clockwise->isChecked());
    // The choice has to reach the rotate button outside the preferences too, whose picture tells
    // the direction.
    EXPECT_EQ(buttonImageName(controller->rotateButton()), "ZRRotateCounterclockwise");
    click(counterclockwise); // a radio button stays on
    EXPECT_TRUE(counterclockwise->isChecked());
    click(clockwise);
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Rotate Counterclockwise")));
    EXPECT_FALSE(counterclockwise->isChecked());
}

TEST_F(ZRPreferencesTest, TurningOffExternalMoviesCleansCachedImagesAndRefreshesKeepingTheSelection)
{
    controller->mainWindow()->show();
    controller->selectLibraryItem(comedy);
    showPreferences();
    int refreshes = 0;
    // Counts the refreshes from here on, so that opening the window is not among them.
    controller->setRefreshInterfaceHook([&refreshes] { ++refreshes; });
    auto* iTunes = control<QAbstractButton>(QStringLiteral("includeITunesMoviesSwitch"));
    ASSERT_TRUE(iTunes->isChecked());
    click(iTunes);
    // The switch says "include" and the key says "ignore", so switching off stores YES.
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Ignore iTunes Movies")));
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Clean Up Cached Images")));
    EXPECT_EQ(refreshes, 1);
    ASSERT_EQ(controller->selectedLibraryItems().count(), 1);
    // The refresh must not lose the selection made before the click: it is still the one Comedy
    // group.
    EXPECT_TRUE(controller->selectedLibraryItems().firstObject().toDictionary().isIdenticalTo(comedy));
    // Turning it on again refreshes but leaves the clean-up setting alone.
    appDefaults().setBool(false, QStringLiteral("Clean Up Cached Images"));
    // The clean-up key was put to NO just before, so a click that wrote YES again would be seen.
    click(iTunes);
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Clean Up Cached Images")));
    EXPECT_EQ(refreshes, 2);
    controller->mainWindow()->hide();
}

TEST_F(ZRPreferencesTest, SubgroupSettingsUpdateTheInterfaceOnlyWhileTheGridIsInAWindow)
{
    showPreferences();
    QWidget* grid = controller->groupView();
    ASSERT_NE(grid, nullptr);
    auto* nested = control<QAbstractButton>(QStringLiteral("showNestedGroupsSwitch"));
    // The title is used as a marker: updating the interface writes a new one, so "stale" survives
    // only when no update took place.
    controller->mainWindow()->setWindowTitle(QStringLiteral("stale"));
    click(nested);
    EXPECT_NE(controller->mainWindow()->windowTitle(), "stale"); // updateUserInterface titled it

    // Remembered so that the grid can be put back. The controller is shared by the tests of the
    // process, and without its parent the grid would stay out of the window for the ones that
    // follow.
    QWidget* gridParent = grid->parentWidget();
    grid->setParent(nullptr);
    controller->mainWindow()->setWindowTitle(QStringLiteral("stale"));
    // Both the switch and the position pop-up are tried before the title is looked at, so an
    // update from either one would be noticed.
    click(nested);
    choose(control<QComboBox>(QStringLiteral("nestedGroupsPositionSelector")), 1);
    EXPECT_EQ(controller->mainWindow()->windowTitle(), "stale");
    grid->setParent(gridParent);
}

TEST_F(ZRPreferencesTest, ANewSingleClickBehaviourAsksTheTilesForTheirPointerAgain)
{
    showPreferences();
    controller->selectLibraryItem(comedy);
    auto* grid = qobject_cast<ZRGroupView*>(controller->groupView());
    ASSERT_TRUE(grid);
    // Comedy was selected first because the grid shows the tiles of the selection, and Alpha is
    // its one movie.
    auto* tile = qobject_cast<ZRMoviePreviewView*>(grid->previewViewForMovieRepresentation(ZRValue(alpha)));
    ASSERT_TRUE(tile);
    // The hand from the behaviour before; the pointer is not over the picture now.
    tile->setCursor(Qt::PointingHandCursor);
    QComboBox* behaviour = control<QComboBox>(QStringLiteral("singleClickBehaviorSelector"));
    // findData looks for the item with tag 1, wherever it stands in the pop-up.
    choose(behaviour, behaviour->findData(1));
    EXPECT_EQ(tile->cursor().shape(), Qt::ArrowCursor) << "the tile was asked again";
}

TEST_F(ZRPreferencesTest, QuitOnCloseHoldsThePauseOnCloseSwitchOn)
{
    appDefaults().setBool(true, QStringLiteral("Quit On Close"));
    appDefaults().setBool(true, QStringLiteral("Do Not Pause On Close"));
    showPreferences();
    auto* pauseOnClose = control<QAbstractButton>(QStringLiteral("pauseOnCloseSwitch"));
    EXPECT_FALSE(pauseOnClose->isEnabled());
    EXPECT_TRUE(pauseOnClose->isChecked());
    // No control has been clicked yet: loading the window alone changes the stored setting, since
    // quitting on close leaves no room for "do not pause".
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Do Not Pause On Close")));
    click(control<QAbstractButton>(QStringLiteral("quitOnCloseSwitch")));
    EXPECT_FALSE(appDefaults().boolForKey(QStringLiteral("Quit On Close")));
    // With quitting turned off the pause switch is the user's again.
    EXPECT_TRUE(pauseOnClose->isEnabled());
}

TEST_F(ZRPreferencesTest, IntervalFieldsStoreAtLeastOne)
{
    // A stored 0 counts as no interval, so the field shows the default of 5. The step interval has
    // nothing stored and shows its own default, 10.
    appDefaults().setInteger(0, QStringLiteral("Window Vanish Interval"));
    showPreferences();
    auto* vanish = control<QLineEdit>(QStringLiteral("controlIntervalField"));
    auto* step = control<QLineEdit>(QStringLiteral("stepIntervalField"));
    EXPECT_EQ(vanish->text(), "5");
    EXPECT_EQ(step->text(), "10");
    // Typed text, stored number and text shown afterwards. Numbers below 1 are raised to 1, so
    // "-4" stores 1 and the field reads "1"; 12 and 30 pass unchanged.
    const QList<std::tuple<QLineEdit*, const char*, QString, int, QString>> cases {
        { vanish, "Window Vanish Interval", "0", 1, "1" },
        { vanish, "Window Vanish Interval", "-4", 1, "1" },
        { vanish, "Window Vanish Interval", "12", 12, "12" },
        { step, "Step Interval", "0", 1, "1" },
        { step, "Step Interval", "30", 30, "30" },
    };
    for (const auto& [field, key, typed, stored, shown] : cases) {
        showSectionOf(field);
        // setText() does not send textEdited(), which Qt keeps for the user's typing, so the
        // signal is emitted by hand.
        field->setText(typed);
        emit field->textEdited(typed);
        EXPECT_EQ(appDefaults().integerForKey(QLatin1String(key)), stored) << typed.toStdString();
        // The field corrects itself while being edited, so it never shows a number other than the
        // stored one.
        EXPECT_EQ(field->text(), shown) << typed.toStdString();
    }
}

TEST_F(ZRPreferencesTest, TheAutoConversionFormatFollowsTheExporters)
{
    // No stored format: "iPhone" is preselected; the switch enables the pop-up.
    showPreferences();
    QComboBox* format = control<QComboBox>(QStringLiteral("autoConvertFormatSelector"));
    auto* autoConvert = control<QAbstractButton>(QStringLiteral("autoConvertSwitch"));
    // The exporters are listed as Web, iPhone, AVI: the preselection goes by name, not by place.
    EXPECT_EQ(format->currentText(), "iPhone");
    EXPECT_FALSE(format->isEnabled());
    click(autoConvert);
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Auto-Convert")));
    EXPECT_TRUE(format->isEnabled());
    choose(format, format->findText(QStringLiteral("Web")));
    // The format is stored by name, so it can be found again when the list of exporters has
    // changed.
    EXPECT_EQ(appDefaults().stringForKey(QStringLiteral("Auto-Conversion Format")), "Web");
    delete controller->preferencesWindow();

    // The stored format wins; without exporters only "-" and no auto-conversion.
    showPreferences();
    EXPECT_EQ(control<QComboBox>(QStringLiteral("autoConvertFormatSelector"))->currentText(), "Web");
    delete controller->preferencesWindow();
    controller->setExportComponentNamesForTesting([] { return QStringList(); });
    showPreferences();
    // Fetched again, because the old pop-up and switch were destroyed with the window deleted
    // above.
    format = control<QComboBox>(QStringLiteral("autoConvertFormatSelector"));
    autoConvert = control<QAbstractButton>(QStringLiteral("autoConvertSwitch"));
    ASSERT_EQ(format->count(), 1);
    EXPECT_EQ(format->itemText(0), "-");
    EXPECT_FALSE(format->isEnabled());
    EXPECT_FALSE(autoConvert->isEnabled());
    // The key "Auto-Convert" is still YES from the first part, yet the switch shows off, as there
    // is nothing to convert with.
    EXPECT_FALSE(autoConvert->isChecked());
}

TEST_F(ZRPreferencesTest, TheConcurrentDownloadsPopUpShowsAndSetsTheQueuesNumber)
{
    // Unset, the queue runs four downloads at once.
    showPreferences();
    auto* popUp = control<QComboBox>(QStringLiteral("numberOfConcurrentDownloadsSelector"));
    // The item's tag is compared, not its position: the tag is the number of downloads.
    EXPECT_EQ(popUp->currentData().toInt(), 4);
    showSectionOf(popUp);
    choose(popUp, popUp->findData(2));
    EXPECT_EQ(appDefaults().integerForKey(QStringLiteral("Number Of Concurrent Downloads")), 2);
    // The item with tag 0 lifts the limit.
    choose(popUp, popUp->findData(0));
    EXPECT_EQ(appDefaults().integerForKey(QStringLiteral("Number Of Concurrent Downloads")), 0);
    // Stored as 0, "no limit" reaches the queue as the largest int, so that comparing a count with
    // it needs no special case.
    EXPECT_EQ(ZRMovieRepresentationPrototype::numberOfConcurrentDownloadsForSetting(false), std::numeric_limits<int>::max());

    // Every stored number shows as the queue reads it: 1 to 9 as set, any other
    // number as no limit.
    const struct {
        int stored;
        int shown;
    } cases[] = { { 1, 1 }, { 7, 7 }, { 9, 9 }, { 0, 0 }, { 12, 0 }, { -3, 0 } };
    // For example, a stored 12 is outside 1 to 9 and must show the item with tag 0, as must -3.
    for (const auto& c : cases) {
        delete controller->preferencesWindow();
        appDefaults().setInteger(c.stored, QStringLiteral("Number Of Concurrent Downloads"));
        showPreferences();
        popUp = control<QComboBox>(QStringLiteral("numberOfConcurrentDownloadsSelector"));
        EXPECT_EQ(popUp->currentIndex(), popUp->findData(c.shown)) << c.stored;
        // For a tag that no item has, findData gives -1, which is also the index of a pop-up
        // without a choice. The line above would pass then; this one does not.
        EXPECT_GE(popUp->currentIndex(), 0) << c.stored;
    }
}

TEST_F(ZRPreferencesTest, TheDownloadsContainerPopUpListsTheContainersThatTakeDownloads)
{
    // Shorts lies deepest in the tree, so the item shown at opening also proves that a path of
    // three names is found by its ID.
    appDefaults().setObject(ZRLibraryContainer(shorts).uniqueLibraryID(), QStringLiteral("Downloads Container"));
    showPreferences();
    QComboBox* popUp = control<QComboBox>(QStringLiteral("downloadsContainerSelector"));
    auto* model = qobject_cast<QStandardItemModel*>(popUp->model());
    ASSERT_NE(model, nullptr);
    QStringList titles;
    for (int index = 0; index < popUp->count(); ++index) {
        // Qt marks a separator in a combo box by this description and gives it no text. It is kept
        // in the list as "---", so that positions in "titles" match those in the pop-up.
        const bool separator = popUp->itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        titles << (separator ? QStringLiteral("---") : popUp->itemText(index));
    }
    // The Library heading, its Movies section's groups titled by their path, the
    // Temporary storage and its groups; no smart groups, no other storages.
    const QString section = ZRLibraryContainer(movies).displayName();
    // The titles join the names of a path with a small triangle between two spaces.
    const QString arrow = QString::fromUtf8(" \u25B8 ");
    EXPECT_EQ(titles, (QStringList { "Library", section, section + arrow + "Comedy", section + arrow + "Drama",
                          section + arrow + "Drama" + arrow + "Shorts", "---", "Temporary", "Trip" }));
    // The heading names the storage and cannot be chosen; the section below it can.
    EXPECT_FALSE(model->item(0)->isEnabled());
    EXPECT_TRUE(model->item(1)->isEnabled());
    EXPECT_EQ(popUp->currentText(), section + arrow + "Drama" + arrow + "Shorts");
    // Choosing stores the container's unique ID.
    choose(popUp, titles.indexOf("Trip"));
    // "Trip" stands at index 7, the separator at 5 counted. Its ID is stored and not its title,
    // which need not be unique.
    EXPECT_EQ(appDefaults().stringForKey(QStringLiteral("Downloads Container")), ZRLibraryContainer(trip).uniqueLibraryID());
}

TEST_F(ZRPreferencesTest, TheBlacklistSheetStoresTrimmedSortedLinesOnlyOnOK)
{
    // Stored out of order on purpose: the sheet shows the lines as they are stored, and sorting
    // comes only with OK.
    appDefaults().setObject(ZRArray { QStringLiteral("~/b"), QStringLiteral("~/a") }, QStringLiteral("Blacklist"));
    showPreferences();
    auto* button = control<QPushButton>(QStringLiteral("blacklistButton"));
    ASSERT_NE(button, nullptr);
    click(button);
    QDialog* sheet = controller->blacklistPanel();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // Window-modal, so the sheet holds up its parent, the preferences window, and not the main
    // window.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), controller->preferencesWindow());
    auto* text = sheet->findChild<QPlainTextEdit*>(QStringLiteral("blacklistField"));
    EXPECT_EQ(text->toPlainText(), "~/b\n~/a");

    // Cancel stores nothing.
    text->setPlainText(QStringLiteral("~/z"));
    sheet->findChild<QPushButton*>(QStringLiteral("blacklistCancelButton"))->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(appDefaults().stringArrayForKey(QStringLiteral("Blacklist")), (QStringList { "~/b", "~/a" }));

    click(button);
    // The sheet is filled from the settings each time it opens, so the "~/z" that was cancelled is
    // gone. The text field is the same object as before.
    EXPECT_EQ(text->toPlainText(), "~/b\n~/a");
    // Has spaces and a tab around the lines, an empty line and one of spaces only. Three lines
    // remain after trimming, and sorting puts "~/Downloads" before "~/Movies" and "*" before "z".
    text->setPlainText(QStringLiteral("  ~/Movies/zebra.mov \n\n\t~/Movies/*.tmp\n   \n~/Downloads/apple\n"));
    EXPECT_EQ(text->font().pointSize(), 12);
    int refreshes = 0;
    controller->setRefreshInterfaceHook([&refreshes] { ++refreshes; });
    sheet->findChild<QPushButton*>(QStringLiteral("blacklistOKButton"))->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(appDefaults().stringArrayForKey(QStringLiteral("Blacklist")),
        (QStringList { "~/Downloads/apple", "~/Movies/*.tmp", "~/Movies/zebra.mov" }));
    // One OK gives one refresh, however many lines have changed.
    EXPECT_EQ(refreshes, 1);

    // Nothing left is an empty list.
    click(button);
    text->setPlainText(QStringLiteral(" \n \n"));
    sheet->findChild<QPushButton*>(QStringLiteral("blacklistOKButton"))->click();
    const ZRValue stored = appDefaults().objectForKey(QStringLiteral("Blacklist"));
    // An empty array is stored and the key is not removed, so a cleared blacklist differs from one
    // that was never set.
    EXPECT_TRUE(stored.isArray());
    EXPECT_TRUE(stored.toArray().isEmpty());
}

TEST_F(ZRPreferencesTest, ThePreviewSlidersShowTheirValues)
{
    showPreferences();
    auto* time = control<QSlider>(QStringLiteral("previewTimeSlider"));
    time->setValue(29);
    // The slider counts in hundredths of the movie, so 29 stores 0.29. The comparison has a
    // tolerance because such fractions are not exact in binary.
    EXPECT_NEAR(appDefaults().doubleForKey(QStringLiteral("Preview Image Relative Time")), 0.29, 1e-9);
    EXPECT_EQ(control<QLabel>(QStringLiteral("previewTimeField"))->text(), "29% of the movie's duration");
    auto* delay = control<QSlider>(QStringLiteral("previewOnHoverDelaySlider"));
    delay->setValue(15);
    // This slider counts in tenths of a second: 15 stores 1.5.
    EXPECT_NEAR(appDefaults().doubleForKey(QStringLiteral("Hover Preview Delay")), 1.5, 1e-9);
    EXPECT_EQ(control<QLabel>(QStringLiteral("previewOnHoverDelayField"))->text(), "1.5 seconds");
    // Turning hover previews off disables the delay.
    click(control<QAbstractButton>(QStringLiteral("startPreviewOnHoverSwitch")));
    EXPECT_FALSE(delay->isEnabled());
}

TEST_F(ZRPreferencesTest, TheColourWellKeepsAlpha)
{
    showPreferences();
    auto* well = control<ZRColorWell>(QStringLiteral("remoteControlInterfaceColorWell"));
    // Stands in for the colour dialog, so the click opens nothing and gets a colour whose alpha,
    // 100, differs from the usual 255.
    ZRColorWell::setColorPanel([](QWidget*, const QColor&) { return QColor(10, 20, 30, 100); });
    click(well);
    // The panel is set for the class and not for this one well, so it would also serve later
    // tests.
    ZRColorWell::setColorPanel({});
    // White is the fallback for data that cannot be read. If nothing had been stored, the
    // comparison below would meet white and fail.
    const QColor stored = ZRColorWell::colorFromArchivedData(
        appDefaults().dataForKey(QStringLiteral("Remote Control Interface Background Color")), Qt::white);
    EXPECT_EQ(stored, QColor(10, 20, 30, 100));
    EXPECT_EQ(ZRColorWell::colorFromArchivedData(QByteArray("not an archive"), Qt::white), QColor(Qt::white));
}

TEST_F(ZRPreferencesTest, WithoutTheInterfaceFileNothingOpens)
{
    ZRLogCapture log;
    // Taking the builder away makes loading "Preferences" fail just as a missing interface file
    // would.
    ASSERT_TRUE(ZRInterfaceFile::unregisterBuilder(QStringLiteral("Preferences")));
    controller->showPreferences(nullptr);
    EXPECT_EQ(controller->preferencesWindow(), nullptr);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("cannot load <Preferences.nib>")));
    // Brings the builder back for this process, on which the tests after this one depend. The next
    // call shows that a failed attempt does not prevent a later one.
    ZRRegisterApplicationInterfaceFiles();
    controller->showPreferences(nullptr);
    EXPECT_NE(controller->preferencesWindow(), nullptr);
}

TEST_F(ZRPreferencesTest, EverySectionShowsItsControls)
{
    // Under scripts/screenshot each section is also saved as a picture.
    controller->mainWindow()->hide();
    showPreferences();
    for (QAction* item : controller->preferencesToolbar()->actions()) {
        item->trigger();
        QWidget* section = controller->preferencesTabView()->currentWidget();
        EXPECT_TRUE(section->isVisible());
        const auto controls = section->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // A lower bound for each section, which catches a page that was built empty or nearly so.
        EXPECT_GE(controls.size(), 4) << item->objectName().toStdString();
        // No control reaches beyond the window's right edge.
        for (QWidget* child : controls)
            EXPECT_LE(child->geometry().right(), controller->preferencesWindow()->width()) << child->objectName().toStdString();
        ZRSaveScreenshot(QStringLiteral("preferences-") + item->objectName());
    }
    // The item at index 3 is "Library"; its section then lies behind the sheet in the picture.
    controller->preferencesToolbar()->actions().at(3)->trigger();
    appDefaults().setObject(ZRArray { QStringLiteral("~/Movies/Trailers"), QStringLiteral("*.part") }, QStringLiteral("Blacklist"));
    controller->showBlacklist(nullptr);
    EXPECT_TRUE(controller->blacklistPanel()->isVisible());
    ZRSaveScreenshot(QStringLiteral("preferences-blacklist"));
    // Closes the sheet by way of Cancel, so the two patterns stored for the picture are not
    // written again.
    controller->blacklistCancel(nullptr);
}

TEST_F(ZRPreferencesTest, TheRemoteInterfaceSizeShowsTheInterfaceForASecond)
{
    showPreferences();
    // Without this, a window left open from before would make the later check that it is visible
    // meaningless.
    ASSERT_FALSE(ZRRemoteInterfaceWindow::isVisible());
    auto* size = control<QSlider>(QStringLiteral("remoteControlInterfaceSizeSlider"));
    // A slider reports only a change of value, so this works as long as the size shown at opening
    // is not 60 already.
    size->setValue(60);
    EXPECT_EQ(appDefaults().doubleForKey(QStringLiteral("Remote Control Interface Line Height")), 60.0);
    EXPECT_TRUE(ZRRemoteInterfaceWindow::isVisible());
    // The window has to go away by itself. Three seconds leave room for a slow machine beyond the
    // one second it is meant to stay.
    EXPECT_TRUE(waitUntil([] { return !ZRRemoteInterfaceWindow::isVisible(); }, 3000));
}
