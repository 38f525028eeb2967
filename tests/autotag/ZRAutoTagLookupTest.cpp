// The product search through the real controller against a local server that
// checks each request as the service would.

#include "ZRProductSearchServer.h"

#include "app/ZRMainController.h"
#include "metadata/autotag/ZRAutoTagItemReader.h"
#include "metadata/autotag/ZRAutoTagLookup.h"
#include "metadata/autotag/ZRAutoTagMatch.h"
#include "support/ZRLogCapture.h"

#include <QLocale>

namespace {

// Tests the product search from the controller's call down to the signed request, then the
// request, the item reader, the combining of matches and the tag names by themselves. The fixture
// points the search settings at a local server that notes the titles it accepts and the requests
// it refuses; the tests compare these with the returned matches, the error string and the captured
// log lines. The controller, its tag names and the user defaults are shared by the whole process,
// so a change carries over into later tests unless it is undone.
ZRMainController& controller() { return *ZRMainController::defaultController(); }

QStringList strings(const ZRDictionary& match, const QString& tag)
{
    // A match keeps its tags in a nested dictionary, where even a tag with a single value, such as
    // the year, is an array.
    return match.dictionaryForKey(ZRAutoTagMatch::TagsKey).arrayForKey(tag).stringList();
}

class ZRAutoTagLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        server.useForSearches();
        // Reviews are auto-tagged only when the user names their tag.
        controller().setAutoTagName(QStringLiteral("Review"), ZRAutoTagItemReader::ReviewAttribute);
    }
    void TearDown() override
    {
        ZRProductSearchServer::forgetSettings();
        // Takes the tag name away again, so that reviews do not turn up as tags in later tests.
        controller().setAutoTagName(QString(), ZRAutoTagItemReader::ReviewAttribute);
    }

    // The log never shows the secret or a signed request.
    static void expectNoSecretsIn(const QStringList& lines)
    {
        // Looks for the parameter names as well as the key values, so a logged request is noticed
        // even if escaping has changed the values in it.
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(kTestSecret) || line.contains(QLatin1String("Signature"))
                || line.contains(QLatin1String("AWSAccessKeyId")) || line.contains(kTestAccessKeyID))
                << line.toStdString();
        }
    }

    ZRProductSearchServer server;
};

TEST_F(ZRAutoTagLookupTest, OnlyAnItemSearchAnswerReachedTheService)
{
    struct Case {
        const char* title;
        bool wrongSecret;
        int matches;
        const char* error;
        const char* logged; // part of the log line; nullptr: none
    };
    // The error tells whether the service was reached, not whether anything was found: the first
    // row has 3 matches and still ends with "No Matches". Status 200 is not enough either, since
    // three rows with that status count as a failed connection because their body is not a search
    // answer.
    const Case cases[] = {
        { "Solaris", false, 3, "No Matches", nullptr },
        { "Nothing Found", false, 0, "No Matches", nullptr },
        { "Throttled", false, 0, "Internet Connection Failed", "HTTP status 503" },
        { "Solaris", true, 0, "Internet Connection Failed", "HTTP status 403" },
        { "Error Document", false, 0, "Internet Connection Failed", "HTTP status 200" },
        { "Portal", false, 0, "Internet Connection Failed", "HTTP status 200" },
        { "Garbage", false, 0, "Internet Connection Failed", "HTTP status 200" },
        { "Silence", false, 0, "Internet Connection Failed", "no answer" },
    };
    for (const Case& c : cases) {
        // Set again in each round, so the wrong secret of one row does not carry over into the
        // next.
        server.useForSearches(c.wrongSecret ? QStringLiteral("not the secret") : kTestSecret);
        ZRLogCapture log;
        // The old text shows that the call overwrites the string on success as well as on failure.
        QString error = QStringLiteral("stale");
        const ZRArray matches = controller().autoTagMatchesForName(QString::fromUtf8(c.title), &error);
        EXPECT_EQ(matches.count(), c.matches) << c.title;
        EXPECT_EQ(error, QLatin1String(c.error)) << c.title;
        if (c.logged) {
            // Has to be an ASSERT: the checks below call first(), which needs a list that is not
            // empty.
            ASSERT_EQ(log.lines.size(), 1) << c.title;
            EXPECT_TRUE(log.lines.first().contains(QLatin1String(c.logged))) << log.lines.first().toStdString();
            EXPECT_TRUE(log.lines.first().startsWith(QLatin1String("cannot search the product database <127.0.0.1>")))
                << log.lines.first().toStdString();
        } else {
            EXPECT_EQ(log.lines, QStringList()) << c.title;
        }
        expectNoSecretsIn(log.lines);
    }
    // The server refused only the request signed with the wrong secret.
    EXPECT_EQ(server.refusals(), QStringList { QStringLiteral("signature") });
    // Eight searches but seven titles: the one with the wrong signature is refused and its title
    // is not noted.
    EXPECT_EQ(server.titles(),
        (QStringList { "Solaris", "Nothing Found", "Throttled", "Error Document", "Portal", "Garbage", "Silence" }));
}

TEST_F(ZRAutoTagLookupTest, ItemsAreReadFilteredAndCombined)
{
    QString error;
    const ZRArray matches = controller().autoTagMatchesForName(QStringLiteral("Solaris"), &error);
    // Ends the test on a wrong count, before the indexes below could run past the end.
    ASSERT_EQ(matches.count(), 3);
    const ZRDictionary mirror = matches.objectAtIndex(0).toDictionary();
    const ZRDictionary remake = matches.objectAtIndex(1).toDictionary();
    const ZRDictionary original = matches.objectAtIndex(2).toDictionary();

    // A title without the name is kept only before the first title with it.
    EXPECT_EQ(mirror.stringForKey(ZRAutoTagMatch::TitleKey), QStringLiteral("The Mirror"));
    EXPECT_EQ(mirror.dictionaryForKey(ZRAutoTagMatch::TagsKey).allKeys(), (QStringList { "Cast", "Director" }));

    // The remake's two items agree but for genres and reviews: one match.
    EXPECT_EQ(remake.stringForKey(ZRAutoTagMatch::TitleKey), QStringLiteral("Solaris"));
    // The cast is not sorted, unlike the genres below.
    EXPECT_EQ(strings(remake, QStringLiteral("Cast")), (QStringList { "George Cloo", "Natascha McEl", "Jeremy Davi" }));
    EXPECT_EQ(strings(remake, QStringLiteral("Year")), QStringList { "2002" });
    // The explanation in parentheses stays because the user's settings are untouched; the item
    // reader drops it only when cutRatingExplanations is on.
    EXPECT_EQ(strings(remake, QStringLiteral("MPAA Rating")), QStringList { "PG-13 (Parental Guidance Suggested)" });
    // Genres lie directly under "Genres" at most two steps up, united and sorted.
    EXPECT_EQ(strings(remake, QStringLiteral("Genre")),
        (QStringList { "Drama", "Science Fiction", "Science Fiction & Fantasy" }));
    // Reviews become plain text, both kept in order.
    EXPECT_EQ(strings(remake, QStringLiteral("Review")), (QStringList { "A haunting remake.", "Second review." }));
    EXPECT_EQ(remake.stringForKey(ZRAutoTagMatch::CoverURLKey), QStringLiteral("https://images.example.com/solaris-large.jpg"));
    // A combined match keeps the XML of every item it was made from, so the remake has two
    // entries.
    const QStringList raw = remake.arrayForKey(ZRAutoTagMatch::RawXMLItemsKey).stringList();
    ASSERT_EQ(raw.size(), 2);
    EXPECT_TRUE(raw[0].contains(QLatin1String("<ASIN>A1</ASIN>")) && raw[1].contains(QLatin1String("<ASIN>A2</ASIN>")));
    // These elements must be gone from the stored XML of both items.
    for (const char* removed : { "OfferSummary", "Offers", "SimilarProducts", "ListmaniaLists" })
        EXPECT_FALSE(raw[0].contains(QLatin1String(removed)) || raw[1].contains(QLatin1String(removed))) << removed;

    // A different director keeps the other film apart; a file address is no cover.
    EXPECT_EQ(strings(original, QStringLiteral("Director")), QStringList { "Andrei Tarkov" });
    EXPECT_EQ(strings(original, QStringLiteral("Year")), QStringList { "1972" });
    EXPECT_FALSE(original.containsKey(ZRAutoTagMatch::CoverURLKey));

    // Asked for, titles listing several films are offered too.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Show Multi-Movie Auto-Tag Matches"));
    const ZRArray all = controller().autoTagMatchesForName(QStringLiteral("Solaris"), &error);
    // Removed before the ASSERT below, which would leave the test at once on failure and keep the
    // setting on for later tests.
    ZRUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Show Multi-Movie Auto-Tag Matches"));
    ASSERT_EQ(all.count(), 4);
    // The extra match takes index 2, where the search without the setting had the original film.
    EXPECT_EQ(all.objectAtIndex(2).toDictionary().stringForKey(ZRAutoTagMatch::TitleKey), QStringLiteral("Solaris / Stalker"));
}

TEST_F(ZRAutoTagLookupTest, RequestsAreSignedWithTheTitleAsTyped)
{
    // Characters the escaping leaves, escapes, or that a signature must survive;
    // the search runs in a locale with other digits and names of its own.
    const QLocale previous;
    // The timestamp is part of what is signed, so it must keep its plain digits whatever the
    // default locale is.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // Characters such as &, +, = and % have a meaning of their own in a query; sent unescaped,
    // they would cut the title short or change it on arrival.
    const QStringList titles { QStringLiteral("Amélie & Nino's @ Café, 10:30"), QStringLiteral("A+B=C (1/2)!*;?$"),
        QStringLiteral("東京物語"), QStringLiteral("100% \"Pure\" <Tag> #1") };
    QString error;
    for (const QString& title : titles)
        controller().autoTagMatchesForName(title, &error);
    // The default locale holds for the whole process, so it goes back as soon as the searches are
    // done.
    QLocale::setDefault(previous);
    // No refusals means that both sides computed the same signatures; the equal titles below show
    // that escaping and decoding cancel out.
    EXPECT_EQ(server.refusals(), QStringList());
    EXPECT_EQ(server.titles(), titles);
}

TEST_F(ZRAutoTagLookupTest, NothingIsSentWithoutAnAddressOrSecretOrOverPlainHTTPElsewhere)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    struct Case {
        const char* address;
        const char* secret;
        const char* logged;
    };
    // The last row shows that the local host is no excuse for other schemes: ftp is turned down
    // there too.
    const Case cases[] = {
        { "", "secret", "no address or secret key is set" },
        { "http://127.0.0.1:1", "", "no address or secret key is set" },
        { "http://search.example.com", "secret", "the address must be https" },
        { "ftp://127.0.0.1", "secret", "the address must be https" },
    };
    for (const Case& c : cases) {
        // Written straight to the defaults, since useForSearches would fill in the local server's
        // working settings.
        defaults.setObject(QString::fromUtf8(c.address), ZRProductSearchRequest::AddressKey);
        defaults.setObject(QString::fromUtf8(c.secret), ZRProductSearchRequest::SecretKeyKey);
        ZRLogCapture log;
        QString error;
        EXPECT_TRUE(controller().autoTagMatchesForName(QStringLiteral("Solaris"), &error).isEmpty()) << c.address;
        // The caller gets the same error as for a failed connection, although nothing was sent;
        // only the log line tells the cases apart.
        EXPECT_EQ(error, ZRAutoTagLookup::ConnectionFailedError) << c.address;
        ASSERT_EQ(log.lines.size(), 1) << c.address;
        EXPECT_TRUE(log.lines.first().contains(QLatin1String(c.logged))) << log.lines.first().toStdString();
        expectNoSecretsIn(log.lines);
    }
    // Nothing shipped: no address, no secret, the access key ID of the Info dictionary.
    ZRProductSearchServer::forgetSettings();
    const ZRProductSearchRequest::Settings shipped = ZRProductSearchRequest::Settings::current();
    EXPECT_EQ(shipped.address, QString());
    EXPECT_EQ(shipped.secretKey, QString());
    EXPECT_EQ(shipped.accessKeyID, QStringLiteral("7QX8BJD1CY0ROC7MYZ3H"));
    // An empty name asks nothing and is no error.
    server.useForSearches();
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(controller().autoTagMatchesForName(QString(), &error).isEmpty());
    EXPECT_EQ(error, QString());
    // Of all the searches in this test only the last had this server's address, so the empty list
    // shows that an empty name sends nothing.
    EXPECT_EQ(server.titles(), QStringList());
}

TEST(ZRProductSearchRequest, StringToSignNamesTheHostWithItsPortAndEscapesCommasAndColons)
{
    // The order is address, access key ID, secret. The secret signs the string but must not appear
    // in it.
    const ZRProductSearchRequest::Settings settings { QStringLiteral("https://search.example.com:8443"),
        QStringLiteral("AKID"), QStringLiteral("key") };
    // A fixed time in UTC makes the expected string constant: 1:02:03 becomes
    // "T01%3A02%3A03.000Z", with padded digits and milliseconds.
    const QDateTime date(QDate(2026, 12, 27), QTime(1, 2, 3), Qt::UTC);
    const ZRProductSearchRequest request(settings, QStringLiteral("a,b"), date);
    // Four lines are signed: the method, the host with its port, the path and the parameters. The
    // parameters are sorted by byte value, so "AWSAccessKeyId" comes before "AssociateTag",
    // because a capital W sorts before a small s. Any other order or escaping gives a different
    // signature.
    EXPECT_EQ(request.stringToSign(),
        QStringLiteral("GET\nsearch.example.com:8443\n/onca/xml\nAWSAccessKeyId=AKID&AssociateTag=urbosl-47&"
                       "ContentType=text%2Fxml&Operation=ItemSearch&ResponseGroup=Images%2CItemAttributes%2CLarge&"
                       "SearchIndex=Video&Service=AWSECommerceService&Timestamp=2026-12-27T01%3A02%3A03.000Z&"
                       "Title=a%2Cb&Version=2011-08-01&XMLEscaping=Single"));
    // The URL carries the query as built, not its canonical form.
    const QString url = QString::fromLatin1(request.url().toEncoded());
    EXPECT_TRUE(url.startsWith(QLatin1String("https://search.example.com:8443/onca/xml?AWSAccessKeyId=AKID&"))) << url.toStdString();
    EXPECT_TRUE(url.contains(QLatin1String("&Timestamp=2026-12-27T01:02:03.000Z&Title=a,b&"))) << url.toStdString();
    // In a query a bare + can be read as a space, and = separates a name from its value, so the
    // signature must have both escaped.
    EXPECT_FALSE(request.escapedSignature().contains(u'+') || request.escapedSignature().contains(u'='));
}

// Reading single items: the values' shapes and the user's settings.
TEST(ZRAutoTagItemReader, ValuesTakeTheShapeTheirAttributeWants)
{
    ZRAutoTagOptions options;
    // Maps the service's attribute names to the user's tag names; a value is stored under the tag
    // name, so "Actor" ends up in "Cast".
    options.keywordMap = ZRDictionary { { "AudienceRating", "Rating" }, { "Actor", "Cast" }, { "Director", "Director" },
        { "TheatricalReleaseDate", "Year" }, { "ReleaseDate", "Released" }, { "EditorialReviews", "Review" },
        { "Studio", "" } };
    struct Case {
        const char* attribute;
        const char* value;
        bool cutRatings;
        int actorsCap;
        QStringList stored; // the tag's values after storing it after "First"
        const char* tag;
    };
    // Dates are cut to their first four characters, so "2003-05-14" gives "2003" while "199" stays
    // whole. With cutRatings on, "R (Restricted)" gives "R", and the blanks around "NR" go.
    // "First" already counts towards the actors' cap: a cap of 1 leaves no room for "Second", a
    // cap of 2 does. An empty value adds nothing.
    const Case cases[] = {
        { "TheatricalReleaseDate", "2003-05-14", false, 0, { "First", "2003" }, "Year" },
        { "ReleaseDate", "199", false, 0, { "First", "199" }, "Released" },
        { "AudienceRating", "R (Restricted)", true, 0, { "First", "R" }, "Rating" },
        { "AudienceRating", "  NR  ", true, 0, { "First", "NR" }, "Rating" },
        { "AudienceRating", "R (Restricted)", false, 0, { "First", "R (Restricted)" }, "Rating" },
        { "Actor", "Second", false, 1, { "First" }, "Cast" },
        { "Actor", "Second", false, 2, { "First", "Second" }, "Cast" },
        { "EditorialReviews", "<p>Plain <i>text</i></p>", false, 0, { "First", "Plain text" }, "Review" },
        { "Director", "", false, 0, { "First" }, "Director" },
        { "Studio", "Unmapped", false, 0, {}, "" },
        { "Label", "Unknown", false, 0, {}, "Label" },
    };
    for (const Case& c : cases) {
        options.cutRatingExplanations = c.cutRatings;
        options.actorsCap = c.actorsCap;
        // Made after the options are set, so that it works with this row's settings.
        const ZRAutoTagItemReader reader(options);
        ZRDictionary tags = ZRDictionary::create();
        const QString tag = QString::fromUtf8(c.tag);
        // Puts a value there beforehand, to show that storing appends instead of replacing.
        // "Label" has no entry in the map, so its row starts without "First" and must stay empty.
        if (!tag.isEmpty() && options.keywordMap.containsKey(QString::fromUtf8(c.attribute)))
            tags.setObject(ZRArray { "First" }, tag);
        reader.storeValue(QString::fromUtf8(c.value), QString::fromUtf8(c.attribute), tags);
        EXPECT_EQ(tags.arrayForKey(tag).stringList(), c.stored) << c.attribute << " " << c.value;
    }
}

TEST(ZRAutoTagMatch, MatchesCombineWhenOnlyGenresAndReviewsDiffer)
{
    // The title doubles as the raw XML item, so a combined list shows which matches went into it
    // and in what order.
    auto match = [](const char* title, ZRDictionary tags) {
        return ZRDictionary { { "Title", title }, { "Tags", tags }, { "Raw XML Items", ZRArray { title } } };
    };
    const ZRDictionary base = match("A", ZRDictionary { { "Director", ZRArray { "D" } }, { "Genre", ZRArray { "Western" } } });
    struct Case {
        const char* name;
        ZRDictionary other;
        bool combines;
    };
    // Apart from the two tags named in the call, the tags must be the same on both sides: a
    // different director, or a cast that only one match has, keeps the two apart.
    const Case cases[] = {
        { "other genres", match("B", ZRDictionary { { "Director", ZRArray { "D" } }, { "Genre", ZRArray { "Drama" } } }), true },
        { "a review only in one", match("B", ZRDictionary { { "Director", ZRArray { "D" } }, { "Review", ZRArray { "R" } } }), true },
        { "another director", match("B", ZRDictionary { { "Director", ZRArray { "E" } }, { "Genre", ZRArray { "Western" } } }), false },
        { "a tag only in one", match("B", ZRDictionary { { "Director", ZRArray { "D" } }, { "Cast", ZRArray { "C" } } }), false },
    };
    for (const Case& c : cases) {
        const ZRDictionary combined
            = ZRAutoTagMatch::combineMatch(base, c.other, QStringLiteral("Genre"), QStringLiteral("Review"));
        // A nil dictionary is the answer for two matches that do not belong together.
        EXPECT_EQ(!combined.isNil(), c.combines) << c.name;
        if (combined.isNil())
            continue;
        // The title comes from the first argument, so the order of the arguments matters.
        EXPECT_EQ(combined.stringForKey("Title"), QStringLiteral("A")) << c.name;
        // Two rows combine with the same base and both expect "A", "B", so combining must leave
        // base as it was; otherwise the second row would find an extra "B".
        EXPECT_EQ(combined.arrayForKey("Raw XML Items").stringList(), (QStringList { "A", "B" })) << c.name;
    }
    const ZRDictionary genres = ZRAutoTagMatch::combineMatch(base, cases[0].other, QStringLiteral("Genre"), QStringLiteral("Review"));
    // The genres are united and sorted: "Western" from base and "Drama" from the other match give
    // "Drama", "Western".
    EXPECT_EQ(genres.dictionaryForKey("Tags").arrayForKey("Genre").stringList(), (QStringList { "Drama", "Western" }));
}

TEST(ZRAutoTagKeywordMap, NamesAreTrimmedStoredAndFallBack)
{
    ZRMainController& c = controller();
    EXPECT_EQ(c.autoTagNameForKeyword(QStringLiteral("Actor")), QStringLiteral("Cast"));
    EXPECT_EQ(c.autoTagNameForKeyword(QStringLiteral("Studio")), QStringLiteral(""));
    c.setAutoTagName(QStringLiteral("  Studio Name \n"), QStringLiteral("Studio"));
    // Only the blanks and the line break at the ends go; the space inside the name stays.
    EXPECT_EQ(c.autoTagNameForKeyword(QStringLiteral("Studio")), QStringLiteral("Studio Name"));
    const ZRDictionary stored = ZRUserDefaults::standardUserDefaults().dictionaryForKey(QStringLiteral("Auto-Tag Keywords"));
    EXPECT_EQ(stored.stringForKey(QStringLiteral("Studio")), QStringLiteral("Studio Name"));
    // The stored dictionary holds the whole map, so "Actor" is in it although only "Studio" was
    // set.
    EXPECT_EQ(stored.stringForKey(QStringLiteral("Actor")), QStringLiteral("Cast"));
    // Sets up the fallback checks below and also undoes the change, as this test has no fixture to
    // do it.
    c.setAutoTagName(QString(), QStringLiteral("Studio"));
    // The fallback is the tag name of the second keyword, not the keyword itself: "Director" has a
    // name and returns it, while "Label" has none and the result is empty.
    EXPECT_EQ(c.autoTagNameForKeywordFallBackToKeyword(QStringLiteral("Studio"), QStringLiteral("Director")),
        QStringLiteral("Director"));
    EXPECT_EQ(c.autoTagNameForKeywordFallBackToKeyword(QStringLiteral("Studio"), QStringLiteral("Label")), QStringLiteral(""));
}

} // namespace
