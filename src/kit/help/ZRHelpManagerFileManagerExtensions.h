#pragma once

#include <QString>
#include <QStringList>

// The folder of the given name inside the container's language folder that
// suits the user best: for each preferred language "<language>.lproj" and its
// English name with ".lproj" ("German.lproj"), then "en.lproj" and
// "English.lproj", last the container itself. Null when the name or the
// container is empty, the container is no folder, or no candidate exists.
QString localizedPathToDirectory(const QString& folderName, const QString& containerPath);

// The candidate sub-folder names, in order; made once per process.
const QStringList& localizedDirectoryCandidates();
