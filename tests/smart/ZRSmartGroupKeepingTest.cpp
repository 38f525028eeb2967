// Smart groups kept from one refresh to the next: after every kind of edit the
// groups (members, subgroups, their order and IDs, the lists made from them, the
// index of containers and the expiry) come out exactly as an evaluation from
// nothing makes them, while the groups the edit cannot touch keep their children.

#include "smart/ZRSmartGroupFixture.h"

#include "library/items/ZRListID.h"
#include "platform/values/ZRUserDefaults.h"

#include <QThread>

#include <functional>

namespace {
using Movie = ZRMovieRepresentationPrototype;

ZRDictionary rule(int action, const ZRValue& value, int unit = 0)
{
    return ZRDictionary { { "Enabled", true }, { "Action", action }, { "Value", value }, { "Unit", unit } };
}

// Everything of the groups a user can see, as text.
struct GroupsState {
    QStringList outlines;
    QStringList shownChildren;
    QStringList containerIDs;
    double expiry = -1;

    // The signs are compared as well because -1 means no expiry: against an expiry of 3 s the
    // difference is 4, which the tolerance of 5 alone would let pass.
    bool operator==(const GroupsState& other) const
    {
        // The expiry counts from the refresh's now: refreshes a moment apart differ.
        const bool sameExpiry = (expiry < 0) == (other.expiry < 0) && std::abs(expiry - other.expiry) < 5.0;
        return outlines == other.outlines && shownChildren == other.shownChildren
            && containerIDs == other.containerIDs && sameExpiry;
    }
};

// GoogleTest finds this function by its name and the namespace of the state, and prints a failed
// comparison with it instead of raw bytes.
void PrintTo(const GroupsState& state, std::ostream* out)
{
    *out << state.outlines.join(QStringLiteral("\n")).toStdString() << "\nshown: "
         << state.shownChildren.join(QStringLiteral("\n")).toStdString() << "\nIDs: "
         << state.containerIDs.join(QStringLiteral(" ")).toStdString() << "\nexpiry " << state.expiry;
}

struct Edit {
    const char* name;
    std::function<void()> apply;
    // Whether some group must keep its children through the edit.
    bool keepsSome;
};
} // namespace

class ZRSmartGroupKeepingTest : public ZRSmartGroupFixture {
protected:
    void SetUp() override
    {
        ZRSmartGroupFixture::SetUp();
        // For i = 0 this makes "A Movie 0", a comedy and drama of 1990 marked as favourite, rated
        // 0, added and played half a day ago. The half days keep the dates about 12 hours away
        // from the whole-day cutoffs of the date rules, so time passing during the test moves none
        // of these movies across them.
        for (int i = 0; i < 36; ++i) {
            QList<QPair<QString, QString>> tags { { "Genre", i % 3 ? "Drama" : "Comedy; Drama" },
                { "Year", QString::number(1990 + i % 4) } };
            if (i % 5 == 0)
                tags.append(qMakePair(QStringLiteral("Favourite"), QStringLiteral("yes")));
            addMovie({ QStringLiteral("%1 Movie %2").arg(QChar(u'A' + i % 5)).arg(i), tags, i % 6, double(i % 9) + 0.5,
                i % 4 ? -1.0 : double(i % 3) + 0.5, 30 + i * 61 });
        }
        // Appended after the 36 movies, so that their indexes stay equal to i. It starts empty and
        // takes in a movie in a later edit.
        folder = ZRDictionary { { "Type", "Container" }, { "Name", "Folder" }, { "Unique ID", "T-Folder" },
            { "Children", ZRArray::create() } };
        movies.addObject(folder);

        addSmartGroup("comedies", tagCriteria("Genre", 6, "comedy"));
        addSmartGroup("rated", ZRDictionary { { "Rating", rule(3, 3) } });
        addSmartGroup("named b", ZRDictionary { { "Name", rule(2, "b") } });
        // Action 4 takes durations up to the value, here 20 minutes or 1200 s: 30 + i * 61 gives
        // 1189 s for i = 19 and 1250 s for i = 20, so the first 20 movies are members.
        addSmartGroup("long", ZRDictionary { { "Time", rule(4, 20, 1) } });
        addSmartGroup("recent", ZRDictionary { { "Relative Date", rule(4, 5, 0) } });
        addSmartGroup("not played lately", ZRDictionary { { "Relative Playback Date", rule(5, 1, 0) } });
        addSmartGroup("favourite or top", ZRDictionary { { "Match Any", true },
                                              { "Tags", tagCriteria("Favourite", 0, "yes").arrayForKey("Tags") },
                                              { "Rating", rule(0, 5) } });
        addSmartGroup("by genre and year", with(everyMovie(), { { "Subdivider Tag", "Genre;Year" } }));
        addSmartGroup("by tag", with(everyMovie(), { { "Subdivider Tag", "?" } }));
        addSmartGroup("by rating", with(everyMovie(), { { "Subdivide By Rating", true } }));
        addSmartGroup("by letter", with(everyMovie(), { { "Subdivide By First Letter", true } }));
        addSmartGroup("by day", with(everyMovie(), { { "Subdivide By Date Added", true } }));
        addSmartGroup("by playback", with(everyMovie(), { { "Subdivide By Last Playback Date", true } }));
        addSmartGroup("by time", with(everyMovie(), { { "Subdivide By Time", true } }));
        addSmartGroup("by size", with(everyMovie(), { { "Subdivide By File Size", true } }));
        addSmartGroup("by folder", with(everyMovie(), { { "Subdivide By Library Folder", true } }));
        // Each of the four years has 9 of the 36 movies, right at the threshold, so one movie more
        // or fewer in a year can decide how it is grouped.
        addSmartGroup("years folded", with(everyMovie(), { { "Subdivider Tag", "Year" }, { "Subdivider Threshold", 9 } }));
        addSmartGroup("flat genres", with(everyMovie(), { { "Subdivider Tag", "Genre" } }), true);
        // Sorted by rating in the views: its shown list follows the ratings.
        ZRLibraryContainer(addSmartGroup("by rating shown", tagCriteria("Genre", 6, "drama")))
            .setSortCriterion(ZRListID(ZRGroupListRating), true);
        addSmartGroup("genres by rating", with(everyMovie(), { { "Subdivider Tag", "Genre" } }));
    }

    // Sorts the subgroups of "genres by rating" by rating in the views (kept for
    // them in the group's settings).
    void sortSubgroupsByRating()
    {
        // The subgroups come from an evaluation, so a refresh has to run first; before it the loop
        // finds no children.
        for (const ZRValue& subgroup : groupNamed("genres by rating").arrayForKey("Children"))
            ZRLibraryContainer::fromValue(subgroup).setSortCriterion(ZRListID(ZRGroupListRating), true);
    }

    // The index counts in the array as it is now, after earlier removals, and has to name a movie
    // and not the folder, since the result is dereferenced.
    Movie& movieAt(qsizetype index) { return *movies.objectAtIndex(index).objectAs<Movie>(); }
    ZRDictionary groupNamed(const QString& name)
    {
        // The dictionary returned is the one in the library, so an edit made through it changes
        // the group itself.
        for (const ZRValue& group : groups) {
            if (group.toDictionary().stringForKey(QStringLiteral("Name")) == name)
                return group.toDictionary();
        }
        return {};
    }

    GroupsState state()
    {
        GroupsState state;
        for (const ZRValue& group : groups) {
            state.outlines << outline(group.toDictionary());
            appendShownChildren(state.shownChildren, group.toDictionary());
        }
        for (const auto& [key, value] : controller().containersByID().entries())
            state.containerIDs << key;
        // Sorted so that only the set of indexed containers counts, not the order in which the
        // index lists them.
        state.containerIDs.sort();
        state.expiry = controller().smartGroupExpiryInterval();
        return state;
    }
    // The children as the views show them (sorted by each container's order), of
    // the container and of every subgroup below it.
    static void appendShownChildren(QStringList& lists, const ZRDictionary& container)
    {
        QStringList shown;
        for (const ZRValue& item : ZRLibraryContainer(container).sortedChildren()) {
            shown << ZRLibraryItemFromValue(item)->displayName();
            // Subgroups add their lists before the container adds its own, so the lists run from
            // the inside out. A change in the nesting therefore shifts positions and shows in the
            // comparison.
            if (ZRLibraryContainer::isContainerValue(item))
                appendShownChildren(lists, item.toDictionary());
        }
        lists << shown.join(QStringLiteral(", "));
    }
    // The groups as an evaluation from nothing makes them (setting the library
    // again drops everything kept).
    GroupsState freshState()
    {
        // What earlier refreshes kept is gone after this, so a caller has to read the kept state
        // before calling.
        controller().setLibrary(controller().library());
        refresh();
        // Makes sure no group was carried over, as the result serves as a yardstick only after a
        // full evaluation.
        EXPECT_EQ(controller().smartMovieFacts().lastEvaluatedGroupCount(), groups.count());
        return state();
    }

    ZRDictionary folder;
};

TEST_F(ZRSmartGroupKeepingTest, GroupsKeptThroughEditsMatchAnEvaluationFromNothing)
{
    // Many edits move a movie across the edge of a group. Movie 4 falls from 4 stars to 1 and
    // leaves "rated", "Brand New" enters "named b", movie 5 comes from 5.5 days to 2.25 and enters
    // "recent", and 4000 s take movie 8 out of the 1200 s of "long". The criteria changed in place
    // go past setCriteria, so the refresh has to notice the new value itself. The strictness bears
    // on all groups, hence its false.
    const Edit edits[] = {
        { "nothing", [] {}, true },
        { "a member's rating", [&] { movieAt(4).setRating(ZRValue(1)); }, true },
        { "the rating of a movie no rating rule takes", [&] { movieAt(1).setRating(ZRValue(2)); }, true },
        { "a genre", [&] { movieAt(2).setValueForTag("Comedy", "Genre"); }, true },
        { "a new tag", [&] { movieAt(7).setValueForTag("yes", "Favourite"); }, true },
        { "a name", [&] { movieAt(3).setDisplayName("Brand New"); }, true },
        { "a date added", [&] { movieAt(5).setDate(daysAgo(2.25)); }, true },
        { "a playback", [&] { movieAt(6).setLastPlaybackDate(daysAgo(0.25)); }, true },
        { "a duration", [&] { movieAt(8).setDuration(4000); }, true },
        { "a movie added", [&] { addMovie({ "C Added", { { "Genre", "Comedy" } }, 5, 1.5, 0.5, 2000 }); }, true },
        { "a movie removed", [&] { movies.removeObjectAtIndex(9); }, true },
        { "a movie moved into a folder",
            [&] {
                // Held here so that the movie lives on between leaving one array and entering the
                // other. Movie 9 is already gone, so index 10 is "B Movie 11".
                const ZRValue moved = movies.objectAtIndex(10);
                movies.removeObjectAtIndex(10);
                folder.arrayForKey("Children").addObject(moved);
            },
            true },
        { "a group's criteria",
            [&] {
                ZRLibraryContainer(groupNamed("rated")).setCriteria(ZRDictionary { { "Rating", rule(3, 1) } });
            },
            true },
        { "criteria changed in place",
            [&] { groupNamed("long").dictionaryForKey("Criteria").dictionaryForKey("Time").setInteger(5, "Value"); },
            true },
        { "a manual order",
            [&] {
                ZRDictionary group = groupNamed("comedies");
                QStringList ids;
                // Prepending reverses the order the members have now, so the sequence differs from
                // it as soon as there are two.
                for (const ZRValue& member : group.arrayForKey("Children"))
                    ids.prepend(ZRLibraryItemFromValue(member)->uniqueLibraryID());
                group.setObject(ids.join(u','), QStringLiteral("Index Sequence"));
            },
            true },
        { "flatten switched off", [&] { groupNamed("flat genres").setBool(false, QStringLiteral("Flatten")); }, true },
        { "the strictness",
            [&] { ZRUserDefaults::standardUserDefaults().setInteger(-1, QStringLiteral("Subdivision Strictness")); },
            false },
        { "a group added", [&] { addSmartGroup("rated low", ZRDictionary { { "Rating", rule(2, 2) } }); }, true },
        { "a group removed", [&] { groups.removeObjectAtIndex(groups.count() - 1); }, true },
    };
    refresh();
    sortSubgroupsByRating();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Every group evaluated or kept at the last refresh.
        refresh();
        // Holding the arrays keeps them alive, so a new array cannot take the place of an old one
        // in memory and pass for kept. The ID is the key because edits add and remove groups.
        QHash<QString, ZRArray> childrenBefore;
        for (const ZRValue& group : groups)
            childrenBefore.insert(group.toDictionary().stringForKey("Unique ID"), group.toDictionary().arrayForKey("Children"));
        edit.apply();
        refresh();
        qsizetype keptGroups = 0;
        for (const ZRValue& group : groups) {
            // A kept group still has the very same array, while an evaluated one has a new array
            // even where the members are equal. A group added by the edit finds no entry here and
            // counts as not kept.
            keptGroups += group.toDictionary().arrayForKey("Children").isIdenticalTo(
                childrenBefore.value(group.toDictionary().stringForKey("Unique ID")));
        }
        const qsizetype evaluated = controller().smartMovieFacts().lastEvaluatedGroupCount();
        // Each group has to be one or the other: one evaluated that still has its old array, or
        // one not evaluated that has a new array, breaks the sum.
        EXPECT_EQ(evaluated + keptGroups, groups.count());
        if (edit.keepsSome)
            EXPECT_GT(keptGroups, 0);
        else
            EXPECT_EQ(keptGroups, 0);
        const GroupsState kept = state();
        EXPECT_EQ(kept, freshState());
    }
    // The standard defaults outlive the test, so the value is taken out again.
    ZRUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Subdivision Strictness"));
}

TEST_F(ZRSmartGroupKeepingTest, AGroupOfRecentMoviesLetsAMovieGoWhenItsPeriodEnds)
{
    // Added just inside the five days of "recent": it leaves a moment later.
    addMovie({ "Z Leaving", {}, 0, 5.0 - 1.0 / 86400.0 });
    refresh();
    EXPECT_TRUE(names(groupNamed("recent")).contains("Z Leaving"));
    EXPECT_GT(controller().smartGroupExpiryInterval(), 0.0);
    // The movie has about one second left and the request comes a second after that, which makes
    // about 2 s. The sleep of 1.5 s below is thus long enough for the movie to leave.
    EXPECT_LT(controller().smartGroupExpiryInterval(), 3.0);
    // Nothing changed but the time: the other groups are kept.
    refresh();
    const ZRArray before = groupNamed("comedies").arrayForKey("Children");
    QThread::msleep(1500);
    refresh();
    EXPECT_FALSE(names(groupNamed("recent")).contains("Z Leaving"));
    EXPECT_TRUE(groupNamed("comedies").arrayForKey("Children").isIdenticalTo(before));
    const GroupsState kept = state();
    EXPECT_EQ(kept, freshState());
}
