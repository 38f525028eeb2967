// The controller's reactions to the user's typing in its text fields, with the real
// controller and the real windows: keys typed with QTest, never the controller's
// own setText; the sort prefixes' delayed rebuild, also when the preferences close
// or the application quits first.

#include "app/ZRAppTestFixture.h"

#include "foundation/gui/ZRMenuItemExtensions.h"
#include "kit/windows/ZRPreferencesWindow.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/search/ZRSortStringCache.h"
#include "metadata/info/ZRPropertyEditorPanel.h"
#include "metadata/smarteditor/ZRSmartCriterionControls.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Types into the controller's text fields with simulated keys and checks what follows: stored
// settings, window titles, switches turned on and the delayed rebuild of sort names. Each test
// opens the window it needs, empties or fills a field by keystrokes and reads the result from the
// defaults, the controller or the widgets. A hook on the controller notes the time of every
// interface refresh on a shared clock, which is how the rebuild is counted and timed. The window
// must be open before a field is fetched, and the hook must be gone before the fixture is.
class ZRTextFieldChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // Tests refer to the movies by position: 0 is "The Alpha", whose first word can be dropped
        // as a sort prefix, and 1 is "Bravo".
        for (const char* name : { "The Alpha", "Bravo" })
            movies.append(makeMovie(folder->path(), QString::fromLatin1(name)));
        ZRArray children = ZRArray::create();
        for (const auto& movie : movies)
            children.addObject(movie);
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { makeGroup("Movies", children) }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // Set after the library update, so refreshes caused by the set-up aren't recorded. It
        // captures this fixture and may not outlive it.
        controller->setRefreshInterfaceHook([this] { refreshes.append(clock.elapsed()); });
        clock.start();
    }
    void TearDown() override
    {
        // Removed first: the steps below may refresh the interface, and the hook would otherwise
        // go on pointing to a fixture about to be destroyed.
        controller->setRefreshInterfaceHook({});
        // A test that stopped at a failed assertion can leave the panel open; cancelling closes it
        // for the next one.
        if (controller->infoWindow() && controller->infoWindow()->isVisible())
            controller->infoCancel(nullptr);
        delete controller->preferencesWindow();
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // Shows the preferences on each call, so it also works after a test has closed them. A name
    // that isn't a line edit is recorded as a failure and gives null, but the test goes on.
    QLineEdit* preferenceField(const char* name)
    {
        controller->showPreferences(nullptr);
        auto* field = qobject_cast<QLineEdit*>(controller->preferencesControl(QLatin1String(name)));
        EXPECT_TRUE(field) << name;
        return field;
    }
    void openInfo(const QList<int>& edited, int chapter)
    {
        ZRArray list = ZRArray::create();
        for (int index : edited)
            list.addObject(movies[index]);
        // Stands in for the menu item the user would pick: its tag carries the chapter and its
        // represented object the movies to edit.
        QAction item;
        item.setProperty("tag", chapter);
        setRepresentedObject(&item, ZRDictionary { { "Movies", list } });
        controller->showMovieInfo(&item);
        // A failed assertion here leaves only this helper; the calling test continues.
        ASSERT_TRUE(controller->infoWindow() && controller->infoWindow()->isVisible());
    }
    // The user's emptying of a field: everything selected, then deleted.
    static void typeEmpty(QLineEdit* field)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    // Kept here as well as in the library, so tests can read a movie's sort name directly.
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    QElapsedTimer clock;
    // Times in milliseconds on the clock above, one entry for each refresh.
    QList<qint64> refreshes;
};
} // namespace

TEST_F(ZRTextFieldChangesTest, ThePreferencesFieldsStoreTheirSettingAsTyped)
{
    // The order matters for the first three: extensions are stored, then removed by emptying the
    // field, and then blanks alone must not bring the setting back.
    const struct {
        const char* field;
        QString typed;
        std::function<bool()> stored;
    } cases[] = {
        { "supportedFileExtensionsField", QStringLiteral("mkv  ogm m2ts"),
            [] {
                // The doubled blank between "mkv" and "ogm" yields no empty entry, so three
                // extensions are stored.
                return appDefaults().stringArrayForKey(QStringLiteral("Whitelist"))
                    == QStringList({ "mkv", "ogm", "m2ts" });
            } },
        // Emptied, the field removes the setting rather than storing an empty list.
        { "supportedFileExtensionsField", QString(),
            [] { return appDefaults().objectForKey(QStringLiteral("Whitelist")).isNil(); } },
        { "supportedFileExtensionsField", QStringLiteral("   "),
            [] { return appDefaults().objectForKey(QStringLiteral("Whitelist")).isNil(); } },
        { "autoTagGenreField", QStringLiteral("Kind"),
            [this] { return controller->autoTagNameForKeyword(QStringLiteral("Genre")) == QStringLiteral("Kind"); } },
        { "autoTagTheaterYearField", QStringLiteral("Year"),
            [this] {
                // The field's name and the keyword differ: what is typed in the theater year field
                // is kept under "TheatricalReleaseDate".
                return controller->autoTagNameForKeyword(QStringLiteral("TheatricalReleaseDate")) == QStringLiteral("Year");
            } },
    };
    for (const auto& c : cases) {
        QLineEdit* field = preferenceField(c.field);
        ASSERT_TRUE(field);
        // For the case with nothing to type, this emptying is the whole edit.
        typeEmpty(field);
        QTest::keyClicks(field, c.typed);
        EXPECT_TRUE(c.stored()) << c.field << " \"" << c.typed.toStdString() << "\"";
    }
    // The controller's own fill of a field is no edit.
    QLineEdit* extensions = preferenceField("supportedFileExtensionsField");
    // QLineEdit sends textEdited for the user's keys but not for setText, so the setting stays
    // absent, as the third case left it.
    extensions->setText(QStringLiteral("avi"));
    EXPECT_TRUE(appDefaults().objectForKey(QStringLiteral("Whitelist")).isNil());
}

TEST_F(ZRTextFieldChangesTest, TheInfoPanelsFieldsFollowTheTyping)
{
    // The name field titles the window, the first movie's name while it is empty.
    openInfo({ 0 }, 1);
    QLineEdit* name = controller->infoNameField();
    ASSERT_TRUE(name);
    // With the name gone, the title falls back to the first movie's own name.
    typeEmpty(name);
    EXPECT_EQ(controller->infoWindow()->windowTitle(), QStringLiteral("\"The Alpha\""));
    QTest::keyClicks(name, QStringLiteral("Gamma"));
    EXPECT_EQ(controller->infoWindow()->windowTitle(), QStringLiteral("\"Gamma\""));
    controller->infoCancel(nullptr);

    // Typing in a rename field turns the rename on; the identifier is stored.
    appDefaults().setObject(QStringLiteral("Seq"), QStringLiteral("Batch Rename Sequence Identifier"));
    // The fields are fetched through functions, so each pointer is taken after the panel has been
    // opened for its case.
    const struct {
        const char* label;
        std::function<QLineEdit*()> field;
        std::function<QCheckBox*()> turnedOn;
    } cases[] = {
        { "prefix", [this] { return controller->infoBatchRenameAPrefixField(); },
            [this] { return controller->infoBatchRenameSwitch(); } },
        { "find", [this] { return controller->infoBatchRenameFFindField(); },
            [this] { return controller->infoBatchRenameSwitch(); } },
        { "numbering suffix", [this] { return controller->infoBatchRenameNSuffixField(); },
            [this] { return controller->infoBatchRenameSwitch(); } },
        { "identifier", [this] { return controller->infoBatchRenameNIdentifierField(); },
            [this] { return controller->infoBatchRenameNIdentifierSwitch(); } },
    };
    for (const auto& c : cases) {
        // Two movies are edited, as the rename fields are for a batch.
        openInfo({ 0, 1 }, 1);
        QLineEdit* field = c.field();
        QCheckBox* box = c.turnedOn();
        ASSERT_TRUE(field && box) << c.label;
        // Switched off first, so a checked box afterwards can only come from the typing.
        box->setChecked(false);
        QTest::keyClicks(field, QStringLiteral("x"));
        EXPECT_TRUE(box->isChecked()) << c.label;
        controller->infoCancel(nullptr);
    }
    // The typed "x" was added to the "Seq" the field was filled with. The identifier is kept
    // although the panel was cancelled.
    EXPECT_EQ(appDefaults().stringForKey(QStringLiteral("Batch Rename Sequence Identifier")), QStringLiteral("Seqx"));
}

TEST_F(ZRTextFieldChangesTest, ACriterionFieldTurnsOnItsOwnCriterionOnly)
{
    ZRDictionary playlist = makeGroup(QStringLiteral("Smart"), ZRArray::create());
    playlist.setBool(true, QStringLiteral("Smart"));
    const auto criteria = [this] {
        return QList<ZRSmartCriterionControls> { controller->smartPlaylistNameControls(),
            controller->smartPlaylistTimeControls(), controller->smartPlaylistDateControls(),
            controller->smartPlaylistPlaybackDateControls() };
    };
    QList<QList<bool>> switches;
    // Queued before the editor is run, because that call returns only when the panel is closed.
    // The typing has to happen from inside its event loop.
    QTimer::singleShot(0, controller, [&] {
        QDialog* panel = controller->smartPlaylistPanel();
        if (!panel || !panel->isVisible())
            return;
        // Each round turns all four switches off, types in one field and notes all four, so a
        // switch left on by an earlier round can't be counted.
        for (int typed = 0; typed < 4; ++typed) {
            for (const ZRSmartCriterionControls& criterion : criteria())
                criterion.enabledSwitch->setChecked(false);
            QTest::keyClicks(criteria().at(typed).field, QStringLiteral("3"));
            QList<bool> on;
            for (const ZRSmartCriterionControls& criterion : criteria())
                on.append(criterion.enabledSwitch->isChecked());
            switches.append(on);
        }
        // Closes the panel, which lets the call that runs the editor return.
        panel->reject();
    });
    controller->runSmartPlaylistEditor(nullptr, playlist);
    // If the panel never appeared, nothing was noted; the check stops the test before the list is
    // read.
    ASSERT_EQ(switches.size(), 4);
    for (int typed = 0; typed < 4; ++typed) {
        // One switch is expected on, in the place of the field typed in: for round 2 that is
        // false, false, true, false.
        QList<bool> expected { false, false, false, false };
        expected[typed] = true;
        EXPECT_EQ(switches.at(typed), expected) << typed;
    }
}

TEST_F(ZRTextFieldChangesTest, SortPrefixesRebuildOnceASecondAfterTheLastKeystroke)
{
    QLineEdit* prefixes = preferenceField("sortPrefixesField");
    ASSERT_TRUE(prefixes);
    // No movie name starts with "x", so "The Alpha" keeps its full sort name to begin with.
    setSortPrefixesString(QStringLiteral("x"));
    // The sort name is cached; without this a name made with other prefixes could still be
    // returned.
    movies[0]->invalidateSortNameRecursively();
    ASSERT_EQ(movies[0]->sortName(), QStringLiteral("The Alpha"));
    typeEmpty(prefixes);
    // Drops anything recorded while the field was filled and emptied, so only the typing below
    // counts.
    refreshes.clear();
    // Five keystrokes, 100 ms apart.
    qint64 lastKey = 0;
    int keystrokes = 0;
    QObject::connect(prefixes, &QLineEdit::textEdited, prefixes, [&] {
        lastKey = clock.elapsed();
        ++keystrokes;
    });
    // The pauses add up to about half a second, less than the delay, so each key puts the rebuild
    // off again.
    QTest::keyClicks(prefixes, QStringLiteral("the a"), Qt::NoModifier, 100);
    ASSERT_EQ(keystrokes, 5);
    EXPECT_TRUE(refreshes.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !refreshes.isEmpty(); }, 3000));
    // Leaves time for a second rebuild to show up, in case the keystrokes had queued more than
    // one.
    QTest::qWait(300);
    ASSERT_EQ(refreshes.size(), 1);
    // The lower bound is 50 ms short of a second, since Qt's coarse timers may fire up to 5%
    // early.
    EXPECT_GE(refreshes.first() - lastKey, 950);
    EXPECT_EQ(sortPrefixesString(), QStringLiteral("the a"));
    // The sort names were made anew with the prefixes.
    EXPECT_EQ(movies[0]->sortName(), QStringLiteral("Alpha"));

    // Closing the window, and quitting, run a rebuild still waiting, once.
    const struct {
        const char* label;
        QString typed;
        std::function<void()> end;
    } ends[] = {
        { "closing the preferences", QStringLiteral("the"), [this] { controller->preferencesWindow()->close(); } },
        { "quitting", QStringLiteral("an"), [this] { controller->applicationShouldTerminate(nullptr); } },
    };
    for (const auto& e : ends) {
        // The first round closes the window, so the field has to be fetched again.
        prefixes = preferenceField("sortPrefixesField");
        typeEmpty(prefixes);
        QTest::keyClicks(prefixes, e.typed);
        // Cleared right before the ending step, so the one refresh expected next must come from
        // that step, at once and without waiting for the timer.
        refreshes.clear();
        e.end();
        EXPECT_EQ(refreshes.size(), 1) << e.label;
        EXPECT_EQ(sortPrefixesString(), e.typed) << e.label;
        // Longer than the one-second delay: a rebuild still scheduled would run in this time and
        // raise the count to 2.
        QTest::qWait(1300);
        EXPECT_EQ(refreshes.size(), 1) << e.label << ": nothing waits any longer";
    }
}
