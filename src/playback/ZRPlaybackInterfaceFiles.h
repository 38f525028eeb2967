#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// The player's interface files:
//
//   "DedicatedPlayer"  the dedicated player window: its player container above the
//                      footer with the status line
//   "Time"             the "Jump to Time" panel: a time field, a confirming button
//                      (tag 0) and a cancelling one (tag -1)
QList<QObject*> ZRBuildDedicatedPlayerInterfaceFile(ZRInterfaceFileOwner* owner);
QList<QObject*> ZRBuildTimeInterfaceFile(ZRInterfaceFileOwner* owner);
void ZRRegisterPlaybackInterfaceFiles();
