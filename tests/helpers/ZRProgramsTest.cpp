// The three programs start and end with the exit statuses of their command lines.

#include "platform/values/ZRPropertyList.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct ProgramCase {
    const char* program;
    QStringList arguments;
    int exitCode;
};

int run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(MOVRA_BINARY_DIR "/bin/") + program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString();
    return process.exitCode();
}

TEST(ZRPrograms, StartAndExitWithTheirCommandLineStatuses)
{
    auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString request = folder->path() + "/request.plist";
    ASSERT_TRUE(ZRPropertyList::writeFile(ZRDictionary{{"Export Path", "/tmp/x.mov"}}, request));
    const ProgramCase cases[] = {
        {"movra", {"--quit-after-launch"}, 0},
        {"movraconverter", {}, 1},
        {"movraconverter", {"a", "b"}, 1},
        {"movraconverter", {folder->path() + "/missing.plist"}, 1},
        // Nothing to do, and the application is not asked: no arguments, the
        // fraction alone, or a location without its ID.
        {"movracrawler", {}, 0},
        {"movracrawler", {"0.05000"}, 0},
        {"movracrawler", {"0.05000", "/movie.mov"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.program, c.arguments), c.exitCode) << c.program << " " << c.arguments.join(' ').toStdString();
}

} // namespace
