#include "app/ZRButtonImage.h"

#include "platform/ZRResources.h"

#include <QAbstractButton>
#include <QIcon>
#include <QVariant>

namespace {
const char* const kImageNameProperty = "ZRImageName";
} // namespace

void setButtonImageNamed(QAbstractButton* button, const QString& name)
{
    if (!button || buttonImageName(button) == name)
        return;
    button->setProperty(kImageNameProperty, name);
    QString path = ZRPathForResource(name, QStringLiteral("svg"));
    if (path.isEmpty())
        path = ZRPathForResource(name, QStringLiteral("png"));
    if (!path.isEmpty())
        button->setIcon(QIcon(path));
}

QString buttonImageName(const QAbstractButton* button)
{
    return button ? button->property(kImageNameProperty).toString() : QString();
}
