// Linked into every test program of this folder. The offscreen platform warns at
// each change of a window's opacity and at each raise, which these tests do by the
// dozen; those warnings are dropped, every other message goes on as before.

#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;

void dropUnsupportedPlatformFeatureWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

const bool installed = [] {
    previousHandler = qInstallMessageHandler(dropUnsupportedPlatformFeatureWarnings);
    return true;
}();

} // namespace
