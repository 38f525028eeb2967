/*
 * Checks what a movie shows of itself: list column values, tool tips, one-line file descriptions,
 * matches with search strings and the log lines for a movie that cannot be revealed. The tests put
 * duration, size, rating and tags straight into a movie through the two helpers below and compare
 * the results with literals. Two of the tests also ask a proxy, which has to answer as its
 * original does. Where a default or the mounted disk changes halfway through a test, the later
 * expectations depend on that order.
 */
#include "children/ZRChildrenFixture.h"

#include "foundation/ZRDateExtensions.h"
#include "library/items/ZRListID.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "platform/ZRLog.h"

namespace {
const QString kEllipsis = QString(QChar(0x2026));
const QString kCheckMark = QString(QChar(0x2713));

// The units are seconds, bytes and stars. Later expectations follow from them: 90 seconds show as
// 1:30 and 2000 bytes as 2 KB, so a kilobyte counts 1000 bytes here.
void setStored(ZRMovieRepresentationPrototype& movie, double seconds, quint64 bytes, float rating)
{
    movie.userSettings().setObject(seconds, ZRMovieUserSettings::Duration);
    movie.userSettings().setObject(bytes, ZRMovieUserSettings::Size);
    movie.userSettings().setObject(rating, ZRMovieUserSettings::Rating);
}

// Keys are the lower-case tags while each entry keeps the given spelling, so a column for
// "director" finds the tag written "Director". Two tags that differ only in case would share one
// key.
ZRDictionary tagEntries(const QList<std::pair<QString, QString>>& tags)
{
    ZRDictionary entries = ZRDictionary::create();
    for (const auto& [tag, value] : tags)
        entries.setObject(
            ZRDictionary { { QStringLiteral("Tag"), tag }, { QStringLiteral("Value"), value } }, tag.toLower());
    return entries;
}
} // namespace

TEST_F(ZRChildrenTest, ListColumnValues)
{
    const auto clip = movie(QStringLiteral("Clip.mov"));
    setStored(*clip, 90, 2000, 3);
    clip->setTags(tagEntries({ { QStringLiteral("Director"), QStringLiteral("Ann") } }));
    const auto crawled = movie(QStringLiteral("Crawled.mov"));
    crawled->setIsBeingCrawled(true);
    const auto picture = movie(QStringLiteral("Picture.png"));
    const ZRDate played = ZRDate::fromDateTime(QDateTime(QDate(2020, 5, 1), QTime(12, 0)));
    const auto watched = movie(QStringLiteral("Watched.mov"));
    watched->setLastPlaybackDate(played);
    const auto gone = movieOnDisk(QStringLiteral("Gone.mov"));

    const struct {
        const char* label;
        std::shared_ptr<ZRMovieRepresentationOriginal> movie;
        QString listID;
        // The value expected with the second argument false, then with it true. With true, the
        // counter and the dates keep their values and the other columns come back empty.
        ZRValue value, skipped;
    } cases[] = {
        { "name", clip, ZRGroupListName, QStringLiteral("Clip"), {} },
        { "rating", clip, ZRGroupListRating, 3.0f, {} },
        { "size", clip, ZRGroupListSize, QStringLiteral("2 KB"), {} },
        { "time", clip, ZRGroupListTime, QStringLiteral("1:30"), {} },
        { "time while crawled", crawled, ZRGroupListTime, kEllipsis, {} },
        { "time of a still image", picture, ZRGroupListTime, QStringLiteral("-"), {} },
        { "counter never played", clip, ZRGroupListCounter, qint64(0), qint64(0) },
        { "last watched", watched, ZRGroupListPlaybackDate, played, played },
        { "never watched", clip, ZRGroupListPlaybackDate, {}, {} },
        { "no creation date", gone, ZRGroupListCreationDate, {}, {} },
        { "date added", clip, ZRGroupListDate, clip->date(), clip->date() },
        { "location", clip, ZRGroupListLocation, QStringLiteral(""), {} },
        { "tag", clip, ZRListIDForAccessoryTag(QStringLiteral("director")), QStringLiteral("Ann"), {} },
        { "absent tag", clip, ZRListIDForAccessoryTag(QStringLiteral("writer")), QStringLiteral(""), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.movie->valueForListID(c.listID, false), c.value);
        EXPECT_EQ(c.movie->valueForListID(c.listID, true), c.skipped);
        // A proxy shows its original's values.
        EXPECT_EQ(c.movie->proxy()->valueForListID(c.listID, false), c.value);
    }
    EXPECT_EQ(ZRMovieRepresentationPrototype::valueLabelsByListID().value(ZRGroupListPlaybackDate),
        QStringLiteral("Last Watched"));
}

TEST_F(ZRChildrenTest, ToolTips)
{
    const auto gone = movieOnDisk(QStringLiteral("Gone.mov"));
    // Two stars follow the name and 1000 bytes become 1 KB; the 90 seconds appear nowhere in the
    // tip.
    setStored(*gone, 90, 1000, 2);
    // The tip does not keep this order: the entry "tags" comes first, then Director before Writer.
    gone->setTags(tagEntries({ { QStringLiteral("Writer"), QStringLiteral("Bo") },
        { QStringLiteral("tags"), QStringLiteral("short") }, { QStringLiteral("Director"), QStringLiteral("Ann") } }));
    const QString bullet = QStringLiteral("\u2022 ");
    const QString dot = QStringLiteral(" \u2027 ");
    const QStringList head = {
        QStringLiteral("Gone \u2605\u2605"),
        QStringLiteral("MOV") + dot + QStringLiteral("1 KB (Currently not available)"),
        bullet + QStringLiteral("tags: short"),
        bullet + QStringLiteral("Director: Ann"),
        bullet + QStringLiteral("Writer: Bo"),
    };
    // The dates and counter, sorted by their labels; the creation date of a file
    // that is not there and the never-watched date are left out.
    const QStringList dates = {
        bullet + QStringLiteral("Counter: 0"),
        bullet + QStringLiteral("Date Added: ") + fuzzyDescription(gone->date()),
    };
    EXPECT_EQ(gone->toolTip().split(u'\n'), head + dates);
    // This stays on for the rest of the test, so the tips of the lost and the online movie below
    // have no counter or date lines either.
    defaults().setBool(true, QStringLiteral("Tool Tips: Skip Dates And Counter"));
    EXPECT_EQ(gone->toolTip().split(u'\n'), head);

    // A file that is gone while its volume is there; a web description.
    mountDisk(true);
    // With the disk mounted the note changes from "Currently not available" to "Not found". No
    // size was stored, so the type stands without a separator.
    const auto notFound = movieOnDisk(QStringLiteral("Lost.mov"));
    EXPECT_EQ(notFound->toolTip(), QStringLiteral("Lost\nMOV (Not found)"));
    const auto online
        = ZRMovieRepresentationOnlineStub::initWithURL(QUrl(QStringLiteral("https://example.org/watch")), false);
    online->setDisplayName(QStringLiteral("Talk"));
    // The description is trimmed before it becomes a line, and it is left out when empty or when
    // it equals the name apart from case, as "talk" does for "Talk".
    const struct {
        const char* description;
        const char* tip;
    } webCases[] = {
        { "  A long talk \n", "Talk\n\u2022 A long talk" },
        { "talk", "Talk" },
        { "", "Talk" },
    };
    for (const auto& c : webCases) {
        online->userSettings().setObject(QString::fromUtf8(c.description), ZRMovieUserSettings::WebMovieDescription);
        EXPECT_EQ(online->toolTip(), QString::fromUtf8(c.tip)) << c.description;
    }
}

TEST_F(ZRChildrenTest, FileDescription)
{
    const auto clip = movie(QStringLiteral("Clip.mov"));
    setStored(*clip, 90, 2000, 0);
    const QString dot = QStringLiteral(" \u2027 ");
    // The first argument adds the duration, the second the date added. The parts keep one order:
    // type, duration, size, date.
    EXPECT_EQ(clip->fileMetaDataDescriptionIncludingDuration(true, false),
        QStringLiteral("MOV") + dot + QStringLiteral("1:30") + dot + QStringLiteral("2 KB"));
    EXPECT_EQ(clip->fileMetaDataDescriptionIncludingDuration(false, true),
        QStringLiteral("MOV") + dot + QStringLiteral("2 KB") + dot + QStringLiteral("Added: ")
            + fuzzyDescription(clip->date()));
    clip->setITunesItem(ZRDictionary { { QStringLiteral("Protected"), true } });
    EXPECT_EQ(clip->fileMetaDataDescriptionIncludingDuration(false, false),
        QStringLiteral("MOV") + dot + QStringLiteral("iTunes encrypted") + dot + QStringLiteral("2 KB"));
}

TEST_F(ZRChildrenTest, SearchStringMatching)
{
    const auto twoStars = movie(QStringLiteral("Holiday.mov"));
    setStored(*twoStars, 1, 1, 2);
    twoStars->setTags(tagEntries({ { QStringLiteral("Favorite"), kCheckMark } }));
    const auto threeStars = movie(QStringLiteral("Party.mov"));
    setStored(*threeStars, 1, 1, 3);
    // The form "==id|id" selects movies by library ID; it works with both search flags off, and
    // "==" alone selects none.
    const QString ids = QStringLiteral("==") + twoStars->uniqueLibraryID() + u'|' + threeStars->uniqueLibraryID();
    const struct {
        QString string;
        // Which parts of the movie may be searched. A string of stars is compared with the rating
        // only when metadata is allowed, and it means exactly that many: "**" finds the two-star
        // movie but not the three-star one. "*a" is no longer a rating and finds nothing.
        bool name, metadata;
        bool holiday, party;
    } cases[] = {
        { QStringLiteral("**"), false, true, true, false },
        { QStringLiteral("**"), true, false, false, false },
        { QStringLiteral("*a"), false, true, false, false },
        { QStringLiteral("fav"), false, true, true, false },
        { QStringLiteral("HOLI"), true, false, true, false },
        { ids, false, false, true, true },
        { QStringLiteral("=="), false, false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.string.toStdString());
        EXPECT_EQ(twoStars->isMatchForSearchString(c.string, c.name, c.metadata, false), c.holiday);
        EXPECT_EQ(threeStars->proxy()->isMatchForSearchString(c.string, c.name, c.metadata, false), c.party);
    }
}

TEST_F(ZRChildrenTest, RevealingAMovieWithoutFileLogs)
{
    QStringList lines;
    // The handler writes into the local list by reference, so the previous one has to be back
    // before this test returns. No fatal assertion stands in between that could skip the
    // restoring.
    const ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { lines.append(line); });
    const auto remote
        = ZRMovieRepresentationOriginal::initWithURL(QUrl(QStringLiteral("https://example.org/v")), false);
    remote->setDisplayName(QStringLiteral("Remote"));
    remote->showInFinder(nullptr);
    movieOnDisk(QStringLiteral("Gone.mov"))->showInFinder(nullptr);
    ZRSetLogHandler(previous);
    EXPECT_EQ(lines, (QStringList { "cannot reveal <Remote>", "cannot reveal <Gone>" }));
}
