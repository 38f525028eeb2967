#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// The interface file "Smart": the smart playlist editor (smartPlaylistPanel, a
// ZRSmartPlaylistPanel). At the top the chapter selector and the match-mode
// pop-up; the chapter "Criteria" holds the rule table (smartPlaylistTagList,
// columns "Enabled", "Tag" at 1, "ChooseTag", "Action", a gap, "Value" at 5,
// "ChooseValue") with its add and delete buttons and explanation, and the name,
// rating, duration, date-added and last-playback criteria; the chapter
// "Subdivision" the mode, the subdividing tag names with their explanation, and the
// three option pop-ups. At the bottom the flatten switch, the criterion warning,
// Cancel and OK. Every pop-up keeps the codes as its items' data.
QList<QObject*> ZRBuildSmartInterfaceFile(ZRInterfaceFileOwner* owner);
void ZRRegisterSmartPlaylistInterfaceFile();
