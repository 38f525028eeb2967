/*
 * Gives a button its picture by name and remembers that name in a dynamic property of the button.
 */
#include "app/ZRButtonImage.h"

#include "foundation/gui/ZRImageResources.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QVariant>

namespace {
const char* const kImageNameProperty = "ZRImageName";
} // namespace

void setButtonImageNamed(QAbstractButton* button, const QString& name)
{
    if (!button || buttonImageName(button) == name)
        return;
    // The name is stored before the lookup, so a name without an image is kept while the old icon
    // stays.
    button->setProperty(kImageNameProperty, name);
    const QImage image = ZRImageNamed(name);
    if (!image.isNull())
        button->setIcon(QIcon(QPixmap::fromImage(image)));
}

QString buttonImageName(const QAbstractButton* button)
{
    return button ? button->property(kImageNameProperty).toString() : QString();
}
