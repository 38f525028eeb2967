// The records that cross between the application and movraconverter: the order a
// movie keeps, the request file made from it, and the update payloads.

#include "foundation/movies/ZRConversionOrder.h"
#include "foundation/movies/ZRConversionRequest.h"
#include "foundation/movies/ZRConversionUpdate.h"
#include "platform/values/ZRPropertyList.h"
#include "support/ZRTestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Python's plistlib, an outside reader: the file's keys with the type of each.
QJsonObject keysAndTypesByPlistlib(const QString& path)
{
    // Needs python3 on the search path. The path goes in as an argument, so its characters cannot
    // disturb the script. FMT_XML makes plistlib refuse a binary file, and the script then ends
    // with an error.
    QProcess python;
    python.start(QStringLiteral("python3"),
        { "-c",
            "import json, plistlib, sys\n"
            "with open(sys.argv[1], 'rb') as f: d = plistlib.load(f, fmt=plistlib.FMT_XML)\n"
            "print(json.dumps({k: type(v).__name__ for k, v in d.items()}))\n",
            path });
    // Waits at most 30 seconds. After a failure the output is no JSON, so the result is an empty
    // object and the caller's comparison fails as well.
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

const ZRDictionary component { { "name", "MPEG-4 (H.264)" }, { "identifier", "mp4-h264" } };
const ZRDictionary settings { { "Video Codec", "libx264" }, { "Width", 640 } };
const ZRArray steps { ZRDictionary { { "Action", "Set Angle" }, { "Angle", 90 } } };

} // namespace

TEST(ZRConversionRequest, IsWrittenFromTheOrderAsAnXMLPropertyList)
{
    ZRDictionary exportOrder = ZRConversionOrder::make(false, steps, component, settings, "/out/clip.mp4");
    exportOrder.setDouble(0.25, ZRConversionOrder::updateIntervalKey);
    // The process ID and the iTunes setting belong to the order alone: they are missing from the
    // keys expected in the request file below.
    exportOrder.setInteger(4711, ZRConversionOrder::processIDKey);
    exportOrder.setBool(true, ZRConversionOrder::iTunesAutoAddKey);
    // The expected keys are complete, so a value that is absent must leave no key behind. In the
    // automatic conversion the empty step list and the empty export path are left out, and the
    // component comes from the argument, as the order has none. The flattened save is the one
    // without a component.
    const struct {
        const char* title;
        ZRDictionary order;
        ZRDictionary component, settings;
        QJsonObject written; // key -> plistlib's type
    } cases[] = {
        { "an export", exportOrder, component, settings,
            QJsonObject { { "ID", "str" }, { "Path", "str" }, { "Snippets Path", "str" }, { "Component", "dict" },
                { "Settings", "dict" }, { "Export Path", "str" }, { "Update Interval", "float" },
                { "Editing Steps", "list" } } },
        { "a flattened save without steps", ZRConversionOrder::make(true, {}, {}, {}, "/out/clip.mov"), {}, {},
            QJsonObject { { "ID", "str" }, { "Path", "str" }, { "Snippets Path", "str" }, { "Export Path", "str" } } },
        { "an automatic conversion", ZRConversionOrder::make(false, ZRArray::create(), {}, {}, {}), component, {},
            QJsonObject { { "ID", "str" }, { "Path", "str" }, { "Snippets Path", "str" }, { "Component", "dict" } } },
    };
    for (const auto& c : cases) {
        const auto folder = ZRTestEnvironment::makeTemporaryFolder();
        const QString file = folder->filePath("Movra Conversion ID-1.plist");
        const ZRConversionRequest request = ZRConversionRequest::make(
            c.order, "ID-1", "/movies/clip.avi", "/library/Movie Snippets", c.component, c.settings);
        ASSERT_TRUE(request.writeFile(file)) << c.title;
        EXPECT_EQ(keysAndTypesByPlistlib(file), c.written) << c.title;
        // Starts with the other format, so a read that did not set it would fail the check.
        ZRPropertyList::Format format = ZRPropertyList::Format::Binary;
        ZRPropertyList::readFile(file, &format);
        EXPECT_EQ(format, ZRPropertyList::Format::XML) << c.title;

        const std::optional<ZRConversionRequest> read = ZRConversionRequest::readFile(file);
        // The value is dereferenced below, so the test has to stop here when nothing was read.
        ASSERT_TRUE(read) << c.title;
        // Comparing the dictionaries covers the round trip as a whole; the fields after it show
        // that each value also reached its own member.
        EXPECT_EQ(read->dictionary(), request.dictionary()) << c.title;
        EXPECT_EQ(read->uniqueID, "ID-1");
        EXPECT_EQ(read->moviePath, "/movies/clip.avi");
        EXPECT_EQ(read->snippetsPath, "/library/Movie Snippets");
        EXPECT_EQ(read->component, c.component) << c.title;
        EXPECT_EQ(read->settings, c.settings) << c.title;
        EXPECT_EQ(read->exportPath, c.order.stringForKey("Export Path")) << c.title;
    }
    const ZRConversionRequest request
        = ZRConversionRequest::make(exportOrder, "ID-1", "/movies/clip.avi", "/snippets", component, settings);
    // 0.25 has an exact binary form, so it can be compared with == after it was stored.
    EXPECT_EQ(request.updateInterval, 0.25);
    EXPECT_EQ(request.editingSteps, steps);
}

TEST(ZRConversionRequest, ReadsValuesOfTheWrongTypeAsAbsent)
{
    const struct {
        const char* title;
        ZRDictionary record;
        bool hasComponent;
        std::optional<double> updateInterval;
        QString uniqueID;
    } cases[] = {
        { "numbers as text", { { "ID", "A-1" }, { "Update Interval", "0.5" } }, false, 0.5, "A-1" },
        { "text that is no number", { { "ID", 12 }, { "Update Interval", "soon" } }, false, std::nullopt, "" },
        { "an interval of the wrong kind", { { "Update Interval", ZRArray { 1 } } }, false, std::nullopt, "" },
        // A component that is no record names no exporter; it must not turn the
        // conversion into a flattened save.
        { "a component that is no record", { { "Component", "mp4-h264" } }, true, std::nullopt, "" },
    };
    for (const auto& c : cases) {
        const ZRConversionRequest request = ZRConversionRequest::fromDictionary(c.record);
        EXPECT_EQ(!request.component.isNil(), c.hasComponent) << c.title;
        // Nil and empty mean different things here: nil is no component at all, as in a flattened
        // save, while an empty one says that a component was given but could not be read.
        EXPECT_TRUE(request.component.isNil() || request.component.isEmpty()) << c.title;
        EXPECT_EQ(request.updateInterval, c.updateInterval) << c.title;
        EXPECT_EQ(request.uniqueID, c.uniqueID) << c.title;
    }
    // The extension is passed without its dot. The name before it is the one the request file has
    // above, so both files of a conversion share it.
    EXPECT_EQ(ZRConversionRequest::outputFileName("ID-1", "m4v"), "Movra Conversion ID-1.m4v");
}

TEST(ZRConversionUpdate, PayloadsAreReadAsTheApplicationReadsThem)
{
    // Progress and success both carry a path, so it is "Progress" or "Exported" that tells them
    // apart. "Exported" is therefore written when it is false too. The failure code travels as
    // text, "-2".
    const struct {
        const char* title;
        ZRConversionUpdate update;
        ZRDictionary userInfo;
    } cases[] = {
        { "progress", ZRConversionUpdate::progressUpdate(0.5, "/c/out.mp4"),
            { { "Progress", 0.5 }, { "Path", "/c/out.mp4" } } },
        { "success", ZRConversionUpdate::success("/c/out.mp4", false),
            { { "Path", "/c/out.mp4" }, { "Exported", false } } },
        { "export", ZRConversionUpdate::success("/e/x.mov", true), { { "Path", "/e/x.mov" }, { "Exported", true } } },
        { "failure", ZRConversionUpdate::failure(-2), { { "Error", "Failed" }, { "Reason", "-2" } } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.update.userInfo(), c.userInfo) << c.title;
        // Reads the expected dictionary and not the one made by the update, so writing and reading
        // are each checked against the same fixed form.
        const std::optional<ZRConversionUpdate> read = ZRConversionUpdate::fromUserInfo(c.userInfo);
        ASSERT_TRUE(read) << c.title;
        EXPECT_EQ(read->kind, c.update.kind) << c.title;
        EXPECT_EQ(read->userInfo(), c.userInfo) << c.title;
    }
    EXPECT_FALSE(ZRConversionUpdate::fromUserInfo({}));

    // An exit status is one byte, so a negative result comes back as 256 more: 255 is -1, 254 is
    // -2 and 253 is -3. The range ends there: 252 would be -4 and gives no result, and neither
    // does 1.
    const std::pair<int, std::optional<int>> statuses[]
        = { { 0, 0 }, { 255, -1 }, { 254, -2 }, { 253, -3 }, { 1, std::nullopt }, { 252, std::nullopt } };
    for (const auto& [status, result] : statuses)
        EXPECT_EQ(ZRConversionUpdate::resultForExitStatus(status), result) << status;
}
