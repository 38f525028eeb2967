// The smart playlist editor with the real controller, the "Smart" panel and a
// library of a dozen movies: each case sets the panel's controls as a user would,
// presses OK and compares what the refreshed smart playlist holds; the record it
// wrote, opened again, is written again unchanged. Then the defaults, the
// clamping, the rule buttons, the warning, the pages, Cancel and the commands
// that open the editor.

#include "app/ZRAppTestFixture.h"

#include "browser/ZRMovieOutlineView.h"
#include "browser/table/ZRTableDataSourceModel.h"
#include "kit/events/ZRCurrentEvent.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/gui/ZRBeep.h"
#include "support/ZRLibraryRecords.h"
#include "support/ZRScreenshot.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Plain data from which the set-up makes a real file and a movie. Durations are in minutes, file
// sizes in bytes, and the two dates are distances from now in days, so the cases do not age. A
// rating of 0 falls under "No Rating".
struct ZRFixtureMovie {
    const char* name;
    int rating;
    int minutes;
    double addedDaysAgo;
    double playedDaysAgo; // below 0: never
    const char* genre;    // null: no such tag
    const char* year;
    int fileSize;
};

// Twelve movies: single and multi-valued genres, numeric years, one short film
// with a tag of its own; Dune and Heat were added on the same day.
const ZRFixtureMovie kMovies[] = {
    { "Alien", 5, 117, 400, 3, "Horror; SciFi", "1979", 2048 },
    { "Amelie", 4, 122, 10, -1, "Comedy; Romance", "2001", 2048 },
    { "Brazil", 3, 142, 40, 35, "SciFi", "1985", 2048 },
    { "Casablanca", 5, 102, 800, 200, "Drama; Romance", "1942", 2048 },
    { "Dune", 0, 155, 2, -1, "SciFi", "2021", 2048 },
    { "Fargo", 4, 98, 100, 1, "Crime; Drama", "1996", 2048 },
    { "Heat", 2, 170, 2, 4, "Crime", "1995", 2048 },
    { "Jaws", 3, 124, 1500, 600, "Horror", "1975", 2048 },
    { "Memento", 5, 113, 70, -1, "Crime", "2000", 2048 },
    { "Short", 1, 5, 0.5, 0.2, nullptr, nullptr, 50000 },
    { "Up", 4, 96, 20, 15, "Animation; Comedy", "2009", 2048 },
    { "Zodiac", 0, 157, 3000, -1, "Crime; Drama", nullptr, 2048 },
};

QStringList list(std::initializer_list<const char*> names)
{
    QStringList strings;
    for (const char* name : names)
        strings << QString::fromUtf8(name);
    return strings;
}

// The table is in alphabetical order, so this list and those made from it by except() can be
// compared directly with the sorted names that movieNames() returns. A movie added to the table
// has to keep that order.
QStringList allMovies()
{
    QStringList names;
    for (const ZRFixtureMovie& movie : kMovies)
        names << QString::fromLatin1(movie.name);
    return names;
}

// Meant for the negative criteria: the expected result is written as the movies that must be
// missing. A misspelt name removes nothing, so the case using it would fail instead of passing
// unnoticed.
QStringList except(std::initializer_list<const char*> left)
{
    QStringList names = allMovies();
    for (const char* name : left)
        names.removeAll(QString::fromLatin1(name));
    return names;
}

// A day is 86400 seconds here and fractions are allowed, so 0.5 means twelve hours ago.
ZRDate daysAgo(double days) { return ZRDate { ZRDate::now().secondsSince1970 - days * 86400.0 }; }

// Public: the table of cases below sets the controls through it.
class ZRSmartPlaylistEditorTest : public ::testing::Test {
public:
    // The order matters: the library folder must be known before the movies are made, because
    // their files are written into it, and the storages must be set before the update that works
    // on them.
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        libraryFolder = folder->path() + QStringLiteral("/Library");
        appDefaults().setObject(libraryFolder, QStringLiteral("Library Path"));
        ZRArray movies = ZRArray::create();
        for (const ZRFixtureMovie& wanted : kMovies)
            movies.addObject(makeFixtureMovie(wanted));
        // The member and the entry in the "Smart Groups" storage are the same dictionary, so tests
        // can read the generated children and the written criteria straight from it.
        picks = makeSmartPlaylist(QStringLiteral("Picks"));
        ZRDictionary section = makeGroup(QStringLiteral("Movies"), movies);
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { section }),
            makeStorage(QStringLiteral("Smart Groups"), ZRArray { picks }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // Installed last, so the counter starts with the test itself and not with the set-up.
        previousBeepObserver = setBeepObserver([this] { ++beeps; });
    }
    // The observer captures this fixture and must not outlive it. The library is emptied here too,
    // while the temporary folder still exists, since the folder goes only when the members are
    // destroyed.
    void TearDown() override
    {
        setBeepObserver(previousBeepObserver);
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    ZRValue makeFixtureMovie(const ZRFixtureMovie& wanted)
    {
        const QString name = QString::fromLatin1(wanted.name);
        const QString path = libraryFolder + QLatin1Char('/') + name + QStringLiteral(".mov");
        // The file is written before the movie is made from its path. Its content is mere filler,
        // but its length matters for the subdivision by file size.
        writeFile(path, QByteArray(wanted.fileSize, 'x'));
        auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(path);
        movie->setUniqueLibraryID(QStringLiteral("M-") + name);
        movie->setDisplayName(name);
        movie->setRating(ZRValue(wanted.rating));
        // The table gives minutes and the movie takes seconds: 117 minutes become 7020.
        movie->setDuration(wanted.minutes * 60.0);
        movie->setDate(daysAgo(wanted.addedDaysAgo));
        // A negative number leaves the playback date unset, which is what the "Never" subgroup and
        // the "not played" cases need.
        if (wanted.playedDaysAgo >= 0)
            movie->setLastPlaybackDate(daysAgo(wanted.playedDaysAgo));
        if (wanted.genre)
            movie->setValueForTag(QString::fromUtf8(wanted.genre), QStringLiteral("Genre"));
        if (wanted.year)
            movie->setValueForTag(QString::fromLatin1(wanted.year), QStringLiteral("Year"));
        // "Short" is the one movie without a genre. It gets a tag that no other movie has, so the
        // subdivision by boolean tag has a "Festival" group next to "Genre" and "Year".
        if (!wanted.genre)
            movie->setValueForTag(QStringLiteral("Yes"), QStringLiteral("Festival"));
        return movie;
    }
    // The playlist has no criteria record at all, so the first run of the editor on it starts from
    // the defaults.
    static ZRDictionary makeSmartPlaylist(const QString& name)
    {
        ZRDictionary playlist = makeGroup(name, ZRArray::create());
        playlist.setBool(true, QStringLiteral("Smart"));
        return playlist;
    }

    // Runs the editor on the playlist: inside its modal run the controls are set,
    // then OK (or Cancel) is clicked as the user would. A run that does not end by
    // itself is cancelled after a while, so that a failure cannot hang the test.
    bool runEditor(const ZRDictionary& playlist, const std::function<void()>& edit, bool confirm = true)
    {
        // The editor's run blocks until the panel closes, so the work is queued first and carried
        // out by the event loop of that run. If the panel is not showing when the timer fires,
        // nothing is touched.
        QTimer::singleShot(0, controller, [&] {
            if (panel() && panel()->isVisible()) {
                edit();
                button(confirm ? "smartPlaylistOKButton" : "smartPlaylistCancelButton")->click();
            }
        });
        // The guard is a local object, so it is stopped and destroyed as soon as the run returns.
        // When it does fire after 20 seconds it rejects the panel, and the run then counts as
        // cancelled.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, controller, [this] {
            if (panel() && panel()->isVisible())
                panel()->reject();
        });
        guard.start(20000);
        // The result is true after OK and false after Cancel, which callers check along with what
        // was written.
        return controller->runSmartPlaylistEditor(nullptr, playlist);
    }
    QDialog* panel() const { return controller->smartPlaylistPanel(); }
    // Searches the panel by object name and needs the panel to exist, so it is used from inside a
    // run.
    QPushButton* button(const char* name) const { return panel()->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QAbstractItemView* rules() const { return controller->smartPlaylistTagList(); }
    ZRTableDataSourceModel* rulesModel() const { return qobject_cast<ZRTableDataSourceModel*>(rules()->model()); }
    // Entries are chosen by the code stored as their data, not by position, because the code is
    // what ends up in the record. An unknown code fails with its number, but the assertion leaves
    // just this function and the caller goes on.
    static void choose(QComboBox* popUp, int code)
    {
        ASSERT_GE(popUp->findData(code), 0) << code;
        popUp->setCurrentIndex(popUp->findData(code));
    }

    // Adds a rule with the add button, names it by typing into the cell editor it
    // opens, and sets its action and value as the table's pop-up and editor do.
    void addRule(const QString& tag, int action, const QString& value)
    {
        // The add button opens a cell editor on the name of the new rule, so the name goes in by
        // way of the keyboard.
        button("smartPlaylistTagAddButton")->click();
        auto* editor = cellEditor();
        ASSERT_TRUE(editor);
        editor->setText(tag);
        // Return commits the name to the rule; until then the search for the row by its tag could
        // not find it.
        QTest::keyClick(editor, Qt::Key_Return);
        // The row is looked up again by name instead of being assumed to be the last. With two
        // rules of the same name this finds the first, so a test should use a different tag for
        // each rule it adds this way.
        const int row = ruleRow(tag);
        ASSERT_GE(row, 0);
        // Column 0 holds the rule's switch, column 1 its name, column 3 the action and column 5
        // the value. Writing with the edit role takes the same way into the model as the table's
        // own editors.
        rulesModel()->setData(rulesModel()->index(row, 3), qint64(action), Qt::EditRole);
        rulesModel()->setData(rulesModel()->index(row, 5), value, Qt::EditRole);
    }
    // The rule table's open cell editor (editors closed before are gone first).
    QLineEdit* cellEditor() const
    {
        // Qt deletes a closed cell editor later, through a posted event. Delivering those events
        // first keeps an editor that has already ended from being found as the open one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto* field : rules()->viewport()->findChildren<QLineEdit*>()) {
            if (field->isVisible())
                return field;
        }
        return nullptr;
    }
    // Reads the controller's list of edited rules, not the table, and compares the tag exactly,
    // case included. The result is -1 if no rule has the tag.
    int ruleRow(const QString& tag) const
    {
        const ZRArray all = controller->currentlyEditedSmartPlaylistTags();
        for (qsizetype row = 0; row < all.count(); ++row) {
            if (all.objectAtIndex(row).toDictionary().stringForKey(QStringLiteral("Tag")) == tag)
                return int(row);
        }
        return -1;
    }
    void setCriterion(const ZRSmartCriterionControls& controls, int action, const QString& value, int unit = -1)
    {
        // Switches the criterion on before setting it. Controls without a text field, such as the
        // rating's, ignore the value, and a negative unit leaves the unit as it stands.
        controls.enabledSwitch->setChecked(true);
        choose(controls.action, action);
        if (controls.field)
            controls.field->setText(value);
        if (unit >= 0)
            choose(controls.unit, unit);
    }
    void subdivide(int mode, const QString& tags = {})
    {
        // The tag names are set in every mode, so calling this without names also clears those
        // left by an earlier subdivision.
        choose(controller->smartPlaylistDividerModeSelector(), mode);
        controller->smartPlaylistDividerTagTokenField()->setText(tags);
    }
    // A criterion every movie meets (a duration of at most a day).
    void everyMovie() { setCriterion(controller->smartPlaylistTimeControls(), 4, QStringLiteral("24"), 2); }

    // The names of the movies directly in a container and of its subgroups, sorted.
    static QStringList movieNames(const ZRDictionary& container)
    {
        QStringList names;
        for (const ZRValue& child : container.arrayForKey(QStringLiteral("Children"))) {
            // A playlist's children can be movies and subgroups side by side, as in a flattened
            // playlist, so the two kinds are told apart here.
            if (!ZRLibraryContainer::isContainerValue(child))
                names << ZRLibraryItemFromValue(child)->displayName();
        }
        // Sorted, so the comparison does not depend on the order in which the evaluation added the
        // movies. A movie added twice would still show as a duplicate.
        names.sort();
        return names;
    }
    // The counterpart of movieNames() for the containers among the children. Only one level is
    // read; for a second level the function is called again on a subgroup.
    static QStringList subgroupNames(const ZRDictionary& container)
    {
        QStringList names;
        for (const ZRValue& child : container.arrayForKey(QStringLiteral("Children"))) {
            if (ZRLibraryContainer::isContainerValue(child))
                names << child.toDictionary().stringForKey(QStringLiteral("Name"));
        }
        names.sort();
        return names;
    }
    // Gives the subgroup itself, so it can be passed on to the editor, or a nil dictionary if
    // there is none of that name.
    static ZRDictionary subgroup(const ZRDictionary& container, const QString& name)
    {
        for (const ZRValue& child : container.arrayForKey(QStringLiteral("Children"))) {
            if (child.toDictionary().stringForKey(QStringLiteral("Name")) == name)
                return child.toDictionary();
        }
        return {};
    }
    // Builds the title expected of a subgroup for one day. The date is taken in local time and
    // written in English, whatever the locale of the machine, in a form such as "March 5, 2024".
    static QString dateName(double days)
    {
        return QLocale(QLocale::English).toString(daysAgo(days).toDateTime().toLocalTime().date(), QStringLiteral("MMMM d, yyyy"));
    }

    // Not owned: the pointer refers to the controller handed out by controllerWithMainWindow(),
    // and the tear-down empties its library.
    ZRMainController* controller = nullptr;
    // Keeps the movies' files in existence for the length of a test; the temporary folder is
    // removed with this member.
    std::unique_ptr<QTemporaryDir> folder;
    QString libraryFolder;
    ZRDictionary picks;
    int beeps = 0;
    ZRBeepObserver previousBeepObserver;
};

// One row of the large table: what to set in the panel, which movies must then lie directly in the
// playlist, and which subgroups it must have. The subgroups may be listed in any order, as they
// are sorted before the comparison. The edit receives the fixture as an argument, which is why the
// fixture's members are public.
struct ZRRoundTripCase {
    const char* what;
    std::function<void(ZRSmartPlaylistEditorTest&)> edit;
    QStringList movies;
    QStringList subgroups = {};
};

} // namespace

TEST_F(ZRSmartPlaylistEditorTest, EveryCriterionAndSubdivisionRoundTripsThroughTheEvaluation)
{
    using T = ZRSmartPlaylistEditorTest;
    // These small factories return the edit for a case instead of performing it, because the panel
    // is not open while the table is being built. They capture by value, so the returned function
    // does not depend on the factory's own arguments still being there.
    const auto rule = [](const char* tag, int action, const char* value) {
        return [=](T& t) { t.addRule(QString::fromLatin1(tag), action, QString::fromLatin1(value)); };
    };
    const auto name = [](int action, const char* value) {
        return [=](T& t) { t.setCriterion(t.controller->smartPlaylistNameControls(), action, QString::fromLatin1(value)); };
    };
    // The stars have a control of their own, so they are set after the criterion, whose text value
    // stays empty.
    const auto rating = [](int action, int stars) {
        return [=](T& t) {
            t.setCriterion(t.controller->smartPlaylistRatingControls(), action, {});
            t.controller->smartPlaylistRatingControls().rating->setRating(stars);
        };
    };
    // Action 4 is "at most" and 5 "longer than"; units 0, 1 and 2 are seconds, minutes and hours.
    // At most 100 minutes admits Up with 96, Fargo with 98 and Short with 5, and leaves out
    // Casablanca with 102.
    const auto time = [](int action, const char* value, int unit) {
        return [=](T& t) { t.setCriterion(t.controller->smartPlaylistTimeControls(), action, QString::fromLatin1(value), unit); };
    };
    // Action 4 is "in the last" and 5 "before the last"; units 0, 1 and 2 are days, months and
    // years. The ages leave room for months of unequal length: for 2 months Brazil at 40 days is
    // inside and Memento at 70 days outside.
    const auto added = [](int action, const char* value, int unit) {
        return [=](T& t) { t.setCriterion(t.controller->smartPlaylistDateControls(), action, QString::fromLatin1(value), unit); };
    };
    // The codes are those of the date added. A movie never played meets action 5 and fails action
    // 4: Amelie counts as not played in the last month, just like Brazil, which was played 35 days
    // ago.
    const auto played = [](int action, const char* value, int unit) {
        return [=](T& t) {
            t.setCriterion(t.controller->smartPlaylistPlaybackDateControls(), action, QString::fromLatin1(value), unit);
        };
    };
    // Every movie is admitted first, so the outcome depends on the subdivision alone. The
    // criterion used is a duration of at most 24 hours, and the longest movie has 170 minutes.
    const auto subdivided = [](int mode, const char* tags = "") {
        return [=](T& t) {
            t.everyMovie();
            t.subdivide(mode, QString::fromLatin1(tags));
        };
    };
    const QString star = QStringLiteral("\u2605");

    // Tag rules compare the whole text of a tag without regard to case. "Is Crime" therefore finds
    // Heat and Memento but not Fargo, whose genre is "Crime; Drama"; that one is found by "begins
    // with" and "contains". A negative rule also accepts a movie without the tag, which is why
    // Short appears under "is not crime". Subdividing by tag values, in contrast, splits the text,
    // so Fargo lies in both Crime and Drama.
    const ZRRoundTripCase cases[] = {
        // Tag rules, actions 0 to 9.
        { "genre is crime", rule("Genre", 0, "Crime"), list({ "Heat", "Memento" }) },
        { "genre is not crime", rule("Genre", 1, "crime"), except({ "Heat", "Memento" }) },
        { "genre begins with", rule("Genre", 2, "crime"), list({ "Fargo", "Heat", "Memento", "Zodiac" }) },
        { "genre does not begin with", rule("Genre", 3, "Crime"), except({ "Fargo", "Heat", "Memento", "Zodiac" }) },
        { "genre ends with", rule("Genre", 4, "drama"), list({ "Fargo", "Zodiac" }) },
        { "genre does not end with", rule("Genre", 5, "drama"), except({ "Fargo", "Zodiac" }) },
        { "genre contains", rule("Genre", 6, "SCI"), list({ "Alien", "Brazil", "Dune" }) },
        { "genre does not contain", rule("Genre", 7, "o"),
            list({ "Brazil", "Dune", "Fargo", "Heat", "Memento", "Short", "Zodiac" }) },
        // Numbers: a movie without the tag counts as 0.
        { "year less than", rule("Year", 8, "1980"), list({ "Alien", "Casablanca", "Jaws", "Short", "Zodiac" }) },
        { "year greater than", rule("Year", 9, "2000"), list({ "Amelie", "Dune", "Up" }) },
        // Empty values: "is" and "is not" compare with nothing; the others match
        // nothing when every criterion must hold.
        { "genre is empty", rule("Genre", 0, ""), list({ "Short" }) },
        { "genre is not empty", rule("Genre", 1, ""), except({ "Short" }) },
        { "genre contains nothing", rule("Genre", 6, ""), {} },
        { "year less than nothing", rule("Year", 8, ""), {} },
        { "any: genre does not contain nothing",
            [](T& t) {
                // Mode 1 is "any". The same kind of rule with no value matches nothing under
                // "all", so this case fixes the difference between the two modes.
                choose(t.controller->smartPlaylistMatchModeSelector(), 1);
                t.addRule(QStringLiteral("Genre"), 7, QString());
            },
            allMovies() },
        // A rule that is switched off counts for nothing.
        { "a disabled rule",
            [](T& t) {
                t.addRule(QStringLiteral("Genre"), 0, QStringLiteral("Crime"));
                // Switches off the one rule there is. Had it still counted, no movie would be
                // left, since neither Heat nor Memento begins with "a".
                t.rulesModel()->setData(t.rulesModel()->index(0, 0), qint64(0), Qt::EditRole);
                t.setCriterion(t.controller->smartPlaylistNameControls(), 2, QStringLiteral("a"));
            },
            list({ "Alien", "Amelie" }) },
        // All and any.
        { "all: crime and more than three stars",
            [&](T& t) {
                // Crime is contained in the genres of Fargo, Heat, Memento and Zodiac, with 4, 2,
                // 5 and 0 stars. More than three stars leaves Fargo and Memento.
                rule("Genre", 6, "crime")(t);
                rating(3, 3)(t);
            },
            list({ "Fargo", "Memento" }) },
        { "any: crime or more than three stars",
            [&](T& t) {
                // With "any" the two sets are united: the six movies with more than three stars,
                // Fargo and Memento among them, plus Heat and Zodiac for their genre make eight.
                choose(t.controller->smartPlaylistMatchModeSelector(), 1);
                rule("Genre", 6, "crime")(t);
                rating(3, 3)(t);
            },
            list({ "Alien", "Amelie", "Casablanca", "Fargo", "Heat", "Memento", "Up", "Zodiac" }) },
        // The name, actions 0 to 7.
        { "name is", name(0, "HEAT"), list({ "Heat" }) },
        { "name is not", name(1, "heat"), except({ "Heat" }) },
        { "name begins with", name(2, "a"), list({ "Alien", "Amelie" }) },
        { "name does not begin with", name(3, "a"), except({ "Alien", "Amelie" }) },
        { "name ends with", name(4, "o"), list({ "Fargo", "Memento" }) },
        { "name does not end with", name(5, "o"), except({ "Fargo", "Memento" }) },
        { "name contains", name(6, "E"), list({ "Alien", "Amelie", "Dune", "Heat", "Memento" }) },
        { "name does not contain", name(7, "e"), except({ "Alien", "Amelie", "Dune", "Heat", "Memento" }) },
        // The rating, actions 0 to 3.
        { "rating is", rating(0, 5), list({ "Alien", "Casablanca", "Memento" }) },
        { "rating is not", rating(1, 5), except({ "Alien", "Casablanca", "Memento" }) },
        { "rating less than", rating(2, 3), list({ "Dune", "Heat", "Short", "Zodiac" }) },
        { "rating greater than", rating(3, 3), list({ "Alien", "Amelie", "Casablanca", "Fargo", "Memento", "Up" }) },
        // The duration in seconds, minutes and hours.
        { "at most 600 seconds", time(4, "600", 0), list({ "Short" }) },
        { "at most 100 minutes", time(4, "100", 1), list({ "Fargo", "Short", "Up" }) },
        { "longer than 2 hours", time(5, "2", 2), list({ "Amelie", "Brazil", "Dune", "Heat", "Jaws", "Zodiac" }) },
        // Values outside 1...999999 are clamped: 0 hours is 1 hour, 1000000 seconds 999999.
        { "at most 0 hours", time(4, "0", 2), list({ "Short" }) },
        { "at most 1000000 seconds", time(4, "1000000", 0), allMovies() },
        // The date added in days, months and years.
        { "added in the last 30 days", added(4, "30", 0), list({ "Amelie", "Dune", "Heat", "Short", "Up" }) },
        { "added before the last 30 days", added(5, "30", 0), except({ "Amelie", "Dune", "Heat", "Short", "Up" }) },
        { "added in the last 2 months", added(4, "2", 1), list({ "Amelie", "Brazil", "Dune", "Heat", "Short", "Up" }) },
        { "added in the last 2 years", added(4, "2", 2), except({ "Casablanca", "Jaws", "Zodiac" }) },
        { "added before the last 2 years", added(5, "2", 2), list({ "Casablanca", "Jaws", "Zodiac" }) },
        // The last playback in days, months and years; never played is long ago.
        { "played in the last 7 days", played(4, "7", 0), list({ "Alien", "Fargo", "Heat", "Short" }) },
        { "not played in the last month", played(5, "1", 1),
            list({ "Amelie", "Brazil", "Casablanca", "Dune", "Jaws", "Memento", "Zodiac" }) },
        { "played in the last year", played(4, "1", 2),
            list({ "Alien", "Brazil", "Casablanca", "Fargo", "Heat", "Short", "Up" }) },
        // The nine subdivisions.
        { "no subdivision", subdivided(0), allMovies() },
        { "by rating", subdivided(1), {},
            { star.repeated(5), star.repeated(4), star.repeated(3), star.repeated(2), star, QStringLiteral("No Rating") } },
        { "by tag values", subdivided(3, "Genre"), {},
            list({ "Animation", "Comedy", "Crime", "Drama", "Horror", "Other", "Romance", "SciFi" }) },
        { "by first letter", subdivided(4), {}, list({ "A", "B", "C", "D", "F", "H", "J", "M", "S", "U", "Z" }) },
        { "by boolean tag", subdivided(5), {}, list({ "Festival", "Genre", "Year" }) },
        { "by last playback", subdivided(6), {},
            QStringList { dateName(3), dateName(35), dateName(200), dateName(1), dateName(4), dateName(600),
                dateName(0.2), dateName(15), QStringLiteral("Never") } },
        { "small subgroups gathered in Other",
            [&](T& t) {
                subdivided(3, "Genre")(t);
                // Threshold 1 affects subgroups with a single movie. Animation holds Up alone and
                // goes into "Other", where Short already lies for want of a genre; Horror and
                // Romance have two movies and stay.
                choose(t.controller->smartPlaylistDividerTagThresholdSelector(), 1);
                choose(t.controller->smartPlaylistDividerTagOtherBehaviorSelector(), 0);
            },
            {}, list({ "Comedy", "Crime", "Drama", "Horror", "Other", "Romance", "SciFi" }) },
        { "small subgroups left out",
            [&](T& t) {
                subdivided(3, "Genre")(t);
                choose(t.controller->smartPlaylistDividerTagThresholdSelector(), 1);
                // Behavior 2 leaves "Other" out altogether, so Animation disappears and so does
                // the place for Short.
                choose(t.controller->smartPlaylistDividerTagOtherBehaviorSelector(), 2);
            },
            {}, list({ "Comedy", "Crime", "Drama", "Horror", "Romance", "SciFi" }) },
        { "flattened", [&](T& t) {
             subdivided(1)(t);
             // A flattened playlist has the movies directly in it in addition to the subgroups, so
             // both expected lists are filled here, and each movie must be listed directly just
             // once.
             t.controller->smartPlaylistFlattenSwitch()->setChecked(true);
         },
            allMovies(),
            { star.repeated(5), star.repeated(4), star.repeated(3), star.repeated(2), star, QStringLiteral("No Rating") } },
    };

    for (const ZRRoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new playlist, so no setting from an earlier record can show up in the
        // panel.
        ZRDictionary playlist = makeSmartPlaylist(QString::fromLatin1(c.what));
        // The playlist has to be in the library's storage, as the refresh after OK is what fills
        // it with movies and subgroups.
        controller->smartGroupStorage().arrayForKey(QStringLiteral("Children")).addObject(playlist);
        EXPECT_TRUE(runEditor(playlist, [&] { c.edit(*this); }));
        EXPECT_EQ(movieNames(playlist), c.movies);
        QStringList subgroups = c.subgroups;
        // The table lists some subgroups by meaning, five stars down to none, while
        // subgroupNames() returns them sorted; so a sorted copy is compared.
        subgroups.sort();
        EXPECT_EQ(subgroupNames(playlist), subgroups);

        // Opened again and confirmed as it is, the record is written again unchanged.
        const ZRDictionary written = playlist.dictionaryForKey(QStringLiteral("Criteria")).deeplyMutableCopy();
        // The flatten setting lies on the playlist itself and not in the criteria, so it is
        // remembered and compared separately.
        const bool flatten = playlist.boolForKey(QStringLiteral("Flatten"));
        // The edit does nothing, so whatever changes now comes from reading the record into the
        // controls and writing it back.
        EXPECT_TRUE(runEditor(playlist, [] {}));
        // The first record was copied deeply, so it cannot change along with the playlist and the
        // comparison is a real one. A failure prints both records.
        EXPECT_TRUE(playlist.dictionaryForKey(QStringLiteral("Criteria")).isEqual(written))
            << ZRValue(written).debugDescription().toStdString() << "\n"
            << ZRValue(playlist.dictionaryForKey(QStringLiteral("Criteria"))).debugDescription().toStdString();
        EXPECT_EQ(playlist.boolForKey(QStringLiteral("Flatten")), flatten);
    }
}

// Covers the subdivisions whose group names depend on the day, the folder or a formatted text, and
// the nesting of two tags. These are checked by which movies share a group more than by the names.
TEST_F(ZRSmartPlaylistEditorTest, SubdivisionsByDayFolderDurationSizeAndTwoTagLevels)
{
    // Works on the same playlist each time, so every run opens with the previous subdivision and
    // must replace it.
    const auto divide = [this](int mode, const QString& tags = {}) {
        EXPECT_TRUE(runEditor(picks, [&] {
            everyMovie();
            subdivide(mode, tags);
        }));
    };

    // One subgroup per day added: Dune and Heat share theirs.
    divide(2);
    // Twelve movies lie on eleven different days.
    EXPECT_EQ(subgroupNames(picks).size(), 11);
    EXPECT_EQ(movieNames(subgroup(picks, dateName(2))), list({ "Dune", "Heat" }));
    EXPECT_EQ(movieNames(subgroup(picks, dateName(3000))), list({ "Zodiac" }));

    // Every movie lies in the one library folder.
    divide(7);
    // Must hold before the next line, which takes the first name from the list.
    ASSERT_EQ(subgroupNames(picks).size(), 1);
    EXPECT_EQ(movieNames(subgroup(picks, subgroupNames(picks).first())), allMovies());

    // Durations and file sizes by their texts: the short film stands apart.
    for (const int mode : { 8, 9 }) {
        SCOPED_TRACE(mode);
        divide(mode);
        // Collects the movies of all the subgroups. When the sorted result equals the full list,
        // each movie lies in exactly one subgroup; one left out or placed twice would show.
        QStringList placed;
        QString shortGroup;
        for (const QString& name : subgroupNames(picks)) {
            const QStringList movies = movieNames(subgroup(picks, name));
            placed << movies;
            if (movies.contains(QStringLiteral("Short")))
                shortGroup = name;
        }
        placed.sort();
        EXPECT_EQ(placed, allMovies());
        // Short has 5 minutes and 50000 bytes; the others run 96 minutes or more and have 2048
        // bytes each. It must be alone in both modes.
        EXPECT_EQ(movieNames(subgroup(picks, shortGroup)), list({ "Short" }));
    }
    // The loop ended with mode 9, so this looks at the file sizes: 2048 and 50000 bytes.
    EXPECT_EQ(subgroupNames(picks).size(), 2) << "two file sizes";

    // Two tag levels: the years below each genre.
    divide(3, QStringLiteral("Genre; Year"));
    // Four movies have Crime among their genres: Heat from 1995, Fargo from 1996, Memento from
    // 2000, and Zodiac, which has no year and so goes into "Other" on the second level.
    const ZRDictionary crime = subgroup(picks, QStringLiteral("Crime"));
    EXPECT_EQ(subgroupNames(crime), list({ "1995", "1996", "2000", "Other" }));
    EXPECT_EQ(movieNames(subgroup(crime, QStringLiteral("Other"))), list({ "Zodiac" }));
    EXPECT_EQ(picks.dictionaryForKey(QStringLiteral("Criteria")).stringForKey(QStringLiteral("Subdivider Tag")),
        QStringLiteral("Genre; Year"));
}

TEST_F(ZRSmartPlaylistEditorTest, AnEmptyRecordShowsTheDefaultsAndTheWarning)
{
    // The new playlist has no record, so the panel must show defaults here and not values left by
    // an earlier run. The run ends with Cancel and therefore returns false.
    EXPECT_FALSE(runEditor(picks, [this] {
        for (const auto& controls :
            { controller->smartPlaylistNameControls(), controller->smartPlaylistRatingControls(),
                controller->smartPlaylistTimeControls(), controller->smartPlaylistDateControls(),
                controller->smartPlaylistPlaybackDateControls() })
            EXPECT_FALSE(controls.enabledSwitch->isChecked());
        // By the codes of the round-trip cases, the name starts with "contains" and no text, and
        // the rating with "is" and five stars.
        EXPECT_EQ(controller->smartPlaylistNameControls().action->currentData().toInt(), 6);
        EXPECT_EQ(controller->smartPlaylistNameControls().field->text(), QString());
        EXPECT_EQ(controller->smartPlaylistRatingControls().action->currentData().toInt(), 0);
        EXPECT_EQ(controller->smartPlaylistRatingControls().rating->rating(), 5);
        // The three periods share action 4 and the value 1 but not the unit: the duration starts
        // with hours, the two dates with days.
        const struct {
            ZRSmartCriterionControls controls;
            int unit;
        } periods[] = { { controller->smartPlaylistTimeControls(), 2 }, { controller->smartPlaylistDateControls(), 0 },
            { controller->smartPlaylistPlaybackDateControls(), 0 } };
        for (const auto& period : periods) {
            EXPECT_EQ(period.controls.action->currentData().toInt(), 4);
            EXPECT_EQ(period.controls.field->text(), QStringLiteral("1"));
            EXPECT_EQ(period.controls.unit->currentData().toInt(), period.unit);
        }
        EXPECT_EQ(controller->smartPlaylistMatchModeSelector()->currentIndex(), 0);
        EXPECT_EQ(rulesModel()->rowCount(), 0);
        EXPECT_EQ(controller->smartPlaylistDividerModeSelector()->currentData().toInt(), 0);
        EXPECT_EQ(panel()->windowTitle(), QStringLiteral("\"Picks\""));
        EXPECT_EQ(panel()->windowModality(), Qt::ApplicationModal);
        // No criterion yet: the warning shows, and goes with the first one.
        EXPECT_FALSE(controller->smartPlaylistCriterionWarning()->isHidden());
        // The warning must follow the switch at once in both directions, without waiting for OK.
        controller->smartPlaylistDateControls().enabledSwitch->setChecked(true);
        EXPECT_TRUE(controller->smartPlaylistCriterionWarning()->isHidden());
        controller->smartPlaylistDateControls().enabledSwitch->setChecked(false);
        EXPECT_FALSE(controller->smartPlaylistCriterionWarning()->isHidden());
    }, false));
    EXPECT_FALSE(picks.containsKey(QStringLiteral("Criteria"))) << "Cancel writes nothing";
    // The controller must also let go of the edited playlist when the run is over, whichever way
    // it ended.
    EXPECT_TRUE(controller->currentlyEditedSmartPlaylist().isNil());
}

TEST_F(ZRSmartPlaylistEditorTest, OKWritesTheWholeRecordInItsTypes)
{
    // Mode 3 without names writes no subdivision at all; values are clamped.
    EXPECT_TRUE(runEditor(picks, [this] {
        setCriterion(controller->smartPlaylistTimeControls(), 5, QStringLiteral("0"), 1);
        setCriterion(controller->smartPlaylistDateControls(), 4, QStringLiteral("1000000"), 2);
        // Only the field is changed and the criterion stays off. Its value is still expected in
        // the record, as 42 with "Enabled" false, so a value survives being switched off.
        controller->smartPlaylistPlaybackDateControls().field->setText(QStringLiteral("42"));
        subdivide(3);
        // The threshold and the behavior of "Other" are written even though no subdivision results
        // from mode 3 without names.
        choose(controller->smartPlaylistDividerTagThresholdSelector(), 5);
        choose(controller->smartPlaylistDividerTagOtherBehaviorSelector(), 1);
    }));
    const ZRDictionary written = picks.dictionaryForKey(QStringLiteral("Criteria"));
    // The whole record is compared, so a key too many fails as well as one missing: no subdivision
    // key, no "Match Any" and no "Tags" may appear. Criteria that are off are written too, with
    // their defaults.
    const ZRDictionary expected {
        { "Name", ZRDictionary { { "Enabled", false }, { "Action", qint64(6) }, { "Value", "" } } },
        { "Rating", ZRDictionary { { "Enabled", false }, { "Action", qint64(0) }, { "Value", qint64(5) } } },
        { "Time", ZRDictionary { { "Enabled", true }, { "Action", qint64(5) }, { "Value", qint64(1) }, { "Unit", qint64(1) } } },
        { "Relative Date",
            ZRDictionary { { "Enabled", true }, { "Action", qint64(4) }, { "Value", qint64(999999) }, { "Unit", qint64(2) } } },
        { "Relative Playback Date",
            ZRDictionary { { "Enabled", false }, { "Action", qint64(4) }, { "Value", qint64(42) }, { "Unit", qint64(0) } } },
        { "Subdivider Others Behavior", qint64(1) },
        { "Subdivider Threshold", qint64(5) },
        { "Subdivider Separator", qint64(0) },
    };
    EXPECT_TRUE(written.isEqual(expected)) << ZRValue(written).debugDescription().toStdString();
    // Checks the stored type itself: the switch of a criterion is a boolean, whereas the switch of
    // a tag rule, further down, is a number.
    EXPECT_EQ(written.objectForKey(QStringLiteral("Time")).toDictionary().objectForKey(QStringLiteral("Enabled")).type(),
        ZRValue::Type::Bool);
    EXPECT_FALSE(picks.boolForKey(QStringLiteral("Flatten")));
    // The type shows that the key has been written even though flattening is off.
    EXPECT_EQ(picks.objectForKey(QStringLiteral("Flatten")).type(), ZRValue::Type::Bool) << "always on the container";

    // Match any and rules are written only when set; a record with both a tag and a
    // boolean subdivision opens with the tag.
    ZRLibraryContainer(picks).setCriteria(ZRDictionary { { "Subdivider Tag", "Genre;Year" }, { "Subdivide By Rating", true },
        { "Match Any", true } });
    // The record set above has two subdivision keys and separates the tag names without a space.
    // The panel must settle on the tag mode and show the names as two tokens.
    EXPECT_TRUE(runEditor(picks, [this] {
        EXPECT_EQ(controller->smartPlaylistDividerModeSelector()->currentData().toInt(), 3);
        EXPECT_EQ(controller->smartPlaylistDividerTagTokenField()->tokens(), list({ "Genre", "Year" }));
        EXPECT_EQ(controller->smartPlaylistMatchModeSelector()->currentIndex(), 1);
        addRule(QStringLiteral("Genre"), 2, QStringLiteral("Cri"));
    }));
    const ZRDictionary rewritten = picks.dictionaryForKey(QStringLiteral("Criteria"));
    // Written back, the names are joined with a semicolon and a space, so "Genre;Year" has become
    // "Genre; Year".
    EXPECT_EQ(rewritten.stringForKey(QStringLiteral("Subdivider Tag")), QStringLiteral("Genre; Year"));
    EXPECT_FALSE(rewritten.containsKey(QStringLiteral("Subdivide By Rating"))) << "at most one subdivision key";
    EXPECT_TRUE(rewritten.boolForKey(QStringLiteral("Match Any")));
    const ZRArray rules = rewritten.arrayForKey(QStringLiteral("Tags"));
    // The rule is read from the array below, so there must be exactly one.
    ASSERT_EQ(rules.count(), 1);
    EXPECT_TRUE(rules.firstObject().toDictionary().isEqual(ZRDictionary {
        { "Tag", "Genre" }, { "Enabled", qint64(1) }, { "Action", qint64(2) }, { "Value", "Cri" } }))
        << rules.firstObject().debugDescription().toStdString();
}

TEST_F(ZRSmartPlaylistEditorTest, TheRuleButtonsThePagesAndTheExplanations)
{
    // Everything happens within one run that ends with Cancel. The steps build on each other: the
    // number of rules and the selected row at any point follow from the clicks before it.
    EXPECT_FALSE(runEditor(picks, [this] {
        // Without a tag census every new rule is named "Property"; the name is
        // being edited at once, its text selected.
        button("smartPlaylistTagAddButton")->click();
        auto* editor = cellEditor();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QStringLiteral("Property"));
        EXPECT_EQ(editor->selectedText(), QStringLiteral("Property"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // The key must stop at the cell editor. If it reached the panel, the run would be
        // cancelled and the remaining steps would work on a closed panel.
        ASSERT_TRUE(panel()->isVisible()) << "Escape in a cell ends the edit only";
        EXPECT_EQ(rulesModel()->rowCount(), 1);
        EXPECT_TRUE(controller->smartPlaylistCriterionWarning()->isHidden()) << "a new rule is enabled";
        button("smartPlaylistTagAddButton")->click();
        EXPECT_EQ(rulesModel()->rowCount(), 2);
        // Ends the second edit if one is open, so that it cannot interfere with the checks of the
        // model and the selection.
        if (auto* second = cellEditor())
            QTest::keyClick(second, Qt::Key_Escape);
        ASSERT_EQ(rulesModel()->rowCount(), 2);
        // Two rules may have the same name, so from here on they are addressed by row and not
        // through ruleRow().
        EXPECT_EQ(rulesModel()->index(1, 1).data().toString(), QStringLiteral("Property"));
        EXPECT_TRUE(rules()->selectionModel()->isRowSelected(1, QModelIndex()));
        EXPECT_TRUE(controller->smartPlaylistTagDeleteButton()->isEnabled());

        // The action pop-up shows the rule's action by its title.
        rulesModel()->setData(rulesModel()->index(1, 3), qint64(9), Qt::EditRole);
        const auto action = rulesModel()->index(1, 3).data(ZRTableCellAppearanceRole).value<ZRTableCellAppearance>();
        // There is one menu item for each of the actions 0 to 9, in the order of their codes, so
        // the item at position 9 is the one that must carry the check mark.
        ASSERT_EQ(action.menuItems.size(), 10);
        EXPECT_EQ(action.menuItems.at(9).title, QStringLiteral("is greater than"));
        EXPECT_TRUE(action.menuItems.at(9).checked);
        ZRSaveScreenshot(QStringLiteral("smart-playlist-rules"));

        // Deleting a row selects the one before it; the last one leaves no selection.
        button("smartPlaylistTagDeleteButton")->click();
        // The second of two rules was selected and deleted, which moves the selection to row 0;
        // the second deletion below relies on that.
        EXPECT_EQ(rulesModel()->rowCount(), 1);
        EXPECT_TRUE(rules()->selectionModel()->isRowSelected(0, QModelIndex()));
        // Column 0 is the rule's switch. The remaining rule is still in the list but no longer
        // counts, so the warning must come back.
        rulesModel()->setData(rulesModel()->index(0, 0), qint64(0), Qt::EditRole);
        EXPECT_FALSE(controller->smartPlaylistCriterionWarning()->isHidden()) << "a disabled rule is no criterion";
        button("smartPlaylistTagDeleteButton")->click();
        EXPECT_EQ(rulesModel()->rowCount(), 0);
        EXPECT_FALSE(rules()->selectionModel()->hasSelection());
        EXPECT_FALSE(controller->smartPlaylistTagDeleteButton()->isEnabled());

        // The subdivision page: no match mode there; the flatten switch with a
        // subdivision only; the tag names and their explanation in tag mode only.
        QWidget* matchView = controller->smartPlaylistMatchModeSelector()->parentWidget();
        // The pages are judged by isHidden() of the views, which tells whether the view itself was
        // hidden and not whether something around it is.
        QWidget* flatten = controller->smartPlaylistFlattenSwitch();
        QWidget* tagView = controller->smartPlaylistSubdividerExplanationField()->parentWidget();
        EXPECT_FALSE(matchView->isHidden());
        EXPECT_TRUE(flatten->isHidden());
        // Segment 1 is the subdivision page and segment 0 the page with the criteria.
        controller->smartPlaylistChapterSelector()->setSelectedSegment(1);
        EXPECT_TRUE(matchView->isHidden());
        EXPECT_TRUE(flatten->isHidden()) << "no subdivision";
        EXPECT_TRUE(tagView->isHidden());
        subdivide(3, QStringLiteral("Genre; Year"));
        EXPECT_FALSE(flatten->isHidden());
        EXPECT_FALSE(tagView->isHidden());
        EXPECT_TRUE(controller->smartPlaylistSubdividerExplanationField()->text().contains(
            QStringLiteral("\"Cast: Wallace; Gromit\"")));
        ZRSaveScreenshot(QStringLiteral("smart-playlist-subdivision"));
        // Mode 1, by rating, needs no tag names but can still be flattened, so the two views must
        // part ways here.
        subdivide(1);
        EXPECT_TRUE(tagView->isHidden());
        EXPECT_FALSE(flatten->isHidden());
        // The subdivision is still set, but its flatten switch belongs to the other page and has
        // to go with it.
        controller->smartPlaylistChapterSelector()->setSelectedSegment(0);
        EXPECT_TRUE(flatten->isHidden());
        EXPECT_FALSE(matchView->isHidden());
    }, false));
}

TEST_F(ZRSmartPlaylistEditorTest, AGeneratedSubgroupOpensItsPlaylist)
{
    EXPECT_TRUE(runEditor(picks, [this] {
        everyMovie();
        subdivide(4);
    }));
    // The subgroup is taken from the generated children, where the letter A stands for Alien and
    // Amelie.
    const ZRDictionary letterA = subgroup(picks, QStringLiteral("A"));
    ASSERT_FALSE(letterA.isNil());
    EXPECT_TRUE(runEditor(letterA, [this] {
        // Identity is asked for, not equality: the editor must work on the playlist itself, as
        // changes to the subgroup or to a copy would not reach its record.
        EXPECT_TRUE(controller->currentlyEditedSmartPlaylist().isIdenticalTo(picks));
        EXPECT_EQ(controller->smartPlaylistDividerModeSelector()->currentData().toInt(), 4);
        subdivide(0);
    }));
    // Removing the subdivision through the subgroup also removes that subgroup from the playlist,
    // so the subgroup's dictionary is not used after this.
    EXPECT_TRUE(subgroupNames(picks).isEmpty());

    // A subgroup outside the library has no playlist to edit: a beep, nothing opens.
    ZRDictionary stray = makeGroup(QStringLiteral("Stray"), ZRArray::create());
    stray.setBool(true, QStringLiteral("Smart"));
    // The two flags mark the group as a generated part of a smart playlist, but it was never put
    // into the library, so no playlist contains it.
    stray.setBool(true, QStringLiteral("Subsmart"));
    // Called directly and not through runEditor(), because no panel opens that could be filled in.
    EXPECT_FALSE(controller->runSmartPlaylistEditor(nullptr, stray));
    // The counter runs since the set-up, so this also shows that the two successful runs before
    // made no sound.
    EXPECT_EQ(beeps, 1);
}

TEST_F(ZRSmartPlaylistEditorTest, EditingTheSelectedPlaylistFromTheMenuClicksTheEditButton)
{
    // The command has no argument for the playlist; it acts on the selection, which therefore has
    // to be in place first.
    controller->selectLibraryItem(picks);
    ASSERT_TRUE(controller->selectedContainer().isIdenticalTo(picks));
    QAction* item = controller->mainMenu()->findChild<QAction*>(QStringLiteral("editSmartGroupMenuItem"));
    ASSERT_TRUE(item);
    int clicks = 0;
    QObject::connect(controller->smartGroupEditButton(), &QAbstractButton::clicked, controller, [&] { ++clicks; });
    // Queued before the menu item is triggered, because trigger() does not return until the panel
    // has been closed.
    QTimer::singleShot(0, controller, [&] {
        if (panel() && panel()->isVisible()) {
            setCriterion(controller->smartPlaylistNameControls(), 0, QStringLiteral("Jaws"));
            button("smartPlaylistOKButton")->click();
        }
    });
    item->trigger();
    // One click shows that the menu command goes through the button, and does so once.
    EXPECT_EQ(clicks, 1) << "the button shows the press";
    EXPECT_EQ(movieNames(picks), list({ "Jaws" }));

    // Something other than a smart playlist selected: nothing opens.
    controller->selectLibraryItem(controller->libraryStorage());
    controller->editSmartPlaylist(nullptr);
    // The panel still exists from the run above, so asking for its visibility is possible, and it
    // must have stayed closed.
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(ZRSmartPlaylistEditorTest, ANewSmartPlaylistStaysWhenConfirmedAndGoesWhenCancelled)
{
    // Counted instead of assumed, so the checks below do not depend on how many playlists the
    // set-up makes.
    const qsizetype before = controller->smartGroupStorage().arrayForKey(QStringLiteral("Children")).count();
    QTimer::singleShot(0, controller, [&] {
        if (panel() && panel()->isVisible()) {
            // A new playlist is titled with its plain name, while an existing one is shown in
            // quotation marks, as with "Picks".
            EXPECT_EQ(panel()->windowTitle(), QStringLiteral("Untitled Smart Playlist"));
            setCriterion(controller->smartPlaylistNameControls(), 2, QStringLiteral("m"));
            button("smartPlaylistOKButton")->click();
        }
    });
    QAction* item = controller->mainMenu()->findChild<QAction*>(QStringLiteral("addSmartGroupMenuItem"));
    ASSERT_TRUE(item);
    item->trigger();
    const ZRArray playlists = controller->smartGroupStorage().arrayForKey(QStringLiteral("Children"));
    // Has to hold before the last child is taken for the new playlist, which is expected at the
    // end of the list.
    ASSERT_EQ(playlists.count(), before + 1);
    const ZRDictionary added = playlists.lastObject().toDictionary();
    EXPECT_EQ(added.stringForKey(QStringLiteral("Name")), QStringLiteral("Untitled Smart Playlist"));
    EXPECT_TRUE(added.boolForKey(QStringLiteral("Smart")));
    // Action 2 is "begins with", and Memento is the one movie with an m at the front.
    EXPECT_EQ(movieNames(added), list({ "Memento" }));
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(added));
    // Its name is being edited in the outline.
    auto* nameEditor = controller->libraryList()->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(nameEditor);
    EXPECT_EQ(nameEditor->text(), QStringLiteral("Untitled Smart Playlist"));
    // Ends the name edit without a change, so the outline is idle when the next playlist is added.
    QTest::keyClick(nameEditor, Qt::Key_Escape);

    // Cancelled, it goes again.
    QTimer::singleShot(0, controller, [&] {
        if (panel() && panel()->isVisible())
            button("smartPlaylistCancelButton")->click();
    });
    controller->addSmartPlaylist(nullptr);
    // The count is still one above the start: the confirmed playlist stays and the cancelled one
    // has gone.
    EXPECT_EQ(controller->smartGroupStorage().arrayForKey(QStringLiteral("Children")).count(), before + 1);
    EXPECT_FALSE(controller->selectionFreezeLevel() > 0);
}

// Compares the index file before and after a cancelled addition. The fixture's library is replaced
// by one read from disk, so that saving has a complete index with known identifiers to work on.
TEST_F(ZRSmartPlaylistEditorTest, CancellingANewSmartPlaylistLeavesTheSavedIndexAsItWas)
{
    const QString indexPath = libraryFolder + QStringLiteral("/Movra.library/Movra.libraryindex");
    writeFile(libraryFolder + QStringLiteral("/a.mov"), "movie");
    ZRDictionary playlist = containerRecord(QStringLiteral("Picks"), QStringLiteral("P1"), ZRArray::create());
    playlist.setBool(true, QStringLiteral("Smart"));
    // The playlist in the file has a criterion of its own, a name containing "a", so the index
    // also holds a smart playlist that the cancelled one must not disturb.
    playlist.setObject(ZRDictionary { { "Name", ZRDictionary { { "Enabled", true }, { "Action", qint64(6) }, { "Value", "a" } } } },
        QStringLiteral("Criteria"));
    // The folder of the index has to exist before the property list is written into it.
    QDir().mkpath(libraryFolder + QStringLiteral("/Movra.library"));
    ASSERT_TRUE(ZRPropertyList::writeFile(ZRArray { storageRecord(QStringLiteral("Library"), QStringLiteral("T1"),
                                                       ZRArray { movieRecord(libraryFolder + QStringLiteral("/a.mov"), "M1") }),
                                              storageRecord(QStringLiteral("Smart Groups"), QStringLiteral("T2"), ZRArray { playlist }) },
        indexPath));
    controller->loadLibraryWithDatabase({}, false);
    // The storages a running application has (asking for the playlists' storage
    // makes the ones before it, as the launch does).
    controller->smartGroupStorage();
    controller->updateLibraryAndInvalidateDependencies(true, false, true);
    // The library is saved once before the comparison, so the reference is an index written by the
    // controller and not the one written by hand above. Differences that come merely from loading
    // and saving are thus left out.
    ASSERT_TRUE(controller->saveLibrary());
    const ZRValue saved = ZRPropertyList::readFile(indexPath);

    QTimer::singleShot(0, controller, [&] {
        if (panel() && panel()->isVisible()) {
            // A rule is added before Cancel, so the run has unsaved changes in it. Neither the
            // rule nor the playlist may reach the file.
            addRule(QStringLiteral("Genre"), 0, QStringLiteral("Drama"));
            button("smartPlaylistCancelButton")->click();
        }
    });
    controller->addSmartPlaylist(nullptr);
    // Saved again explicitly, so an entry left behind in memory would show up in the file.
    ASSERT_TRUE(controller->saveLibrary());
    // The contents are compared as values, so the check covers the data and not the bytes of the
    // file.
    EXPECT_TRUE(ZRPropertyList::readFile(indexPath).isEqual(saved))
        << saved.debugDescription().toStdString() << "\n"
        << ZRPropertyList::readFile(indexPath).debugDescription().toStdString();
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
}
