#pragma once

#include "metadata/rename/ZRBatchRenameOptions.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

class ZRMovieRepresentationPrototype;
class ZRRenamePatternCache;

// The new names of a batch rename: one per movie, from its present name (display
// name without extension, precomposed) and the options; the patterns in the
// options expand through the cache.
class ZRBatchRename {
public:
    struct Names {
        // Per movie in order; empty where the computation gave no name.
        QStringList newNames;
        // The movies whose name changes (a new name that is not empty and not equal
        // to the old one), by position.
        QList<qsizetype> affected;
        // Among them those whose new name is another edited movie's present name,
        // in any letter case: their files wait until the others moved.
        QList<qsizetype> clashing;
    };

    ZRBatchRename(const ZRBatchRenameOptions& options, ZRRenamePatternCache& cache);

    // A missing movie (null) gets no name.
    Names namesForMovies(const QList<std::shared_ptr<ZRMovieRepresentationPrototype>>& movies, bool findClashes);

    // Each word's first letter upper case, the rest lower case; words as the text
    // boundaries of Unicode find them.
    static QString capitalizedString(const QString& text);
    // The number of decimal digits of a number that is not negative.
    static int decimalDigits(qint64 number);

private:
    struct Numbering {
        qint64 position = 0; // among the movies of the sequence
        qint64 total = 0;    // movies of the sequence
    };
    QList<Numbering> numberingForMovies(const QList<std::shared_ptr<ZRMovieRepresentationPrototype>>& movies);
    QString numberedName(ZRMovieRepresentationPrototype& movie, const QString& oldName, const Numbering& numbering);
    QString foundAndReplacedName(ZRMovieRepresentationPrototype& movie, const QString& oldName);
    QString newName(ZRMovieRepresentationPrototype& movie, const QString& oldName, const Numbering& numbering);

    ZRBatchRenameOptions m_options;
    ZRRenamePatternCache& m_cache;
    QString m_find;
    QRegularExpression m_expression;
};
