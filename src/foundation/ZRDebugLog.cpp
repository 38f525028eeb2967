/*
 * Asks the user default anew for each message, and passes the prefixed text to the log only when
 * it is on.
 */
#include "foundation/ZRDebugLog.h"

#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

bool ZRDebugLogIsOn()
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ZRDebugLog"));
}

bool ZRDebugLog(const QString& message)
{
    if (!ZRDebugLogIsOn())
        return false;
    ZRLog(QStringLiteral("[Movra Debug Log] ") + message);
    return true;
}
