#pragma once

#include <QList>

class QObject;
class ZRInterfaceFileOwner;

// "AutoTagName": the sheet that asks for another search name when the product
// search found nothing (infoAutoTagNewNamePanel, white): the name
// (infoAutoTagNewNameField), the explanation below it
// (infoAutoTagNewNameExplanationField), the check box that makes the name the
// movie's (infoAutoTagNewNameAdoptSwitch), Cancel and Search.
QList<QObject*> ZRBuildAutoTagNameInterfaceFile(ZRInterfaceFileOwner* owner);
void ZRRegisterAutoTagInterfaceFile();
