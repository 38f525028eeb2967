#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// The interface files of metadata editing:
//
//   "Meta"  the info panel (infoWindow, a ZRPropertyEditorPanel) with its chapter
//           selector, the tag tables, the notes, the rating, the image wells, the
//           application pop-up and the batch-rename controls
//   "NewTagValue"  the new-values sheet of a tag row (infoNewTagPanel): its title
//           (infoNewTagTitleField), the values (infoNewTagTokenField), Cancel and
//           Add (infoNewTagOKButton, enabled while there are values)
QList<QObject*> ZRBuildMetaInterfaceFile(ZRInterfaceFileOwner* owner);
QList<QObject*> ZRBuildNewTagValueInterfaceFile(ZRInterfaceFileOwner* owner);
void ZRRegisterMetadataInterfaceFiles();
