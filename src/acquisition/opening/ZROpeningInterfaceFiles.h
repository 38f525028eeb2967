#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// The interface file of opening:
//
//   "URL"  the Open URL panel (openURLPanel): a text area for one URL per line
//          (openURLTextView), Cancel and Open (openURLOKButton, the default)
QList<QObject*> ZRBuildURLInterfaceFile(ZRInterfaceFileOwner* owner);
void ZRRegisterOpeningInterfaceFiles();
