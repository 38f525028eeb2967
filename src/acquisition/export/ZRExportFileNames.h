#pragma once

#include <QString>

class ZRMovieRepresentationPrototype;

// The names the save, export and copy commands give the files they write: the
// movie's display name made safe as one file name (cleanFileName), else a
// numbered stand-in; in a folder, made unique so that nothing is overwritten.
class ZRExportFileNames {
public:
    // The name field of a panel for one movie: its display name without extension,
    // or the fallback when that is empty.
    static QString suggestedName(ZRMovieRepresentationPrototype& movie, const QString& fallback);
    // Where an export of several movies into the folder writes this one: its name
    // without extension, or "Exported Movie <n>" for the n-th unnamed movie (the
    // count goes up for each), with the exporter's extension when it has one.
    static QString exportPathInFolder(
        const QString& folder, ZRMovieRepresentationPrototype& movie, const QString& extension, int* unnamedCount);
    // Where copying several movies into the folder puts the index-th (from 1): its
    // name with extension, or "Untitled Movie <index>" with the file's extension.
    static QString copyPathInFolder(const QString& folder, ZRMovieRepresentationPrototype& movie, int index);

private:
    static QString uniquePath(const QString& folder, const QString& stem, const QString& extension);
};
