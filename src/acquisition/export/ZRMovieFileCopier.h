#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>

// Copies the files of movies: one movie to a chosen path, or several into a
// folder under names of their own (ZRExportFileNames::copyPathInFolder). Before
// each movie it tells the progress and stops when told to. A movie already at its
// target is left alone; a failed copy is logged ("cannot copy <...> to <...>"),
// beeps and leaves no partial file.
class ZRMovieFileCopier {
public:
    // The copy of one file or folder to a path where nothing is yet.
    using FileCopy = std::function<bool(const QString& source, const QString& target)>;
    // Told the movie about to be copied (index from 1, count, display name);
    // answers whether to go on.
    using Progress = std::function<bool(int index, int count, const QString& name)>;

    explicit ZRMovieFileCopier(FileCopy copy);

    // Copies one movie to the path; a file the user chose to replace there is
    // replaced only once the copy is complete.
    void copyMovieToPath(const ZRValue& movie, const QString& path, const Progress& progress) const;
    void copyMoviesToFolder(const ZRArray& movies, const QString& folder, const Progress& progress) const;

private:
    void copy(const QString& source, const QString& target) const;
    bool replaceWithCopy(const QString& source, const QString& target) const;

    FileCopy m_copy;
};
