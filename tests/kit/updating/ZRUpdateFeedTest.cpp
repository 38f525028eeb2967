/*
 * Covers the decisions behind an update: which version is newer, which releases a feed offers, and
 * whether a signature fits the downloaded bytes. Feeds are parsed from literals and signatures are
 * made on the spot with a fresh key, so nothing is fetched. Choosing an update rests on the
 * version comparison, which is why 2.1 and 2.1.0 count as the same release in both.
 */
#include "kit/updating/ZRAppcast.h"
#include "kit/updating/ZRUpdateSignature.h"
#include "kit/updating/ZRVersionComparator.h"
#include "support/ZRUpdateSigning.h"

#include <gtest/gtest.h>

TEST(ZRVersionComparator, ComparesVersionsPartByPart)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Number parts compare by value, so 2.9 is below 2.10, and missing parts count as zero. A
    // letter marks a version before the plain one: 1.0a9, 1.0b1, 1.0b2, 1.0b10, 1.0 is the rising
    // order.
    const Case cases[] = {
        {"2.1", "0.1", 1},
        {"2.9", "2.10", -1},
        {"1.0", "1.0.0", 0},
        {"1.0", "1.0.1", -1},
        {"1.0b2", "1.0", -1},
        {"1.0b2", "1.0b10", -1},
        {"1.0a9", "1.0b1", -1},
        {"1.0b2", "1.0.1", -1},
        {"10", "9.9.9", 1},
        {"0.1", "0.1", 0},
        {"", "0.1", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZRVersionComparator::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " " << c.b;
        // The swapped pair must give the opposite sign, which a sort or a search for the maximum
        // relies on.
        EXPECT_EQ(ZRVersionComparator::compareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.expected)
            << c.b << " " << c.a;
    }
}

TEST(ZRAppcast, ReadsTheReleasesOfTheFeed)
{
    const QByteArray feed = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:movra="https://www.orbitfold.com/xml-namespaces/update">
  <channel>
    <title>Movra</title>
    <item><title>Movra 2.1</title>
      <enclosure url="https://www.orbitfold.com/movra/Movra-2.1.tar.xz" length="10"
                 movra:version="2.1.0" movra:shortVersionString="2.1" movra:edSignature="AAEC"/></item>
    <item><title>Movra 1.5</title><enclosure url="https://www.orbitfold.com/movra/Movra-1.5.tar.xz" movra:version="1.5"/></item>
    <item><title>No version</title><enclosure url="https://www.orbitfold.com/x"/></item>
    <item><title>Movra 2.0</title><enclosure url="https://www.orbitfold.com/movra/Movra-2.0.tar.xz" movra:version="2.0"/></item>
  </channel>
</rss>)";
    const auto items = ZRAppcast::parse(feed);
    ASSERT_TRUE(items.has_value());
    // Four items go in and three come out: the one without a version is left out, and the rest of
    // the feed still counts.
    ASSERT_EQ(items->size(), 3);
    const ZRAppcastItem& newest = items->first();
    EXPECT_EQ(newest.title, QStringLiteral("Movra 2.1"));
    EXPECT_EQ(newest.version, QStringLiteral("2.1.0"));
    // The short version is what users see; an item without one, such as 1.5 below, shows its
    // version instead.
    EXPECT_EQ(newest.displayVersionString, QStringLiteral("2.1"));
    EXPECT_EQ(newest.enclosureURL, QUrl(QStringLiteral("https://www.orbitfold.com/movra/Movra-2.1.tar.xz")));
    // The feed holds the signature as Base64. The length is given because the first byte is zero
    // and would otherwise end the literal at once.
    EXPECT_EQ(newest.signature, QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(items->at(1).displayVersionString, QStringLiteral("1.5"));

    // The feed lists 2.1.0, 1.5 and 2.0, all newer than 0.1, and the highest wins.
    EXPECT_EQ(ZRAppcast::bestUpdate(*items, QStringLiteral("0.1"))->version, QStringLiteral("2.1.0"));
    EXPECT_EQ(ZRAppcast::bestUpdate(*items, QStringLiteral("2.0.5"))->version, QStringLiteral("2.1.0"));
    // 2.1 equals 2.1.0, so there is nothing newer, and an installed 3.0 is not taken back to a
    // lower release.
    EXPECT_FALSE(ZRAppcast::bestUpdate(*items, QStringLiteral("2.1")).has_value());
    EXPECT_FALSE(ZRAppcast::bestUpdate(*items, QStringLiteral("3.0")).has_value());
}

// No value means that the data could not be read as a feed, which a caller can tell apart from a
// feed with an empty list. An rss element without a channel belongs to the first kind.
TEST(ZRAppcast, AnythingButAFeedIsNone)
{
    EXPECT_FALSE(ZRAppcast::parse("<html><body>Not found</body></html>").has_value());
    EXPECT_FALSE(ZRAppcast::parse("").has_value());
    EXPECT_FALSE(ZRAppcast::parse("<rss><channel><item>").has_value()); // cut off
    EXPECT_FALSE(ZRAppcast::parse("<rss version=\"2.0\"></rss>").has_value());
    // A feed without releases is a feed: it has nothing newer.
    const auto empty = ZRAppcast::parse("<rss version=\"2.0\"><channel><title>x</title></channel></rss>");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

TEST(ZRUpdateSignature, VerifiesSignaturesMadeByOpenSSL)
{
    ZRUpdateSigning signing;
    // Without a key pair the checks below would mean nothing, so the test stops.
    ASSERT_TRUE(signing.isReady());
    const QByteArray data = "the release's bytes";
    const QByteArray signature = signing.sign(data);
    ASSERT_EQ(signature.size(), 64);
    EXPECT_TRUE(ZRUpdateSignature::verify(data, signature, signing.publicKey()));

    QByteArray tampered = data;
    // Changes one letter of the copy; QByteArray copies on write, so data itself stays as signed.
    tampered[0] = 'T';
    EXPECT_FALSE(ZRUpdateSignature::verify(tampered, signature, signing.publicKey()));
    QByteArray badSignature = signature;
    // XOR with 1 flips the lowest bit, so the byte differs whatever it was. The cast is needed
    // because the result is an int.
    badSignature[10] = char(badSignature[10] ^ 1);
    EXPECT_FALSE(ZRUpdateSignature::verify(data, badSignature, signing.publicKey()));
    // A second instance brings a key of its own, so a valid signature must fail under it.
    ZRUpdateSigning other;
    EXPECT_FALSE(ZRUpdateSignature::verify(data, signature, other.publicKey()));
    // One byte short of 64, and below that an empty key: input of the wrong size gives false like
    // any other mismatch.
    EXPECT_FALSE(ZRUpdateSignature::verify(data, signature.left(63), signing.publicKey()));
    EXPECT_FALSE(ZRUpdateSignature::verify(data, signature, QByteArray()));
}
