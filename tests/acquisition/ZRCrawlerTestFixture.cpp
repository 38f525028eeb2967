/*
 * Keeps a private bus with the controller's crawler connection open for the whole test program,
 * and makes the movies that the tests crawl. The bus is created before the first test and deleted
 * after the last, so bus() may be called only in between. moviesIn() builds its list through
 * movieAt(), and uniqueIDsOf() turns the controller's lists back into IDs to compare.
 */
#include "ZRCrawlerTestFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace ZRCrawlerTestFixture {
namespace {
    ZRPrivateBus* gBus = nullptr;

    // Offers the connection before the first test and takes it back after the last.
    class CrawlerBusEnvironment : public ::testing::Environment {
    public:
        void SetUp() override
        {
            gBus = new ZRPrivateBus(QStringLiteral("crawler-tests"));
            ASSERT_TRUE(gBus->isConnected());
            ASSERT_TRUE(controller().establishCrawlerServer(gBus->connection()));
        }
        void TearDown() override
        {
            // The crawler is stopped while its connection still exists, and the bus goes last
            // because the connection runs over it.
            controller().stopCrawlingAndWaitUntilDone(true);
            controller().invalidateCrawlerServer();
            delete gBus;
            gBus = nullptr;
        }
    };
    [[maybe_unused]] ::testing::Environment* const gEnvironment
        = ::testing::AddGlobalTestEnvironment(new CrawlerBusEnvironment);
} // namespace

ZRPrivateBus& bus() { return *gBus; }

ZRMainController& controller() { return *ZRMainController::defaultController(); }

std::shared_ptr<ZRMovieRepresentationOriginal> movieAt(const QString& path, const QString& uniqueID)
{
    // An existing file is left as it is, so real clips can be used too.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("movie");
    }
    auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(path);
    movie->setUniqueLibraryID(uniqueID);
    return movie;
}

QList<std::shared_ptr<ZRMovieRepresentationOriginal>> moviesIn(const QString& folder, int count, const QString& prefix)
{
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    for (int index = 1; index <= count; ++index) {
        const QString id = prefix + QString::number(index);
        movies.append(movieAt(folder + QLatin1Char('/') + id + QStringLiteral(".mov"), id));
    }
    return movies;
}

QStringList uniqueIDsOf(const ZRArray& movies)
{
    QStringList ids;
    for (const ZRValue& value : movies) {
        // Values that are not movies are skipped.
        if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
            ids.append(movie->uniqueLibraryID());
    }
    return ids;
}
} // namespace ZRCrawlerTestFixture
