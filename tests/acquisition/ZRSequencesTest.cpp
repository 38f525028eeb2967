// Merging clips made by ffmpeg into a sequence package and splitting it again,
// with the files checked by ffprobe and the library checked where the movies stand.

#include "app/ZRAppTestFixture.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;

// ffprobe's duration of a file in whole seconds, or -1.
int probedSeconds(const QString& path)
{
    // The options make ffprobe print the bare number. The value is rounded because a clip's real
    // length may be slightly off the seconds asked for. Output that is no number counts as 0,
    // while -1 stands for a failed or overlong run.
    QProcess ffprobe;
    ffprobe.start("ffprobe", { "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path });
    if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
        return -1;
    return qRound(ffprobe.readAllStandardOutput().trimmed().toDouble());
}

QStringList fileNamesIn(const QString& folder)
{
    // Lists files and folders alike, but not hidden ones, since QDir leaves these out unless asked
    // for them.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

// Holds a group of movies whose files lie in a temporary folder, so that a test can compare the
// library with the disk after each merge or split. The controller is referred to, not owned, and
// is put back in TearDown().
class ZRSequencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // Title and text are joined by a line break, so a test can check the title at the start
        // and the text at the end. The answer 0 lets the split go ahead.
        controller.setLibraryAlertRunner([this](const QString& title, const QString& text, const QStringList&) {
            alerts.append(title + QLatin1Char('\n') + text);
            return 0;
        });
    }
    void TearDown() override
    {
        for (const ZRValue& movie : controller.crawlerQueue().copy())
            controller.removeCrawler(movie);
        // The movers set by the tests capture the test object, as the alert runner does, and must
        // not stay in the controller beyond it.
        controller.setSequenceFileMover({});
        controller.setLibraryAlertRunner({});
        // Empties the library so that no movie of this test's folder stays behind in the
        // controller.
        controller.setLibrary(ZRArray());
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // Makes a clip and its movie, with ID and duration set by hand. The sums checked later thus do
    // not wait for a crawler to read the files.
    Movie clipMovie(const QString& name, int seconds)
    {
        const QString path = folder->filePath(name + QStringLiteral(".mov"));
        EXPECT_TRUE(writeClip(path, seconds));
        Movie movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(path);
        movie->setUniqueLibraryID(QStringLiteral("M-") + name);
        movie->setDuration(seconds);
        return movie;
    }
    // A group of the movies in the Library storage, refreshed.
    void setGroup(const ZRArray& children)
    {
        group = makeGroup(QStringLiteral("Holidays"), children);
        controller.setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { group }) });
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
    }
    // Read anew on each call, so the tests see the group as the last merge or split left it.
    ZRArray children() { return ZRLibraryContainer(group).rawChildren(); }
    QStringList childFileNames()
    {
        // A package counts by its folder name, so "Trip.mseq" stands in the list beside plain
        // files. Each child has to be a movie; a container here would give a null pointer.
        QStringList names;
        for (const ZRValue& value : children())
            names.append(lastPathComponent(value.objectAs<ZRMovieRepresentationPrototype>()->path()));
        return names;
    }
    // Goes the way of the menu: the movies travel as the represented object of an item. The item
    // is a local, and the checks follow directly, so the merge has to be finished on return.
    void merge(const ZRArray& movies)
    {
        QAction item;
        setRepresentedObject(&item, movies);
        controller.mergeSequence(&item);
    }
    void split(const ZRValue& movie)
    {
        QAction item;
        setRepresentedObject(&item, movie);
        controller.splitSequence(&item);
    }

    ZRMainController& controller = controllerWithMainWindow();
    std::unique_ptr<QTemporaryDir> folder;
    ZRDictionary group;
    QStringList alerts;
};
} // namespace

TEST_F(ZRSequencesTest, TwoTripsMergeIntoOnePackageMovieWithTheSummedDuration)
{
    const Movie before = clipMovie("Before", 1);
    const Movie trip1 = clipMovie("Trip 1", 1);
    const Movie trip2 = clipMovie("Trip 2", 2);
    // Only the first trip gets a date and a tag. Finding both on the merged movie shows that they
    // were carried over.
    trip1->setDate(ZRDate { 1.5e9 });
    trip1->setValueForTag("Beach", "Place");
    setGroup(ZRArray { ZRValue(before), ZRValue(trip1), ZRValue(trip2) });
    // A package of the name exists already: a variant is taken.
    QDir().mkpath(folder->filePath("Trip.mseq/Other.mov"));

    // Given in reverse and returned sorted, with Trip 1 in front.
    const ZRArray mergeable = controller.mergeableMovieRepresentationsFromItems(ZRArray { ZRValue(trip2), ZRValue(trip1) });
    ASSERT_EQ(mergeable.count(), 2);
    EXPECT_EQ(mergeable.objectAtIndex(0).toObject(), trip1);
    // A menu item carries them in the selection's order; merging sorts them.
    const ZRArray carried = controller.unsortedMergeableMovieRepresentationsFromItems(ZRArray { ZRValue(trip2), ZRValue(trip1) });
    ASSERT_EQ(carried.count(), 2);
    EXPECT_EQ(carried.objectAtIndex(0).toObject(), trip2);
    merge(carried);

    ASSERT_EQ(alerts.size(), 1);
    // The proposed name is what "Trip 1" and "Trip 2" have in common at the start, without the
    // space.
    EXPECT_TRUE(alerts.first().endsWith(QStringLiteral("\u2192 Trip"))) << alerts.first().toStdString();
    // "Trip.mseq" is taken, so the package gets a number: "Trip 1.mseq". The files inside keep
    // their own names.
    const QString package = folder->filePath("Trip 1.mseq");
    EXPECT_EQ(fileNamesIn(package), (QStringList { "Trip 1.mov", "Trip 2.mov" }));
    EXPECT_EQ(probedSeconds(package + "/Trip 1.mov"), 1);
    EXPECT_EQ(probedSeconds(package + "/Trip 2.mov"), 2);
    // The clip was moved into the package, not copied.
    EXPECT_FALSE(QFileInfo::exists(trip1->path()));

    ASSERT_EQ(childFileNames(), (QStringList { "Before.mov", "Trip 1.mseq" }));
    const auto merged = children().objectAtIndex(1).objectAs<ZRMovieRepresentationPrototype>();
    // The sum of both trips, 1 + 2 seconds.
    EXPECT_DOUBLE_EQ(merged->duration(), 3.0);
    EXPECT_DOUBLE_EQ(merged->date().secondsSince1970, 1.5e9);
    // The tag was set as "Place" and is found under "place": the key is in lower case.
    EXPECT_EQ(merged->tags().dictionaryForKey("place").stringForKey("Value"), "Beach");
    EXPECT_TRUE((controller.crawlerQueue().indexOfObjectIdenticalTo(children().objectAtIndex(1)) >= 0));
    EXPECT_TRUE(appDefaults().boolForKey("Clean Up Cached Images"));
}

TEST_F(ZRSequencesTest, SomeMoviesAreNotMergeable)
{
    const Movie a = clipMovie("A", 1);
    const Movie b = clipMovie("B", 1);
    const Movie tune = clipMovie("Tune", 1);
    tune->setITunesItem(ZRDictionary { { "Persistent ID", "X" } });
    QDir().mkpath(folder->filePath("Old.mseq"));
    EXPECT_TRUE(writeClip(folder->filePath("Old.mseq/1.mov")));
    const Movie package = ZRMovieRepresentationOriginal::movieRepresentationWithPath(folder->filePath("Old.mseq"));
    // A movie at a web address has no local file that could be moved into a package.
    const auto web = ZRMovieRepresentationOriginal::initWithURL(QUrl("http://127.0.0.1:9/x.mov"), false);

    // A single movie is not enough for a sequence.
    EXPECT_TRUE(controller.mergeableMovieRepresentationsFromItems(ZRArray { ZRValue(a) }).isNil());
    // Each refused movie comes together with two plain clips. The result is nil and not a list of
    // the other two, so one unsuitable movie rules out the entire selection.
    for (const Movie& refused : { tune, package, Movie(web) })
        EXPECT_TRUE(controller.mergeableMovieRepresentationsFromItems(ZRArray { ZRValue(a), ZRValue(b), ZRValue(refused) }).isNil());
    EXPECT_EQ(controller.splittableMovieRepresentationFromItems(ZRArray { ZRValue(package) }).toObject(), package);
    EXPECT_TRUE(controller.splittableMovieRepresentationFromItems(ZRArray { ZRValue(a) }).isNil());
    // Splitting takes exactly one package; a second item in the selection rules it out.
    EXPECT_TRUE(controller.splittableMovieRepresentationFromItems(ZRArray { ZRValue(package), ZRValue(a) }).isNil());
}

TEST_F(ZRSequencesTest, AMoveThatFailsKeepsItsMovieInPlace)
{
    const Movie trip1 = clipMovie("Trip 1", 1);
    const Movie trip2 = clipMovie("Trip 2", 2);
    setGroup(ZRArray { ZRValue(trip1), ZRValue(trip2) });
    // Refuses one file by returning false without touching it and passes the others to the
    // controller's real move.
    controller.setSequenceFileMover([this](const QString& source, const QString& target) {
        return !source.endsWith("Trip 2.mov") && controller.moveFileToPath(source, target);
    });
    merge(ZRArray { ZRValue(trip1), ZRValue(trip2) });
    // The merge is not rolled back: Trip 1 is in the package, and Trip 2 keeps its place as a
    // movie of its own behind it.
    EXPECT_EQ(childFileNames(), (QStringList { "Trip.mseq", "Trip 2.mov" }));
    EXPECT_EQ(children().objectAtIndex(1).toObject(), trip2);
    EXPECT_EQ(fileNamesIn(folder->filePath("Trip.mseq")), QStringList { "Trip 1.mov" });

    // Splitting with a file that cannot move: its package and the package's movie stay.
    const ZRValue package = children().objectAtIndex(0);
    // Added to the package on disk only, so the split has to read the folder to find it.
    EXPECT_TRUE(writeClip(folder->filePath("Trip.mseq/Trip 3.mov")));
    controller.setSequenceFileMover([this](const QString& source, const QString& target) {
        return !source.endsWith("Trip 3.mov") && controller.moveFileToPath(source, target);
    });
    split(package);
    // Trip 1 came out and stands before the package, which stays because Trip 3 is still in it.
    EXPECT_EQ(childFileNames(), (QStringList { "Trip 1.mov", "Trip.mseq", "Trip 2.mov" }));
    EXPECT_EQ(children().objectAtIndex(1).toObject(), package.toObject());
    EXPECT_EQ(fileNamesIn(folder->filePath("Trip.mseq")), QStringList { "Trip 3.mov" });
    EXPECT_TRUE((controller.crawlerQueue().indexOfObjectIdenticalTo(package) >= 0));
}

TEST_F(ZRSequencesTest, ASplitPutsTheMoviesWhereThePackageStoodAndRemovesIt)
{
    const QString packagePath = folder->filePath("Trip.mseq");
    // The two parts differ in length, 2 seconds and 1, so the check with ffprobe can tell which
    // file ended up under which name. Part 10 is made first, yet Part 2 has to come out before it.
    for (const QString name : { "Part 10.mov", "Part 2.mov" })
        EXPECT_TRUE(writeClip(packagePath + QLatin1Char('/') + name, name == QLatin1String("Part 2.mov") ? 2 : 1));
    QDir().mkpath(packagePath + "/Extras");
    writeFile(packagePath + "/Extras/notes.txt", "x");
    // A file of that name beside the package already: the extracted one gets a variant.
    const Movie first = clipMovie("Part 10", 1);
    const Movie last = clipMovie("Zoo", 1);
    const Movie package = ZRMovieRepresentationOriginal::movieRepresentationWithPath(packagePath);
    package->setUniqueLibraryID("M-Package");
    package->setDate(ZRDate { 1.4e9 });
    package->setValueForTag("Family", "People");
    setGroup(ZRArray { ZRValue(first), ZRValue(package), ZRValue(last) });

    split(ZRValue(package));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Split Movie Sequence?"));
    // "Extras" is a folder that is no package: it stays, and with it the package.
    EXPECT_EQ(childFileNames(), (QStringList { "Part 10.mov", "Part 2.mov", "Part 10 1.mov", "Trip.mseq", "Zoo.mov" }));
    // Positions 1 and 2 hold the extracted movies, which take date and tags from the movie of the
    // package.
    for (const qsizetype index : { 1, 2 }) {
        const auto movie = children().objectAtIndex(index).objectAs<ZRMovieRepresentationPrototype>();
        EXPECT_DOUBLE_EQ(movie->date().secondsSince1970, 1.4e9);
        EXPECT_EQ(movie->tags().dictionaryForKey("people").stringForKey("Value"), "Family");
    }
    EXPECT_EQ(probedSeconds(folder->filePath("Part 2.mov")), 2);

    // Without the folder the emptied package goes, with its movie.
    QDir(packagePath + "/Extras").removeRecursively();
    EXPECT_TRUE(writeClip(packagePath + "/Part 3.mov"));
    // Position 3 is the package in the list checked above.
    split(children().objectAtIndex(3));
    EXPECT_FALSE(QFileInfo::exists(packagePath));
    // Part 3 stands where the package stood, between the movies extracted before and Zoo.
    EXPECT_EQ(childFileNames(), (QStringList { "Part 10.mov", "Part 2.mov", "Part 10 1.mov", "Part 3.mov", "Zoo.mov" }));
}

TEST_F(ZRSequencesTest, APackageOfOnlyPlainFoldersHasNoSequenceMovies)
{
    // The package exists but holds no movie, just a folder that is no package itself.
    QDir().mkpath(folder->filePath("Empty.mseq/Folder"));
    const Movie package = ZRMovieRepresentationOriginal::movieRepresentationWithPath(folder->filePath("Empty.mseq"));
    setGroup(ZRArray { ZRValue(package) });
    split(ZRValue(package));
    // Without movies the split ends before its question, and the library is left as it was.
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(children().count(), 1);
}
