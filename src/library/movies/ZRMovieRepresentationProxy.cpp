/*
 * Makes plain proxies through the shared makeFor template and answers key-value reads on them with
 * a logged nil.
 */
#include "library/movies/ZRMovieRepresentationProxy.h"

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRLog.h"

#include <QApplication>

std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationProxy::initWithOriginal(
    const std::shared_ptr<ZRMovieRepresentationPrototype>& original)
{
    return makeFor<ZRMovieRepresentationProxy>(original);
}

ZRValue ZRMovieRepresentationProxy::objectForKey(const QString& key)
{
    ZRLog(QStringLiteral("attempted to request [ZRMovieRepresentationProxy objectForKey: %1]: %2")
              .arg(key, ZRCallStackDescription()));
    // Under a bare QCoreApplication, or with no application object, the cast gives null and only
    // the log is written.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
    return {};
}
