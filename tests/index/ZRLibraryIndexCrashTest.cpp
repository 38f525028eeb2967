// A library saved again and again by a child process that is killed (SIGKILL) at
// random moments: after every kill both the index and its backup must still hold
// every movie, and the folder must load with all of them.
//
// The child is this program again, running only the child test with the library
// folder in MOVRA_INDEX_CRASH_CHILD.

#include "ZRLibraryIndexFixture.h"

#include "library/movies/ZRMovieRepresentationPrototype.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

namespace {
const char* const kChildVariable = "MOVRA_INDEX_CRASH_CHILD";
constexpr int kMovies = 3000;

// Every movie's unique ID in the records, counted.
void collectMovieIDs(const ZRArray& records, QSet<QString>& ids)
{
    for (const ZRValue& value : records) {
        const ZRDictionary record = value.toDictionary();
        if (record.containsKey(QStringLiteral("User Settings")))
            ids.insert(
                record.dictionaryForKey(QStringLiteral("User Settings")).stringForKey(QStringLiteral("Unique ID")));
        collectMovieIDs(record.arrayForKey(QStringLiteral("Children")), ids);
    }
}

class ZRLibraryIndexCrashTest : public ZRLibraryIndexFixture { };
} // namespace

TEST_F(ZRLibraryIndexCrashTest, KilledSavesLoseNoMovie)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        GTEST_SKIP() << "the child's own run";
    ZRArray movies = ZRArray::create();
    for (int i = 0; i < kMovies; ++i) {
        movies.addObject(ZRDictionary { { "Path", libraryFolder + QStringLiteral("/Movie %1.mov").arg(i) },
            { "User Settings",
                ZRDictionary { { "Unique ID", QStringLiteral("M%1").arg(i) },
                    { "Name", QStringLiteral("Movie %1").arg(i) },
                    { "Added Timestamp", ZRDate::fromReferenceDateSeconds(i) } } } });
    }
    writeRecords(ZRArray { ZRDictionary { { "Type", "Container" }, { "Top Level", "Library" }, { "Unique ID", "L" },
                     { "Children", movies } } },
        indexPath(), ZRPropertyList::Format::Binary);

    const QByteArray written = readBytes(indexPath());
    QRandomGenerator random(20261221);
    for (int run = 0; run < 50; ++run) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), libraryFolder);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=ZRLibraryIndexCrashTest.ChildSavesInALoop") });
        ASSERT_TRUE(child.waitForStarted());
        // Up to a second: during the start, the load and the backup write, or a save.
        child.waitForFinished(int(random.bounded(50, 1000)));
        ASSERT_EQ(child.state(), QProcess::Running) << "the child stopped by itself in run " << run;
        child.kill(); // SIGKILL
        child.waitForFinished();

        for (const QString& path : { indexPath(), backupPath() }) {
            if (path == backupPath() && !fileExistsAtPath(path))
                continue; // killed before its first load wrote the backup
            QSet<QString> ids;
            collectMovieIDs(ZRPropertyList::readFile(path).toArray(), ids);
            ASSERT_EQ(ids.size(), kMovies) << path.toStdString() << " after run " << run;
        }
    }
    EXPECT_NE(readBytes(indexPath()), written) << "no child got to save";
    controller().loadLibraryWithDatabase({}, false);
    EXPECT_EQ(controller().nonProxyUnfilteredMovieRepresentations().count(), kMovies);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ZRLibraryIndexCrashTest, ChildSavesInALoop)
{
    const QString childFolder = qEnvironmentVariable(kChildVariable);
    if (childFolder.isEmpty())
        GTEST_SKIP() << "runs only as the child of KilledSavesLoseNoMovie";
    defaults().setObject(childFolder, QStringLiteral("Library Path"));
    controller().loadLibraryWithDatabase({}, false);
    // Saves until it is killed; each save changes a movie, so the file changes.
    for (qint64 round = 0;; ++round) {
        const ZRArray all = controller().nonProxyUnfilteredMovieRepresentations();
        if (auto movie = all.objectAtIndex(round % all.count()).objectAs<ZRMovieRepresentationPrototype>())
            movie->userSettings().setInteger(round, QStringLiteral("Counter"));
        ASSERT_TRUE(controller().saveLibrary());
    }
}
