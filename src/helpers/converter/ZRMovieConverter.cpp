/*
 * Carries one conversion request from its checks to the finished export. convertMovie builds a
 * converter and runs convert(), which settles the extension and target path, opens the whole
 * movie, finds the export settings and exports; a failed step returns its code before the next
 * begins. During the export movieShouldContinueOperation is called back and reads the target path
 * and update timer kept in the object, so m_targetPath must be set before the export starts.
 */
#include "ZRMovieConverter.h"

#include "foundation/movies/ZRConversionUpdate.h"
#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "foundation/movies/ZRMovieSequencing.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "platform/ZRLog.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <QDir>
#include <QFileInfo>

#include <new>

int ZRMovieConverter::convertMovie(const ZRConversionRequest& conversion)
{
    std::unique_ptr<ZRMovieConverter> converter;
    try {
        converter = std::make_unique<ZRMovieConverter>(conversion);
    } catch (const std::bad_alloc&) {
        return ZRConversionUpdate::ConverterUnavailable;
    }
    return converter->convert();
}

// The interval is read from the member because the parameter has been moved from by then, which
// relies on m_conversion being declared before m_updateTimeInterval. A request without an interval
// gets one second.
ZRMovieConverter::ZRMovieConverter(ZRConversionRequest conversion)
    : m_conversion(std::move(conversion))
    , m_updateTimeInterval(m_conversion.updateInterval.value_or(1.0))
{
}

// A base path that is missing on disk or is a file counts as none. The empty string passes through
// targetPathWithID, and convert() then fails unless the request has an export path.
QString ZRMovieConverter::basePath() const
{
    const QString& base = m_conversion.basePath;
    return !base.isEmpty() && QFileInfo(base).isDir() ? base : QString();
}

QString ZRMovieConverter::targetPathWithID(const QString& uniqueID, const QString& extension) const
{
    const QString base = basePath();
    return base.isEmpty() ? QString() : QDir(base).filePath(ZRConversionRequest::outputFileName(uniqueID, extension));
}

std::optional<QString> ZRMovieConverter::targetExtension() const
{
    if (m_conversion.component.isNil())
        return QStringLiteral("mov");
    return ZRMovieConversion::extensionForComponent(m_conversion.component);
}

int ZRMovieConverter::convert()
{
    const ZRConversionRequest& request = m_conversion;
    const std::optional<QString> extension = targetExtension();
    if (!extension) {
        ZRLog(QStringLiteral("cannot open component <%1>").arg(ZRExportComponentInfo::identifier(request.component)));
        return ZRConversionUpdate::ConversionFailed;
    }
    if (request.uniqueID.isEmpty() || request.moviePath.isEmpty()) {
        ZRLog(QStringLiteral("the conversion request names no movie"));
        return ZRConversionUpdate::ConversionFailed;
    }
    // The ID names the output file and the snippets folder: one plain path
    // component only, so that no request writes or reads outside its folders.
    if (!ZRMovieEditing::isPlainUniqueLibraryID(request.uniqueID)) {
        ZRLog(QStringLiteral("refusing to convert movie <%1>: its ID is no file name").arg(request.uniqueID));
        return ZRConversionUpdate::ConversionFailed;
    }
    m_targetPath = request.exportPath.isEmpty() ? targetPathWithID(request.uniqueID, *extension) : request.exportPath;
    if (m_targetPath.isEmpty()) {
        ZRLog(QStringLiteral("no folder for the conversion of movie <%1>").arg(request.uniqueID));
        return ZRConversionUpdate::ConversionFailed;
    }

    // The open is the wait for loading: a movie (or a member of a sequence) that has
    // not loaded in time fails the conversion rather than being exported in part.
    const double loadingWait = qMax(kLoadingWait, asynchronousLoadingTimeout());
    // The wait applies to each file separately: at 60 seconds, a sequence of three members may
    // take up to 180 seconds to open.
    const std::shared_ptr<ZRPlatformMovie> movie
        = ZRMovieSequencing::retainedCompleteMovieWithPath(request.moviePath, loadingWait);
    if (!movie) {
        ZRLog(QStringLiteral("cannot open <%1> as a whole movie").arg(request.moviePath));
        return ZRConversionUpdate::ConversionFailed;
    }

    ZRDictionary settings;
    if (!request.component.isNil()) {
        settings = request.settings;
        // Settings missing from the request are derived from the movie itself, so this has to
        // follow the open.
        if (settings.isNil())
            settings = ZRMovieConversion::exportSettingsForComponent(*movie, request.component, {}, false);
        if (settings.isNil())
            return ZRConversionUpdate::NoSettings;
    }
    if (!ZRMovieConversion::exportMovieWithEditingSteps(*movie, request.editingSteps, request.snippetsPath,
            request.uniqueID, m_targetPath, request.component, settings,
            [this](double fractionDone) { movieShouldContinueOperation(fractionDone); }))
        return ZRConversionUpdate::ConversionFailed;

    // Success is posted here, after the export has returned true; failures are only returned as
    // codes.
    ZRConversionUpdate::success(m_targetPath, !request.exportPath.isEmpty()).post(request.uniqueID);
    return ZRConversionUpdate::Succeeded;
}

bool ZRMovieConverter::movieShouldContinueOperation(double fractionDone)
{
    // With an interval of 1.0, calls at 0, 0.4 and 1.1 seconds post at 0 and 1.1. The timer
    // restarts at each post, so the next one comes after 2.1.
    if (!m_lastUpdate.isValid() || m_lastUpdate.nsecsElapsed() > m_updateTimeInterval * 1e9) {
        ZRConversionUpdate::progressUpdate(fractionDone, m_targetPath).post(m_conversion.uniqueID);
        m_lastUpdate.start();
    }
    return true;
}
