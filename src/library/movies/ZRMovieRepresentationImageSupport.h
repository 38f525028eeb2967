#pragma once

// What the movie images need of neighbours that are still to come: the image
// folders of the library settings folder, the save-time clean-up of stray image
// files, and the movie's rotation angle and still-image test in their least form.

#include <QSet>
#include <QString>

class ZRMovieRepresentationPrototype;

// The current library's "Cover Images" and "Preview Images" folders: the
// controller's coverImagesPath and posterImagesPath.
QString ZRCoverImagesPath();
QString ZRPosterImagesPath();

// Removes every entry of the folder whose name (without its extension, with
// byBaseName) is none of the IDs, logging "removed stray <kind> <name>" or
// "cannot remove stray <kind> <name>".
void ZRRemoveStrayFiles(const QString& folder, const QSet<QString>& movieIDs, bool byBaseName, const QString& kind);

// The image part of the library save's clean-up: every entry of the cover, then the
// poster images folder whose name without its extension is none of the IDs of the
// movies written is removed ("removed stray cover image <name>" and the like);
// afterwards the user default "Clean Up Cached Images" is removed. Nothing happens
// for an empty ID set (an empty library keeps its images).
void ZRRemoveStrayCoverAndPosterImages(const QSet<QString>& movieIDs);

// The movie's rotation in degrees: its opened movie's angle, else "Angle" of its
// settings, else the angle remembered for its location (the movie's angle()).
int ZRMovieRepresentationAngle(ZRMovieRepresentationPrototype& movie);
// Whether the movie counts as a still image (the movie's isConsideredStillImage()).
bool ZRMovieRepresentationIsConsideredStillImage(ZRMovieRepresentationPrototype& movie);
