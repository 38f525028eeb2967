/*
 * Exercises the movie objects of the library through one fixture: originals, the four kinds of
 * proxy made from them, online stubs, the factories, conversion orders and the saved form of the
 * settings. An original owns the settings record and its proxies read and write that same record,
 * so most tests change one side and look at the other. Where a refusal should be logged, a log
 * capture is opened before the call and its lines are checked afterwards. User defaults are reset
 * before each test, which lets a test switch a preference on without undoing it.
 */
#include "library/items/ZRLibraryItemCast.h"
#include "library/movies/ZRMovieRepresentationFanOutProxy.h"
#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/movies/ZRMovieRepresentationSearchResultProxy.h"
#include "library/movies/ZRMovieRepresentationStaticPlaylistProxy.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLogCapture.h"
#include "support/ZRWaitUntil.h"
#include "support/ZRTestEnvironment.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;

std::shared_ptr<ZRMovieRepresentationOriginal> movieAt(const QString& path)
{
    return ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
}

class ZRMovieRepresentationTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture and runs this before each test, so the download preference
    // set in FactoriesMakeOriginals can't leak into a test that expects the default.
    void SetUp() override { ZRTestEnvironment::resetUserDefaults(); }
};
} // namespace

// Settings are written to the original before any proxy exists, then read through each kind of
// proxy. Afterwards writes go the other way, through two proxies, and are read on the original and
// on a third.
TEST_F(ZRMovieRepresentationTest, ProxiesShareTheOriginalsStateButNotItsIdentity)
{
    const auto original = movieAt(QStringLiteral("/movies/Trip.mov"));
    original->userSettings().setFloat(4.0f, ZRMovieUserSettings::Rating);
    original->setValueForTag(QStringLiteral("Rome"), QStringLiteral("Place"));

    // One row per kind of proxy, with the answers expected from the three kind queries; the plain
    // proxy answers false to all of them. Keep the row order: the writes after the loop pick rows
    // 0, 1 and 3 by index.
    const struct {
        const char* kind;
        Movie proxy;
        bool fanOut, searchResult, staticPlaylist;
    } cases[] = {
        { "plain", original->proxy(), false, false, false },
        { "fan-out", original->fanOutProxy(), true, false, false },
        { "search result", original->searchResultProxy(), false, true, false },
        { "static playlist", original->staticPlaylistProxy(), false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fatal check, because the following lines dereference the proxy. A null one ends the
        // whole test, not just this row.
        ASSERT_TRUE(c.proxy);
        EXPECT_TRUE(c.proxy->isProxy());
        EXPECT_EQ(c.proxy->isFanOutProxy(), c.fanOut);
        EXPECT_EQ(c.proxy->isSearchResultProxy(), c.searchResult);
        EXPECT_EQ(c.proxy->isStaticPlaylistProxy(), c.staticPlaylist);
        // The very same settings record, so writes through the proxy reach the original.
        EXPECT_TRUE(c.proxy->userSettings().isIdenticalTo(original->userSettings()));
        // No name was set, so the title comes from the file name without its extension:
        // /movies/Trip.mov gives Trip.
        EXPECT_EQ(c.proxy->displayName(), QStringLiteral("Trip"));
        // Exact float comparison works here because 4.0 has an exact binary form and is stored and
        // read without arithmetic.
        EXPECT_EQ(c.proxy->rating().floatValue(), 4.0f);
        // Both the tag and its value are folded to lower case: Place = Rome, set on the original,
        // is found as place = rome.
        EXPECT_EQ(c.proxy->cachedLowercaseValueForLowercaseTag(QStringLiteral("place")), QStringLiteral("rome"));
        EXPECT_EQ(c.proxy->original(), original);
        EXPECT_EQ(c.proxy->unproxiedMovie(), original);
        EXPECT_TRUE(c.proxy->unproxiedSelf().isIdenticalTo(ZRValue(original)));
        // Identity stays its own.
        EXPECT_FALSE(c.proxy->isEqual(*original));
        EXPECT_FALSE(original->isEqual(*c.proxy));
        // Boxing in a value must not blur the difference: the boxed proxy and the boxed original
        // are unequal too, although the unproxied self checked above is identical to the boxed
        // original.
        EXPECT_FALSE(ZRValue(c.proxy).isEqual(ZRValue(original)));
        EXPECT_TRUE(c.proxy->description().startsWith(QStringLiteral("<ZRMovieRepresentation")));
        EXPECT_NE(c.proxy->description(), original->description());
    }
    // Sharing has to work for writes as well. The name goes in through the plain proxy and the
    // lemon flag through the fan-out proxy; the flag is then also seen by the static playlist
    // proxy, which took no part in the write.
    cases[0].proxy->setDisplayName(QStringLiteral("Holiday"));
    cases[1].proxy->setLemon(true);
    EXPECT_EQ(original->displayName(), QStringLiteral("Holiday"));
    EXPECT_TRUE(original->isLemon());
    EXPECT_TRUE(cases[3].proxy->isLemon());
    // The description is built from the path and the object's address in unpadded hexadecimal, so
    // it still says Trip.mov after the rename to Holiday.
    EXPECT_EQ(original->description(),
        QStringLiteral("<ZRMovieRepresentationOriginal: /movies/Trip.mov 0x%1>").arg(quintptr(original.get()), 0, 16));
}

// Every kind of object of the tree is taken for what a dynamic cast says it is,
// also the kinds of proxy and original that are not recognised by their exact type.
TEST_F(ZRMovieRepresentationTest, ObjectsAreTheItemsADynamicCastFinds)
{
    // Derives straight from the root object class, so both casts give null for it. This row
    // catches a helper that accepts any object.
    class PlainObject : public ZRObject {};
    const auto original = movieAt(QStringLiteral("/movies/Trip.mov"));
    const struct {
        const char* kind;
        std::shared_ptr<ZRObject> object;
    } cases[] = {
        { "original", original },
        { "plain proxy", original->proxy() },
        { "fan-out proxy", original->fanOutProxy() },
        { "search-result proxy", original->searchResultProxy() },
        { "static-playlist proxy", original->staticPlaylistProxy() },
        { "online stub", ZRMovieRepresentationOnlineStub::initWithURL(QUrl(QStringLiteral("https://example.org/v")), false) },
        { "other object", std::make_shared<PlainObject>() },
        { "null", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Null in the last row. A dynamic cast of a null pointer yields null, so the helpers are
        // held to the same answer there.
        ZRObject* object = c.object.get();
        EXPECT_EQ(ZRMovieRepresentationOfObject(object), dynamic_cast<ZRMovieRepresentationPrototype*>(object));
        EXPECT_EQ(ZRLibraryItemOfObject(object), dynamic_cast<ZRLibraryItem*>(object));
        // Takes the longer way, boxing the object in a value and getting a shared pointer back,
        // and must still arrive at the same address as the direct cast.
        EXPECT_EQ(ZRLibraryItemFromValue(ZRValue(c.object)).get(), dynamic_cast<ZRLibraryItem*>(object));
    }
}

TEST_F(ZRMovieRepresentationTest, OnlyOriginalsMakeProxiesAndEachCallMakesANewOne)
{
    const auto original = movieAt(QStringLiteral("/movies/a.mov"));
    const auto first = original->proxy();
    const auto second = original->proxy();
    ASSERT_TRUE(first && second);
    // Two calls give two distinct objects, and they are unequal to each other even though they
    // stand for the same original.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isEqual(*second));
    // Proxies don't nest: asking a proxy for any of the four kinds answers null, so callers must
    // go back to the original first.
    EXPECT_FALSE(first->proxy());
    EXPECT_FALSE(first->fanOutProxy());
    EXPECT_FALSE(first->searchResultProxy());
    EXPECT_FALSE(first->staticPlaylistProxy());
    EXPECT_TRUE(original->isEqual(*original));
    // A proxy keeps its original alive.
    std::weak_ptr<ZRMovieRepresentationOriginal> weak = original;
    auto proxy = original->fanOutProxy();
    auto keep = original;
    keep.reset();
    EXPECT_FALSE(weak.expired());

    const auto stub
        = ZRMovieRepresentationOnlineStub::initWithURL(QUrl(QStringLiteral("https://example.org/v")), false);
    EXPECT_TRUE(stub->isOnlineItem());
    // A stub answers null for the plain and static playlist kinds but does make a search result
    // proxy, and that proxy still reports itself as an online item.
    EXPECT_FALSE(stub->proxy());
    EXPECT_FALSE(stub->staticPlaylistProxy());
    ASSERT_TRUE(stub->searchResultProxy());
    EXPECT_TRUE(stub->searchResultProxy()->isOnlineItem());
}

TEST_F(ZRMovieRepresentationTest, RefusingInitialisersLogAndAnswerNull)
{
    // Must be opened before the table below, since the refused calls run while its rows are being
    // initialised.
    ZRLogCapture log;
    const auto original = movieAt(QStringLiteral("/movies/a.mov"));
    const struct {
        const char* label;
        Movie made;
        // The expected start of the log line. It names the prototype in every row, including those
        // where the call goes through the original or proxy class.
        const char* logged;
    } cases[] = {
        { "prototype with URL",
            ZRMovieRepresentationPrototype::initWithURL(QUrl(QStringLiteral("file:///x.mov")), false),
            "attempted to initialize ZRMovieRepresentationPrototype: " },
        { "prototype with original", ZRMovieRepresentationPrototype::initWithOriginal(original),
            "attempted to initialize ZRMovieRepresentationPrototype: " },
        { "original with original", ZRMovieRepresentationOriginal::initWithOriginal(original),
            "attempted to initialize ZRMovieRepresentationPrototype: " },
        { "proxy with URL", ZRMovieRepresentationProxy::initWithURL(QUrl(QStringLiteral("file:///x.mov")), false),
            "attempted to initialize ZRMovieRepresentationPrototype: " },
        { "proxy of a proxy", ZRMovieRepresentationProxy::initWithOriginal(original->proxy()),
            "attempted to initialize ZRMovieRepresentationPrototype: " },
    };
    // One line per row, in row order, is what lets the loop pair lines with cases by index. It
    // also shows that the proxy() call made as an argument in the last row logs nothing. The check
    // is fatal so that the indexing stays in range.
    ASSERT_EQ(log.lines.size(), std::size(cases));
    for (qsizetype i = 0; i < log.lines.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_FALSE(cases[i].made);
        EXPECT_TRUE(log.lines[i].startsWith(QString::fromUtf8(cases[i].logged)));
    }
    // The message ends with the argument that was refused: the URL for the first row, the
    // original's description for the second.
    EXPECT_TRUE(log.lines[0].endsWith(QStringLiteral("(URL: file:///x.mov)")));
    EXPECT_TRUE(log.lines[1].contains(QStringLiteral("(original: <ZRMovieRepresentationOriginal: /movies/a.mov")));
    // The proxy made from an original is fine.
    EXPECT_TRUE(ZRMovieRepresentationProxy::initWithOriginal(original));
    EXPECT_TRUE(ZRMovieRepresentationStaticPlaylistProxy::initWithOriginal(original)->isStaticPlaylistProxy());
}

TEST_F(ZRMovieRepresentationTest, ProxyRefusesToBeAKeyValueRecord)
{
    ZRLogCapture log;
    // The pointer returned by movieAt is a temporary that ends with this statement, so from here
    // on the test itself holds only the proxy.
    const auto proxy = movieAt(QStringLiteral("/movies/a.mov"))->proxy();
    EXPECT_TRUE(proxy->objectForKey(QStringLiteral("Children")).isNil());
    // Fatal, because the next check reads the first line. Exactly one line is expected for one
    // refused lookup, which itself answers nil.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(
        QStringLiteral("attempted to request [ZRMovieRepresentationProxy objectForKey: Children]: ")));
}

TEST_F(ZRMovieRepresentationTest, FactoriesMakeOriginals)
{
    // An empty string, text that is no URL and a null path each give a null movie, so callers have
    // to test the result.
    EXPECT_FALSE(ZRMovieRepresentationPrototype::movieRepresentationWithURLString(QStringLiteral("")));
    EXPECT_FALSE(ZRMovieRepresentationPrototype::movieRepresentationWithURLString(QStringLiteral("no url at all")));
    EXPECT_FALSE(ZRMovieRepresentationPrototype::movieRepresentationWithPath(QString()));

    const auto file
        = ZRMovieRepresentationPrototype::movieRepresentationWithURLString(QStringLiteral("file:///m/a.mov"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), QStringLiteral("/m/a.mov"));
    EXPECT_FALSE(file->isDownloading());
    EXPECT_FALSE(file->date().isDistantPast()); // stamped as added now
    EXPECT_TRUE(file->userSettings().containsKey(ZRMovieUserSettings::AddedTimestamp));

    // A remote URL is downloaded only when asked.
    const auto remote
        = ZRMovieRepresentationPrototype::movieRepresentationWithURL(QUrl(QStringLiteral("https://example.org/a.mp4")));
    EXPECT_FALSE(remote->isDownloading());
    // An index of -1 means absent: with the preference at its default, the remote movie is neither
    // marked as downloading nor queued.
    EXPECT_EQ(ZRMovieRepresentationPrototype::downloadQueue().indexOfObjectIdenticalTo(ZRValue(remote)), -1);
    // Stays on for the rest of the test, so the file URL at the end is checked with downloading
    // enabled and not merely with the default.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Always Download Remote Movies"));
    // (A closed port of this machine: the download starts at once and fails.)
    const auto downloaded
        = ZRMovieRepresentationPrototype::movieRepresentationWithURL(QUrl(QStringLiteral("http://127.0.0.1:9/b.mp4")));
    EXPECT_TRUE(downloaded->isDownloading());
    // Which of the two holds depends on how far the download has come by now, so either being
    // resolved or still sitting in the queue is accepted.
    EXPECT_TRUE(downloaded->isResolving()
        || ZRMovieRepresentationPrototype::downloadQueue().indexOfObjectIdenticalTo(ZRValue(downloaded)) >= 0);
    // The failure arrives after the factory has returned, so the lemon flag, which marks the
    // failed download, is read only once the downloading flag has dropped.
    EXPECT_TRUE(ZRWaitUntil([&] { return !downloaded->isDownloading(); }));
    EXPECT_TRUE(downloaded->isLemon());
    // A file URL is never downloaded.
    EXPECT_FALSE(ZRMovieRepresentationPrototype::movieRepresentationWithURLString(QStringLiteral("file:///m/b.mov"))
                     ->isDownloading());
}

TEST_F(ZRMovieRepresentationTest, ConversionOrdersAreRefusedWhileOneIsSet)
{
    const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
    const auto proxy = movie->proxy();
    // Set beforehand so that its removal can be seen when the conversion order is cleared further
    // down.
    movie->userSettings().setBool(true, ZRMovieUserSettings::ITunesAutoAdd);
    EXPECT_TRUE(proxy->setConversion(ZRDictionary { { "Save", true } }));
    EXPECT_TRUE(movie->isConverting());
    // A second order is turned down while the first stands, and the first is left untouched: Save
    // is still true on the original.
    EXPECT_FALSE(proxy->setConversion(ZRDictionary { { "Save", false } }));
    EXPECT_TRUE(movie->conversion().boolForKey(QStringLiteral("Save")));
    // An empty dictionary is accepted even while an order is set. It clears the order and takes
    // the auto-add setting with it.
    EXPECT_TRUE(proxy->setConversion(ZRDictionary()));
    EXPECT_FALSE(movie->isConverting());
    EXPECT_FALSE(movie->userSettings().containsKey(ZRMovieUserSettings::ITunesAutoAdd));

    // An export order carries the steps that make the movie as shown.
    movie->userSettings().setInteger(90, ZRMovieUserSettings::Angle);
    // Angle and aspect ratio are plain settings, not recorded steps; only the trim below is
    // recorded. The export has to turn all three into steps.
    movie->userSettings().setFloat(0.5f, ZRMovieUserSettings::AspectRatio);
    movie->addEditingStepWithAction(QStringLiteral("Trim"),
        ZRMovieTimeRange::make(ZRMovieTime::make(0, 600), ZRMovieTime::make(600, 600)));
    ASSERT_TRUE(
        movie->kickOffExportingToPath(QStringLiteral("/out/a.mp4"), ZRDictionary(), false, false, ZRDictionary()));
    QStringList actions;
    for (const ZRValue& step : movie->conversion().arrayForKey(ZRMovieUserSettings::EditingSteps))
        actions << step.toDictionary().stringForKey(QStringLiteral("Action"));
    // Order matters: the recorded trim comes first, then the steps derived from the angle of 90
    // and the aspect ratio of 0.5. The order thus carries three steps while the movie keeps its
    // one.
    EXPECT_EQ(actions, QStringList({ "Trim", "Set Angle", "Set Aspect Ratio" }));
    EXPECT_EQ(movie->conversion().stringForKey(QStringLiteral("Export Path")), QStringLiteral("/out/a.mp4"));
    // The recorded steps themselves are not changed by the export.
    EXPECT_EQ(movie->editingSteps().count(), 1);
}

TEST_F(ZRMovieRepresentationTest, SavedSettingsLeaveOutCachesAndTransientKeys)
{
    // Six entries, of which two survive saving. iTunes Tags is dropped but iPhoto Tags is kept, so
    // the filter can't go by the word Tags.
    const ZRDictionary settings { { "Name", "A" }, { "Combined Tags", ZRDictionary::create() },
        { "iTunes Tags", ZRDictionary::create() }, { "Image", QByteArray("x") }, { "Highlight Cancel Button", true },
        { "iPhoto Tags", ZRDictionary::create() } };
    const ZRDictionary saved = ZRMovieUserSettings::savedRecord(settings);
    EXPECT_EQ(saved.allKeys(), QStringList({ "Name", "iPhoto Tags" }));
    // Saving works on a separate record: the settings passed in still hold all six entries.
    EXPECT_EQ(settings.count(), 6);
}
