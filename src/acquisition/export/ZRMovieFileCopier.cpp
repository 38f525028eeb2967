/*
 * Turns movie values into pairs of source and target paths and hands each pair to the injected
 * copy function. Both public methods end in copy(), which chooses between a plain copy and a
 * replacement and is where failures are reported. A failure does not reach the caller, so a folder
 * copy goes on with the next movie.
 */
#include "acquisition/export/ZRMovieFileCopier.h"

#include "acquisition/export/ZRExportFileNames.h"
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

ZRMovieFileCopier::ZRMovieFileCopier(FileCopy copy)
    : m_copy(std::move(copy))
{
}

void ZRMovieFileCopier::copyMovieToPath(const ZRValue& value, const QString& path, const Progress& progress) const
{
    const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
    if (!movie || (progress && !progress(1, 1, movie->displayName())))
        return;
    copy(movie->path(), path);
}

void ZRMovieFileCopier::copyMoviesToFolder(const ZRArray& movies, const QString& folder, const Progress& progress) const
{
    const int count = int(movies.count());
    for (int index = 1; index <= count; ++index) {
        const auto movie = movies.objectAtIndex(index - 1).objectAs<ZRMovieRepresentationPrototype>();
        // A skipped entry still uses up its number: if the second of three is no movie, the
        // progress gets 1 of 3 and then 3 of 3.
        if (!movie)
            continue;
        if (progress && !progress(index, count, movie->displayName()))
            return;
        copy(movie->path(), ZRExportFileNames::copyPathInFolder(folder, *movie, index));
    }
}

void ZRMovieFileCopier::copy(const QString& source, const QString& target) const
{
    if (source.isEmpty() || target.isEmpty() || isEqualToPath(source, target))
        return;
    // The copy function expects a free path, so an existing target takes the other way.
    const bool copied = QFileInfo::exists(target) ? replaceWithCopy(source, target) : m_copy(source, target);
    if (copied)
        return;
    ZRLog(QStringLiteral("cannot copy <%1> to <%2>").arg(source, target));
    QApplication::beep();
}

bool ZRMovieFileCopier::replaceWithCopy(const QString& source, const QString& target) const
{
    // The copy is made beside the target first, so that a failed copy leaves the
    // old file as it was.
    const QString beside = stringByAppendingPathComponent(stringByDeletingLastPathComponent(target),
        QStringLiteral(".") + lastPathComponent(target) + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128)
            + QStringLiteral(".part"));
    if (!m_copy(source, beside))
        return false;
    // rename() puts the copy over an existing file in one step, where QFile::rename would refuse.
    // It works only within one file system, which is why the copy lies in the target's own folder.
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    // The copied item may be a folder, which QFile::remove cannot delete.
    if (QFileInfo(beside).isDir())
        QDir(beside).removeRecursively();
    else
        QFile::remove(beside);
    return false;
}
