#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// The interface files of metadata editing:
//
//   "Meta"  the info panel (infoWindow, a ZRPropertyEditorPanel) with its chapter
//           selector, the tag tables, the notes, the rating, the image wells, the
//           application pop-up and the batch-rename controls
QList<QObject*> ZRBuildMetaInterfaceFile(ZRInterfaceFileOwner* owner);
void ZRRegisterMetadataInterfaceFiles();
