#pragma once

// The rules by which all three programs decide which file names and paths can
// belong to a movie library: negligible and taboo names, network and system paths,
// the user's whitelist and blacklist, packages and aliases, and the import filter
// that combines them. Each function takes the name or path it tests first.
//
// On this platform an alias is a symbolic link, and a package is a folder that
// the system treats as one document: a movie sequence (".mseq", ".moviesequence",
// ".mms", ".tms") or a camera bundle ("AVCHD", "BDMV").

#include <QString>

// Names -----------------------------------------------------------------------

// Begins with "."; is "_ds_store", "desktop db" or "desktop df"; ends with "\r".
bool isNegligibleLowercaseFileName(const QString& lowercaseName);
bool isNegligibleFileName(const QString& name);
// True for a negligible last path component or a taboo suffix (".library",
// ".libraryindex", ".movralibrary", ".tessalylibrary", ".srt", ".sub"); the flag is
// then left as it was. Otherwise false, and the flag (when given) tells whether the
// name ends with a movie-sequence suffix.
bool isTabooFileNameOrSequence(const QString& nameOrPath, bool* isSequence = nullptr);

// Paths -----------------------------------------------------------------------

// "Network", "Network/", "/Network", "/Network/" exactly.
bool isNetworkPath(const QString& path);
// The system's own folders (only the folders themselves, compared exactly).
bool isTabooSystemPath(const QString& path);
// The "Whitelist" of extensions and patterns; every name passes an empty one.
bool isWhitelistedFileName(const QString& name);
// The "Blacklist" of paths and patterns ("~" expanded), compared with case.
bool isBlacklistedPath(const QString& path);
bool isFolderPath(const QString& path);
// With "Ignore AVCHD Bundles" on, folders named "AVCHD" and "BDMV" are plain folders.
bool isPackagePath(const QString& path);

// Aliases (symbolic links) -------------------------------------------------------

bool isAliasPath(const QString& path);
// The final target of the alias, following chains; a null string when the path is
// no alias or its target is missing or part of a loop.
QString resolvedAliasPathOrNil(const QString& path, bool* isDirectory = nullptr);
// Resolves aliases component by component; a relative path, or one without
// aliases, is answered unchanged.
QString stringByResolvingAliasesInPath(const QString& path);
QString stringByExpandingTildeAndResolvingAliasesInPath(const QString& path);

// The import filter ---------------------------------------------------------------

// The full path of a name found in a folder listing (base path may be empty) when
// it may enter the library, else a null string; see the source for the order.
QString itemPathWithBasePath(const QString& name, const QString& basePath, bool* isSequence, bool checkWhitelist,
    bool checkBlacklist);

// Text ------------------------------------------------------------------------

// Without leading and trailing white space and newlines.
QString trimmedString(const QString& text);
// The wildcard match of names and paths: without "*" the whole text must equal the
// pattern; with "*" the pieces between the asterisks must appear in order (first
// piece as prefix, last as suffix, each piece trimmed), both sides brought to
// precomposed form. Case is ignored unless asked for (paths are compared with it).
bool matchesQuery(const QString& text, const QString& pattern, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

// Movies ----------------------------------------------------------------------

// How long a movie may take to load, in seconds: "Asynchronous Movie Loading
// Timeout" of the application's own domain when above 0.099, else 10; read once per
// process so the helper tools use the value the user set for the application.
double asynchronousLoadingTimeout();
// Forgets the value read (tests).
void resetAsynchronousLoadingTimeoutForTesting();
