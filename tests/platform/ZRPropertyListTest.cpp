/*
 * Exercises the property-list reader and writer in the binary and the XML format. Round trips
 * compare what is read back with the value written, and Python's plistlib serves as a second
 * opinion in both directions. Further tests feed the reader damaged, cyclic, deeply nested and
 * expanding input, where the expected answer is a nil value, and check that a refused write leaves
 * the file on disk as it was. Helpers build input byte by byte where the writer would refuse to
 * produce it.
 */
#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"
#include "support/ZRHostilePropertyLists.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

using Format = ZRPropertyList::Format;

// A record with every kind of property-list value, nested.
ZRDictionary sampleRecord()
{
    // The integers sit at the edges of the stored widths: the binary format reads one-, two- and
    // four-byte integers as unsigned and eight-byte ones as signed, so 255 must not come back as
    // -1, and the largest quint64 does not fit eight signed bytes. The data holds a zero byte,
    // hence its explicit length of 10: three bytes and the seven of " poster". The second date
    // lies in 1938, before 1970 and also before 2001, from which binary files count, so it is
    // negative in both.
    return ZRDictionary{
        {"Name", QString::fromUtf8("Caf\u00e9 \U0001F3AC \"quoted\" <tag> & more")},
        {"Empty String", ""},
        {"Small", 7},
        {"Byte Edge", 255},
        {"Two Bytes", 65535},
        {"Negative", -1},
        {"Big", qint64(1) << 62},
        {"Smallest", std::numeric_limits<qint64>::min()},
        {"Largest", std::numeric_limits<qint64>::max()},
        {"Unsigned Max", std::numeric_limits<quint64>::max()},
        {"Real", 3.141592653589793},
        {"Tiny Real", 1e-300},
        {"Yes", true},
        {"No", false},
        {"Date", ZRDate{1262304000.0}},
        {"Old Date", ZRDate{-1e9}},
        {"Data", QByteArray("\x00\x01\xff poster", 10)},
        {"Empty Data", QByteArray()},
        {"Children",
            ZRArray{ZRDictionary{{"Type", "GroupContainer"}, {"Children", ZRArray::create()}},
                ZRArray{ZRValue(1), ZRValue("two"), ZRValue(3.5)}, ZRDictionary::create()}},
    };
}

QString writeTemporary(const QString& folder, const QString& name, const QByteArray& data)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

// Runs a Python program with arguments; answers its standard output, or fails.
QString runPython(const QString& program, const QStringList& arguments)
{
    // The program goes in through -c, so the arguments start at sys.argv[1]. A failed Python
    // assert ends with a nonzero exit code and its message on standard error, which is shown with
    // the failure. Trimming removes the newline of print, so callers can compare with a bare "ok".
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), program} + arguments);
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

TEST(ZRPropertyList, RoundTripsEveryKindOfValueInBothFormats)
{
    const ZRDictionary record = sampleRecord();
    for (Format format : {Format::Binary, Format::XML}) {
        const auto data = ZRPropertyList::write(record, format);
        ASSERT_TRUE(data.has_value());
        Format detected;
        const ZRValue back = ZRPropertyList::read(*data, &detected);
        EXPECT_EQ(detected, format);
        EXPECT_TRUE(back.isEqual(record)) << back.debugDescription().toStdString();
    }
}

TEST(ZRPropertyList, BinaryKeepsSubsecondDatesAndXMLKeepsSeconds)
{
    // The binary format stores a date as a double, the XML format as text in whole seconds. The
    // fraction 0.75 would round up to 1262304001, so the expected 1262304000 shows that it is cut
    // off.
    const ZRDictionary record{{"When", ZRDate{1262304000.75}}};
    const ZRValue binary = ZRPropertyList::read(*ZRPropertyList::write(record, Format::Binary));
    EXPECT_DOUBLE_EQ(binary.toDictionary().objectForKey("When").toDate().secondsSince1970, 1262304000.75);
    const ZRValue xml = ZRPropertyList::read(*ZRPropertyList::write(record, Format::XML));
    EXPECT_DOUBLE_EQ(xml.toDictionary().objectForKey("When").toDate().secondsSince1970, 1262304000.0);
}

// Python's plistlib is an independent reader and writer of both formats.
constexpr char kPythonChecksMovraFile[] = R"(
import plistlib, sys, datetime
with open(sys.argv[1], 'rb') as f:
    p = plistlib.load(f)
assert p['Name'] == 'Caf\u00e9 \U0001F3AC "quoted" <tag> & more', p['Name']
assert p['Empty String'] == ''
assert p['Small'] == 7 and p['Byte Edge'] == 255 and p['Two Bytes'] == 65535
assert p['Negative'] == -1 and p['Big'] == 1 << 62
assert p['Smallest'] == -(1 << 63) and p['Largest'] == (1 << 63) - 1, (p['Smallest'], p['Largest'])
assert p['Unsigned Max'] == (1 << 64) - 1, p['Unsigned Max']
assert p['Real'] == 3.141592653589793 and p['Tiny Real'] == 1e-300
assert p['Yes'] is True and p['No'] is False
assert p['Date'] == datetime.datetime(2010, 1, 1, 0, 0), p['Date']
assert p['Data'] == b'\x00\x01\xff poster' and p['Empty Data'] == b''
c = p['Children']
assert c[0] == {'Type': 'GroupContainer', 'Children': []} and c[1] == [1, 'two', 3.5] and c[2] == {}
print('ok')
)";

TEST(ZRPropertyList, FilesWrittenByMovraAreReadByPlistlib)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    for (Format format : {Format::Binary, Format::XML}) {
        const QString path = folder->path() + (format == Format::Binary ? "/movra.bin.plist" : "/movra.xml.plist");
        ASSERT_TRUE(ZRPropertyList::writeFile(sampleRecord(), path, format));
        EXPECT_EQ(runPython(kPythonChecksMovraFile, {path}), "ok") << path.toStdString();
    }
}

// A file of several megabytes, written to disk in pieces as it is made, is the
// very file written in memory; values of the keys named as not repeating read back
// the same, also where they do repeat, and Python reads the file alike.
TEST(ZRPropertyList, LargeFilesAndValuesThatAreNotUniquedRoundTrip)
{
    ZRArray movies = ZRArray::create();
    for (int i = 0; i < 30000; ++i) {
        // Every tenth path repeats the one before, and equals a name elsewhere.
        const QString path = QStringLiteral("/Movies/Movie %1.mov").arg(i % 10 == 9 ? i - 1 : i);
        // With i = 19 the path is that of movie 18, and as 19 is odd the name is the same text
        // again. Strings thus repeat under one key and across keys, while the bookmarks take just
        // two values.
        movies.addObject(ZRDictionary{{"Path", path}, {"Name", i % 2 ? path : QStringLiteral("Movie %1").arg(i)},
            {"Bookmark", QByteArray(i % 3 ? "same bookmark" : "other")}, {"Rating", i % 6},
            {"Tags", ZRDictionary{{"genre", ZRDictionary{{"Tag", "Genre"}, {"Value", "Drama"}}}}}});
    }
    const ZRDictionary tree{{"Movies", movies}, {"Count", 30000}};
    // Both keys do repeat values in this tree, so the option is tested where it does not fit the
    // data: it may change the size of the file but not what is read from it.
    const ZRPropertyList::WriteOptions options{{"Path", "Bookmark"}};
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString path = folder->path() + "/large.plist";
    ASSERT_TRUE(ZRPropertyList::writeFile(tree, path, Format::Binary, options));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // 2 << 20 is 2 MB; a smaller file might go out in one piece and would not test the joins.
    ASSERT_GT(written.size(), 2 << 20) << "the file spans several pieces";
    EXPECT_EQ(written, *ZRPropertyList::write(tree, Format::Binary, nullptr, options));
    EXPECT_TRUE(ZRPropertyList::read(written).isEqual(tree));
    const QByteArray uniqued = *ZRPropertyList::write(tree, Format::Binary);
    EXPECT_TRUE(ZRPropertyList::read(uniqued).isEqual(tree));
    EXPECT_EQ(runPython(QStringLiteral(R"(
import plistlib, sys
p = plistlib.load(open(sys.argv[1], 'rb'))
m = p['Movies']
assert p['Count'] == len(m) == 30000
assert m[19]['Path'] == m[18]['Path'] == '/Movies/Movie 18.mov', (m[18], m[19])
assert m[1]['Name'] == m[1]['Path'] and m[4]['Bookmark'] == b'same bookmark' and m[3]['Bookmark'] == b'other'
assert m[29999]['Tags']['genre']['Value'] == 'Drama'
print('ok')
)"),
                  {path}),
        "ok");
}

// The data is 1024 bytes long, too long for the four-bit length in a binary marker, so its length
// follows as an integer of its own. The nested lists mix numbers, arrays and a dictionary at
// different depths.
constexpr char kPythonWritesFiles[] = R"(
import plistlib, sys, datetime
value = {
    'Name': 'Caf\u00e9 \U0001F3AC',
    'Big': 1 << 62, 'Smallest': -(1 << 63), 'Largest': (1 << 63) - 1, 'Unsigned Max': (1 << 64) - 1,
    'Negative': -123456789, 'Real': 0.1, 'Yes': True,
    'Date': datetime.datetime(2010, 1, 1, 12, 30, 15),
    'Data': bytes(range(256)) * 4,
    'Nested': {'List': [1, [2, [3, {'Deep': b'x'}]]], 'Empty': {}},
}
for fmt, name in ((plistlib.FMT_BINARY, 'py.bin.plist'), (plistlib.FMT_XML, 'py.xml.plist')):
    with open(sys.argv[1] + '/' + name, 'wb') as f:
        plistlib.dump(value, f, fmt=fmt)
print('ok')
)";

TEST(ZRPropertyList, FilesWrittenByPlistlibAreReadByMovra)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    ASSERT_EQ(runPython(kPythonWritesFiles, {folder->path()}), "ok");
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    // plistlib writes a datetime without a time zone as if it were UTC, so the expected date is
    // made in UTC as well.
    const ZRDictionary expected{
        {"Name", QString::fromUtf8("Caf\u00e9 \U0001F3AC")},
        {"Big", qint64(1) << 62},
        {"Smallest", std::numeric_limits<qint64>::min()},
        {"Largest", std::numeric_limits<qint64>::max()},
        {"Unsigned Max", std::numeric_limits<quint64>::max()},
        {"Negative", -123456789},
        {"Real", 0.1},
        {"Yes", true},
        {"Date", ZRDate::fromDateTime(QDateTime(QDate(2010, 1, 1), QTime(12, 30, 15), Qt::UTC))},
        {"Data", bytes},
        {"Nested",
            ZRDictionary{{"List",
                             ZRArray{ZRValue(1),
                                 ZRArray{ZRValue(2), ZRArray{ZRValue(3), ZRDictionary{{"Deep", QByteArray("x")}}}}}},
                {"Empty", ZRDictionary::create()}}},
    };
    for (const char* name : {"/py.bin.plist", "/py.xml.plist"}) {
        const ZRValue read = ZRPropertyList::readFile(folder->path() + name);
        EXPECT_TRUE(read.isEqual(expected)) << name << ": " << read.debugDescription().toStdString();
    }
}

TEST(ZRPropertyList, RefusesValuesThatAreNoPropertyListValuesAndKeepsTheOldFile)
{
    struct Movie : ZRObject {};
    ZRDictionary selfHolding = ZRDictionary::create();
    // The dictionary holds an array that holds the dictionary again. Copies of a ZRDictionary
    // refer to the same contents, so this is a true cycle, and a writer that simply followed it
    // would never end.
    selfHolding.setObject(ZRArray{ZRValue(selfHolding)}, "Loop");
    const ZRValue refused[] = {
        ZRDictionary{{"Movie", std::make_shared<Movie>()}},
        ZRArray{ZRValue::null()},
        selfHolding,
        ZRValue(),
    };
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString path = folder->path() + "/index.plist";
    ASSERT_TRUE(ZRPropertyList::writeFile(ZRDictionary{{"Old", 1}}, path));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = original.readAll();

    QStringList logged;
    // The handler keeps a reference to the local list, so the previous handler is put back before
    // the list goes.
    const ZRLogHandler previous = ZRSetLogHandler([&](const QString& line) { logged << line; });
    for (Format format : {Format::Binary, Format::XML}) {
        for (const ZRValue& value : refused) {
            EXPECT_FALSE(ZRPropertyList::write(value, format).has_value()) << value.debugDescription().toStdString();
            EXPECT_FALSE(ZRPropertyList::writeFile(value, path, format));
        }
    }
    ZRSetLogHandler(previous);
    selfHolding.removeAllObjects(); // break the cycle so the record can go
    EXPECT_TRUE(logged.contains(QStringLiteral("cannot write <%1>").arg(path))) << logged.join('\n').toStdString();
    // Opened anew by its path, because the earlier handle would still show the old contents if a
    // write had replaced the file.
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), oldBytes);
    EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files).size(), 1) << "no temporary file stays behind";
}

TEST(ZRPropertyList, EveryTruncationOfAFileIsRefused)
{
    const ZRDictionary record = sampleRecord();
    for (Format format : {Format::Binary, Format::XML}) {
        const QByteArray data = *ZRPropertyList::write(record, format);
        // The length runs from 0 to one byte short of the whole, so empty input is covered too. A
        // binary file keeps its trailer in the last 32 bytes, so a cut at the end moves the place
        // where the reader looks for it.
        for (qsizetype length = 0; length < data.size(); ++length) {
            const ZRValue value = ZRPropertyList::read(data.left(length));
            // An XML document cut in its trailing white space is still whole.
            if (format == Format::XML && data.mid(length).trimmed().isEmpty())
                continue;
            ASSERT_TRUE(value.isNil()) << "length " << length << " of " << data.size();
        }
    }
}

// Mutated files must never crash the reader, and whatever it accepts is a whole
// property list that can be written again.
TEST(ZRPropertyList, MutatedFilesNeverCrashTheReader)
{
    // A fixed seed gives the same mutations on each run, so a failure can be repeated.
    std::mt19937 random(20261221);
    const ZRDictionary record = sampleRecord();
    int accepted = 0;
    for (Format format : {Format::Binary, Format::XML}) {
        const QByteArray data = *ZRPropertyList::write(record, format);
        for (int round = 0; round < 20000; ++round) {
            QByteArray mutated = data;
            // One to four edits: change a byte, remove up to eight, or insert one. The position is
            // taken modulo the current size, since earlier edits may have changed it.
            const int edits = 1 + int(random() % 4);
            for (int e = 0; e < edits; ++e) {
                const qsizetype at = qsizetype(random() % quint32(mutated.size()));
                switch (random() % 3) {
                case 0:
                    mutated[at] = char(random());
                    break;
                case 1:
                    mutated.remove(at, 1 + qsizetype(random() % 8));
                    break;
                default:
                    mutated.insert(at, char(random()));
                }
                // Without this stop the next edit would take a remainder by zero.
                if (mutated.isEmpty())
                    break;
            }
            const ZRValue value = ZRPropertyList::read(mutated);
            if (!value.isNil()) {
                ++accepted;
                ASSERT_TRUE(ZRPropertyList::isPropertyListValue(value));
                ASSERT_TRUE(ZRPropertyList::write(value, Format::Binary).has_value());
            }
        }
    }
    EXPECT_GT(accepted, 0) << "some harmless mutations (a changed byte of text) still read";
}

// Hand-made binary files: header, objects, offset table, trailer.
QByteArray binaryFile(const QList<QByteArray>& objects, int top = 0)
{
    // Offsets and references take one byte each here, so the objects have to end before byte 256.
    // The longest use is the chain of 41 objects below: 8 bytes of header and 40 * 3 + 2 bytes of
    // objects put the offset table at 130.
    QByteArray data("bplist00");
    QList<int> offsets;
    for (const QByteArray& object : objects) {
        offsets << int(data.size());
        data += object;
    }
    const int tableOffset = int(data.size());
    for (int offset : offsets)
        data += char(offset);
    // The trailer's counts are eight-byte numbers, high byte first, so setting bytes 15, 23 and 31
    // fills the low byte of the object count, the root's index and the table's offset. Bytes 6 and
    // 7 give the width of an offset and of a reference.
    QByteArray trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = char(objects.size());
    trailer[23] = char(top);
    trailer[31] = char(tableOffset);
    return data + trailer;
}

// The high half of an object's first byte is its kind and the low half its count: A1 is an array
// of one reference, D1 a dictionary of one pair, 5F an ASCII string whose length follows, 10 a
// one-byte integer. The long string claims 2^63 - 1 bytes, a length that overflows a signed 64-bit
// position when it is added to one.
TEST(ZRPropertyList, HostileBinaryStructuresAreRefused)
{
    // An array that holds itself.
    EXPECT_TRUE(ZRPropertyList::read(binaryFile({QByteArray("\xA1\x00", 2)})).isNil());
    // Two arrays that hold each other.
    EXPECT_TRUE(ZRPropertyList::read(binaryFile({QByteArray("\xA1\x01", 2), QByteArray("\xA1\x00", 2)})).isNil());
    // A reference past the object table.
    EXPECT_TRUE(ZRPropertyList::read(binaryFile({QByteArray("\xA1\x05", 2)})).isNil());
    // A dictionary whose key is a number.
    EXPECT_TRUE(
        ZRPropertyList::read(binaryFile({QByteArray("\xD1\x01\x01", 3), QByteArray("\x10\x07", 2)})).isNil());
    // A string whose length runs past the end.
    EXPECT_TRUE(ZRPropertyList::read(binaryFile({QByteArray("\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)})).isNil());
    // A chain of arrays, each holding the next one twice: 2^40 references from 41 objects.
    QList<QByteArray> chain;
    // Object i refers twice to object i + 1. The whole file has 203 bytes, yet a reader that
    // follows each reference anew doubles its work at each level.
    for (int i = 0; i < 40; ++i)
        chain << QByteArray("\xA2") + char(i + 1) + char(i + 1);
    chain << QByteArray("\x10\x01", 2);
    EXPECT_TRUE(ZRPropertyList::read(binaryFile(chain)).isNil());
    // And the well-formed control: an array holding one small integer.
    EXPECT_EQ(ZRPropertyList::read(binaryFile({QByteArray("\xA1\x01", 2), QByteArray("\x10\x07", 2)})),
        ZRValue(ZRArray{ZRValue(7)}));
}

TEST(ZRPropertyList, DeepNestingIsRefusedInBothFormats)
{
    // The handle level stands for the innermost array, and adding to it extends the tree that root
    // holds. The root and 600 inner arrays make 601 levels.
    ZRArray root = ZRArray::create();
    ZRArray level = root;
    for (int i = 0; i < 600; ++i) {
        ZRArray inner = ZRArray::create();
        level.addObject(inner);
        level = inner;
    }
    EXPECT_FALSE(ZRPropertyList::write(root, Format::Binary).has_value());
    QByteArray xml = "<plist>" + QByteArray("<array>").repeated(600) + QByteArray("</array>").repeated(600) + "</plist>";
    EXPECT_TRUE(ZRPropertyList::read(xml).isNil());
}

TEST(ZRPropertyList, XMLEntitiesAndExternalFilesAreNeverExpanded)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    // The file exists and holds known words, so a parser that resolved the external entity would
    // put them into the string.
    const QString secret = writeTemporary(folder->path(), "secret.txt", "TOP SECRET");
    const QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file://"
        + secret.toUtf8() + "\">]><plist><dict><key>A</key><string>&x;</string></dict></plist>";
    const ZRValue value = ZRPropertyList::read(xml);
    EXPECT_FALSE(value.debugDescription().contains("SECRET")) << value.debugDescription().toStdString();
    EXPECT_TRUE(value.isNil());
}

// Entities are never substituted: a declaration or a reference to any entity but
// XML's own five refuses the document, with the line in the error.
TEST(ZRPropertyList, XMLEntityDeclarationsAndReferencesAreRefused)
{
    const struct {
        const char* what;
        QByteArray document;
        const char* error;
    } refused[] = {
        {"an internal entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY a \"hello\">\n]>\n"
                               "<plist><string>&a;</string></plist>",
            "(line 3)"},
        {"a parameter entity", "<!DOCTYPE plist [\n\n<!ENTITY % p \"<!ENTITY a 'x'>\">\n%p;\n]><plist><true/></plist>",
            "(line 3)"},
        {"an undeclared entity", "<plist>\n<dict><key>A</key>\n<string>&nbsp;</string></dict></plist>", "&nbsp;"},
        {"a large entity used many times", ZRHostilePropertyLists::xmlEntityExpansion(), "(line 3)"},
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_TRUE(ZRPropertyList::read(c.document, nullptr, &error).isNil()) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.what << ": " << error.toStdString();
    }
    QString error;
    ZRPropertyList::read(refused[0].document, nullptr, &error);
    EXPECT_TRUE(error.contains(QLatin1String("entity declarations are not allowed"))) << error.toStdString();

    // XML's own entities, character references and the usual document type still read.
    const QByteArray plain = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                             "<plist version=\"1.0\"><string>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;</string></plist>";
    EXPECT_EQ(ZRPropertyList::read(plain), ZRValue("<&>\"'AB"));
}

// The resident memory that a piece of work adds at its peak, in MB (Linux).
double peakMemoryGrowthMegabytes(const std::function<void()>& work)
{
    // From a line such as "VmRSS: 20480 kB" this cuts the field's name, takes the first word and
    // divides it by 1024, which gives 20 MB. An unreadable file or a missing field gives 0.
    const auto statusField = [](const char* field) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0.0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
        return 0.0;
    };
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5"); // resets the peak to the current size
    // QFile buffers what it writes, so the reset reaches the kernel by this close at the latest,
    // before the first measurement.
    clearRefs.close();
    const double before = statusField("VmRSS:");
    work();
    return statusField("VmHWM:") - before;
}

// Small files whose shared objects or entities would expand to gigabytes are
// refused by the decoding budget before they take memory.
TEST(ZRPropertyList, FilesThatWouldExpandFarBeyondTheirSizeAreRefused)
{
    // Expanded, the first file would take about 64 GB, the second 1,000,000,000 elements and the
    // third 2,000,000,000 characters.
    const struct {
        const char* what;
        QByteArray file;
    } hostile[] = {
        {"1,000,000 references to 64 KB of data", ZRHostilePropertyLists::binaryManyReferencesToLargeData()},
        {"1,000,000 references to an array of 1,000", ZRHostilePropertyLists::binaryManyReferencesToLargeArray()},
        {"an entity of 100,000 characters used 20,000 times", ZRHostilePropertyLists::xmlEntityExpansion()},
    };
    for (const auto& c : hostile) {
        ZRValue value;
        QString error;
        const double growth = peakMemoryGrowthMegabytes([&] { value = ZRPropertyList::read(c.file, nullptr, &error); });
        EXPECT_TRUE(value.isNil()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // 200 MB is far below the expanded sizes, so a reader that expanded first and refused
        // afterwards would fail here.
        EXPECT_LT(growth, 200.0) << c.what << ": " << error.toStdString();
    }
}

// Shared objects within the budget still read, sharing one buffer, and write again.
TEST(ZRPropertyList, SharedReferencesWithinTheBudgetRoundTrip)
{
    // Object 0 is the data and object 1, the root, an array of 1,000 references to it: about 1 MB
    // if each were a copy.
    const QByteArray kilobyte(1024, 'k');
    const QByteArray file = ZRHostilePropertyLists::binaryFile(
        {ZRHostilePropertyLists::marker(0x40, 1024) + kilobyte, ZRHostilePropertyLists::arrayOfReferences(1000, 0)},
        1);
    const ZRArray array = ZRPropertyList::read(file).toArray();
    ASSERT_EQ(array.count(), 1000);
    for (const ZRValue& element : array)
        ASSERT_EQ(element.toData(), kilobyte);
    // Equal addresses mean one buffer; the comparison of contents above would also pass with 1,000
    // copies.
    EXPECT_EQ(array.firstObject().toData().constData(), array.lastObject().toData().constData());
    for (Format format : {Format::Binary, Format::XML}) {
        const auto written = ZRPropertyList::write(array, format);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(ZRPropertyList::read(*written), ZRValue(array));
    }
}

// An array nested levels deep (the outermost counts as one).
ZRArray nestedArray(int levels)
{
    ZRArray root = ZRArray::create();
    ZRArray level = root;
    // The loop starts at 1 because root is already a level: one level gives [7], and 512 levels
    // take 511 inner arrays.
    for (int i = 1; i < levels; ++i) {
        ZRArray inner = ZRArray::create();
        level.addObject(inner);
        level = inner;
    }
    level.addObject(ZRValue(7));
    return root;
}

// The same, as a hand-made binary file, so that the reader sees depths the writer
// refuses to make.
QByteArray nestedBinaryFile(int levels)
{
    // Object i is an array of one whose two-byte reference, high byte first, names object i + 1; a
    // single byte would end at 255. For i = 299 the reference is 300, the bytes 01 and 2C. The
    // integer 7 comes last and closes the chain.
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i) {
        QByteArray array("\xA1", 1);
        array += char((i + 1) >> 8);
        array += char((i + 1) & 0xFF);
        objects << array;
    }
    objects << QByteArray("\x10\x07", 2);
    return ZRHostilePropertyLists::binaryFile(objects, 0, 2);
}

QByteArray nestedXML(int levels)
{
    return "<plist>" + QByteArray("<array>").repeated(levels) + "<integer>7</integer>"
        + QByteArray("</array>").repeated(levels) + "</plist>";
}

TEST(ZRPropertyList, NestingTo512LevelsReadsAndWritesInBothFormats)
{
    // 512 is the deepest nesting that is accepted and 513 the first that is refused, so the limit
    // is pinned from both sides, in the writer here and in the reader below.
    for (Format format : {Format::Binary, Format::XML}) {
        const auto written = ZRPropertyList::write(nestedArray(512), format);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(ZRPropertyList::read(*written), ZRValue(nestedArray(512)));
        EXPECT_FALSE(ZRPropertyList::write(nestedArray(513), format).has_value());
    }
    for (const auto& nested : {nestedBinaryFile, nestedXML}) {
        EXPECT_EQ(ZRPropertyList::read(nested(512)), ZRValue(nestedArray(512)));
        QString error;
        EXPECT_TRUE(ZRPropertyList::read(nested(513), nullptr, &error).isNil());
        EXPECT_TRUE(error.contains(QLatin1String("nesting deeper than 512 levels"))) << error.toStdString();
    }
}

// Should memory run out all the same, the read fails like one of a damaged file.
TEST(ZRPropertyList, AFailedAllocationIsARefusedRead)
{
    // The data object is 64 MB, and the input is built before the memory limit is set.
    const QByteArray file = ZRHostilePropertyLists::binaryFile(
        {ZRHostilePropertyLists::marker(0x40, 64 << 20) + QByteArray(64 << 20, 'x')});
    // The limit would harm later tests, so it is set in the child process that EXPECT_EXIT runs.
    // The first number in statm is the address space in pages; the limit is that size plus 16 MB,
    // too little for a copy of the 64 MB of data. _Exit leaves at once, without running
    // destructors, and its code 0 tells the parent that the read was refused with the expected
    // error.
    EXPECT_EXIT(
        {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            QFile status(QStringLiteral("/proc/self/statm"));
            status.open(QIODevice::ReadOnly);
            const rlim_t pages = status.readAll().split(' ').first().toULongLong();
            limit.rlim_cur = pages * rlim_t(getpagesize()) + (16 << 20);
            setrlimit(RLIMIT_AS, &limit);
            QString error;
            const bool refused = ZRPropertyList::read(file, nullptr, &error).isNil() && error == "out of memory";
            std::_Exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ZRPropertyList, RecordFilesNeedARecordAtTheRoot)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString arrayFile = folder->path() + "/array.plist";
    // This file is a valid property list, so its refusal is about the kind of the root, unlike
    // that of the missing and the garbage file.
    ASSERT_TRUE(ZRPropertyList::writeFile(ZRArray{ZRValue(1)}, arrayFile));
    EXPECT_TRUE(ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(arrayFile).isNil());
    EXPECT_TRUE(ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(folder->path() + "/missing.plist").isNil());
    const QString garbage = writeTemporary(folder->path(), "garbage.plist", "not a property list");
    EXPECT_TRUE(ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(garbage).isNil());
}

// Keys of any length and script read back; short ones are kept once for the whole
// program, so records read from different files share their text, and a key used
// as a value too reads as both.
TEST(ZRPropertyList, KeysOfEveryLengthReadBackAndShortOnesAreShared)
{
    // The keys vary in how the binary format stores them: a length of 300 exceeds one byte and
    // 70000 exceeds two, while the accented letter and the emoji need UTF-16 there.
    const QString longest = QString(64, QLatin1Char('k'));
    const QString tooLong = QString(65, QLatin1Char('k'));
    const QString unicode = QString::fromUtf8("Cl\u00e9 \U0001F3AC");
    ZRArray records = ZRArray::create();
    for (int i = 0; i < 3; ++i)
        records.addObject(ZRDictionary{{"", i}, {"Name", "Name"}, {longest, i}, {tooLong, i}, {unicode, i},
            {QString(300, QLatin1Char('x')), i}, {QString(70000, QLatin1Char('q')), i}});
    for (Format format : {Format::Binary, Format::XML}) {
        const QByteArray file = *ZRPropertyList::write(records, format);
        const ZRArray first = ZRPropertyList::read(file).toArray();
        const ZRArray second = ZRPropertyList::read(file).toArray();
        ASSERT_EQ(first.count(), 3);
        EXPECT_TRUE(ZRValue(first).isEqual(records));
        EXPECT_TRUE(ZRValue(second).isEqual(records));
        const ZRDictionary record = first.lastObject().toDictionary();
        EXPECT_EQ(record.stringForKey("Name"), "Name");
        EXPECT_EQ(record.integerForKey(unicode), 2);
        EXPECT_EQ(record.integerForKey(tooLong), 2);
        EXPECT_EQ(record.integerForKey(QString(70000, QLatin1Char('q'))), 2);
        if (format == Format::Binary) {
            // Answers the address of the text of the key "Name". Two equal addresses show one
            // shared string, which equal text alone would not. The key is searched for, so the
            // order of allKeys does not matter.
            const auto keyText = [](const ZRArray& read) {
                const QStringList keys = read.firstObject().toDictionary().allKeys();
                return keys.at(keys.indexOf("Name")).constData();
            };
            EXPECT_EQ(keyText(first), keyText(second));
        }
    }
}

// Threads that read files at the same time share the kept keys, and the records they
// read are theirs alone: each thread changes its own and the others see nothing.
TEST(ZRPropertyList, ThreadsReadingAtOnceShareKeysButNotRecords)
{
    ZRArray records = ZRArray::create();
    // Fifty thread keys come round again and again: record 1999 has "Thread Key 49", as 1999 % 50
    // is 49.
    for (int i = 0; i < 2000; ++i)
        records.addObject(ZRDictionary{{"Path", QStringLiteral("/Movies/%1.mov").arg(i)}, {"Genre", "Drama"},
            {QStringLiteral("Thread Key %1").arg(i % 50), i}});
    const QByteArray file = *ZRPropertyList::write(records, Format::Binary);
    // Sized before the threads start: each thread fills its own element, and the vector does not
    // move its elements meanwhile.
    std::vector<ZRArray> read(4);
    std::vector<std::thread> threads;
    // The index t is captured by value, because the loop changes it while the threads run.
    for (size_t t = 0; t < read.size(); ++t)
        threads.emplace_back([&, t] {
            read[t] = ZRPropertyList::read(file).toArray();
            for (const ZRValue& record : read[t])
                record.toDictionary().setObject(int(t), "Thread");
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < read.size(); ++t) {
        ASSERT_EQ(read[t].count(), 2000);
        // If two reads shared a record, the thread that wrote last would have left its number in
        // both.
        EXPECT_EQ(read[t].lastObject().toDictionary().integerForKey("Thread"), int(t));
        EXPECT_EQ(read[t].objectAtIndex(1999).toDictionary().integerForKey("Thread Key 49"), 1999);
        EXPECT_EQ(read[t].firstObject().toDictionary().stringForKey("Genre"), "Drama");
    }
}

} // namespace
