#pragma once

#include "platform/movie/ZRMovieTime.h"
#include "platform/movie/ZRMovieTimeRange.h"
#include "platform/values/ZRValue.h"

#include <QString>

class ZRPlatformMovie;

// One recorded editing step: a record of the form described below.
using ZREditingStep = ZRDictionary;

// Edits of an opened movie and the replay of a movie's recorded "Editing Steps".
// Edits are never written into movie files: the steps are kept with the movie's
// settings and replayed whenever the movie is opened for playback or conversion.
//
// A step record has "Action" ("Set Angle", "Set Visible Area", "Set Aspect Ratio",
// "Trim", "Delete", "Cut", "Paste") and the keys its action needs: "Angle"
// (degrees), "Area" (a visible area {"x", "y", "w", "h"}: fractions of the shown
// picture, y and h from the bottom), "Ratio" (shown height / width), "Range" (the
// text form of a time range) and, for "Paste", "Movie Snippet" (the name of a movie
// file in <snippets path>/<unique library ID>/).
class ZRMovieEditing {
public:
    // YES when the movie is editable afterwards.
    static bool makeEditable(ZRPlatformMovie& movie);
    // Rotates the visual tracks from the current angle to the new one (normalised into
    // 0...359 and reported through resultingAngle). NO when the angles are equal.
    static bool setAngle(ZRPlatformMovie& movie, int newAngle, int currentAngle, int* resultingAngle = nullptr);
    // Crops every visual track to the area, which is given in the shown orientation
    // (after the current angle); crops inside an earlier crop. An area without width
    // or height (or less than a pixel of a track) counts as the whole picture.
    static bool setVisibleArea(ZRPlatformMovie& movie, const ZRDictionary& area, int currentAngle);
    // Scales every visual track vertically so that the shown picture has the ratio.
    static bool setAspectRatio(ZRPlatformMovie& movie, float ratio, int currentAngle);
    static bool hasSelection(const ZRPlatformMovie* movie);
    // Keeps only the range; a range that ends past the movie's end is clamped to it.
    static bool trimToTimeRange(ZRPlatformMovie& movie, const ZRMovieTimeRange& range);
    static bool deleteTimeRange(ZRPlatformMovie& movie, const ZRMovieTimeRange& range);
    // Inserts the whole of another movie at the time.
    static bool pasteMovie(ZRPlatformMovie& movie, const ZRPlatformMovie& pasted, const ZRMovieTime& time);
    // Inserts the movie file <snippets path>/<unique ID>/<name> at the time.
    static bool pasteMovieFromSnippet(ZRPlatformMovie& movie, const QString& snippetName, const QString& snippetsPath,
        const QString& uniqueLibraryID, const ZRMovieTime& time);

    // Whether a unique library ID may name a file or folder: one path component of
    // letters, digits, ".", "_", ":" and "-", not starting with "." (UUIDs and the
    // derived IDs). IDs come from library files, so nothing else is joined to a path.
    static bool isPlainUniqueLibraryID(const QString& uniqueLibraryID);
    // Where a movie's snippets live, or "" when the unique ID is not a plain ID.
    static QString snippetFolderPath(const QString& snippetsPath, const QString& uniqueLibraryID);
    // The path of a snippet, or "" unless the name is "Snippet " followed by a UUID
    // (optionally a numbered variant " <n>" and an extension).
    static QString snippetPath(const QString& snippetsPath, const QString& uniqueLibraryID, const QString& snippetName);
    // Renders the movie into a new snippet file of the movie with the unique ID (its
    // folder made when missing): "Snippet " followed by a new UUID, made unique in
    // the folder. Answers the file's name, or "" when nothing was written (the
    // reason goes to the error).
    static QString writeMovieSnippet(ZRPlatformMovie& movie, const QString& snippetsPath,
        const QString& uniqueLibraryID, QString* error = nullptr);
    // Removes the snippet folder of the movie with the unique ID; true when it is
    // gone (or never was).
    static bool removeMovieSnippets(const QString& snippetsPath, const QString& uniqueLibraryID);

    // Replays the steps in order, starting at angle 0. A step that fails is logged
    // and the steps after it still run; the answer is NO when any step failed.
    // Steps without the key they need, and unknown actions, are skipped. A "Cut"
    // without duration (a cut with nothing selected) is nothing to do.
    static bool performEditingSteps(
        ZRPlatformMovie& movie, const ZRArray& steps, const QString& snippetsPath, const QString& uniqueLibraryID);
};
