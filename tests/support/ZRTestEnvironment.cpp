/*
 * Points the process's environment at one temporary folder, so that code asking for the home or an
 * XDG path lands inside it. setUp() has to run first: makeTemporaryFolder() uses the root it
 * creates without a null check, and homePath() only reads back the HOME it set. An exit handler
 * deletes the root.
 */
#include "support/ZRTestEnvironment.h"

#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {
QTemporaryDir* gRoot = nullptr;

void setFolderVariable(const char* name, const QString& path, QFile::Permissions permissions = {})
{
    // The folder must exist before its permissions can be changed.
    QDir().mkpath(path);
    if (permissions)
        QFile::setPermissions(path, permissions);
    qputenv(name, QFile::encodeName(path));
}
} // namespace

void ZRTestEnvironment::setUp()
{
    // A repeated call keeps the first root, so paths already handed out stay valid and one exit
    // handler is registered.
    if (gRoot)
        return;
    gRoot = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/movra-test-XXXXXX"));
    const QString root = gRoot->path();
    setFolderVariable("HOME", root + QStringLiteral("/home"));
    setFolderVariable("XDG_CONFIG_HOME", root + QStringLiteral("/home/.config"));
    setFolderVariable("XDG_DATA_HOME", root + QStringLiteral("/home/.local/share"));
    setFolderVariable("XDG_STATE_HOME", root + QStringLiteral("/home/.local/state"));
    setFolderVariable("XDG_CACHE_HOME", root + QStringLiteral("/home/.cache"));
    setFolderVariable("XDG_CONFIG_DIRS", root + QStringLiteral("/etc/xdg"));
    // The XDG rules want the runtime folder open to its owner alone, mode 0700.
    setFolderVariable("XDG_RUNTIME_DIR", root + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The user folders (Videos, Desktop, ...) default to folders of the new home.
    for (const char* name : {"XDG_DESKTOP_DIR", "XDG_DOWNLOAD_DIR", "XDG_VIDEOS_DIR", "XDG_PICTURES_DIR",
             "XDG_MUSIC_DIR", "XDG_DOCUMENTS_DIR"})
        qunsetenv(name);
    // A platform chosen by the caller, such as xcb for screenshots, is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::atexit([] {
        delete gRoot;
        gRoot = nullptr;
    });
}

QString ZRTestEnvironment::homePath()
{
    return qEnvironmentVariable("HOME");
}

std::unique_ptr<QTemporaryDir> ZRTestEnvironment::makeTemporaryFolder()
{
    auto folder = std::make_unique<QTemporaryDir>(gRoot->path() + QStringLiteral("/test-XXXXXX"));
    return folder;
}

void ZRTestEnvironment::resetUserDefaults()
{
    ZRUserDefaults::standardUserDefaults().resetForTesting();
}

QString ZRTestEnvironment::dataPath(const QString& name)
{
#ifdef MOVRA_TEST_DATA_DIR
    // The macro must be a string literal, as it is joined to "/" at compile time.
    return QStringLiteral(MOVRA_TEST_DATA_DIR "/") + name;
#else
    return QString::fromLocal8Bit(qgetenv("MOVRA_TEST_DATA_DIR")) + QLatin1Char('/') + name;
#endif
}
