#pragma once

#include <QString>
#include <QStringList>

// A movie sequence: a package folder whose movie files play one after the other as
// one movie. The folder is all there is; nothing of the sequence's own is stored
// inside it. The merge action makes such folders with the extension "mseq"; the
// split action takes them apart.
class ZRMovieSequencePackage {
public:
    // The extension the merge action gives new packages.
    static QString pathExtension() { return QStringLiteral("mseq"); }

    // True for a folder that is a package (so not "AVCHD" or "BDMV" while "Ignore
    // AVCHD Bundles" is on) whose name ends, in any case, with ".mseq",
    // ".moviesequence", ".mms" or ".tms" and is not taboo (not hidden, say).
    static bool isSequencePackagePath(const QString& path);

    // The members in play order: the entries directly inside the folder that the
    // import filter lets pass (no whitelist or blacklist; negligible and taboo names
    // such as ".DS_Store" or subtitle files stay out) and that are not folders,
    // ordered by name as the file browser orders them ("Part 2" before "Part 10").
    // Empty when the path is no sequence package or holds no member.
    static QStringList memberPaths(const QString& path);
};
