#pragma once

// The library tree of the benchmarks that need a large library: movies on a volume
// that is not mounted ("Missing Movies Mode" 1 keeps them), in 5,050 nested folders
// of the Library's Movies section, and a part of them in the Temporary storage.

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/values/ZRValue.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <vector>

// "Movie <i>.mov" with the unique ID "MOVIE-<i>".
inline ZRValue ZRBenchMakeMovie(int i)
{
    const QString path = QStringLiteral("/mnt/MovraBenchVolume/Movie %1.mov").arg(i);
    auto movie = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
    movie->setUniqueLibraryID(QStringLiteral("MOVIE-%1").arg(i));
    return ZRValue(std::static_pointer_cast<ZRObject>(movie));
}

inline ZRDictionary ZRBenchMakeContainer(const QString& name, const QString& uniqueID)
{
    return ZRDictionary { { "Type", "Container" }, { "Name", name }, { "Unique ID", uniqueID },
        { "Children", ZRArray::create() } };
}

// 50 top folders of 10 folders of 9 folders (5,050 in all), the movies spread over
// the innermost ones; the Temporary storage takes the given number (at most half of
// the movies). The first innermost folder is handed out when asked for.
inline ZRArray ZRBenchMakeLibrary(int movies, int temporaryMovies, ZRDictionary* firstLeaf = nullptr)
{
    ZRDictionary section = ZRBenchMakeContainer(QStringLiteral("Movies"), QStringLiteral("S-Movies"));
    section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
    std::vector<ZRDictionary> leaves;
    for (int a = 0; a < 50; ++a) {
        ZRDictionary top = ZRBenchMakeContainer(QStringLiteral("Folder %1").arg(a), QStringLiteral("F-%1").arg(a));
        section.arrayForKey(QStringLiteral("Children")).addObject(top);
        for (int b = 0; b < 10; ++b) {
            ZRDictionary middle = ZRBenchMakeContainer(
                QStringLiteral("Folder %1.%2").arg(a).arg(b), QStringLiteral("F-%1-%2").arg(a).arg(b));
            top.arrayForKey(QStringLiteral("Children")).addObject(middle);
            for (int c = 0; c < 9; ++c) {
                ZRDictionary leaf = ZRBenchMakeContainer(QStringLiteral("Folder %1.%2.%3").arg(a).arg(b).arg(c),
                    QStringLiteral("F-%1-%2-%3").arg(a).arg(b).arg(c));
                middle.arrayForKey(QStringLiteral("Children")).addObject(leaf);
                leaves.push_back(leaf);
            }
        }
    }
    const int inFolders = std::max(movies - temporaryMovies, movies / 2);
    for (int i = 0; i < inFolders; ++i)
        leaves[size_t(i) % leaves.size()].arrayForKey(QStringLiteral("Children")).addObject(ZRBenchMakeMovie(i));
    if (firstLeaf)
        *firstLeaf = leaves.front();
    ZRDictionary library = ZRBenchMakeContainer(QStringLiteral("Library"), QStringLiteral("T-Library"));
    library.setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
    library.arrayForKey(QStringLiteral("Children")).addObject(section);
    ZRDictionary temporary = ZRBenchMakeContainer(QStringLiteral("Temporary"), QStringLiteral("T-Temporary"));
    temporary.setObject(QStringLiteral("Temporary"), QStringLiteral("Top Level"));
    for (int i = inFolders; i < movies; ++i)
        temporary.arrayForKey(QStringLiteral("Children")).addObject(ZRBenchMakeMovie(i));
    return ZRArray { library, temporary };
}
