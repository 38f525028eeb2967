/*
 * Checks how smart groups divide their movies into subgroups: the names, order, members and IDs
 * that come out. A test fills the library with addMovies, describes groups with addSmartGroup,
 * calls refresh and then compares the tree found in groups, where the groups stand in the order
 * they were added. In the expected lists a bracketed entry is a subgroup and a bare one is a
 * movie. Settings and tag changes have to be made before the refresh whose result is checked, and
 * a dictionary kept from an earlier refresh may no longer be the one in the tree.
 */
#include "smart/ZRSmartGroupFixture.h"

#include "library/movies/ZRMovieRepresentationProxy.h"
#include "platform/values/ZRUserDefaults.h"

#include <QTimeZone>

class ZRSubdivisionTest : public ZRSmartGroupFixture {
protected:
    ZRDictionary group() const { return groups.firstObject().toDictionary(); }

    // Genres of five movies, A added first: two share "Comedy" (in two spellings,
    // the first met names the subgroup), one has two values, one has none.
    void addGenreMovies()
    {
        // The fourth value works as an age: the higher it is, the earlier the movie counts as
        // added, so 5 down to 1 puts A first and E last.
        addMovies({
            { "A", { { "Genre", "Comedy; Drama" } }, 0, 5 },
            { "B", { { "Genre", "comedy" } }, 0, 4 },
            { "C", { { "Genre", "Drama" } }, 0, 3 },
            { "D", { { "Genre", "Horror" } }, 0, 2 },
            { "E", {}, 0, 1 },
        });
    }
};

TEST_F(ZRSubdivisionTest, RatingSubgroupsAreNamedByStarsWithUnratedMoviesLast)
{
    // "Unrated" is added first yet has to end up last. Ratings 1, 2 and 4 have no movie here, so
    // they get no subgroup.
    addMovies({ { "Unrated", {}, 0 }, { "Good", {}, 3 }, { "Also Good", {}, 3 }, { "Best", {}, 5 } });
    addSmartGroup("rated", with(everyMovie(), { { "Subdivide By Rating", true } }));
    refresh();

    EXPECT_EQ(names(group()),
        (QStringList { QStringLiteral("[%1]").arg(QString(3, QChar(0x2605))), QStringLiteral("[%1]").arg(QString(5, QChar(0x2605))),
            "[No Rating]" }));
    const ZRDictionary three = child(group(), 0);
    // An ID is the parent's ID, "::" and the value's key, so it depends on the rating and not on
    // the subgroup's position or members.
    EXPECT_EQ(three.stringForKey("Unique ID"), QStringLiteral("G-rated::") + QString(3, QChar(0x2605)));
    EXPECT_TRUE(three.boolForKey("Subsmart"));
    EXPECT_EQ(sorted(names(three)), (QStringList { "Also Good", "Good" }));
    EXPECT_EQ(child(group(), 2).stringForKey("Subdivision Others"), QStringLiteral("No Rating"));
    EXPECT_EQ(names(child(group(), 2)), QStringList { "Unrated" });
    // Subgroups are found by their IDs, and the same IDs come back.
    EXPECT_TRUE(controller().containersByID().objectForKey(three.stringForKey("Unique ID")).toDictionary().isIdenticalTo(three));
    // A refresh that changes nothing keeps them; one that moves a movie to another
    // rating makes them again, with the same IDs.
    refresh();
    EXPECT_TRUE(child(group(), 0).isIdenticalTo(three));
    // Index 3 is "Best", which goes from five stars to three, so the first subgroup grows from two
    // movies to three.
    movies.objectAtIndex(3).objectAs<ZRMovieRepresentationPrototype>()->setRating(ZRValue(3));
    refresh();
    EXPECT_EQ(child(group(), 0).stringForKey("Unique ID"), three.stringForKey("Unique ID"));
    EXPECT_FALSE(child(group(), 0).isIdenticalTo(three));
    EXPECT_EQ(sorted(names(child(group(), 0))), (QStringList { "Also Good", "Best", "Good" }));
}

TEST_F(ZRSubdivisionTest, DateSubgroupsAreCalendarDaysAndNeverPlayedMoviesGoLast)
{
    // Noon local time leaves room on both sides: three hours back is 09:00 and six hours on is
    // 18:00, both still January 5. Forty days on is February 14 (26 days to January 31, then 14).
    const QDateTime noon(QDate(2014, 1, 5), QTime(12, 0), QTimeZone::systemTimeZone());
    addMovies({ { "Morning" }, { "Evening" }, { "Later" } });
    movies.objectAtIndex(0).objectAs<ZRMovieRepresentationPrototype>()->setDate(ZRDate::fromDateTime(noon.addSecs(-3 * 3600)));
    movies.objectAtIndex(1).objectAs<ZRMovieRepresentationPrototype>()->setDate(ZRDate::fromDateTime(noon.addSecs(6 * 3600)));
    movies.objectAtIndex(2).objectAs<ZRMovieRepresentationPrototype>()->setDate(ZRDate::fromDateTime(noon.addDays(40)));
    // Only "Later" has been played, so the second group has one day, and the other two movies make
    // up "[Never]".
    movies.objectAtIndex(2).objectAs<ZRMovieRepresentationPrototype>()->setLastPlaybackDate(ZRDate::fromDateTime(noon));
    addSmartGroup("added", with(everyMovie(), { { "Subdivide By Date Added", true } }));
    addSmartGroup("played", with(everyMovie(), { { "Subdivide By Last Playback Date", true } }));
    refresh();

    const ZRDictionary added = groups.objectAtIndex(0).toDictionary();
    // By name February would come before January, so this order shows that the subgroups go by
    // day.
    EXPECT_EQ(names(added), (QStringList { "[January 5, 2014]", "[February 14, 2014]" }));
    EXPECT_EQ(child(added, 0).stringForKey("Year-Month-Day Name"), QStringLiteral("2014-01-05"));
    EXPECT_EQ(sorted(names(child(added, 0))), (QStringList { "Evening", "Morning" }));
    const ZRDictionary played = groups.objectAtIndex(1).toDictionary();
    EXPECT_EQ(names(played), (QStringList { "[January 5, 2014]", "[Never]" }));
    EXPECT_EQ(child(played, 1).stringForKey("Subdivision Others"), QStringLiteral("Never"));
}

TEST_F(ZRSubdivisionTest, OtherSubdividersNameTheirSubgroups)
{
    // The last value is the length in seconds: 59 is shown as "0:59" and 3600 as "1 hour". The two
    // movies of 59 seconds share a subgroup.
    addMovies({ { "apple", {}, 0, 100, -1, 59 }, { "Avocado", {}, 0, 100, -1, 59 }, { "banana", {}, 0, 100, -1, 3600 } });
    addSmartGroup("letters", with(everyMovie(), { { "Subdivide By First Letter", true } }));
    addSmartGroup("times", with(everyMovie(), { { "Subdivide By Time", true } }));
    addSmartGroup("folders", with(everyMovie(), { { "Subdivide By Library Folder", true } }));
    addSmartGroup("booleans", with(everyMovie(), { { "Subdivide By Boolean Tag", true } }));
    // Only "apple" gets a tag, so the last group must have a single subgroup with a single movie.
    movies.objectAtIndex(0).objectAs<ZRMovieRepresentationPrototype>()->setValueForTag("x", "Seen");
    refresh();

    // "apple" and "Avocado" meet under A, so the case of the first letter does not matter.
    EXPECT_EQ(names(groups.objectAtIndex(0).toDictionary()), (QStringList { "[A]", "[B]" }));
    const ZRDictionary times = groups.objectAtIndex(1).toDictionary();
    EXPECT_EQ(names(times), (QStringList { "[0:59]", "[1 hour]" }));
    EXPECT_TRUE(child(times, 0).boolForKey("Use Sample Duration"));
    const ZRDictionary folders = groups.objectAtIndex(2).toDictionary();
    ASSERT_EQ(names(folders).size(), 1);
    // The folder subgroup shows its path in readable form, so the expected text is made by the
    // same function the application has for paths instead of being spelled out.
    EXPECT_EQ(ZRLibraryContainer(child(folders, 0)).displayName(), readablePathRepresentationIndicatingAvailability(libraryFolder, true));
    EXPECT_EQ(names(child(folders, 0)).size(), 3);
    // Boolean tags: one subgroup per tag; a movie without tags joins none.
    const ZRDictionary booleans = groups.objectAtIndex(3).toDictionary();
    EXPECT_EQ(names(booleans), QStringList { "[Seen]" });
    EXPECT_EQ(names(child(booleans, 0)), QStringList { "apple" });
}

// Builds three groups that differ only in their others behaviour, so that any difference between
// their lists comes from that setting. E, the movie without a genre, is the one that moves.
TEST_F(ZRSubdivisionTest, TagValuesDivideWithOthersByBehaviour)
{
    addGenreMovies();
    for (int behaviour : { 0, 1, 2 })
        addSmartGroup(QStringLiteral("genres %1").arg(behaviour),
            with(everyMovie(), { { "Subdivider Tag", "Genre" }, { "Subdivider Others Behavior", behaviour } }));
    refresh();

    for (int behaviour : { 0, 1, 2 }) {
        SCOPED_TRACE(behaviour);
        // The groups were added for behaviours 0, 1 and 2 in that order, so the behaviour is also
        // the group's position.
        const ZRDictionary genres = groups.objectAtIndex(behaviour).toDictionary();
        // Others go into "Other", into the group itself, or away.
        QStringList expected { "[Comedy]", "[Drama]", "[Horror]" };
        if (behaviour == 0)
            expected << "[Other]";
        if (behaviour == 1)
            expected << "E";
        EXPECT_EQ(names(genres), expected);
        const ZRDictionary comedy = subgroup(genres, "Comedy");
        // "Comedy; Drama" counts as two values, so A is in both subgroups; "comedy" from B joins
        // the same subgroup as A's "Comedy".
        EXPECT_EQ(sorted(names(comedy)), (QStringList { "A", "B" }));
        // The ID has the value in lower case while the name keeps its spelling, so it does not
        // depend on which spelling was met first.
        EXPECT_EQ(comedy.stringForKey("Unique ID"), genres.stringForKey("Unique ID") + "::comedy");
        // A movie dropped on the subgroup gets its value.
        EXPECT_EQ(comedy.dictionaryForKey("Subdivision Branch").dictionaryForKey("Tags").arrayForKey("Genre"),
            ZRArray { "Comedy" });
        if (behaviour == 0) {
            EXPECT_EQ(names(subgroup(genres, "Other")), QStringList { "E" });
        }
    }
}

TEST_F(ZRSubdivisionTest, SubgroupsGoByTheirNewestMovieWhenTheyInferDatesElseByName)
{
    // Musical and Zombie share their newest movie, so they tie on the date.
    addMovies({
        { "X", { { "Genre", "Zombie" } }, 0, 9 },
        { "Y", { { "Genre", "Action" } }, 0, 1 },
        { "Z", { { "Genre", "Musical; Zombie" } }, 0, 5 },
    });
    addSmartGroup("genres", with(everyMovie(), { { "Subdivider Tag", "Genre" } }));
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    for (bool infer : { true, false }) {
        SCOPED_TRACE(infer);
        defaults.setBool(infer, QStringLiteral("Subsmart Groups Infer Dates"));
        refresh();
        // The ages are 9 and 5 in Zombie, 5 in Musical and 1 in Action. The newest movie of each
        // is thus 5, 5 and 1, and the oldest of these dates comes first; the tie at 5 is settled
        // by name. Without inferred dates only the name counts.
        const QStringList expected = infer ? QStringList { "[Musical]", "[Zombie]", "[Action]" }
                                           : QStringList { "[Action]", "[Musical]", "[Zombie]" };
        EXPECT_EQ(names(group()), expected);
        // What the subgroup answers afterwards is what its movies say.
        ZRLibraryContainer zombie(subgroup(group(), "Zombie"));
        EXPECT_EQ(zombie.date().secondsSince1970 > 0, infer);
        EXPECT_EQ(zombie.iPhotoTimeInterval(), 0);
    }
    // The setting lives in the standard defaults and not in this test's variables, so it is left
    // switched off.
    defaults.setBool(false, QStringLiteral("Subsmart Groups Infer Dates"));
}

TEST_F(ZRSubdivisionTest, SecondLevelOfTheSameTagNeverRepeatsAValue)
{
    addGenreMovies();
    // The semicolon separates levels: the movies are divided by Genre, then each subgroup is
    // divided by Genre again, leaving out the value already used above it.
    addSmartGroup("genres", with(everyMovie(), { { "Subdivider Tag", "Genre;Genre" } }));
    refresh();

    const ZRDictionary comedy = subgroup(group(), "Comedy");
    EXPECT_TRUE(comedy.boolForKey("Subdivided"));
    // A (Comedy; Drama) goes on to Drama; B has no other genre and lands in Other.
    EXPECT_EQ(names(comedy), (QStringList { "[Drama]", "[Other]" }));
    EXPECT_EQ(names(subgroup(comedy, "Drama")), QStringList { "A" });
    EXPECT_EQ(names(subgroup(comedy, "Other")), QStringList { "B" });
    // Each level adds its key to the ID, so this Drama cannot be confused with the top-level one,
    // "G-genres::drama".
    EXPECT_EQ(subgroup(comedy, "Drama").stringForKey("Unique ID"), QStringLiteral("G-genres::comedy::drama"));
    EXPECT_EQ(subgroup(comedy, "Drama").dictionaryForKey("Subdivision Branch").dictionaryForKey("Tags").arrayForKey("Genre"),
        (ZRArray { "Comedy", "Drama" }));
    // A subgroup holding nothing but its others subgroup shows those movies itself.
    const ZRDictionary horror = subgroup(group(), "Horror");
    // D has no genre besides Horror, so the second level would consist of "[Other]" alone and is
    // left out.
    EXPECT_EQ(names(horror), QStringList { "D" });
    const ZRArray leaves = horror.arrayForKey("Children");
    EXPECT_TRUE(leaves.firstObject().objectAs<ZRMovieRepresentationPrototype>()->isProxy());
}

// With a threshold of 2, Comedy stays with its 3 movies, while Drama with exactly 2 and Horror
// with 1 are folded: a subgroup must hold more movies than the threshold. B is in Comedy and in
// the folded Drama, so it shows up in both places, except under behaviour 2, which drops the
// folded ones.
TEST_F(ZRSubdivisionTest, SmallSubgroupsFoldByTheOthersBehaviour)
{
    // Comedy holds 3 movies, Drama 2, Horror 1, and one movie has no genre.
    addMovies({
        { "A", { { "Genre", "Comedy" } }, 0, 6 },
        { "B", { { "Genre", "Comedy; Drama" } }, 0, 5 },
        { "C", { { "Genre", "Comedy" } }, 0, 4 },
        { "D", { { "Genre", "Drama" } }, 0, 3 },
        { "E", { { "Genre", "Horror" } }, 0, 2 },
        { "F", {}, 0, 1 },
    });
    struct Case {
        int behaviour;
        QStringList names;
    };
    // Members of folded subgroups come once each, in the order they were added.
    const QList<Case> cases {
        { 0, { "[Comedy]", "[Other]" } },
        { 1, { "[Comedy]", "B", "D", "E", "F" } },
        { 2, { "[Comedy]" } },
    };
    for (const Case& c : cases)
        addSmartGroup(QStringLiteral("fold %1").arg(c.behaviour),
            with(everyMovie(), { { "Subdivider Tag", "Genre" }, { "Subdivider Threshold", 2 },
                                   { "Subdivider Others Behavior", c.behaviour } }));
    refresh();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].behaviour);
        // Groups were added in the order of cases, so the same index fits both.
        const ZRDictionary folded = groups.objectAtIndex(i).toDictionary();
        EXPECT_EQ(names(folded), cases[i].names);
    }
    const ZRDictionary others = subgroup(groups.objectAtIndex(0).toDictionary(), "Other");
    EXPECT_EQ(names(others), (QStringList { "B", "D", "E", "F" }));
    EXPECT_EQ(others.stringForKey("Subdivision Others"), QStringLiteral("Other"));
}

// Horror has one movie, which is more than 0, so no genre is folded. Only E, which has no genre,
// moves into the group itself.
TEST_F(ZRSubdivisionTest, ThresholdZeroWithBehaviourOneDissolvesOnlyTheOthers)
{
    addGenreMovies();
    addSmartGroup("genres",
        with(everyMovie(), { { "Subdivider Tag", "Genre" }, { "Subdivider Threshold", 0 }, { "Subdivider Others Behavior", 1 } }));
    refresh();
    EXPECT_EQ(names(group()), (QStringList { "[Comedy]", "[Drama]", "[Horror]", "E" }));
}

TEST_F(ZRSubdivisionTest, StrictnessBelowZeroDissolvesASingleSubgroupUnlessFlattened)
{
    // Both movies have four stars, so each group would get exactly one subgroup, the case this
    // setting is about.
    defaults().setInteger(-1, QStringLiteral("Subdivision Strictness"));
    addMovies({ { "A", {}, 4, 2 }, { "B", {}, 4, 1 } });
    addSmartGroup("plain", with(everyMovie(), { { "Subdivide By Rating", true } }));
    addSmartGroup("flat", with(everyMovie(), { { "Subdivide By Rating", true } }), true);
    refresh();

    EXPECT_EQ(names(groups.objectAtIndex(0).toDictionary()), (QStringList { "A", "B" }));
    const ZRDictionary flat = groups.objectAtIndex(1).toDictionary();
    const QString stars = QString(4, QChar(0x2605));
    // Flattening keeps the single subgroup and lists its movies beside it, where the plain group
    // shows the movies alone.
    EXPECT_EQ(names(flat), (QStringList { QStringLiteral("[%1]").arg(stars), "A", "B" }));
    const auto fanOut = flat.arrayForKey("Children").objectAtIndex(1).objectAs<ZRMovieRepresentationPrototype>();
    // Index 1 is A, the first movie after the subgroup. Checking for null first makes a failed
    // conversion fail the test instead of crashing it.
    EXPECT_TRUE(fanOut && fanOut->isFanOutProxy());
}

TEST_F(ZRSubdivisionTest, FlattenShowsEveryMovieOnceBesideTheSubgroups)
{
    addGenreMovies();
    addSmartGroup("flat", with(everyMovie(), { { "Subdivider Tag", "Genre" } }), true);
    refresh();
    // A belongs to Comedy and to Drama but is listed only once among the flat movies.
    EXPECT_EQ(names(group()), (QStringList { "[Comedy]", "[Drama]", "[Horror]", "[Other]", "A", "B", "C", "D", "E" }));
}

TEST_F(ZRSubdivisionTest, ASubgroupsManualOrderComesBackAfterEveryRefresh)
{
    addMovies({ { "A", {}, 3, 3 }, { "B", {}, 3, 2 }, { "C", {}, 3, 1 } });
    addSmartGroup("rated", with(everyMovie(), { { "Subdivide By Rating", true } }));
    refresh();
    ZRDictionary three = child(group(), 0);
    // The lines below pick children by index, so the test stops here if the starting order is not
    // A, B, C.
    ASSERT_EQ(names(three), (QStringList { "A", "B", "C" }));

    // The user puts C first; the order is kept in the smart group under the
    // subgroup's ID.
    ZRArray items { three.arrayForKey("Children").objectAtIndex(2), three.arrayForKey("Children").objectAtIndex(0),
        three.arrayForKey("Children").objectAtIndex(1) };
    // The sequence is stored as the movies' IDs joined by commas. It sits in the smart group's own
    // settings, so it outlasts the subgroup's dictionary, which a refresh may replace.
    controller().storeSequence(items, three);
    EXPECT_EQ(group().dictionaryForKey("Subgroup Settings").dictionaryForKey(three.stringForKey("Unique ID")).stringForKey("Index Sequence"),
        QStringLiteral("M-C,M-A,M-B"));

    refresh();
    EXPECT_EQ(names(child(group(), 0)), (QStringList { "C", "A", "B" }));
    // A movie added since comes after the ordered ones.
    addMovie({ "D", {}, 3, 0 });
    // The controller's library is emptied before the refresh, yet the stored order holds when the
    // movies are back. D is not in the sequence and so follows B.
    controller().setLibrary(ZRArray::create());
    refresh();
    EXPECT_EQ(names(child(group(), 0)), (QStringList { "C", "A", "B", "D" }));
}
