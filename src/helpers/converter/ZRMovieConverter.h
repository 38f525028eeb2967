#pragma once

#include "foundation/movies/ZRConversionRequest.h"

#include <QElapsedTimer>
#include <QString>

#include <optional>

// Converts, exports or saves the one movie of a conversion request, and tells the
// application how far it got through ZRConversionUpdate notifications: progress
// during the export, then success. A failure is the result code, which the tool's
// main posts and ends with.
class ZRMovieConverter {
public:
    // How long the movie may take to load, in seconds, before the conversion fails
    // (never shorter than the application's loading time-out).
    static constexpr double kLoadingWait = 60.0;

    // Converts the request; answers the result code (ZRConversionUpdate::Result).
    static int convertMovie(const ZRConversionRequest& conversion);

    explicit ZRMovieConverter(ZRConversionRequest conversion);

    // "Base Path" when it names an existing folder, else nothing: the output is
    // never written anywhere but beside the request or at its "Export Path".
    QString basePath() const;
    // The base path joined with "Movra Conversion <ID>.<extension>"; nothing
    // without a base path.
    QString targetPathWithID(const QString& uniqueID, const QString& extension) const;
    int convert();

    // Told after every frame of the export. Posts a progress update the first time
    // and then whenever more than the update interval has passed since the last;
    // answers whether to go on (always).
    bool movieShouldContinueOperation(double fractionDone);

private:
    // The output's extension from the request's component ("mov" for a save), or
    // nothing when the component cannot be opened.
    std::optional<QString> targetExtension() const;

    ZRConversionRequest m_conversion;
    QString m_targetPath;
    QElapsedTimer m_lastUpdate; // invalid until the first progress update
    double m_updateTimeInterval;
};
