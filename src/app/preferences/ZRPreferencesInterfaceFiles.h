#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// The builders of the interface files "Preferences" and "Blacklist".
QList<QObject*> ZRBuildPreferencesInterfaceFile(ZRInterfaceFileOwner* owner);
QList<QObject*> ZRBuildBlacklistInterfaceFile(ZRInterfaceFileOwner* owner);
