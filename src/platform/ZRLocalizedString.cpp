#include "platform/ZRLocalizedString.h"

#include <QCoreApplication>

QString ZRLocalizedString(const char* englishText)
{
    return QCoreApplication::translate("Movra", englishText);
}

QString ZRLocalizedString(const QString& englishText)
{
    return ZRLocalizedString(englishText.toUtf8().constData());
}
