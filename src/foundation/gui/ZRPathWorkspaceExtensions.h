#pragma once

// The path operations that need the interface: file icons, the clipboard,
// revealing in the file manager, and moving to the Trash with its fallback alert.
// Main thread only; the icon caches are not locked.

#include <QImage>
#include <QString>

#include <functional>

class QAbstractButton;
class QMessageBox;

// Icons, fitted into 16 x 16 points ------------------------------------------------

// Null when nothing is at the path; an image file's own picture, else the icon of
// its kind.
QImage iconFromPath(const QString& path);
// Through a process-wide cache by path (a null icon is not kept).
QImage cachedIconFromPath(const QString& path);
// The icon of the kind of file that has the extension, cached by extension.
QImage cachedIconFromExtension(const QString& extension);

// The file manager -------------------------------------------------------------

// Shows the item selected in a window of its folder.
void showInFinder(const QString& path);
// Opens the folder itself.
void showContentInFinder(const QString& path);

// The clipboard -------------------------------------------------------------------

// Puts the path on the clipboard as a file URL and as text, or as text only;
// false when there is no clipboard.
bool copyToPasteboardAsURL(const QString& path, bool asURL);

// The Trash ----------------------------------------------------------------------

// Moves the item to the Trash; when that fails, deletes it without asking (the
// flag, or a remembered "Delete If Trashing Fails" answer), keeps it (a remembered
// "Keep If Trashing Fails (Apply To All)"), or asks in an alert, which offers
// "Apply to all" when the flag allows it. True when the item went to the Trash or
// was deleted. Callers of a batch remove the two "Apply To All" answers before it
// starts and when it ends.
bool moveFileToTrashOrDeleteWithoutAsking(const QString& path, bool withoutAsking, bool canApplyToAll);
// Only moves the item to the Trash; false when the Trash refuses it (the item stays).
bool moveFileToTrash(const QString& path);

// Runs the alert and answers the button that was clicked; the default runs it
// modally. Tests answer for the user.
using ZRAlertRunner = std::function<QAbstractButton*(QMessageBox& alert)>;
void setTrashAlertRunner(ZRAlertRunner runner);
// Brings the application forward before the alert; the application controller
// sets it once it stands (until then nothing happens).
void setApplicationActivator(std::function<void()> activator);
