#pragma once

// Path strings are the currency of the library: movie files, library folders,
// settings folders and the blacklist are all handled as paths. These are the
// path and file operations of the string extension; each takes the path it works
// on first. Paths are compared exactly, with case: distinct files on this
// platform's file systems may differ in case only.
//
// The operations that need the interface (icons, the clipboard, revealing in the
// file manager, the Trash with its alert) are in foundation/gui/ZRPathWorkspaceExtensions.h.

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Path strings ------------------------------------------------------------------

// "/a/b.mov" -> "b.mov"; trailing "/" ignored; "/" stays "/".
QString lastPathComponent(const QString& path);
QString stringByDeletingLastPathComponent(const QString& path);
// The text after the last "." of the last component; none for ".hidden" or "name.".
QString pathExtension(const QString& path);
QString stringByDeletingPathExtension(const QString& path);
QString stringByAppendingPathComponent(const QString& path, const QString& component);
// "~" and "~/..." become the home folder; other paths stay.
QString stringByExpandingTildeInPath(const QString& path);
// The home folder and paths inside it become "~"-paths, as stored paths are kept.
QString stringByAbbreviatingWithTildeInPath(const QString& path);
// The same with the home folder given (QDir::homePath), for callers that abbreviate
// many paths at once.
QString stringByAbbreviatingWithTildeInPath(const QString& path, const QString& home);
// Whether anything (also a dangling symbolic link) is at the path.
bool fileExistsAtPath(const QString& path);

// Comparing and nesting --------------------------------------------------------

// Exact equality; false when the other path is null.
bool isEqualToPath(const QString& path, const QString& otherPath);
// Equal to the folder or inside it, by whole components.
bool isEqualToOrChildOfPath(const QString& path, const QString& folder);
bool isEqualToOrChildOrParentOfPath(const QString& path, const QString& otherPath);
// Whether the path is the folder's text followed by the relative path's, tested
// without joining them.
bool isPathJoinedFrom(QStringView path, QStringView folder, QStringView relativePath);

// Volumes -------------------------------------------------------------------------

// The mount point of the path's volume: the mounted file system (other than "/")
// that holds it; for a path of removable media that is not mounted now, the folder
// it would be mounted at (/media/<user>/<name>, /media/<name>, /run/media/<user>/<name>,
// /mnt/<name>); otherwise "/".
QString volumePath(const QString& path);
// Whether the path's volume is mounted now ("/" always is).
bool isVolumeOfPathMounted(const QString& path);

// Readable paths -----------------------------------------------------------------

// The display components of the path, starting with its volume's name, relative to
// the base path when one is given (see the source for the rules).
QStringList pathComponentsRelativeToPath(const QString& path, const QString& basePath, bool includeFileName,
    bool useFallback = false, bool* didUseFallback = nullptr);
// The components joined by " ▸ ", with availability " — Not found" (volume mounted)
// or " — Currently not available" (volume missing) for a path that cannot be shown.
QString readablePathRepresentationRelativeToPath(const QString& path, const QString& basePath, bool includeFileName,
    bool indicateAvailability);
QString readablePathRepresentationIndicatingAvailability(const QString& path, bool indicateAvailability);
QString readablePathRepresentation(const QString& path);

// Folders ----------------------------------------------------------------------

// True when the path ("~" expanded) is a folder or could be made, with its parents.
bool checkFolderPathAndCreateIfNecessary(const QString& path);
// Removes a folder that holds nothing but the junk files other systems leave
// (".DS_Store", "._*", "Icon\r", ".directory"), with them; true when removed.
// Folders with any other entry, hidden or not, stay.
bool removeFolderIfVirtuallyEmpty(const QString& path);
// Whether the movie layer can open the file (a plain file with sound or pictures,
// opened within the loading time-out).
bool isMoviePath(const QString& path);
// Replaces that test (tests; an empty function restores it).
using ZRMoviePathTester = std::function<bool(const QString& path)>;
void setMoviePathTester(ZRMoviePathTester tester);

// Files ---------------------------------------------------------------------------

std::optional<ZRDate> creationDateFromPath(const QString& path);
std::optional<ZRDate> modificationDateFromPath(const QString& path);
// Hands out the file's modification date; true when it equals the given one.
bool hasModificationDate(const QString& path, const std::optional<ZRDate>& date, std::optional<ZRDate>* actualDate = nullptr);
// Files here carry no type and creator codes: both answer the empty text.
QString fileTypeFromPath(const QString& path);
QString fileCreatorFromPath(const QString& path);
// "'MooV'" -> "MooV"; anything else unchanged.
QString stringByRemovingHFSTypeDelimiters(const QString& code);
// The last component, without its extension unless "Show File Extensions" is on.
QString displayFileName(const QString& path);
// A form of the name that can be used as a file name (see the source).
QString cleanFileName(const QString& name);
// The path itself when nothing is there, else the first free variant "name 1.ext",
// "name 2.ext", ...; the current path (a file's own path) counts as free and sets
// the match flag. Null when all 999999 are taken.
QString availablePathWithCurrentPath(const QString& path, const QString& currentPath, bool* isMatch = nullptr);
QString availablePath(const QString& path);
// Renames the item in its folder; refuses names with "/" or NUL, "." and "..", and
// never replaces an existing item.
bool setFileName(const QString& path, const QString& newName);

// Extended attributes -------------------------------------------------------------

bool setDataForExtendedFileAttribute(const QString& path, const QByteArray& data, const QString& name);
// Null for a missing file, name or attribute, and for an empty attribute.
QByteArray dataForExtendedFileAttribute(const QString& path, const QString& name);
// The value as a binary property list.
bool setValueForExtendedFileAttribute(const QString& path, const ZRValue& value, const QString& name);
ZRValue valueForExtendedFileAttribute(const QString& path, const QString& name);
// The file's comment ("user.xdg.comment", UTF-8, shown by file managers).
// False for a null comment.
bool setSpotlightComment(const QString& path, const QString& comment);
QString spotlightComment(const QString& path);
// The web address a download came from ("user.xdg.origin.url"); with the flag, the
// comment is set to it first. False for an empty address.
bool setSourceURLString(const QString& path, const QString& urlString, bool alsoSetSpotlightComment);
QString sourceURLString(const QString& path);
// The file manager's tags ("user.xdg.tags", comma-separated), trimmed, empty ones left out.
QStringList fileBrowserTagNames(const QString& path);
