#pragma once

#include <QString>

#include <memory>

class ZRMovieRepresentationOriginal;
struct ZRConversionUpdate;

// What the one ending of a movie's conversion does (its order already dropped):
// a failure is reported; an export is tagged with the movie's web origin; a
// conversion's file replaces the movie's own, which goes to the Trash only once
// the new file is in place, and stays where it is when the Trash refuses it.
class ZRConversionResult {
public:
    static void apply(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const ZRConversionUpdate& ending);

private:
    static void reportFailure(ZRMovieRepresentationOriginal& movie, int reason);
    static void replaceMovieFile(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const QString& newPath);
    // Moves the converted file next to the old one (as "<old name>.<new
    // extension>", made unique); when that fails the library puts it where it
    // belongs. Answers the file's final path, or null while it is still in the
    // Conversions folder.
    static QString moveConvertedFileInPlace(
        const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const QString& newPath, const QString& target);
    static void forgetEditsMadeIntoTheFile(ZRMovieRepresentationOriginal& movie, const QString& extension);
};
