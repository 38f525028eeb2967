#pragma once

// Gathering what is to be opened or added into a list of URLs (the list the
// operations append to): files and folders become file URLs and, when asked, the
// library items they stand for; other URLs pass the checks of web pages.

#include "platform/values/ZRValue.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// The paths (or names inside the base folder) in the order of ZRSortStrings. A
// folder that is no package is walked: with a collection list it becomes a new
// container {"Type": "Container", "Name": its name} holding, in order, the movies
// of its files and the containers of its subfolders (a container left empty is
// dropped); without one, its files are flattened into the URL list. Every file
// (or package) is appended as a file URL and, with a collection list, as a new
// movie. At the top (no base folder) any path that is no taboo name, network or
// system path is taken; inside a folder a name must also pass the blacklist and
// the whitelist. A folder reached again through a link inside itself is skipped.
// Answers whether any file was added.
bool addMovieURLsFromPaths(
    QList<QUrl>& urls, const QStringList& paths, const QString& basePath, ZRArray* collectLibraryItems);

// File URLs as their paths alone; other URLs are appended, unless they are
// video-site pages while "ZRWebMovieLoading: General" is off (those are refused,
// and one alert on the next pass of the event loop says so), and image-hosting
// thumbnails become their full-size pictures. Answers whether any URL was added.
bool addMovieURLs(QList<QUrl>& urls, const QList<QUrl>& given);
