#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ZRPlatformMovie;

// Opens any movie path, a plain file or a sequence package, as one movie. The
// application opens library movies through it and the helper tools the movies
// they convert and inspect, so all three open the same paths the same way.
//
// Each operation answers a new movie that the caller owns, or null. The movies
// they make (the sequence and its members) come from the factory, so that a
// subclass of the movie gets instances of itself; the templates below do that.
class ZRMovieSequencing {
public:
    using MovieFactory = std::function<std::shared_ptr<ZRPlatformMovie>()>;

    // The movie of a plain file, or, when sequences are accepted, of a sequence
    // package. A package that is no sequence (an "AVCHD" folder) gives null.
    // Members of a sequence are always opened synchronously.
    static std::shared_ptr<ZRPlatformMovie> retainedMovieWithPath(
        const QString& path, bool openAsynchronously, bool acceptSequence, const MovieFactory& factory = {});
    // The movie of one file (aliases resolved), or null when it cannot be opened
    // within the maximum load time (seconds; zero or negative: the loading
    // time-out). The movie layer opens synchronously, so the answer is a completely
    // loaded movie however it was asked for.
    static std::shared_ptr<ZRPlatformMovie> retainedNonSequenceMovieWithPath(
        const QString& path, bool openAsynchronously, double maximumLoadTime, const MovieFactory& factory = {});
    // The whole movie of a plain file or of a sequence package, for work that must
    // not pass a part for the whole (a conversion, whose output may replace the
    // original): the file, or every member of the package, opened within the
    // maximum load time (seconds; zero or negative: the loading time-out). Null
    // when any of them does not open, where a sequence would leave it out.
    static std::shared_ptr<ZRPlatformMovie> retainedCompleteMovieWithPath(
        const QString& path, double maximumLoadTime, const MovieFactory& factory = {});
    // One editable movie of the files appended in the order given: the time scale
    // of the first file that opens, and every picture at the size of the first
    // picture track found. Files that do not open are left out; null when none does.
    static std::shared_ptr<ZRPlatformMovie> retainedMovieSequenceWithFiles(
        const QStringList& paths, const MovieFactory& factory = {});

    template <class Movie>
    static std::shared_ptr<Movie> retainedMovieWithPath(
        const QString& path, bool openAsynchronously, bool acceptSequence)
    {
        return std::static_pointer_cast<Movie>(
            retainedMovieWithPath(path, openAsynchronously, acceptSequence, factoryOf<Movie>()));
    }
    template <class Movie>
    static std::shared_ptr<Movie> retainedNonSequenceMovieWithPath(
        const QString& path, bool openAsynchronously, double maximumLoadTime)
    {
        return std::static_pointer_cast<Movie>(
            retainedNonSequenceMovieWithPath(path, openAsynchronously, maximumLoadTime, factoryOf<Movie>()));
    }
    template <class Movie> static std::shared_ptr<Movie> retainedMovieSequenceWithFiles(const QStringList& paths)
    {
        return std::static_pointer_cast<Movie>(retainedMovieSequenceWithFiles(paths, factoryOf<Movie>()));
    }

private:
    static std::shared_ptr<ZRPlatformMovie> sequenceWithFiles(
        const QStringList& paths, double maximumLoadTime, bool everyFile, const MovieFactory& factory);
    template <class Movie> static MovieFactory factoryOf()
    {
        return [] { return std::static_pointer_cast<ZRPlatformMovie>(std::make_shared<Movie>()); };
    }
};
