/*
 * Turns a configured script path into a real file, checks its ownership and permissions, and runs
 * it to completion. The steps build on each other: resolvedPath feeds isSafeToRun, and run starts
 * whatever path it gets without checking it again, so callers must do the check first.
 */
#include "app/ZRUserScript.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Mode 0775 has the group bit 020 set and gives true; 0755 gives false.
bool isWritableByGroupOrOthers(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0; }
} // namespace

QString ZRUserScript::expandedPath(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    // Dropping only the tilde keeps the slash: "~/a.sh" becomes the home folder plus "/a.sh". A
    // form like "~name/a.sh" is returned unchanged.
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString ZRUserScript::resolvedPath(const QString& path)
{
    const QString expanded = expandedPath(path);
    if (expanded.isEmpty())
        return {};
    return QFileInfo(expanded).canonicalFilePath();
}

bool ZRUserScript::isSafeToRun(const QString& resolvedPath)
{
    if (resolvedPath.isEmpty())
        return false;
    const QByteArray file = QFile::encodeName(resolvedPath);
    struct stat info = {};
    // lstat does not follow links, so a path that was not resolved beforehand and ends in a link
    // fails the regular file test.
    if (::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (info.st_uid != ::geteuid() || isWritableByGroupOrOthers(info) || ::access(file.constData(), X_OK) != 0)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(resolvedPath).absolutePath());
    struct stat folderInfo = {};
    if (::stat(folder.constData(), &folderInfo) != 0 || isWritableByGroupOrOthers(folderInfo))
        return false;
    return true;
}

ZRUserScript::Result ZRUserScript::run(const QString& resolvedPath)
{
    Result result;
    QProcess process;
    process.setProgram(resolvedPath);
    process.setArguments({});
    process.setStandardInputFile(QProcess::nullDevice());
    // Error output goes to this process's own, which keeps it out of the result.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return result;
    result.ran = true;
    // The start-up waits for the script, as it always did: no time limit.
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    // After a crash, a non-zero exit code or blank output, ran stays true while hasResult stays
    // false.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && !output.isEmpty()) {
        result.hasResult = true;
        result.result = output;
    }
    return result;
}
