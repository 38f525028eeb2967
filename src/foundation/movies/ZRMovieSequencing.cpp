#include "foundation/movies/ZRMovieSequencing.h"

#include "foundation/movies/ZRMovieEditing.h"
#include "foundation/movies/ZRMovieSequencePackage.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "platform/movie/ZRPlatformMovie.h"

#include <optional>

namespace {

std::shared_ptr<ZRPlatformMovie> madeMovie(const ZRMovieSequencing::MovieFactory& factory)
{
    return factory ? factory() : std::make_shared<ZRPlatformMovie>();
}

} // namespace

std::shared_ptr<ZRPlatformMovie> ZRMovieSequencing::retainedMovieWithPath(
    const QString& path, bool openAsynchronously, bool acceptSequence, const MovieFactory& factory)
{
    if (!isPackagePath(path))
        return retainedNonSequenceMovieWithPath(path, openAsynchronously, -1.0, factory);
    if (!acceptSequence)
        return nullptr;
    // Packages that are no sequence (camera bundles) and taboo names answer no
    // members, as does a sequence without any.
    const QStringList members = ZRMovieSequencePackage::memberPaths(path);
    if (members.isEmpty())
        return nullptr;
    return retainedMovieSequenceWithFiles(members, factory);
}

std::shared_ptr<ZRPlatformMovie> ZRMovieSequencing::retainedNonSequenceMovieWithPath(
    const QString& path, bool openAsynchronously, double maximumLoadTime, const MovieFactory& factory)
{
    Q_UNUSED(openAsynchronously)
    if (path.isEmpty())
        return nullptr;
    // The movie layer opens synchronously: it reads the header and stream
    // information and then answers a completely loaded movie, or fails. The wait
    // for loading is that open, bounded by the time-out, so an asynchronous open
    // answers a loaded movie too, and a file that does not load in time gives
    // null (nothing of it has loaded that could be played).
    const double timeout = maximumLoadTime > 0 ? maximumLoadTime : asynchronousLoadingTimeout();
    std::shared_ptr<ZRPlatformMovie> movie = madeMovie(factory);
    if (!movie || !movie->openFile(stringByResolvingAliasesInPath(path), timeout))
        return nullptr;
    return movie;
}

std::shared_ptr<ZRPlatformMovie> ZRMovieSequencing::retainedCompleteMovieWithPath(
    const QString& path, double maximumLoadTime, const MovieFactory& factory)
{
    if (!isPackagePath(path))
        return retainedNonSequenceMovieWithPath(path, false, maximumLoadTime, factory);
    const QStringList members = ZRMovieSequencePackage::memberPaths(path);
    if (members.isEmpty())
        return nullptr;
    return sequenceWithFiles(members, maximumLoadTime, true, factory);
}

std::shared_ptr<ZRPlatformMovie> ZRMovieSequencing::retainedMovieSequenceWithFiles(
    const QStringList& paths, const MovieFactory& factory)
{
    return sequenceWithFiles(paths, -1.0, false, factory);
}

std::shared_ptr<ZRPlatformMovie> ZRMovieSequencing::sequenceWithFiles(
    const QStringList& paths, double maximumLoadTime, bool everyFile, const MovieFactory& factory)
{
    std::shared_ptr<ZRPlatformMovie> sequence = madeMovie(factory);
    if (!sequence || !ZRMovieEditing::makeEditable(*sequence))
        return nullptr;

    std::optional<QSizeF> unifiedSize;
    bool haveTimeScale = false;
    for (const QString& path : paths) {
        const std::shared_ptr<ZRPlatformMovie> member
            = retainedNonSequenceMovieWithPath(path, false, maximumLoadTime, factory);
        if (!member && everyFile)
            return nullptr;
        if (!member)
            continue;
        // The first picture track found sets the size of all pictures; the other
        // tracks of the member that has it stay as they are.
        if (ZRMovieEditing::makeEditable(*member)) {
            for (qsizetype i = 0; i < member->tracks().size(); ++i) {
                if (!member->tracks()[i].isVisual())
                    continue;
                if (!unifiedSize) {
                    unifiedSize = member->tracks()[i].dimensions;
                    break;
                }
                member->setTrackDimensions(i, *unifiedSize);
            }
        }
        if (!haveTimeScale && member->timeScale() > 0) {
            haveTimeScale = true;
            sequence->setTimeScale(member->timeScale());
        }
        member->setCurrentTime(ZRMovieTime::make(0, member->timeScale()));
        sequence->insertSegment(*member, { member->currentTime(), member->duration() }, sequence->duration());
    }
    if (!haveTimeScale)
        return nullptr;
    sequence->setCurrentTime(ZRMovieTime::make(0, sequence->timeScale()));
    return sequence;
}
