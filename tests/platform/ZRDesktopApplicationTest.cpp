/*
 * Checks how desktop entries become runnable programs: splitting an Exec line into words,
 * accepting only paths that belong to an installed entry, and starting the program with a file as
 * one argument. The second test writes its own entries and shell scripts, then launches one script
 * that records the arguments it was given. Comparing that record with the expected command line
 * covers the whole path from entry to process.
 */
#include "platform/ZRDesktopApplication.h"

#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {
// Creates missing parent folders first, since opening a file for writing does not. The ASSERT
// leaves only this helper, so the calling test goes on after a failed write.
void write(const QString& path, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}
} // namespace

TEST(ZRDesktopApplication, ExecWordsFollowTheEntryQuoting)
{
    // Quotes group words and are dropped, and \" inside them gives a plain quote. An unterminated
    // quote yields no words at all, not even the "player" before it.
    const struct {
        const char* exec;
        QStringList words;
    } cases[] = {
        { "player --play %f", { "player", "--play", "%f" } },
        { "\"/opt/My Player/bin/play\" %U", { "/opt/My Player/bin/play", "%U" } },
        { "sh -c \"echo \\\"hi\\\"\"", { "sh", "-c", "echo \"hi\"" } },
        { "player \"unterminated", {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRDesktopApplication::execWords(QString::fromUtf8(c.exec)), c.words) << c.exec;
}

TEST(ZRDesktopApplication, OnlyInstalledApplicationsOpenFilesAsOneArgument)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString script = folder->filePath(QStringLiteral("play"));
    const QString record = folder->filePath(QStringLiteral("arguments.txt"));
    // "$@" in quotes passes each argument on whole, so one line in the record is one argument even
    // where it holds spaces.
    write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + "'\n", true);
    const QString entry = applications + QStringLiteral("/movra-test-player.desktop");
    write(entry, "[Desktop Entry]\nType=Application\nName=Test Player\nExec=" + script.toUtf8() + " --play %f --volume=100%%\n");
    // Runs the same script as the installed entry but lies outside the applications folder, so
    // only its location can make it fail.
    const QString stray = folder->filePath(QStringLiteral("stray.desktop"));
    write(stray, "[Desktop Entry]\nType=Application\nName=Stray\nExec=" + script.toUtf8() + " %f\n");
    const QString unlisted = folder->filePath(QStringLiteral("unlisted"));
    write(unlisted, "#!/bin/sh\n", true);

    const struct {
        const char* label;
        QString path;
        bool accepted;
    } cases[] = {
        { "installed entry", entry, true },
        { "program of an installed entry", script, true },
        { "entry outside the applications folders", stray, false },
        { "program no entry runs", unlisted, false },
        { "nothing", QString(), false },
        { "the original platform's bundle", QStringLiteral("/Applications/Player.app"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRDesktopApplication::installedApplicationForPath(c.path).has_value(), c.accepted) << c.label;

    const auto player = ZRDesktopApplication::installedApplicationForPath(entry);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name(), QStringLiteral("Test Player"));
    // Spaces, a semicolon and $(y) would be split or evaluated if a shell saw the name; it has to
    // arrive as the single argument after --play.
    const QString movie = folder->filePath(QStringLiteral("a; rm -rf x $(y).mov"));
    EXPECT_EQ(player->commandLineForURL(QUrl::fromLocalFile(movie)),
        QStringList({ script, "--play", movie, "--volume=100%" }));
    ASSERT_TRUE(player->openURL(QUrl::fromLocalFile(movie)));
    // The program runs on its own, so this polls for up to 100 × 20 ms, about two seconds.
    for (int i = 0; i < 100 && !QFile::exists(record); ++i)
        QThread::msleep(20);
    // The shell creates the record when it opens the redirection, before printf has filled it, so
    // existence alone does not mean the content is there.
    QThread::msleep(50);
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()), QStringLiteral("--play\n") + movie + QStringLiteral("\n--volume=100%\n"));
}
