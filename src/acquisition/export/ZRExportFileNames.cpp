#include "acquisition/export/ZRExportFileNames.h"

#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"

QString ZRExportFileNames::suggestedName(ZRMovieRepresentationPrototype& movie, const QString& fallback)
{
    const QString name = cleanFileName(movie.displayNameWithExtension(false));
    return name.isEmpty() ? fallback : name;
}

QString ZRExportFileNames::exportPathInFolder(
    const QString& folder, ZRMovieRepresentationPrototype& movie, const QString& extension, int* unnamedCount)
{
    QString stem = cleanFileName(movie.displayNameWithExtension(false));
    if (stem.isEmpty()) {
        // Counts before use, so a counter starting at 0 gives "Exported Movie 1" first; named
        // movies do not raise it. Without a counter the number is 1.
        const int number = unnamedCount ? ++*unnamedCount : 1;
        stem = QStringLiteral("%1 %2").arg(ZRLocalizedString("Exported Movie")).arg(number);
    }
    return uniquePath(folder, stem, extension);
}

QString ZRExportFileNames::copyPathInFolder(const QString& folder, ZRMovieRepresentationPrototype& movie, int index)
{
    // A name of blanks alone is no name, though its extension would be left.
    if (!cleanFileName(movie.displayNameWithExtension(false)).isEmpty())
        return uniquePath(folder, cleanFileName(movie.displayNameWithExtension(true)), QString());
    // The number is the movie's position among all those copied: if only the third has no name, it
    // becomes "Untitled Movie 3".
    return uniquePath(folder, QStringLiteral("%1 %2").arg(ZRLocalizedString("Untitled Movie")).arg(index),
        movie.fileExtension());
}

QString ZRExportFileNames::uniquePath(const QString& folder, const QString& stem, const QString& extension)
{
    // "Clip" and "mp4" give "Clip.mp4"; an empty extension adds no dot.
    const QString name = extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
    return availablePath(stringByAppendingPathComponent(folder, name));
}
