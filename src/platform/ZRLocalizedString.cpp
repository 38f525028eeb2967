/*
 * Looks up English texts in the application's translators and installs the table at most once.
 */
#include "platform/ZRLocalizedString.h"

#include "platform/ZRResources.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

QString ZRLocalizedString(const char* englishText) { return QCoreApplication::translate("Movra", englishText); }

// The temporary UTF-8 bytes live until the inner call has returned its own string.
QString ZRLocalizedString(const QString& englishText) { return ZRLocalizedString(englishText.toUtf8().constData()); }

bool ZRInstallLocalizedStringTable()
{
    static QTranslator* installed = nullptr;
    // The application object must exist first, since it owns the translator. After a failure the
    // pointer stays null, so a later call tries again.
    if (installed || !QCoreApplication::instance())
        return installed != nullptr;
    const QString folder = ZRResourcesPath();
    if (folder.isEmpty())
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(
            QLocale(), QStringLiteral("movra"), QStringLiteral("_"), folder + QStringLiteral("/translations"))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}
