/*
 * Gives each conversion test fresh user defaults, a temporary folder and a converter program
 * launched in place of the real one, and clears up behind it. A test steers that program through
 * environment variables it reads at run time, such as the log it appends to and the file it waits
 * for. What the program did comes back as tab-separated lines in runs.txt, which the run queries
 * read afresh on each call. The notification bus must have passed on a probe before a test starts
 * a conversion, and held programs must be let go before tear-down waits for the queue to drain.
 */
#include "ZRConversionTestFixture.h"

#include "acquisition/conversion/ZRConversionQueue.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/movies/ZRConversionOrder.h"
#include "foundation/movies/ZRConversionUpdate.h"
#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWaitUntil.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace {
const char* const kEnvironment[]
    = { "MOVRA_CONVERTER_LOG", "MOVRA_CONVERTER_HOLD", "MOVRA_CONVERTER_PROGRESS", "MOVRA_CONVERTER_MODE" };

// A log that can't be opened gives an empty list, so a query made before the first run simply sees
// no runs.
QStringList runLines(const QString& logPath)
{
    QStringList lines;
    QFile file(logPath);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Each run ends its line with a newline, so the split leaves an empty last piece:
            // "a\nb\n" gives "a", "b" and "".
            if (!line.isEmpty())
                lines.append(QString::fromUtf8(line));
        }
    }
    return lines;
}
} // namespace

void ZRConversionTest::SetUp()
{
    ZRTestEnvironment::resetUserDefaults();
    // The movies' files stay where the tests put them.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Do Not Organize Library Folder"));
    // Must come before the first use of path(), which dereferences the folder.
    folder = ZRTestEnvironment::makeTemporaryFolder();
    ZRConversionQueue::setConverterLaunchPath(QStringLiteral(MOVRA_BINARY_DIR "/bin/ZRStandInConverter"));
    qputenv("MOVRA_CONVERTER_LOG", path(QStringLiteral("runs.txt")).toUtf8());
    ASSERT_TRUE(waitForPostedNotifications()) << "the bus never passed on our own notification";
    log = std::make_unique<ZRLogCapture>();
}

void ZRConversionTest::TearDown()
{
    release();
    log.reset();
    for (const ZRValue& waiter : ZRConversionQueue::singletonConversionWaiters()) {
        if (const auto movie = waiter.objectAs<ZRMovieRepresentationPrototype>())
            movie->cancelConversionAndCleanUp(false, false);
    }
    // The next test starts with a free slot.
    EXPECT_TRUE(ZRWaitUntil([] { return ZRConversionQueue::singletonActiveConversionsCounter() == 0; }, 20000));
    ZRConversionQueue::setConverterLaunchPath(QString());
    for (const char* name : kEnvironment)
        qunsetenv(name);
}

std::shared_ptr<ZRMovieRepresentationOriginal> ZRConversionTest::movieAt(const QString& name)
{
    const QString file = path(name);
    // A file that is already there is left alone, so a test can first copy a real clip to this
    // name and get a movie of that clip.
    if (!QFile::exists(file)) {
        QFile made(file);
        if (made.open(QIODevice::WriteOnly))
            made.write("movie");
    }
    auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(file);
    movie->setUniqueLibraryID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    return movie;
}

bool ZRConversionTest::convert(
    const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const QString& identifier, const QString& exportPath)
{
    // The components are keyed by name while tests pass an identifier, so the name is looked up
    // backwards. It stays empty when no exporter has the identifier.
    QString name;
    const ZRDictionary components = ZRMovieConversion::availableExportComponents();
    for (const QString& listed : components.allKeys()) {
        if (ZRExportComponentInfo::identifier(components.dictionaryForKey(listed)) == identifier)
            name = listed;
    }
    return movie->kickOffExportingToPath(
        exportPath, components.dictionaryForKey(name), false, false, ZRDictionary::create());
}

QStringList ZRConversionTest::runIDs() const
{
    QStringList ids;
    for (const QString& line : runLines(path(QStringLiteral("runs.txt"))))
        ids.append(line.section(QLatin1Char('\t'), 0, 0));
    return ids;
}

QStringList ZRConversionTest::runExporters() const
{
    QStringList exporters;
    for (const QString& line : runLines(path(QStringLiteral("runs.txt"))))
        exporters.append(line.section(QLatin1Char('\t'), 2, 2));
    return exporters;
}

QStringList ZRConversionTest::runBitRates() const
{
    QStringList rates;
    for (const QString& line : runLines(path(QStringLiteral("runs.txt"))))
        rates.append(line.section(QLatin1Char('\t'), 3, 3));
    return rates;
}

QList<qint64> ZRConversionTest::runProcessIdentifiers() const
{
    QList<qint64> identifiers;
    for (const QString& line : runLines(path(QStringLiteral("runs.txt"))))
        identifiers.append(line.section(QLatin1Char('\t'), 1, 1).toLongLong());
    return identifiers;
}

void ZRConversionTest::hold()
{
    holdFile = path(QStringLiteral("hold"));
    qputenv("MOVRA_CONVERTER_HOLD", holdFile.toUtf8());
}

void ZRConversionTest::release()
{
    // TearDown calls this for each test, including those that never held anything.
    if (holdFile.isEmpty())
        return;
    QFile file(holdFile);
    file.open(QIODevice::WriteOnly);
}

bool ZRConversionTest::waitUntilAllEnded(const QList<std::shared_ptr<ZRMovieRepresentationOriginal>>& movies)
{
    return ZRWaitUntil(
        [&] {
            for (const auto& movie : movies) {
                if (movie->isConverting())
                    return false;
            }
            return ZRConversionQueue::singletonActiveConversionsCounter() == 0;
        },
        60000);
}

bool ZRConversionTest::waitForPostedNotifications()
{
    auto& center = ZRDistributedNotificationCenter::defaultCenter();
    // The fresh UUID keeps a probe of another test program on the same bus from counting as ours.
    const QString probe = QStringLiteral("probe ") + QUuid::createUuid().toString();
    bool heard = false;
    const int observer
        = center.addObserver(ZRConversionUpdate::notificationName, probe, [&](const auto&) { heard = true; });
    // The first observer's match rule takes effect a little after it is added.
    const bool passed = ZRWaitUntil(
        [&] {
            center.postNotificationName(ZRConversionUpdate::notificationName, probe);
            return ZRWaitUntil([&] { return heard; }, 200);
        },
        10000);
    // The observer writes to a local variable, so it must be gone before this returns.
    center.removeObserver(observer);
    return passed;
}

QString ZRConversionTest::trashedFile(const QString& name)
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/") + name;
}

void ZRConversionTest::useRealConverter()
{
    ZRConversionQueue::setConverterLaunchPath(QStringLiteral(MOVRA_BINARY_DIR "/bin/movraconverter"));
}

bool ZRConversionTest::logged(const QString& text) const
{
    for (const QString& line : log->lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}
