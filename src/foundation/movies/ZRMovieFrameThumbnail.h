#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>

// Thumbnails of movie files for the background image loader.

// A frame of the movie file at its preview time (the opened movie's poster time
// when it lies after the start, else a tenth into the movie; the first frame when
// that gives none), scaled to fit the maximum size (never enlarged); a null image
// when the file shows no picture.
// The file is opened privately on the calling thread, so any thread may call it.
QImage ZRMovieFrameThumbnail(const QUrl& fileURL, const QSize& maximumSize, double maximumLoadTime);

// Connects the background image loader's movie thumbnails to the movie layer
// (with the loading time-out of the user defaults, read now). Call on the main
// thread at launch; tests call it to turn movie thumbnails on.
void ZRInstallMovieFrameThumbnailProvider();
