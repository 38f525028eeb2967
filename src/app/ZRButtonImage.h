#pragma once

#include <QString>

class QAbstractButton;

// The named images of the main window's buttons ("ZRListVisible", "ZRCropOn", ...).
// A button keeps the name of the image it shows; the picture is the resource image
// of that name (ZRImageNamed).
void setButtonImageNamed(QAbstractButton* button, const QString& name);
QString buttonImageName(const QAbstractButton* button);
