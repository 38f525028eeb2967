/*
 * Carries a conversion's progress and ending as the user info of a distributed notification. The
 * sender builds an update with one of the three factories and posts it; the receiver rebuilds it
 * with fromUserInfo(). The kind is not sent as such but follows from which keys are present, so
 * userInfo() and fromUserInfo() must change together.
 */
#include "foundation/movies/ZRConversionUpdate.h"

#include "platform/ZRDistributedNotificationCenter.h"

const QString ZRConversionUpdate::notificationName = QStringLiteral("com.orbitfold.Movie Conversion: Update");
const QString ZRConversionUpdate::progressKey = QStringLiteral("Progress");
const QString ZRConversionUpdate::pathKey = QStringLiteral("Path");
const QString ZRConversionUpdate::exportedKey = QStringLiteral("Exported");
const QString ZRConversionUpdate::errorKey = QStringLiteral("Error");
const QString ZRConversionUpdate::reasonKey = QStringLiteral("Reason");
const QString ZRConversionUpdate::failedText = QStringLiteral("Failed");

std::optional<int> ZRConversionUpdate::resultForExitStatus(int exitStatus)
{
    if (exitStatus == Succeeded)
        return Succeeded;
    // An exit status keeps only the low eight bits, so a negative code arrives as the code plus
    // 256: 254 - 256 gives -2 again. A status of 1 or 252 gives nothing.
    if (exitStatus >= 253 && exitStatus <= 255)
        return exitStatus - 256;
    return std::nullopt;
}

ZRConversionUpdate ZRConversionUpdate::progressUpdate(double fraction, const QString& path)
{
    ZRConversionUpdate update;
    update.kind = Kind::Progress;
    update.progress = fraction;
    update.path = path;
    return update;
}

ZRConversionUpdate ZRConversionUpdate::success(const QString& path, bool exported)
{
    ZRConversionUpdate update;
    update.kind = Kind::Success;
    update.path = path;
    update.exported = exported;
    return update;
}

ZRConversionUpdate ZRConversionUpdate::failure(int result)
{
    ZRConversionUpdate update;
    update.kind = Kind::Failure;
    update.reason = result;
    return update;
}

ZRDictionary ZRConversionUpdate::userInfo() const
{
    switch (kind) {
    case Kind::Progress:
        return ZRDictionary { { progressKey, progress }, { pathKey, path } };
    case Kind::Success:
        return ZRDictionary { { pathKey, path }, { exportedKey, exported } };
    case Kind::Failure:
        return ZRDictionary { { errorKey, failedText }, { reasonKey, QString::number(reason) } };
    }
    // Reached only when kind holds none of the three enumerators.
    return {};
}

std::optional<ZRConversionUpdate> ZRConversionUpdate::fromUserInfo(const ZRDictionary& userInfo)
{
    if (userInfo.isNil())
        return std::nullopt;
    // The order of the tests decides: a record with both "Progress" and "Error" is read as
    // progress, and a non-nil record with neither counts as a success.
    if (userInfo.containsKey(progressKey))
        return progressUpdate(userInfo.doubleForKey(progressKey), userInfo.stringForKey(pathKey));
    if (userInfo.containsKey(errorKey))
        return failure(userInfo.integerForKey(reasonKey));
    return success(userInfo.stringForKey(pathKey), userInfo.boolForKey(exportedKey));
}

bool ZRConversionUpdate::post(const QString& uniqueID) const
{
    // The ID goes out as the notification's object, which lets a listener tell movies apart.
    return ZRDistributedNotificationCenter::defaultCenter().postNotificationName(
        notificationName, uniqueID, userInfo());
}
