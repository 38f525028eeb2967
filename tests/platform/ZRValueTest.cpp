/*
 * Pins down how ZRValue converts, holds and shares what it carries, together with the array,
 * record and date types. Numbers and strings go through a conversion table. Containers are
 * handles: a write through one shows in its other holders, until copy() or deepCopy() makes a
 * separate one. One test lets the original array go first, so that a mistake in shared ownership
 * would show in the survivors.
 */
#include "platform/values/ZRValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// One row of the table: the label is printed on failure, the last four members are what the four
// conversions of value must give.
struct ConversionCase {
    const char* label;
    ZRValue value;
    bool boolean;
    int integer;
    qint64 longLong;
    float real;
};

// The conversion table of the records: numbers and strings convert, every other
// kind of value reads as the neutral value.
TEST(ZRValue, ConvertsAsTheRecordsDo)
{
    // Integers read the leading digits of a string, after any spaces, and stop at the first other
    // character, so "1e3" gives 1, while floats read the exponent and give 1000. Booleans also
    // accept words, so "YES" is true although its number is 0. Reals are cut toward zero: -2.75
    // gives -2, and 0.25 gives 0 but is still true.
    const ConversionCase cases[] = {
        {"missing", ZRValue(), false, 0, 0, 0.0f},
        {"null marker", ZRValue::null(), false, 0, 0, 0.0f},
        {"YES", ZRValue(true), true, 1, 1, 1.0f},
        {"NO", ZRValue(false), false, 0, 0, 0.0f},
        {"integer", ZRValue(42), true, 42, 42, 42.0f},
        {"negative integer", ZRValue(-7), true, -7, -7, -7.0f},
        {"real", ZRValue(2.75), true, 2, 2, 2.75f},
        {"negative real truncates", ZRValue(-2.75), true, -2, -2, -2.75f},
        {"small real is true", ZRValue(0.25), true, 0, 0, 0.25f},
        {"string YES", ZRValue("YES"), true, 0, 0, 0.0f},
        {"string yes", ZRValue("yes"), true, 0, 0, 0.0f},
        {"string true", ZRValue("true"), true, 0, 0, 0.0f},
        {"string T", ZRValue("T"), true, 0, 0, 0.0f},
        {"string NO", ZRValue("NO"), false, 0, 0, 0.0f},
        {"string no", ZRValue("false"), false, 0, 0, 0.0f},
        {"string digits", ZRValue("7"), true, 7, 7, 7.0f},
        {"string zero", ZRValue("0"), false, 0, 0, 0.0f},
        {"string leading zeros", ZRValue("007"), true, 7, 7, 7.0f},
        {"string digits then letters", ZRValue("12abc"), true, 12, 12, 12.0f},
        {"string with spaces", ZRValue("  34 "), true, 34, 34, 34.0f},
        {"string negative", ZRValue("-5x"), true, -5, -5, -5.0f},
        {"string real", ZRValue("3.5"), true, 3, 3, 3.5f},
        {"string exponent", ZRValue("1e3"), true, 1, 1, 1000.0f},
        {"string letters", ZRValue("abc"), false, 0, 0, 0.0f},
        {"empty string", ZRValue(""), false, 0, 0, 0.0f},
        {"date", ZRValue(ZRDate{1000.0}), false, 0, 0, 0.0f},
        {"data", ZRValue(QByteArray("1")), false, 0, 0, 0.0f},
        {"array", ZRValue(ZRArray{ZRValue(1)}), false, 0, 0, 0.0f},
        {"record", ZRValue(ZRDictionary{{"a", 1}}), false, 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.boolValue(), c.boolean) << c.label;
        EXPECT_EQ(c.value.intValue(), c.integer) << c.label;
        EXPECT_EQ(c.value.longLongValue(), c.longLong) << c.label;
        EXPECT_FLOAT_EQ(c.value.floatValue(), c.real) << c.label;
    }
}

TEST(ZRValue, IntegersSaturateOrCutAtTheirLimits)
{
    // The lowest 32 bits of 2 to the power of 40 are all zero, so big + 5 cut to 32 bits leaves
    // exactly 5.
    const qint64 big = qint64(1) << 40;
    EXPECT_EQ(ZRValue(big).longLongValue(), big);
    EXPECT_EQ(ZRValue(big + 5).intValue(), 5) << "64-bit numbers are cut to 32 bits";
    // Text is treated otherwise than a 64-bit number: it stops at the limit instead of losing its
    // upper bits, so 99999999999 reads as 2147483647.
    EXPECT_EQ(ZRValue("99999999999").intValue(), std::numeric_limits<int>::max());
    EXPECT_EQ(ZRValue("-99999999999").intValue(), std::numeric_limits<int>::min());
    EXPECT_EQ(ZRValue("99999999999999999999").longLongValue(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(ZRValue("-9223372036854775808").longLongValue(), std::numeric_limits<qint64>::min());
    // A real beyond the range stops at the limit as well, and NaN, which has no integer, reads as
    // 0.
    EXPECT_EQ(ZRValue(1e30).intValue(), std::numeric_limits<int>::max());
    EXPECT_EQ(ZRValue(std::numeric_limits<double>::quiet_NaN()).longLongValue(), 0);
    // This number does not fit into qint64; isUnsignedBeyondInt64() tells it apart, and the
    // unsigned getter gives it back whole.
    const ZRValue huge(std::numeric_limits<quint64>::max());
    EXPECT_TRUE(huge.isUnsignedBeyondInt64());
    EXPECT_EQ(huge.unsignedLongLongValue(), std::numeric_limits<quint64>::max());
}

TEST(ZRValue, ContainersAreSharedAndComparedByContent)
{
    // create() is needed here: a default-constructed record is nil and would ignore the write
    // through alias.
    ZRDictionary a = ZRDictionary::create();
    ZRValue holder(a);
    ZRDictionary alias = holder.toDictionary();
    alias.setObject("x", "Name");
    EXPECT_EQ(a.stringForKey("Name"), "x") << "a copy of the handle shares the record";
    EXPECT_TRUE(alias.isIdenticalTo(a));

    ZRDictionary b{{"Name", "x"}};
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_FALSE(a.isIdenticalTo(b));
    // Numbers and booleans compare across their kinds, but the text "1" does not equal the number
    // 1.
    EXPECT_TRUE(ZRValue(1) == ZRValue(1.0)) << "numbers compare by value";
    EXPECT_TRUE(ZRValue(true) == ZRValue(1));
    EXPECT_FALSE(ZRValue("1") == ZRValue(1));
}

// An array made at its size (as readers make them) changes like any other, also
// through its list; the lists copied from it, a copy of it and its elements outlive
// it, whichever goes first.
TEST(ZRValue, ArraysMadeAtTheirSizeChangeAndOutliveTheirCopies)
{
    // Gives [a, 2, record]. The elements are moved into the array, which leaves nil values in the
    // vector, and the array lives on after the vector is gone.
    const auto made = [] {
        std::vector<ZRValue> elements{ZRValue("a"), ZRValue(2), ZRValue(ZRDictionary{{"k", "v"}})};
        ZRArray array = ZRArray::fromElements(elements.data(), qsizetype(elements.size()));
        EXPECT_TRUE(elements[0].isNil() && elements[2].isNil()) << "moved out";
        return array;
    };
    {
        ZRArray array = made();
        ZRValue holder(array);
        array.addObject("d");
        array.replaceObjectAtIndex(0, "A");
        // With d added, a replaced by A and the 2 removed, [A, record, d] is left.
        array.removeObjectAtIndex(1);
        EXPECT_EQ(holder.toArray().count(), 3) << "every holder sees the changes";
        EXPECT_EQ(holder.elements().at(0).toString(), "A");
        EXPECT_EQ(holder.elements().at(2).toString(), "d");
        // Changes the array through its own list: without the record, A and d remain.
        array.mutableList().removeIf([](const ZRValue& v) { return v.isDictionary(); });
        EXPECT_EQ(array.stringList(), (QStringList{"A", "d"}));
    }
    // Both are declared outside the inner scope so that they outlive the array they are taken
    // from.
    QList<ZRValue> outliving;
    ZRArray copy;
    {
        ZRArray array = made();
        outliving = array.list();
        copy = array.copy();
        array.removeAllObjects();
        EXPECT_EQ(copy.count(), 3) << "a copy is another array";
    }
    EXPECT_EQ(outliving.at(2).toDictionary().stringForKey("k"), "v");
    // Growing the list and the copy after their source is gone shows that each has storage of its
    // own: 3 + 1 = 4 elements.
    outliving.append(ZRValue(4));
    copy.addObject(5);
    EXPECT_EQ(outliving.size(), 4);
    EXPECT_EQ(copy.lastObject().intValue(), 5);
    EXPECT_EQ(copy.objectAtIndex(0).toString(), "a");
    // A null pointer is allowed with a size of 0 and gives an empty array.
    EXPECT_EQ(ZRArray::fromElements(nullptr, 0).count(), 0);
}

// Strings and data keep their contents whatever buffer they came in: literals, raw
// data, buffers with room before the contents, empty but present ones.
TEST(ZRValue, StringsAndDataKeepTheirContentsFromAnyBuffer)
{
    static const char16_t raw[] = u"raw text";
    // Detaching gives the literal a buffer of its own, and cutting two characters at the front can
    // then leave unused room before the contents, which a value must not take for text.
    QString trimmedFront = QStringLiteral("__front");
    trimmedFront.detach();
    trimmedFront.remove(0, 2);
    // fromRawData makes no copy, so raw is static to outlive the strings; the 8 characters leave
    // out the terminating zero.
    const QString texts[] = {QStringLiteral("literal"), QString::fromRawData(reinterpret_cast<const QChar*>(raw), 8),
        trimmedFront, QString(""), QString::fromUtf8("caf\u00e9 \U0001F3AC"), QString(70000, QLatin1Char('y'))};
    for (const QString& text : texts) {
        const ZRValue value(text);
        ASSERT_TRUE(value.isString()) << text.toStdString();
        // Empty text must come back empty but present, because a null string would read as nil.
        EXPECT_FALSE(value.toString().isNull()) << text.toStdString();
        EXPECT_EQ(value.toString(), text);
        EXPECT_EQ(value.stringView(), text);
        EXPECT_EQ(ZRValue(value).toString(), text) << "a copy shares the text";
    }
    EXPECT_TRUE(ZRValue(QString()).isNil()) << "a null string is no value";

    static const char bytes[] = "\x00\x01raw";
    QByteArray trimmedData("__data");
    trimmedData.remove(0, 2);
    // The length 5 is given because the first byte is zero, where a C string would end. Unlike a
    // null QString, a null QByteArray still makes a data value.
    const QByteArray datas[] = {QByteArray::fromRawData(bytes, 5), trimmedData, QByteArray(), QByteArray(1 << 20, 'z')};
    for (const QByteArray& data : datas) {
        const ZRValue value(data);
        ASSERT_TRUE(value.isData());
        EXPECT_EQ(value.toData(), data);
        EXPECT_EQ(value.dataView(), data);
    }
    const QByteArray shared(100, 's');
    // Equal pointers, not just equal bytes: the buffer that goes in is the one that comes out.
    EXPECT_EQ(ZRValue(shared).toData().constData(), shared.constData()) << "data is shared, not copied";
}

TEST(ZRValue, NilContainersAnswerNeutrallyAndIgnoreWrites)
{
    // A default-constructed container stays nil: a write to it is dropped and does not create
    // storage.
    ZRDictionary nil;
    nil.setObject(1, "a");
    EXPECT_TRUE(nil.isNil());
    EXPECT_EQ(nil.count(), 0);
    EXPECT_TRUE(nil.objectForKey("a").isNil());
    ZRArray nothing;
    nothing.addObject(1);
    EXPECT_EQ(nothing.count(), 0);
    EXPECT_TRUE(nothing.objectAtIndex(0).isNil());
}

TEST(ZRValue, DeepCopyIsIndependentButKeepsObjectsShared)
{
    struct Thing : ZRObject {};
    auto thing = std::make_shared<Thing>();
    ZRDictionary inner{{"Count", 1}};
    ZRDictionary outer{{"Inner", inner}, {"Thing", thing}};
    // deepCopy() goes into nested records, so Count becomes 2 in the copy while inner keeps 1. The
    // object is carried over by its pointer, and both records refer to the same Thing.
    ZRDictionary copy = ZRValue(outer).deepCopy().toDictionary();
    copy.dictionaryForKey("Inner").setObject(2, "Count");
    EXPECT_EQ(inner.integerForKey("Count"), 1);
    EXPECT_EQ(copy.objectForKey("Thing").toObject().get(), thing.get());
}

TEST(ZRDate, KnowsTheDistantPastAndTheReferenceDate)
{
    // The text ends in Z, so the date comes out in UTC, whatever the local time zone.
    EXPECT_EQ(ZRDate::fromReferenceDateSeconds(0).toDateTime().toString(Qt::ISODate), "2001-01-01T00:00:00Z");
    EXPECT_TRUE(ZRDate::distantPast().isDistantPast());
    EXPECT_FALSE(ZRDate::now().isDistantPast());
    EXPECT_LT(ZRDate::distantPast(), ZRDate{0});
}

} // namespace
