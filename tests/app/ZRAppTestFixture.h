#pragma once

// Helpers of the application tests: a library folder written as an index file, the
// user's scripts, and waiting on the event loop.

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLibraryRecords.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <functional>

inline ZRUserDefaults& appDefaults() { return ZRUserDefaults::standardUserDefaults(); }

// Runs the event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    return ZRWaitUntil(condition, milliseconds);
}

inline void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.close();
    if (permissions)
        QFile::setPermissions(path, permissions);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A script the user may run: the owner's alone, in a folder only the owner writes.
inline QString writeScript(const QString& folder, const QString& name, const QByteArray& body)
{
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString path = folder + QLatin1Char('/') + name;
    writeFile(path, "#!/bin/sh\n" + body + "\n",
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    return path;
}

// A library folder "Movra" with its settings folder and index: the Library storage
// with a Movies section holding the groups Comedy (a movie) and Drama (a movie and
// the subgroup Shorts), the Temporary storage with one movie, the Smart Groups
// storage with the static playlist Favourites. Each movie's file exists.
struct ZRLibraryFolderFixture {
    QString folder;
    QString indexPath() const { return folder + QStringLiteral("/Movra.library/Movra.libraryindex"); }

    explicit ZRLibraryFolderFixture(const QString& parent)
        : folder(parent + QStringLiteral("/Movra"))
    {
        QDir().mkpath(folder + QStringLiteral("/Movra.library"));
        auto movie = [this](const QString& name) {
            const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mov");
            writeFile(path, "movie");
            return movieRecord(path, QStringLiteral("movie-") + name);
        };
        const ZRDictionary shorts
            = containerRecord(QStringLiteral("Shorts"), QStringLiteral("group-shorts"), ZRArray { movie("Sketch") });
        ZRDictionary movies = containerRecord(QStringLiteral("Movies"), QStringLiteral("section-movies"),
            ZRArray { containerRecord(QStringLiteral("Comedy"), QStringLiteral("group-comedy"), ZRArray { movie("Farce") }),
                containerRecord(QStringLiteral("Drama"), QStringLiteral("group-drama"), ZRArray { movie("Tragedy"), shorts }) });
        movies.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        const ZRArray index { storageRecord(QStringLiteral("Library"), QStringLiteral("storage-library"), ZRArray { movies }),
            storageRecord(QStringLiteral("Temporary"), QStringLiteral("storage-temporary"), ZRArray { movie("Clip") }),
            storageRecord(QStringLiteral("Smart Groups"), QStringLiteral("storage-smart"),
                ZRArray { containerRecord(QStringLiteral("Favourites"), QStringLiteral("playlist-favourites"), ZRArray()) }) };
        ZRPropertyList::writeFile(index, indexPath());
        appDefaults().setObject(folder, QStringLiteral("Library Path"));
    }
};

#include "platform/gui/ZRInterfaceFile.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"

// The interface files loaded once per program, as the launch loads them (without
// the rest of the launch).
inline ZRMainController& controllerWithMainWindow()
{
    ZRMainController& controller = *ZRMainController::defaultController();
    if (!controller.mainWindow()) {
        ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), &controller);
        ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), &controller);
    }
    return controller;
}

// The player in the main window, as a single-window launch places it (after the
// library is set); showPlayerInMainWindow's counterpart puts it back and empties
// the library.
inline void showPlayerInMainWindow(ZRMainController& controller)
{
    appDefaults().setBool(true, QStringLiteral("Single Window Mode"));
    controller.connectPlayerViews(); // as the launch does
    ZRMainWindow* window = controller.mainWindow();
    window->show();
    controller.groupContainerView()->hide();
    controller.playerView()->setParent(window->playerContainer());
    controller.playerView()->setGeometry(window->playerContainer()->rect());
    controller.playerView()->show();
}

inline void removePlayerFromMainWindowAndEmptyLibrary(ZRMainController& controller)
{
    controller.chooseNoMovie();
    QWidget* holder = controller.playbackControlView()->parentWidget();
    controller.playerView()->setParent(holder);
    controller.groupContainerView()->show();
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}

// A clip made by the ffmpeg program once per test program and length (a movie the
// player can open): 160 x 120 with a tone; copied to the path.
inline bool writeClip(const QString& path, int seconds = 1)
{
    static QMap<int, QString> made;
    if (!made.contains(seconds)) {
        const QString clip = qEnvironmentVariable("HOME") + QStringLiteral("/test-clip-%1.mov").arg(seconds);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25", "-f", "lavfi", "-i",
                "sine=frequency=440", "-t", QString::number(seconds), "-pix_fmt", "yuv420p", "-c:v", "libx264",
                "-preset", "ultrafast", "-c:a", "aac", clip });
        made.insert(seconds, ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 ? clip : QString());
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return !made.value(seconds).isEmpty() && QFile::copy(made.value(seconds), path);
}

// A movie whose file exists, with its unique ID and duration.
inline std::shared_ptr<ZRMovieRepresentationOriginal> makeMovie(
    const QString& folder, const QString& name, double duration = 60.0)
{
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mov");
    if (!QFileInfo::exists(path))
        writeFile(path, "movie");
    auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(path);
    movie->setUniqueLibraryID(QStringLiteral("M-") + name);
    movie->setDuration(duration);
    return movie;
}

inline ZRDictionary makeGroup(const QString& name, const ZRArray& children)
{
    return ZRDictionary { { "Type", "Container" }, { "Name", name }, { "Unique ID", QStringLiteral("G-") + name },
        { "Children", children } };
}

inline ZRDictionary makeStorage(const QString& role, const ZRArray& children)
{
    ZRDictionary storage = makeGroup(role, children);
    storage.setObject(role, QStringLiteral("Top Level"));
    return storage;
}
