/*
 * Rewrites a link handed to the application into a web address and passes it to the main
 * controller to open.
 */
#include "acquisition/opening/ZRURLHandlerCommand.h"

#include "app/ZRMainController.h"

#include <QUrl>

QString ZRURLHandlerCommand::webURLStringForURLString(const QString& text)
{
    const QString lowercase = text.toLower();
    // The prefix is tested in lower case but cut from the original text, so the rest keeps its
    // case.
    if (lowercase.startsWith(QLatin1String("movra")))
        return QStringLiteral("http") + text.mid(5);
    if (lowercase.startsWith(QLatin1String("tessaly")) || lowercase.startsWith(QLatin1String("youtube")))
        return QStringLiteral("http") + text.mid(7);
    return text;
}

ZRValue ZRURLHandlerCommand::performDefaultImplementation()
{
    const QUrl url(webURLStringForURLString(m_directParameter), QUrl::StrictMode);
    ZRMainController* controller = ZRMainController::defaultController();
    // Plain text such as "a.mp4" is a valid relative URL, so the scheme is tested too.
    if (controller && url.isValid() && !url.scheme().isEmpty())
        controller->openMoviesAfterDelay({ url });
    return ZRValue();
}
