// The movie facts the smart groups keep from one refresh to the next: every writer
// of a movie's state raises its change stamp, a refresh takes again only the facts
// of movies whose stamp moved, and the groups come out as a fresh evaluation makes
// them.

#include "smart/ZRSmartGroupFixture.h"

#include "library/movies/ZRMovieRepresentationProxy.h"

#include <functional>

namespace {
using Movie = ZRMovieRepresentationPrototype;

struct Writer {
    const char* name;
    std::function<void(Movie&)> write;
};
} // namespace

class ZRSmartMovieFactsTest : public ZRSmartGroupFixture {
protected:
    const ZRSmartMovieFactsStore& store() { return controller().smartMovieFacts(); }

    QStringList outlines()
    {
        QStringList list;
        for (const ZRValue& group : groups)
            list << outline(group.toDictionary());
        return list;
    }
};

TEST_F(ZRSmartMovieFactsTest, EveryWriterRaisesTheChangeStampOfTheMovieAndOfItsProxies)
{
    // A file that exists and differs from the movie's own, for setURL in the table.
    const QString otherPath = makeFile(QStringLiteral("Movies/Other.mov"));
    // The writers take the base type, so each can run on a movie and on its proxy. A new method
    // that changes something the facts read belongs in this table too.
    const std::vector<Writer> writers {
        { "setDisplayName", [](Movie& m) { m.setDisplayName("Renamed"); } },
        { "setDisplayNameIfNecessary", [](Movie& m) { m.setDisplayNameIfNecessary("Web Title.mp4"); } },
        { "setRating", [](Movie& m) { m.setRating(ZRValue(4)); } },
        { "setRatingFloatValue", [](Movie& m) { m.setRatingFloatValue(2.0f); } },
        { "setDate", [](Movie& m) { m.setDate(ZRDate { 1000.0 }); } },
        { "recacheDate", [](Movie& m) { m.recacheDate(); } },
        { "setLastPlaybackDate", [](Movie& m) { m.setLastPlaybackDate(ZRDate { 2000.0 }); } },
        { "incrementCounter", [](Movie& m) { m.incrementCounter(); } },
        { "incrementCounterOnlyIfNecessary", [](Movie& m) { m.incrementCounterOnlyIfNecessary(true); } },
        { "invalidateCounter", [](Movie& m) { m.invalidateCounter(); } },
        { "setDuration", [](Movie& m) { m.setDuration(4321); } },
        { "setTags", [](Movie& m) { m.setTags(ZRDictionary::create()); } },
        { "setValueForTag", [](Movie& m) { m.setValueForTag("Noir", "Genre"); } },
        { "addValue", [](Movie& m) { m.addValue("Noir", "Genre", 0); } },
        { "addTagValuesFromSubdivisionBranch",
            [](Movie& m) {
                m.addTagValuesFromSubdivisionBranch(ZRDictionary { { "Tags", ZRDictionary { { "Mood", ZRArray { "Dark" } } } } });
            } },
        { "setITunesItem", [](Movie& m) { m.setITunesItem(ZRDictionary { { "Genre", "Pop" } }); } },
        { "setIPhotoItem", [](Movie& m) { m.setIPhotoItem(ZRDictionary { { "DateAsTimerInterval", 5.0 } }); } },
        { "setApertureItem", [](Movie& m) { m.setApertureItem(ZRDictionary::create()); } },
        { "setUniqueLibraryID", [](Movie& m) { m.setUniqueLibraryID("M-Other"); } },
        { "setURL", [&](Movie& m) { m.setURL(QUrl::fromLocalFile(otherPath)); } },
        { "setBookmark", [](Movie& m) { m.setBookmark(QByteArray("bookmark")); } },
        { "setApplicationPath", [](Movie& m) { m.setApplicationPath("/usr/bin/true"); } },
        { "setLemon", [](Movie& m) { m.setLemon(true); } },
        { "setMissing", [](Movie& m) { m.setMissing(true, false); } },
        { "setDownloadingMovieBeforePlaying", [](Movie& m) { m.setDownloadingMovieBeforePlaying(true); } },
        { "setIsBeingCrawled", [](Movie& m) { m.setIsBeingCrawled(true); } },
        { "invalidateDisplayNameRecursively", [](Movie& m) { m.invalidateDisplayNameRecursively(); } },
        { "invalidateSortNameRecursively", [](Movie& m) { m.invalidateSortNameRecursively(); } },
        { "invalidateCachedLowercaseTagValues", [](Movie& m) { m.invalidateCachedLowercaseTagValues(); } },
        { "addEditingStepWithAction",
            [](Movie& m) { m.addEditingStepWithAction("Trim", ZRMovieTimeRange { ZRMovieTime::zero(), ZRMovieTime::zero() }); } },
        { "removeEditingSteps", [](Movie& m) { m.removeEditingSteps(); } },
        { "invalidateDownloadDate", [](Movie& m) {
             // The date is read first so that there is something to drop. That read may move the
             // stamp itself, so another stamp is taken after it; with the outer one alone, the
             // read could pass for the write.
             m.downloadDate();
             const quint32 before = m.changeStamp();
             m.invalidateDownloadDate(true);
             EXPECT_NE(m.changeStamp(), before);
         } },
        { "setConversion", [](Movie& m) { m.setConversion(ZRDictionary()); } },
    };
    for (const Writer& writer : writers) {
        for (const bool throughProxy : { false, true }) {
            SCOPED_TRACE(std::string(writer.name) + (throughProxy ? " through a proxy" : ""));
            // A new movie for each run, so no earlier writer has already set the value. What it
            // starts with differs from what is written, such as 3 stars against the 4 and 2 of the
            // rating writers.
            const auto movie = addMovie({ "Stamped", { { "Genre", "Drama" } }, 3, 10, 5, 90 });
            // What the facts read, filled once: reading again raises nothing.
            movie->displayName();
            movie->sortName();
            movie->tags();
            movie->cachedLowercaseValueForLowercaseTag("genre");
            movie->uniqueLibraryID();
            movie->duration();
            movie->date();
            movie->lastPlaybackDate();
            movie->setMissing(false, false);
            // Taken after the first round of reads, which may fill caches and move the stamp on
            // their own.
            const quint32 before = movie->changeStamp();
            movie->displayName();
            movie->rating();
            movie->tags();
            movie->cachedLowercaseValueForLowercaseTag("genre");
            movie->duration();
            // Setting the state the movie already has changes nothing and must not count as a
            // write.
            movie->setMissing(false, false);
            EXPECT_EQ(movie->changeStamp(), before) << "a read raised the stamp";
            // Both branches are converted to the base pointer because the conditional operator
            // needs one common type.
            const std::shared_ptr<Movie> target
                = throughProxy ? std::shared_ptr<Movie>(movie->proxy()) : std::shared_ptr<Movie>(movie);
            writer.write(*target);
            // A write made through the proxy has to reach the original. Only a difference is asked
            // for, not a larger number.
            EXPECT_NE(movie->changeStamp(), before);
            // The proxy has to answer with the stamp of its original, or a change could be seen
            // through one and missed through the other.
            EXPECT_EQ(target->changeStamp(), movie->changeStamp());
        }
    }
    // The load's settings record, taken over whole.
    const auto loaded = addMovie({ "Loaded" });
    const quint32 before = loaded->changeStamp();
    loaded->takeOverUserSettings(ZRDictionary { { "Rating", 5.0f } });
    EXPECT_NE(loaded->changeStamp(), before);
}

TEST_F(ZRSmartMovieFactsTest, RefreshesTakeTheFactsOfChangedMoviesOnlyAndMatchAFreshEvaluation)
{
    // For i = 0 this is "A Movie 0", a comedy of 1990 rated 0. The counts of 40 below refer to
    // these movies.
    for (int i = 0; i < 40; ++i) {
        addMovie({ QStringLiteral("%1 Movie %2").arg(QChar(u'A' + i % 5)).arg(i),
            { { "Genre", i % 3 ? "Drama" : "Comedy" }, { "Year", QString::number(1990 + i % 4) } }, i % 6,
            double(i % 9), i % 4 ? -1.0 : double(i % 3), 30 + i * 61 });
    }
    addSmartGroup("comedies", tagCriteria("Genre", 6, "comedy"));
    addSmartGroup("rated", ZRDictionary { { "Rating", ZRDictionary { { "Enabled", true }, { "Action", 3 }, { "Value", 3 } } } });
    addSmartGroup("named b", ZRDictionary { { "Name", ZRDictionary { { "Enabled", true }, { "Action", 2 }, { "Value", "b" } } } });
    addSmartGroup("long", ZRDictionary { { "Time", ZRDictionary { { "Enabled", true }, { "Action", 4 }, { "Value", 20 }, { "Unit", 1 } } } });
    // From here on the groups take the whole library and differ only in how they subdivide it, so
    // an edit can change their subgroups without changing who is a member.
    addSmartGroup("by genre and year", with(everyMovie(), { { "Subdivider Tag", "Genre;Year" } }));
    addSmartGroup("by day", with(everyMovie(), { { "Subdivide By Date Added", true } }));
    addSmartGroup("by playback", with(everyMovie(), { { "Subdivide By Last Playback Date", true } }));
    addSmartGroup("by time", with(everyMovie(), { { "Subdivide By Time", true } }));
    refresh();
    // The first number is the work of the last refresh, the second what the store holds after it;
    // on a first refresh both cover the whole library.
    EXPECT_EQ(store().lastTakenCount(), 40);
    EXPECT_EQ(store().count(), 40);
    const QStringList first = outlines();
    refresh();
    // No stamp moved since the last refresh, so the groups have to come out the same from the kept
    // facts alone.
    EXPECT_EQ(store().lastTakenCount(), 0);
    EXPECT_EQ(outlines(), first);

    // Edits of four movies, through the setters the editors call.
    auto movieAt = [&](qsizetype index) { return movies.objectAtIndex(index).objectAs<Movie>(); };
    // Each edit goes to another movie, indexes 0 to 4, so five stamps move and five facts have to
    // be taken again.
    movieAt(0)->setDisplayName("Brand New");
    movieAt(1)->setValueForTag("Comedy", "Genre");
    movieAt(2)->setRating(ZRValue(5));
    movieAt(3)->setDuration(3600);
    movieAt(4)->incrementCounter();
    refresh();
    EXPECT_EQ(store().lastTakenCount(), 5);
    const QStringList kept = outlines();
    // Without a visible change, the match with a fresh evaluation further down would prove little
    // about the edits.
    EXPECT_NE(kept, first);
    // Index 2 is "named b", and this movie was "A Movie 0" before, so only its new name can have
    // brought it here.
    EXPECT_TRUE(outline(groups.objectAtIndex(2).toDictionary()).contains("Brand New"));

    // The same library evaluated from nothing.
    controller().setLibrary(controller().library());
    // The store is emptied as soon as a library is set, even the same one, and not only at the
    // next refresh.
    EXPECT_EQ(store().count(), 0);
    refresh();
    EXPECT_EQ(store().lastTakenCount(), 40);
    EXPECT_EQ(outlines(), kept);

    // A group that reads another tag needs other facts of every movie.
    movieAt(5)->setValueForTag("Dark", "Mood");
    addSmartGroup("dark", tagCriteria("Mood", 0, "dark"));
    refresh();
    // One movie was edited, yet all 40 are taken: no group read "Mood" before, so the kept facts
    // cannot answer for it.
    EXPECT_EQ(store().lastTakenCount(), 40);
    EXPECT_EQ(names(groups.lastObject().toDictionary()), QStringList { movieAt(5)->displayName() });

    // A movie that leaves the library leaves the facts, and is let go of.
    std::weak_ptr<Movie> removed = movieAt(6);
    // The weak pointer above does not own the movie, and the shared pointer it was made from ended
    // with that statement, so the test itself does not keep the movie alive.
    movies.removeObjectAtIndex(6);
    refresh();
    EXPECT_EQ(store().count(), 39);
    // Holds only if nothing kept from earlier refreshes, in the facts or in the groups, still owns
    // the movie.
    EXPECT_TRUE(removed.expired());

    // No smart groups: nothing is kept.
    groups.removeAllObjects();
    refresh();
    // The 39 movies are still in the library; with no group to read them, their facts go all the
    // same.
    EXPECT_EQ(store().count(), 0);
}
