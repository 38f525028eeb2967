#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// The application's own interface files, registered with ZRInterfaceFile under
// their names when the application controller is made (docs/interface-files.md):
//
//   "MainMenu"    the menu bar with the application's menus and their items
//   "MainWindow"  the main window with the library outline, the browser, the
//                 footer and the player's views (held aside until shown)
//   "Progress"    the modal progress sheet
//   "Preferences" the preferences window (src/app/preferences)
//   "Blacklist"   the sheet that edits the blacklist
//   "IndexImage"  the index-image panel (src/playback)
//   "URL"         the Open URL panel (src/acquisition/opening)
//
// Each builder makes its objects, lays out every view by its frame and mask, names
// each outlet by its object name and answers the top-level objects.
void ZRRegisterApplicationInterfaceFiles();

QList<QObject*> ZRBuildMainMenuInterfaceFile(ZRInterfaceFileOwner* owner);
QList<QObject*> ZRBuildMainWindowInterfaceFile(ZRInterfaceFileOwner* owner);
QList<QObject*> ZRBuildProgressInterfaceFile(ZRInterfaceFileOwner* owner);
