// A library refresh of 100,000 movies with 50 smart groups of mixed criteria, a
// third of them subdivided, with the groups evaluated on one thread and on all
// cores: the seconds of each refresh and the speed-up. The movies lie on a volume
// that is not mounted (with "Missing Movies Mode" 1 they stay in the groups), so
// that the file checks of the walk cost one look at the mount table. Before each
// refresh 1 % of the movies get a new rating, as after an edit in the application.
// At the end it prints the movie facts the last refresh took again, the groups it
// evaluated again (the others keep their children) and the heap the facts kept
// between refreshes hold. With --every-movie every movie gets a new rating and a
// date added a second later before each refresh, so that every group is evaluated
// again (the whole evaluation's speed-up).
//
// Run: build/bin/SmartGroupBench [--movies=N] [--every-movie] [benchmark flags]

#include "ZRBenchSupport.h"
#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/smart/ZRSmartGroupEvaluator.h"
#include "platform/values/ZRUserDefaults.h"

#include <QElapsedTimer>
#include <QUrl>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
int gMovies = 100000;
bool gEveryMovie = false;
const QStringList kGenres { "Drama", "Comedy", "Horror", "Documentary", "Western", "Animation", "Thriller" };

std::shared_ptr<ZRMovieRepresentationPrototype> makeMovie(int i)
{
    const QString path = QStringLiteral("/mnt/MovraBenchVolume/Group %1/Movie %2.mov").arg(i % 40).arg(i);
    auto movie = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
    ZRDictionary settings = movie->userSettings();
    settings.setObject(QStringLiteral("MOVIE-%1").arg(i), QStringLiteral("Unique ID"));
    settings.setObject(QStringLiteral("%1 Movie %2").arg(QChar(u'A' + i % 26)).arg(i), QStringLiteral("Name"));
    settings.setInteger(i % 6, QStringLiteral("Rating"));
    settings.setInteger(60 + (i * 37) % 10800, QStringLiteral("Duration"));
    // Added over the last 10 years, one every 53 minutes; a quarter played.
    movie->setDate(ZRDate { ZRDate::now().secondsSince1970 - double(i) * 3180.0 });
    if (i % 4 == 0)
        movie->setLastPlaybackDate(ZRDate { ZRDate::now().secondsSince1970 - double((i * 7919) % gMovies) * 300.0 });
    QString genres = kGenres[i % kGenres.size()];
    if (i % 3 == 0)
        genres += QStringLiteral(";") + kGenres[(i / 3) % kGenres.size()];
    movie->setValueForTag(genres, QStringLiteral("Genre"));
    movie->setValueForTag(QString::number(1950 + i % 70), QStringLiteral("Year"));
    if (i % 5 == 0)
        movie->setValueForTag(QStringLiteral("yes"), QStringLiteral("Favourite"));
    return movie;
}

ZRDictionary rule(int action, const ZRValue& value, int unit = 0)
{
    return ZRDictionary { { "Enabled", true }, { "Action", action }, { "Value", value }, { "Unit", unit } };
}
ZRDictionary tagRule(const QString& tag, int action, const QString& value)
{
    return ZRDictionary { { "Tag", tag }, { "Enabled", true }, { "Action", action }, { "Value", value } };
}

// Criteria number n of 50: a rule kind by n, and every third group subdivided.
ZRDictionary criteria(int n)
{
    ZRDictionary criteria;
    switch (n % 8) {
    case 0: criteria = ZRDictionary { { "Tags", ZRArray { tagRule("Genre", 6, kGenres[n % kGenres.size()]) } } }; break;
    case 1: criteria = ZRDictionary { { "Rating", rule(3, n % 5) } }; break;
    case 2: criteria = ZRDictionary { { "Time", rule(4, 30 + n, 1) } }; break;
    case 3: criteria = ZRDictionary { { "Relative Date", rule(4, 10 + n, 0) } }; break;
    case 4: criteria = ZRDictionary { { "Name", rule(2, QString(QChar(u'a' + n % 26))) } }; break;
    case 5:
        criteria = ZRDictionary { { "Match Any", true }, { "Tags", ZRArray { tagRule("Favourite", 0, "yes") } },
            { "Rating", rule(0, 5) } };
        break;
    case 6: criteria = ZRDictionary { { "Tags", ZRArray { tagRule("Year", 9, QString::number(1950 + n)) } } }; break;
    default: criteria = ZRDictionary { { "Relative Playback Date", rule(5, 1, 1) } }; break;
    }
    if (n % 3 == 0) {
        static const QList<QPair<QString, ZRValue>> subdividers {
            { "Subdivider Tag", "Genre" },
            { "Subdivide By Rating", true },
            { "Subdivider Tag", "Genre;Year" },
            { "Subdivide By First Letter", true },
            { "Subdivide By Date Added", true },
            { "Subdivide By Time", true },
        };
        const auto& [key, value] = subdividers[(n / 3) % subdividers.size()];
        criteria.setObject(value, key);
        criteria.setInteger(3, QStringLiteral("Subdivider Threshold"));
    }
    return criteria;
}

// An edit of every hundredth movie (a different hundredth each time), or of every
// movie, then the refresh.
double refreshSeconds(ZRMainController& controller, const ZRArray& movies, int round)
{
    const qsizetype step = gEveryMovie ? 1 : 100;
    for (qsizetype i = gEveryMovie ? 0 : round % 100; i < movies.count(); i += step) {
        const auto movie = movies.objectAtIndex(i).objectAs<ZRMovieRepresentationPrototype>();
        // Another rating than the one before (each round edits other movies).
        movie->setRating(ZRValue((movie->rating().intValue() + 1 + round % 5) % 6));
        if (gEveryMovie)
            movie->setDate(ZRDate { movie->date().secondsSince1970 + 1.0 });
    }
    QElapsedTimer timer;
    timer.start();
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_RefreshWithSmartGroups(benchmark::State& state)
{
    ZRUserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("Missing Movies Mode"));
    ZRArray movies = ZRArray::create();
    for (int i = 0; i < gMovies; ++i)
        movies.addObject(ZRValue(makeMovie(i)));
    ZRArray groups = ZRArray::create();
    for (int n = 0; n < 50; ++n)
        groups.addObject(ZRDictionary { { "Type", "Container" }, { "Name", QStringLiteral("Smart %1").arg(n) },
            { "Unique ID", QStringLiteral("SMART-%1").arg(n) }, { "Smart", true }, { "Criteria", criteria(n) } });
    ZRMainController& controller = *ZRMainController::defaultController();
    controller.setLibrary(ZRArray {
        ZRDictionary { { "Type", "Container" }, { "Top Level", "Library" }, { "Unique ID", "LIB" }, { "Children", movies } },
        ZRDictionary { { "Type", "Container" }, { "Top Level", "Smart Groups" }, { "Unique ID", "SMART" },
            { "Children", groups } },
    });
    // The first refresh fills the movies' caches (names, dates, tag values).
    controller.updateLibraryAndInvalidateDependencies(true, false, false);

    double oneThread = 0;
    double allCores = 0;
    int round = 0;
    for (auto _ : state) {
        ZRSmartGroupEvaluator::setMaximumConcurrency(1);
        oneThread += refreshSeconds(controller, movies, ++round);
        ZRSmartGroupEvaluator::setMaximumConcurrency(0);
        allCores += refreshSeconds(controller, movies, ++round);
    }
    const double iterations = double(state.iterations());
    state.counters["1 thread s"] = oneThread / iterations;
    state.counters["all cores s"] = allCores / iterations;
    state.counters["speed-up"] = oneThread / allCores;
    state.counters["cores"] = ZRSmartGroupEvaluator::maximumConcurrency();
    qsizetype members = 0;
    for (const ZRValue& group : groups)
        members += ZRLibraryContainer::fromValue(group).allUnproxiedMovieChildrenFromFilteredChildren(false).count();
    state.counters["members"] = double(members);
    const qlonglong factsTaken = controller.smartMovieFacts().lastTakenCount();
    state.counters["facts taken"] = double(factsTaken);
    const qlonglong groupsEvaluated = controller.smartMovieFacts().lastEvaluatedGroupCount();
    state.counters["groups evaluated"] = double(groupsEvaluated);
    // The heap the kept facts hold: in use with them, and after they are dropped
    // (setting the same library again drops them).
    const double heapWithFacts = double(mallinfo2().uordblks);
    controller.setLibrary(controller.library());
    const double factsMegabytes = (heapWithFacts - double(mallinfo2().uordblks)) / 1e6;
    state.counters["facts MB"] = factsMegabytes;
    std::printf("refresh of %d movies with 50 smart groups: %.3f s on 1 thread, %.3f s on %d cores, speed-up %.2f "
                "(the last refresh took the facts of %lld movies again and evaluated %lld groups again; kept facts "
                "%.1f MB of heap)\n",
        gMovies, oneThread / iterations, allCores / iterations, ZRSmartGroupEvaluator::maximumConcurrency(),
        oneThread / allCores, factsTaken, groupsEvaluated, factsMegabytes);
}
BENCHMARK(BM_RefreshWithSmartGroups)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--movies=", 9) == 0)
            gMovies = std::max(100, std::atoi(argv[i] + 9));
        else if (std::strcmp(argv[i], "--every-movie") == 0)
            gEveryMovie = true;
        else
            arguments.push_back(argv[i]);
    }
    return ZRBenchMain(int(arguments.size()), arguments.data(), [] { ZRMainController::makeDefaultController(); });
}
