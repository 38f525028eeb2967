#pragma once

#include "platform/values/ZRValue.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;
class QObject;

// The drag type of library items dragged inside the application. The items stay in
// the process (in the fields below); the type's data is "<process id>:<drag
// serial>", a new serial for every drag, so that a drag from another process, an
// offer of the type without that data or the leftovers of an earlier drag never pass
// for the items of the drag going on now.
QString ZRInternalPasteboardType();

// The drag types the library outline, the group list and the grid accept, in this
// order: the internal type, file names (text/uri-list), promised files (the
// desktop's Direct Save offer), URLs and iTunes track drags.
QStringList ZRLibraryDragTypes();

// The type of iTunes track drags: a property list whose "Tracks" record holds one
// record per track with its "Location" URL string.
QString ZRITunesTrackPasteboardType();

// Puts the items on the drag data with their source view: the file paths of every
// movie among them (containers' raw children included; movies without a path are
// skipped) go along as text/uri-list, the items and the source are kept as the
// process's current drag under a new serial, and the internal type carries it.
void setLibraryItems(QMimeData* pasteboard, const ZRArray& items, QObject* source);

// The items of this process's current drag when the data carries its process id and
// serial; nil for any other drag (it comes from outside).
ZRArray libraryItems(const QMimeData* pasteboard);

// The current drag's fields: its source view, its items (nil once dropped), and
// dropping the items (each drag source does when its drag ends).
QObject* lastDraggedLibraryItemsSource();
ZRArray cachedDraggedLibraryItems();
void invalidateDraggedLibraryItemsCache();

// What a drop from outside brings:
// - the file URLs of its text/uri-list, in order;
// - its first http or https URL (of text/uri-list, else of text/x-moz-url); a URL of
//   another scheme is logged and skipped;
// - the file URLs of an iTunes track drag's "Location" entries (other schemes are
//   skipped);
// - whether it offers promised files. Qt cannot receive them (see docs/drag-and-drop.md):
//   a drop that offers nothing else is refused.
QList<QUrl> ZRDroppedFileURLs(const QMimeData* pasteboard);
QUrl ZRDroppedWebURL(const QMimeData* pasteboard);
QList<QUrl> ZRDroppedITunesTrackURLs(const QMimeData* pasteboard);
bool ZRDropOffersPromisedFiles(const QMimeData* pasteboard);
// Whether the drop from outside offers any type the library takes.
bool ZRDropOffersLibraryTypes(const QMimeData* pasteboard);

// The drop action a target of ours answers for an operation (a Qt drop action):
// drags offer copy only, so that no other application (a file manager) ever moves a
// library movie's file; our targets do what the operation says and report it as
// copy when the drag does not offer it.
Qt::DropAction ZRDropActionForOperation(int operation, Qt::DropActions offered);
