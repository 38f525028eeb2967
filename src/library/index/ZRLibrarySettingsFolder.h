#pragma once

#include <QString>
#include <QStringList>

// The folder "Movra.library" inside a library folder that keeps everything the
// library has besides its movie files: the index files, the poster and cover
// image caches, the snippets of recorded edits and the settings sections. An older
// folder of the earlier product found there is taken over by renaming it.
class ZRLibrarySettingsFolder {
public:
    ZRLibrarySettingsFolder() = delete;

    static inline const QString FolderName = QStringLiteral("Movra.library");
    static inline const QString PreferencesFolderName = QStringLiteral("Preferences");
    static inline const QString PosterImagesFolderName = QStringLiteral("Preview Images");
    static inline const QString CoverImagesFolderName = QStringLiteral("Cover Images");
    static inline const QString MovieSnippetsFolderName = QStringLiteral("Movie Snippets");

    // <library folder>/"Movra.library": the existing folder; else the older folder
    // renamed to it (the older folder's own path when the rename fails); else made.
    static QString pathForLibraryFolder(const QString& libraryFolder);
    // The earlier product's folder in the library folder ("Tessaly" while "Do Not
    // Encapsulate Settings" is set, else "Tessaly.library"), or null.
    static QString vintagePathForLibraryFolder(const QString& libraryFolder);
    // A sub-folder, created with any missing folders (failures ignored). Nothing is
    // created on a volume that is not mounted.
    static QString subfolderPath(const QString& settingsFolder, const QString& name);
};
