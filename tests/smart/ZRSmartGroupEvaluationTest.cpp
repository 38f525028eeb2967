/*
 * Fills a small library with movies and smart groups, refreshes it through the fixture and checks
 * which members come out. Groups are read back by index in the order they were added, so a group
 * inserted in the middle of a test shifts the expectations after it. One refresh evaluates the
 * groups of a test together, which lets many rules share one set of movies. The last two tests
 * turn from the rules to threads and check what the groups hold under two thread limits.
 */
#include "smart/ZRSmartGroupFixture.h"

#include "foundation/ZRDelayedPerformer.h"
#include "library/movies/ZRMovieRepresentationProxy.h"

class ZRSmartGroupEvaluationTest : public ZRSmartGroupFixture {
protected:
    // Four movies: tagged with genre values, one without the tag, one with an empty value.
    void addGenreMovies()
    {
        // "Horror" and "Comedy" both hold an "o", "12" holds none and is the one value that reads
        // as a number, and Casablanca shows what each rule makes of a missing tag.
        addMovies({
            { "Alien", { { "Genre", "Horror" } } },
            { "Brazil", { { "Genre", "Comedy" } } },
            { "Casablanca", {} },
            { "Dune", { { "Genre", "12" } } },
        });
    }
};

TEST_F(ZRSmartGroupEvaluationTest, TagRulesFollowTheirActionsAndMatchAny)
{
    struct Case {
        const char* label;
        int action;
        QString value;
        bool matchAny;
        QStringList members;
    };
    // With an empty value, action 2 matches nothing either way, while action 3 matches all four
    // movies if any rule is enough and none if every rule must match. A missing tag passes the
    // negative actions, so Casablanca is in the results of 1, 5 and 7. Actions 8 and 9 read the
    // text as a number: "Horror" gives 0, which is below 5, and "12" lies above it.
    const QList<Case> cases {
        { "equals", 0, "horror", false, { "Alien" } },
        { "equals empty: movies lacking the tag", 0, "", false, { "Casablanca" } },
        { "differs", 1, "horror", false, { "Brazil", "Casablanca", "Dune" } },
        { "begins with", 2, "co", false, { "Brazil" } },
        { "begins with empty, every rule must match", 2, "", false, {} },
        { "begins with empty, any rule", 2, "", true, {} },
        { "does not begin with empty, any rule", 3, "", true, { "Alien", "Brazil", "Casablanca", "Dune" } },
        { "does not begin with empty, every rule", 3, "", false, {} },
        { "ends with", 4, "dy", false, { "Brazil" } },
        { "does not end with", 5, "dy", false, { "Alien", "Casablanca", "Dune" } },
        { "contains, any case", 6, "ORR", false, { "Alien" } },
        { "does not contain", 7, "o", false, { "Casablanca", "Dune" } },
        { "less than: no number reads as 0", 8, "5", false, { "Alien", "Brazil", "Casablanca" } },
        { "greater than", 9, "5", false, { "Dune" } },
        { "unknown action: no effect, so nothing matched", 10, "horror", false, {} },
    };
    addGenreMovies();
    for (const Case& c : cases)
        addSmartGroup(QString::fromUtf8(c.label), tagCriteria("Genre", c.action, c.value, c.matchAny));
    refresh();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(sorted(names(groups.objectAtIndex(i).toDictionary())), cases[i].members);
    }
}

TEST_F(ZRSmartGroupEvaluationTest, NameRatingAndTimeRulesCombineByMatchAny)
{
    addMovies({
        { "The Third Man", {}, 5, 100, -1, 104 * 60 },
        { "Metropolis", {}, 3, 100, -1, 153 * 60 },
        { "Short Film", {}, 0, 100, -1, 5 * 60 },
    });
    // Unit 1 counts the value in minutes, while durations are in seconds: 90 minutes are 5400 s,
    // so the 300 s of Short Film pass and the 6240 s of The Third Man do not.
    const ZRDictionary atMost90Minutes { { "Enabled", true }, { "Action", 4 }, { "Value", 90 }, { "Unit", 1 } };
    const ZRDictionary ratedAbove2 { { "Enabled", true }, { "Action", 3 }, { "Value", 2 } };
    const ZRDictionary nameContainsThe { { "Enabled", true }, { "Action", 6 }, { "Value", "THE" } };
    // Short Film is rated 0, the very value this rule names, so it would turn up in "disabled
    // only" if a disabled rule still counted.
    const ZRDictionary disabled { { "Enabled", false }, { "Action", 0 }, { "Value", 0 } };
    addSmartGroup("short", ZRDictionary { { "Time", atMost90Minutes } });
    addSmartGroup("rated", ZRDictionary { { "Rating", ratedAbove2 } });
    addSmartGroup("all of", ZRDictionary { { "Rating", ratedAbove2 }, { "Name", nameContainsThe } });
    // Short Film passes by its time and The Third Man by its name, which is enough here;
    // Metropolis, with 153 minutes and no "the", fails both.
    addSmartGroup("any of", ZRDictionary { { "Match Any", true }, { "Time", atMost90Minutes }, { "Name", nameContainsThe } });
    addSmartGroup("disabled only", ZRDictionary { { "Rating", disabled } });
    addSmartGroup("no criteria", ZRDictionary());
    refresh();

    EXPECT_EQ(names(groups.objectAtIndex(0).toDictionary()), QStringList { "Short Film" });
    EXPECT_EQ(sorted(names(groups.objectAtIndex(1).toDictionary())), (QStringList { "Metropolis", "The Third Man" }));
    EXPECT_EQ(names(groups.objectAtIndex(2).toDictionary()), QStringList { "The Third Man" });
    EXPECT_EQ(sorted(names(groups.objectAtIndex(3).toDictionary())), (QStringList { "Short Film", "The Third Man" }));
    // A group without an enabled rule stays empty; it does not fall back to the whole library.
    EXPECT_TRUE(names(groups.objectAtIndex(4).toDictionary()).isEmpty());
    EXPECT_TRUE(names(groups.objectAtIndex(5).toDictionary()).isEmpty());
}

TEST_F(ZRSmartGroupEvaluationTest, NameRuleComparesTheURLWhenAsked)
{
    addMovies({ { "Alpha" }, { "Beta" } });
    // The fixture puts the file at "Movies/Alpha 0.mov", so this text is in the path but not in
    // the name "Alpha". The case differs too and must not matter.
    addSmartGroup("by url", ZRDictionary { { "Name", ZRDictionary { { "Enabled", true }, { "Action", 6 }, { "Value", "MOVIES/ALPHA" } } } });
    refresh();
    EXPECT_TRUE(names(groups.objectAtIndex(0).toDictionary()).isEmpty()) << "no display name holds the folder";

    defaults().setBool(true, QStringLiteral("Apply Smart Group Name Criterion To URL"));
    // Neither the movies nor the group changed since the last refresh, so the new default alone
    // has to bring about another result.
    refresh();
    EXPECT_EQ(names(groups.objectAtIndex(0).toDictionary()), QStringList { "Alpha" });
}

TEST_F(ZRSmartGroupEvaluationTest, RelativeDateRuleAsksForARefreshWhenItsOldestMovieLeavesThePeriod)
{
    addMovies({ { "New", {}, 0, 2 }, { "Older", {}, 0, 5 }, { "Old", {}, 0, 30 } });
    const ZRDictionary lastWeek { { "Enabled", true }, { "Action", 4 }, { "Value", 7 }, { "Unit", 0 } };
    const ZRDictionary beforeLastWeek { { "Enabled", true }, { "Action", 5 }, { "Value", 7 }, { "Unit", 0 } };
    addSmartGroup("recent", ZRDictionary { { "Relative Date", lastWeek } });
    addSmartGroup("earlier", ZRDictionary { { "Relative Date", beforeLastWeek } });
    const ZRDate before = ZRDate::now();
    refresh();

    EXPECT_EQ(sorted(names(groups.objectAtIndex(0).toDictionary())), (QStringList { "New", "Older" }));
    EXPECT_EQ(names(groups.objectAtIndex(1).toDictionary()), QStringList { "Old" });
    // "Older" leaves the seven calendar days in two days (give or take the hour a
    // change of daylight saving time may add), and the refresh runs a second later.
    ASSERT_TRUE(ZRDelayedPerformer::hasPendingPerformRequest(&controller(), QStringLiteral("expireSmartGroups")));
    const ZRDate cutoff = dateByAddingYears(before, 0, 0, -7);
    // "Older" is 5 days old and the cutoff lies 7 days back, which leaves about 2 * 86400 = 172800
    // s, plus the extra second. "New" would stay for five more days, so the older of the two
    // members sets the time.
    const double expected = daysAgo(5).secondsSince1970 - cutoff.secondsSince1970 + 1.0;
    EXPECT_NEAR(controller().smartGroupExpiryInterval(), expected, 3600.0 + 5.0);
    EXPECT_GT(controller().smartGroupExpiryInterval(), 2 * 86400.0 - 3600.0 - 5.0);

    // Without a date rule the next refresh cancels the request.
    groups.removeAllObjects();
    // The fixture's refresh sets a library only when the controller has none, so emptying it here
    // makes the next refresh build one from the emptied groups.
    controller().setLibrary(ZRArray::create());
    refresh();
    EXPECT_FALSE(ZRDelayedPerformer::hasPendingPerformRequest(&controller(), QStringLiteral("expireSmartGroups")));
    EXPECT_LT(controller().smartGroupExpiryInterval(), 0);
}

TEST_F(ZRSmartGroupEvaluationTest, PlaybackDateRuleTreatsNeverPlayedAsLongAgo)
{
    addMovies({ { "Watched", {}, 0, 100, 1 }, { "Unwatched" } });
    addSmartGroup("played this month",
        ZRDictionary { { "Relative Playback Date", ZRDictionary { { "Enabled", true }, { "Action", 4 }, { "Value", 1 }, { "Unit", 1 } } } });
    // The complement of the rule above: a movie without a playback date has to turn up here and
    // not be missing from both groups.
    addSmartGroup("not played this month",
        ZRDictionary { { "Relative Playback Date", ZRDictionary { { "Enabled", true }, { "Action", 5 }, { "Value", 1 }, { "Unit", 1 } } } });
    refresh();
    EXPECT_EQ(names(groups.objectAtIndex(0).toDictionary()), QStringList { "Watched" });
    EXPECT_EQ(names(groups.objectAtIndex(1).toDictionary()), QStringList { "Unwatched" });
}

TEST_F(ZRSmartGroupEvaluationTest, GroupsWithTheSameCriteriaGetTheirOwnProxiesOnEveryThreadCount)
{
    addGenreMovies();
    for (int i = 0; i < 12; ++i)
        addSmartGroup(QStringLiteral("horror %1").arg(i), tagCriteria("Genre", 0, "horror"));
    for (int threads : { 1, 4 }) {
        SCOPED_TRACE(threads);
        ZRSmartGroupEvaluator::setMaximumConcurrency(threads);
        refresh();
        // Addresses tell the proxies apart. The groups' children keep the proxies alive during the
        // loop, so no address can be used twice, and a proxy shared by two groups would leave
        // fewer than 12.
        QSet<const void*> proxies;
        for (const ZRValue& group : groups) {
            const ZRArray children = group.toDictionary().arrayForKey(QStringLiteral("Children"));
            ASSERT_EQ(children.count(), 1);
            auto proxy = children.firstObject().objectAs<ZRMovieRepresentationPrototype>();
            ASSERT_TRUE(proxy && proxy->isProxy());
            EXPECT_EQ(proxy->displayName(), QStringLiteral("Alien"));
            proxies.insert(proxy.get());
        }
        EXPECT_EQ(proxies.size(), 12);
    }
}

TEST_F(ZRSmartGroupEvaluationTest, GroupsOfEveryKindComeOutTheSameOnOneThreadAndOnMany)
{
    const QStringList genres { "Drama", "Comedy", "Horror", "Western" };
    for (int i = 0; i < 60; ++i) {
        // For i = 0 this gives "A Movie 0" with the genres "Drama; Comedy", year 1990 and rating
        // 0, added and played just now, 30 s long; for i = 1 "B Movie 1" with the single genre
        // "Comedy", never played.
        ZRTestMovie wanted { QStringLiteral("%1 Movie %2").arg(QChar(u'A' + i % 7)).arg(i),
            { { "Genre", genres[i % 4] + (i % 3 ? QString() : QStringLiteral("; ") + genres[(i + 1) % 4]) },
                { "Year", QString::number(1990 + i % 9) } },
            i % 6, double(i % 11), i % 4 ? -1.0 : double(i % 5), 30 + (i * 97) % 7200 };
        addMovie(wanted);
    }
    const QList<ZRDictionary> subdividers {
        ZRDictionary { { "Subdivider Tag", "Genre" } },
        ZRDictionary { { "Subdivider Tag", "Genre;Year" }, { "Subdivider Threshold", 2 } },
        ZRDictionary { { "Subdivider Tag", "Genre;Genre" }, { "Subdivider Others Behavior", 1 } },
        ZRDictionary { { "Subdivide By Rating", true }, { "Subdivider Threshold", 3 } },
        ZRDictionary { { "Subdivide By First Letter", true }, { "Subdivider Threshold", 8 }, { "Subdivider Others Behavior", 2 } },
        ZRDictionary { { "Subdivide By Date Added", true } },
        ZRDictionary { { "Subdivide By Last Playback Date", true } },
        ZRDictionary { { "Subdivide By Time", true } },
        ZRDictionary { { "Subdivide By Boolean Tag", true } },
        ZRDictionary(),
    };
    for (qsizetype i = 0; i < subdividers.size(); ++i) {
        for (bool flatten : { false, true }) {
            // Odd entries take the movies whose genre holds an "o" (Comedy or Horror), even ones
            // the whole library. Both helpers return a new dictionary, so the keys added below do
            // not reach another group's criteria.
            ZRDictionary criteria = i % 2 ? tagCriteria("Genre", 6, "o") : everyMovie();
            for (const auto& [key, value] : subdividers[i].entries())
                criteria.setObject(value, key);
            addSmartGroup(QStringLiteral("kind %1%2").arg(i).arg(flatten ? " flat" : ""), criteria, flatten);
        }
    }
    ZRSmartGroupEvaluator::setMaximumConcurrency(1);
    refresh();
    QStringList oneThread;
    for (const ZRValue& group : groups)
        oneThread << outline(group.toDictionary());
    ZRSmartGroupEvaluator::setMaximumConcurrency(8);
    refresh();
    for (qsizetype i = 0; i < groups.count(); ++i) {
        SCOPED_TRACE(groups.objectAtIndex(i).toDictionary().stringForKey("Name").toStdString());
        // Two empty outlines would be equal as well, so the comparison means something only if the
        // first run produced members.
        EXPECT_FALSE(oneThread[i].isEmpty());
        EXPECT_EQ(outline(groups.objectAtIndex(i).toDictionary()), oneThread[i]);
    }
}
