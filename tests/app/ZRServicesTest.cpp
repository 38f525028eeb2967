// The services that the application controller, the windows and the later
// subsystems take from the foundation, the library model and the interface kit: a
// row per service, with the name the design gives it, its C++ name and the header
// that declares it. Each row is a using-declaration of that C++ name in that class
// (or at namespace scope), so this program compiles only while every service
// exists under its name; the compiler names each one that is missing. The run checks
// that every row's home is a header of the sources and that no row comes twice.

#include "acquisition/ZRMainControllerAcquisition.h"
#include "app/outline/ZRLibraryOutlineModel.h"
#include "app/ZRMainController.h"
#include "app/ZRMainControllerApplication.h"
#include "app/preferences/ZRMainControllerPreferences.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRMainControllerBrowser.h"
#include "browser/ZRSolomonShiftButton.h"
#include "foundation/ZRArrayExtensions.h"
#include "foundation/ZRBundleExtensions.h"
#include "foundation/ZRDateExtensions.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRFileManagerExtensions.h"
#include "foundation/ZRFileSize.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRTask.h"
#include "foundation/ZRURLExtensions.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRApplicationExtensions.h"
#include "foundation/gui/ZRColorExtensions.h"
#include "foundation/gui/ZRControlExtensions.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZREventExtensions.h"
#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRObjectExtensions.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "foundation/gui/ZRPopUpButtonExtensions.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "foundation/gui/ZRTableViewExtensions.h"
#include "foundation/gui/ZRViewExtensions.h"
#include "foundation/gui/ZRWebViewExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "foundation/images/ZRBackgroundImageLoader.h"
#include "foundation/images/ZRImageExtensions.h"
#include "foundation/images/ZRImageLoadRequest.h"
#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "foundation/movies/ZRMovieSequencePackage.h"
#include "foundation/movies/ZRMovieSequencing.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "kit/ZRCSV.h"
#include "kit/ZRExtendedRegularExpression.h"
#include "kit/backgrounds/ZRAdaptiveGradientView.h"
#include "kit/backgrounds/ZRDarkGradientView.h"
#include "kit/backgrounds/ZRLightGradientView.h"
#include "kit/buttons/ZRContextButton.h"
#include "kit/controls/ZRActionButtonTextField.h"
#include "kit/controls/ZRLinkTextField.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "kit/events/ZREventGenerator.h"
#include "kit/help/ZRHelpManager.h"
#include "kit/imageview/ZRDragSourceImageView.h"
#include "kit/notifications/ZRUserNotificationManager.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "kit/slider/ZRPlasticSlider.h"
#include "kit/updating/ZRUpdaterWrapper.h"
#include "kit/views/ZRFlippedView.h"
#include "kit/web/ZRBrowserWindowController.h"
#include "kit/windows/ZRAlphaValueAnimationWindow.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindowProtocol.h"
#include "kit/windows/ZRFullScreenMessageWindow.h"
#include "kit/windows/ZRSelfDrawingOverlayWindow.h"
#include "kit/windows/ZRShieldWindow.h"
#include "library/controller/ZRMainControllerLibrary.h"
#include "library/items/ZRItemArray.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryItem.h"
#include "library/items/ZRListID.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSearchState.h"
#include "library/search/ZRSortContext.h"
#include "library/search/ZRSortFunctions.h"
#include "library/search/ZRSortStringCache.h"
#include "library/smart/ZRSmartCriteria.h"
#include "library/tags/ZRTagDictionary.h"
#include "library/tags/ZRTagTypeEntry.h"
#include "platform/values/ZRUserDefaults.h"
#include "platform/values/ZRValue.h"
#include "playback/ZRMainControllerPlayback.h"

#include <QDir>
#include <type_traits>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace {
struct ZRServiceRow {
    const char* part;
    const char* designName;
    const char* cppName;
    const char* home;
};

QList<ZRServiceRow>& serviceRows()
{
    static QList<ZRServiceRow> rows;
    return rows;
}

bool addServiceRow(const ZRServiceRow& row)
{
    serviceRows().append(row);
    return true;
}
} // namespace

#define ZR_SERVICE_CONCAT_(a, b) a##b
#define ZR_SERVICE_CONCAT(a, b) ZR_SERVICE_CONCAT_(a, b)
// A function or a type at namespace scope.
#define ZR_FREE_SERVICE(part, design, name, home)                                                                     \
    namespace ZR_SERVICE_CONCAT(ZRServiceProbe, __LINE__) {                                                           \
    using ::name;                                                                                                     \
    }                                                                                                                 \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ part, design, #name, home });
// A member (an operation or a class operation) of a class.
#define ZR_MEMBER_SERVICE(part, design, Class, name, home)                                                            \
    namespace {                                                                                                       \
    struct ZR_SERVICE_CONCAT(ZRServiceProbe, __LINE__) : Class {                                                      \
        using Class::name;                                                                                            \
    };                                                                                                                \
    }                                                                                                                 \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ part, design, #Class "::" #name, home });

// A member of a class that is final: its address (the name must not be
// overloaded, or the row names the overload it means).
#define ZR_FINAL_MEMBER_SERVICE(part, design, Class, name, home)                                                      \
    [[maybe_unused]] static constexpr auto ZR_SERVICE_CONCAT(kServiceProbe, __LINE__) = &Class::name;                \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ part, design, #Class "::" #name, home });
// One of the overloads of a member of a final class.
#define ZR_FINAL_OVERLOADED_SERVICE(part, design, Class, name, Pointer, home)                                         \
    [[maybe_unused]] static const std::type_identity_t<Pointer> ZR_SERVICE_CONCAT(kServiceProbe, __LINE__) = &Class::name; \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ part, design, #Class "::" #name, home });
// A function of a namespace.
#define ZR_NAMESPACE_SERVICE(part, design, Namespace, name, home)                                                     \
    namespace ZR_SERVICE_CONCAT(ZRServiceProbe, __LINE__) {                                                           \
    using Namespace::name;                                                                                            \
    }                                                                                                                 \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ part, design, #Namespace "::" #name, home });

// clang-format off
ZR_FREE_SERVICE("0.1", "bezelTextWidth", bezelTextWidth, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("0.1", "bulletString", bulletString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "deprecatedDissolveToPoint:fraction:", deprecatedDissolveToPoint, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "drawAsBezelTextInRect:backgroundColor:rightMargin:bottomMargin: / drawAsBezelTextInRect:backgroundColor:xOffset:yOffset:rightMargin:bottomMargin:flip: / -[NSString(ZRExtensions) drawAsBezelTextInRect:withAttributes:color:backgroundColor:piePercentage:xOffset:yOffset:rightMargin:bottomMargin:radius:padding:alignLeft:flip:]", drawAsBezelTextInRect, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("0.1", "drawAsSquareInRect:operation:scalingFactor:maximumEdgeLength:fraction:getSquare:", drawAsSquareInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "drawFlippedInRect:fromRect:fraction:", drawFlippedInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "fitAndDrawFlippedInRect:fraction:", fitAndDrawFlippedInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "hmacSHA1StringWithKey:", hmacSHA1StringWithKey, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "imageWithAlpha:", imageWithAlpha, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "isBelowMouseOutsideOfEventStream", isBelowMouseOutsideOfEventStream, "foundation/gui/ZRViewExtensions.h")
ZR_FREE_SERVICE("0.1", "isIdenticalToArray:", isIdenticalToArray, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("0.1", "locationInWindow:", locationInWindow, "foundation/gui/ZREventExtensions.h")
ZR_FREE_SERVICE("0.1", "makeViewFirstResponderIfAppropriate:", makeViewFirstResponderIfAppropriate, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSApplication(ZRExtensions) updateApplicationImageWithTopCount:bottomCount:fraction:forceUpdate:]", updateApplicationImageWithTopCount, "foundation/gui/ZRApplicationExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSArray(ZRExtensions) commonPrefix]", commonPrefix, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSArray(ZRExtensions) commonRating]", commonRating, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.1", "-[NSArray(ZRExtensions) containsMovieRepresentationsOnly]", containsMovieRepresentationsOnly, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.1", "-[NSArray(ZRExtensions) containsOnlineItem]", containsOnlineItem, "library/items/ZRItemArray.h")
ZR_FINAL_MEMBER_SERVICE("0.1", "isOnlineItem", ZRLibraryContainer, isOnlineItem, "library/items/ZRLibraryContainer.h")
ZR_FREE_SERVICE("0.1", "-[NSArray(ZRExtensions) objectsForIndexSet:]", objectsForIndexSet, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSArray(ZRExtensions) trimmedStrings]", trimmedStrings, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSArray(ZRExtensions) uniqueStrings]", uniqueStrings, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.1", "-[NSBundle(ZRExtensions) pathForHelper:]", pathForHelper, "foundation/ZRBundleExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSColor(ZRExtensions) errorColor]", errorColor, "foundation/gui/ZRColorExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSControl(ZRExtensions) setHiddenAndDisabled:]", setHiddenAndDisabled, "foundation/gui/ZRControlExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSDate(ZRExtensions) neverDate]", neverDate, "foundation/ZRDateExtensions.h")
ZR_MEMBER_SERVICE("0.1", "-[NSDictionary(ZRExtensions) objectForKeyPrecomposedWithCanonicalMapping:]", ZRDictionary, objectForKeyPrecomposedWithCanonicalMapping, "platform/values/ZRValue.h")
ZR_FREE_SERVICE("0.1", "-[NSEvent(ZRExtensions) isAlternateFunctionalityEvent]", isAlternateFunctionalityEvent, "foundation/gui/ZREventExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSFileManager(ZRExtensions) removeItemAtPath:]", removeItemAtPath, "foundation/ZRFileManagerExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSFont(ZRBackwardsCompatibleSystemFont) backwardsCompatibleSystemFontOfSize:weight:getFamily:]", backwardsCompatibleSystemFontOfSize, "foundation/gui/ZRFontExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSImage(ZRExtensions) drawInRect:withColor:fraction:]", drawInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSImage(ZRExtensions) imageTintedWithColor:operation:]", imageTintedWithColor, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSImage(ZRExtensions) imageWithMaximumSize:fraction:snug:]", imageWithMaximumSize, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) addItems:]", addItems, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) addNonActionItemWithSmallTitle:]", addNonActionItemWithSmallTitle, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) addNonActionItemWithTitle:]", addNonActionItemWithTitle, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) addPseudoSeparatorWithHeight:]", addPseudoSeparatorWithHeight, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) addSeparatorIfNecessary]", addSeparatorIfNecessary, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) autoreleasedCopiedMenuItems]", autoreleasedCopiedMenuItems, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) removeItemsSparingAtTop:andBottom:]", removeItemsSparingAtTop, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenu(ZRExtensions) removeTrailingSeparators]", removeTrailingSeparators, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSMenu(ZRExtensions) smallMenuAttributes]", smallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "emphasizedSmallMenuAttributes", emphasizedSmallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "disabledSmallMenuAttributes", disabledSmallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "italicSmallMenuAttributes", italicSmallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenuItem(ZRExtensions) setTargetControl:]", setTargetControl, "foundation/gui/ZRMenuItemExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMenuItem(ZRExtensions) setTitleSuffix:ofSize:]", setTitleSuffix, "foundation/gui/ZRMenuItemExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMutableArray(ZRExtensions) invert]", invert, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSMutableArray(ZRExtensions) shuffle]", shuffle, "foundation/ZRArrayExtensions.h")
ZR_MEMBER_SERVICE("0.1", "-[NSMutableDictionary(ZRExtensions) tryToSetObject:forKey:]", ZRDictionary, tryToSetObject, "platform/values/ZRValue.h")
ZR_FREE_SERVICE("0.1", "-[NSObject(ZRExtensions) cloneViaArchive]", cloneViaArchive, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSObject(ZRExtensions) deeplyMutableCopy]", deeplyMutableCopy, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSObject(ZRExtensions) setOnState:]", setOnState, "foundation/gui/ZRObjectExtensions.h")
ZR_FREE_SERVICE("0.1", "setOffState:", setOffState, "foundation/gui/ZRObjectExtensions.h")
ZR_FREE_SERVICE("0.1", "isStateOnState", isStateOnState, "foundation/gui/ZRObjectExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSPopUpButton(ZRExtensions) indexOfItemWithRepresentedDictionaryWithString:forKey:]", indexOfItemWithRepresentedDictionaryWithString, "foundation/gui/ZRPopUpButtonExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSRegularExpression(ZRExtensions) stringByReplacingMatchesInString:withExtendedTemplate:]", stringByReplacingMatchesInString, "kit/ZRExtendedRegularExpression.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) amazonEscapedString]", amazonEscapedString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) availablePath]", availablePath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "availablePathWithCurrentPath:isMatch:", availablePathWithCurrentPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) bezelTextWidthWithPercentage:]", bezelTextWidthWithPercentage, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) cachedIconFromPath]", cachedIconFromPath, "foundation/gui/ZRPathWorkspaceExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) checkFolderPathAndCreateIfNecessary]", checkFolderPathAndCreateIfNecessary, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) checkMarkString]", checkMarkString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) cleanFileName]", cleanFileName, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) componentsSeparatedByNewlines]", componentsSeparatedByNewlines, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) componentsSeparatedByWhitespaceAndNewlines]", componentsSeparatedByWhitespaceAndNewlines, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) copyToPasteboard:]", copyToPasteboard, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) displayFileName]", displayFileName, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) ellipsedStringWithMaximumLength:]", ellipsedStringWithMaximumLength, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) ellipsisString]", ellipsisString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) hmacSHA256StringWithKey:]", hmacSHA256StringWithKey, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) isEqualToPath:]", isEqualToPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "isEqualToOrChildOfPath:", isEqualToOrChildOfPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) modificationDateFromPath]", modificationDateFromPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) moveFileToTrashOrDeleteWithoutAsking:canApplyToAll:]", moveFileToTrashOrDeleteWithoutAsking, "foundation/gui/ZRPathWorkspaceExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) newUUIDString]", newUUIDString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) pathComponentsRelativeToPath:includeFileName:]", pathComponentsRelativeToPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) readablePathRepresentation]", readablePathRepresentation, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) readablePathRepresentationRelativeToPath:includeFileName:indicateAvailability:]", readablePathRepresentationRelativeToPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) rightTriangleArrowString]", rightTriangleArrowString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) scaleToFitAndDrawInRect:] / scaleToFitAndDrawInRect:attributes:useColor:orGetAdjustedColor:maximumSize: / -[NSString(ZRExtensions) scaleToFitAndDrawInRect:attributes:useColor:orGetAdjustedColor:maximumSize:]", scaleToFitAndDrawInRect, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) seperatorStringWithIndex:description:]", seperatorStringWithIndex, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) setSourceURLString:alsoSetSpotlightComment:]", setSourceURLString, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) spacedBulletString]", spacedBulletString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) spacedDashString]", spacedDashString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "+[NSString(ZRExtensions) spacedRightTriangleArrowString]", spacedRightTriangleArrowString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) stringByAppendingComponentsString:separatorIndex:]", stringByAppendingComponentsString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "ZRSortStrings", ZRSortStrings, "foundation/ZRSortStrings.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) stringByDeletingComponentsString:separatorIndex:]", stringByDeletingComponentsString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) stringByTidyingHTML]", stringByTidyingHTML, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) substringBeforeSuffix:returnSelfIfNotFound:] / substringBeforeSuffix:returnSelfIfNotFound: / substringBeforeSuffix:searchBackwards:returnSelfIfNotFound:", substringBeforeSuffix, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "substringAfterPrefix:returnSelfIfNotFound:", substringAfterPrefix, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRExtensions) trimmedString] / -[NSString(ZRMovieSequencingStringAdditions) trimmedString] / trimmedString", trimmedString, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRMovieSequencingStringAdditions) isAliasPath]", isAliasPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRMovieSequencingStringAdditions) isBlacklistedPath]", isBlacklistedPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRMovieSequencingStringAdditions) isFolderPath]", isFolderPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "isPackagePath", isPackagePath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRMovieSequencingStringAdditions) isTabooFileNameOrSequence:]", isTabooFileNameOrSequence, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRMovieSequencingStringAdditions) itemPathWithBasePath:isSequence:checkWhitelist:checkBlacklist:]", itemPathWithBasePath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "-[NSString(ZRMovieSequencingStringAdditions) stringByExpandingTildeAndResolvingAliasesInPath]", stringByExpandingTildeAndResolvingAliasesInPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("0.1", "-[NSTableView(ZRExtensions) selectAndRevealRow:]", selectAndRevealRow, "foundation/gui/ZRTableViewExtensions.h")
ZR_MEMBER_SERVICE("0.1", "+[NSTask(ZRExtensions) killAll:waitUntilExit:]", ZRTask, killAll, "foundation/ZRTask.h")
ZR_MEMBER_SERVICE("0.1", "+[NSTask(ZRExtensions) launchNirvanaTaskWithLaunchPath:arguments:waitUntilExit:]", ZRTask, launchNirvanaTaskWithLaunchPath, "foundation/ZRTask.h")
ZR_FREE_SERVICE("0.1", "-[NSURL(ZRExtensions) dataViaSynchronousConnectionWithReturnedURL:]", dataViaSynchronousConnectionWithReturnedURL, "foundation/ZRURLExtensions.h")
ZR_FREE_SERVICE("0.1", "stringViaSynchronousConnection", stringViaSynchronousConnection, "foundation/ZRURLExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSURL(ZRExtensions) openWithApplicationURL:]", openWithApplicationURL, "foundation/ZRURLExtensions.h")
ZR_MEMBER_SERVICE("0.1", "-[NSUserDefaults(ZRExtensions) importUserDefaultsFromDomain:]", ZRUserDefaults, importUserDefaultsFromDomain, "platform/values/ZRUserDefaults.h")
ZR_MEMBER_SERVICE("0.1", "-[NSUserDefaults(ZRExtensions) setOrRemoveObject:forKey:]", ZRUserDefaults, setOrRemoveObject, "platform/values/ZRUserDefaults.h")
ZR_MEMBER_SERVICE("0.1", "-[NSUserDefaults(ZRExtensions) tryToSetObject:forKey:]", ZRUserDefaults, tryToSetObject, "platform/values/ZRUserDefaults.h")
ZR_FREE_SERVICE("0.1", "-[NSView(ZRExtensions) setHiddenAndMoveSiblingsBelowUpByDelta:]", setHiddenAndMoveSiblingsBelowUpByDelta, "foundation/gui/ZRViewExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSWindow(ZRExtensions) centerOnce]", centerOnce, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSWindow(ZRExtensions) freeze] / freeze", freeze, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("0.1", "unfreeze", unfreeze, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSWindow(ZRExtensions) isFullscreenContentWindow]", isFullscreenContentWindow, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("0.1", "-[NSWindow(ZRExtensions) updateFrameToFitSubviewsOfView:bottomMargin:]", updateFrameToFitSubviewsOfView, "foundation/gui/ZRWindowExtensions.h")
ZR_NAMESPACE_SERVICE("0.1", "partialFileSizeDescriptionWithBytesCount:overallBytesCount:", ZRFileSize, partialFileSizeDescriptionWithBytesCount, "foundation/ZRFileSize.h")
ZR_NAMESPACE_SERVICE("0.1", "fileSizeDescriptionWithBytesCount:", ZRFileSize, fileSizeDescriptionWithBytesCount, "foundation/ZRFileSize.h")
ZR_MEMBER_SERVICE("0.1", "performSelector:withObject:inCommonModesAfterDelay:", ZRDelayedPerformer, performSelector, "foundation/ZRDelayedPerformer.h")
ZR_FREE_SERVICE("0.1", "popUpWithEvent:forView: / popUpWithEvent:forView:atLocation:withSystemFontForControlSize:", popUpWithEvent, "foundation/gui/ZRMenuExtensions.h")
ZR_MEMBER_SERVICE("0.1", "+[QTMovie(ZRMovieConversion) availableExportComponents]", ZRMovieConversion, availableExportComponents, "foundation/movies/ZRMovieConversion.h")
ZR_FREE_SERVICE("0.1", "ZRExportComponentInfo", ZRExportComponentInfo, "foundation/movies/ZRExportComponentInfo.h")
ZR_MEMBER_SERVICE("0.1", "-[QTMovie(ZRMovieConversion) exportSettingsForComponent:defaultSettings:showUserDialog:didShowUserDialog:didCancel:]", ZRMovieConversion, exportSettingsForComponent, "foundation/movies/ZRMovieConversion.h")
ZR_MEMBER_SERVICE("0.1", "-[QTMovie(ZRMovieConversion) exportToPath:withComponent:settings:]", ZRMovieConversion, exportToPath, "foundation/movies/ZRMovieConversion.h")
ZR_MEMBER_SERVICE("0.1", "+[QTMovie(ZRMovieConversion) extensionForComponent:]", ZRMovieConversion, extensionForComponent, "foundation/movies/ZRMovieConversion.h")
ZR_MEMBER_SERVICE("0.1", "-[QTMovie(ZRMovieEditing) hasSelection]", ZRMovieEditing, hasSelection, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("0.1", "-[QTMovie(ZRMovieEditing) makeEditable]", ZRMovieEditing, makeEditable, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("0.1", "-[QTMovie(ZRMovieEditing) performEditingSteps:snippetsPath:uniqueLibraryID:]", ZRMovieEditing, performEditingSteps, "foundation/movies/ZRMovieEditing.h")
ZR_FREE_SERVICE("0.1", "ZREditingStep", ZREditingStep, "foundation/movies/ZRMovieEditing.h")
ZR_FREE_SERVICE("0.1", "+[QTMovie(ZRMovieSequencing) asynchronousLoadingTimeout]", asynchronousLoadingTimeout, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_MEMBER_SERVICE("0.1", "+[QTMovie(ZRMovieSequencing) retainedMovieWithPath:openAsynchronously:acceptSequence:]", ZRMovieSequencing, retainedMovieWithPath, "foundation/movies/ZRMovieSequencing.h")
ZR_FREE_SERVICE("0.1", "screenshotInRect:", screenshotInRect, "foundation/gui/ZRViewExtensions.h")
ZR_MEMBER_SERVICE("0.1", "setAngle:currentAngle:getResultingAngle:", ZRMovieEditing, setAngle, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("0.1", "setFloat:forKey:", ZRDictionary, setFloat, "platform/values/ZRValue.h")
ZR_FREE_SERVICE("0.1", "stopLoadingAndReleaseWhenDone", stopLoadingAndReleaseWhenDone, "foundation/gui/ZRWebViewExtensions.h")
ZR_FREE_SERVICE("0.1", "stringWithFloat:numberOfDecimals:trim: / stringWithFloat:numberOfDecimals:", stringWithFloat, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "substringBetweenPrefix:andSuffix:returnSelfIfNotFound:", substringBetweenPrefix, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "stringByReplacingPercentEscapesIfNecessary", stringByReplacingPercentEscapesIfNecessary, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("0.1", "trimAndDrawFlippedInRect:drawLateralShadows:fraction:", trimAndDrawFlippedInRect, "foundation/images/ZRImageExtensions.h")
ZR_MEMBER_SERVICE("0.1", "trimToTimeRange:", ZRMovieEditing, trimToTimeRange, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("0.1", "deleteTimeRange:", ZRMovieEditing, deleteTimeRange, "foundation/movies/ZRMovieEditing.h")
ZR_FREE_SERVICE("0.1", "vimeoEscapedString", vimeoEscapedString, "foundation/ZRStringExtensions.h")
ZR_MEMBER_SERVICE("0.1", "+[ZRBackgroundMovieRepresentationImageLoader sharedLoader]", ZRBackgroundMovieRepresentationImageLoader, sharedLoader, "library/movies/ZRBackgroundMovieRepresentationImageLoader.h")
ZR_MEMBER_SERVICE("0.1", "loadImageAtURL:callbackReceiver:callbackSelector:", ZRBackgroundImageLoader, loadImageAtURL, "foundation/images/ZRBackgroundImageLoader.h")
ZR_FREE_SERVICE("0.1", "ZRImageLoadRequest", ZRImageLoadRequest, "foundation/images/ZRImageLoadRequest.h")
ZR_FREE_SERVICE("0.1", "ZRBezel", ZRBezel, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRClearExtendedRegularExpressionCache", ZRClearExtendedRegularExpressionCache, "kit/ZRExtendedRegularExpression.h")
ZR_FREE_SERVICE("0.1", "ZRCSVStringWithField", ZRCSVStringWithField, "kit/ZRCSV.h")
ZR_FREE_SERVICE("0.1", "ZRDebugLog", ZRDebugLog, "foundation/ZRDebugLog.h")
ZR_FREE_SERVICE("0.1", "ZRDrawBezel", ZRDrawBezel, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRDrawDummyInRect", ZRDrawDummyInRect, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRDrawIdenticalRadiiBezel", ZRDrawIdenticalRadiiBezel, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRDurationStringFromTimeInterval", ZRDurationStringFromTimeInterval, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRFloorCGFloat", ZRFloorCGFloat, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRIntegerInRange", ZRIntegerInRange, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRIntersectingOrAdjacentRect", ZRIntersectingOrAdjacentRect, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRIsShiftHeld", ZRIsShiftHeld, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRMovieSequencePackage", ZRMovieSequencePackage, "foundation/movies/ZRMovieSequencePackage.h")
ZR_FREE_SERVICE("0.1", "ZRPathFromBookmark", ZRPathFromBookmark, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRRectBetweenPoints", ZRRectBetweenPoints, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRSystemIsLionOrNewer", ZRSystemIsLionOrNewer, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("0.1", "ZRTimeIntervalFromDurationString", ZRTimeIntervalFromDurationString, "foundation/ZRUtilities.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "activeCriteria", ZRLibraryContainer, activeCriteria, "library/items/ZRLibraryContainer.h")
ZR_FREE_SERVICE("0.2", "ZRSmartCriteria", ZRSmartCriteria, "library/smart/ZRSmartCriteria.h")
ZR_MEMBER_SERVICE("0.2", "addValue:forTag:separatorIndex:", ZRMovieRepresentationPrototype, addValue, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "allTagTypes", ZRMainControllerLibrary, allTagTypes, "library/controller/ZRMainControllerLibrary.h")
ZR_FREE_SERVICE("0.2", "ZRTagTypeEntry", ZRTagTypeEntry, "library/tags/ZRTagTypeEntry.h")
ZR_MEMBER_SERVICE("0.2", "applicationPath", ZRMovieRepresentationPrototype, applicationPath, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setApplicationPath:", ZRMovieRepresentationPrototype, setApplicationPath, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "cachedLowercaseValueForLowercaseTag:", ZRMovieRepresentationPrototype, cachedLowercaseValueForLowercaseTag, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FREE_SERVICE("0.2", "ZRLibraryItem", ZRLibraryItem, "library/items/ZRLibraryItem.h")
ZR_MEMBER_SERVICE("0.2", "canPlayPreview", ZRMovieRepresentationPrototype, canPlayPreview, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "clearPosterImage", ZRMovieRepresentationPrototype, clearPosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "posterImage", ZRMovieRepresentationPrototype, posterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setPosterImage:isCustomImage:", ZRMovieRepresentationPrototype, setPosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setCustomPosterImageFromView:", ZRMovieRepresentationPrototype, setCustomPosterImageFromView, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "counter", ZRMovieRepresentationPrototype, counter, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "rating", ZRMovieRepresentationPrototype, rating, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setRating: / -[ZRMovieRepresentationPrototype setRating:]", ZRMovieRepresentationPrototype, setRating, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "toolTip / -[ZRMovieRepresentationPrototype toolTip]", ZRMovieRepresentationPrototype, toolTip, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "userSettings", ZRMovieRepresentationPrototype, userSettings, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "movie", ZRMovieRepresentationPrototype, movie, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "URL", ZRMovieRepresentationPrototype, URL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "duration", ZRMovieRepresentationPrototype, duration, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "coverImageInstanceOnly:grayScale:lowResolution: / -[ZRMovieRepresentationPrototype coverImageInstanceOnly:grayScale:lowResolution:]", ZRMovieRepresentationPrototype, coverImageInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "currentMovieRepresentationAncestors", ZRMainControllerPlayback, currentMovieRepresentationAncestors, "playback/ZRMainControllerPlayback.h")
ZR_MEMBER_SERVICE("0.2", "currentTime", ZRMovieRepresentationPrototype, currentTime, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "saveCurrentTime / -[ZRMovieRepresentationPrototype saveCurrentTime]", ZRMovieRepresentationPrototype, saveCurrentTime, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "date", ZRMovieRepresentationPrototype, date, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setDate:", ZRMovieRepresentationPrototype, setDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "tags", ZRMovieRepresentationPrototype, tags, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setTags:", ZRMovieRepresentationPrototype, setTags, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isILifeItem", ZRMovieRepresentationPrototype, isILifeItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "displayName / displayName:withExtension:includeExtension:", ZRMovieRepresentationPrototype, displayName, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setDisplayName:", ZRMovieRepresentationPrototype, setDisplayName, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "path", ZRMovieRepresentationPrototype, path, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isMissing", ZRMovieRepresentationPrototype, isMissing, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isMissingVolume", ZRMovieRepresentationPrototype, isMissingVolume, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "fileMetaDataDescriptionIncludingDuration:andDateAdded:", ZRMovieRepresentationPrototype, fileMetaDataDescriptionIncludingDuration, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "cacheCircumventingCoverImage", ZRMovieRepresentationPrototype, cacheCircumventingCoverImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "cacheCircumventingPosterImageWithMaximumSizeApplied:createIfNecessary:", ZRMovieRepresentationPrototype, cacheCircumventingPosterImageWithMaximumSizeApplied, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setRatingFloatValue:", ZRMovieRepresentationPrototype, setRatingFloatValue, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FREE_SERVICE("0.2", "ZRTagDictionary", ZRTagDictionary, "library/tags/ZRTagDictionary.h")
ZR_FREE_SERVICE("0.2", "ZRMovieUserSettings", ZRMovieUserSettings, "library/movies/ZRMovieUserSettings.h")
ZR_MEMBER_SERVICE("0.2", "setCoverImage:", ZRMovieRepresentationPrototype, setCoverImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setCoverImageOnlineURLString:", ZRMovieRepresentationPrototype, setCoverImageOnlineURLString, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "uniqueLibraryID", ZRMovieRepresentationPrototype, uniqueLibraryID, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "displayNameWithExtension:", ZRMovieRepresentationPrototype, displayNameWithExtension, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "fileExtension", ZRMovieRepresentationPrototype, fileExtension, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "tagsInstanceOnly:", ZRMovieRepresentationPrototype, tagsInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "proxyOriginal", ZRMovieRepresentationPrototype, proxyOriginal, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "frameImageAtTime:duration:movie:", ZRMovieRepresentationOriginal, frameImageAtTime, "library/movies/ZRMovieRepresentationOriginal.h")
ZR_MEMBER_SERVICE("0.2", "hasCustomPosterImage", ZRMovieRepresentationPrototype, hasCustomPosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "icon", ZRMovieRepresentationPrototype, icon, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "incrementCounter", ZRMovieRepresentationPrototype, incrementCounter, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "infoPersistentTagNames", ZRMainControllerLibrary, infoPersistentTagNames, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "invalidateCurrentMovieRepresentationAncestors", ZRMainControllerPlayback, invalidateCurrentMovieRepresentationAncestors, "playback/ZRMainControllerPlayback.h")
ZR_FREE_SERVICE("0.2", "ZRMainController", ZRMainController, "app/ZRMainController.h")
ZR_MEMBER_SERVICE("0.2", "ancestorsOfLibraryItem:getIndex: / -[ZRMainController ancestorsOfLibraryItem:fromSiblings:getIndex:] / -[ZRMainController ancestorsOfLibraryItem:getIndex:]", ZRMainControllerLibrary, ancestorsOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "invalidateDownloadDate:", ZRMovieRepresentationPrototype, invalidateDownloadDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "downloadDate", ZRMovieRepresentationPrototype, downloadDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "invalidateLibraryDependencies", ZRMainControllerLibrary, invalidateLibraryDependencies, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "availableMovieRepresentationsByOriginalURLString", ZRMainControllerAcquisition, availableMovieRepresentationsByOriginalURLString, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("0.2", "invalidatePosterImageIfNotCustom", ZRMovieRepresentationPrototype, invalidatePosterImageIfNotCustom, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "invalidateSortNameRecursively", ZRMovieRepresentationPrototype, invalidateSortNameRecursively, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isLemon", ZRMovieRepresentationPrototype, isLemon, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setLemon:", ZRMovieRepresentationPrototype, setLemon, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isBeingCrawled", ZRMovieRepresentationPrototype, isBeingCrawled, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isDownloading", ZRMovieRepresentationPrototype, isDownloading, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isMoviePlayable", ZRMovieRepresentationPrototype, isMoviePlayable, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isSmartGroup", ZRMovieRepresentationPrototype, isSmartGroup, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isSubsmartGroup", ZRMovieRepresentationPrototype, isSubsmartGroup, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "topLevelRole", ZRMovieRepresentationPrototype, topLevelRole, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isStaticPlaylistProxy", ZRMovieRepresentationPrototype, isStaticPlaylistProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "saveCoverImage:", ZRMovieRepresentationPrototype, saveCoverImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "savePosterImage:", ZRMovieRepresentationPrototype, savePosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "iTunesItem", ZRMovieRepresentationPrototype, iTunesItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "lastMovieSize", ZRMovieRepresentationPrototype, lastMovieSize, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "lastMovieIsLocked", ZRMovieRepresentationPrototype, lastMovieIsLocked, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setLastMovieSize:isLocked:", ZRMovieRepresentationPrototype, setLastMovieSize, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "library", ZRMainControllerLibrary, library, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "loadImagesInBackgroundIfNecessary", ZRMovieRepresentationPrototype, loadImagesInBackgroundIfNecessary, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "locationKey", ZRMovieRepresentationPrototype, locationKey, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "longTermNumberOfDownloads", ZRMainControllerAcquisition, longTermNumberOfDownloads, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("0.2", "longTermNumberOfConversions", ZRMainControllerAcquisition, longTermNumberOfConversions, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("0.2", "updateApplicationIconWithDownloads:conversions:", ZRMainControllerAcquisition, updateApplicationIconWithDownloads, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("0.2", "movieInstanceOnly:openAsynchronously:", ZRMovieRepresentationPrototype, movieInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "movieRepresentationsByPath", ZRMainControllerLibrary, movieRepresentationsByPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "nonProxyFilteredMovieRepresentationsByID", ZRMainControllerLibrary, nonProxyFilteredMovieRepresentationsByID, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "containersByID", ZRMainControllerLibrary, containersByID, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "nonProxyUnfilteredMovieRepresentations", ZRMainControllerLibrary, nonProxyUnfilteredMovieRepresentations, "library/controller/ZRMainControllerLibrary.h")
ZR_FREE_SERVICE("0.2", "-[NSArray(ZRExtensions) containsMovieRepresentationConsideredStillImage]", containsMovieRepresentationConsideredStillImage, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.2", "-[NSArray(ZRExtensions) containsOnlineItem]", containsOnlineItem, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.2", "-[NSArray(ZRExtensions) durationAndMovieFileSizeDescription]", durationAndMovieFileSizeDescription, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.2", "-[NSArray(ZRExtensions) objectWithUniqueLibraryID:]", objectWithUniqueLibraryID, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.2", "-[NSArray(ZRExtensions) spacedParanthesizedDurationAndMovieFileSizeDescription]", spacedParanthesizedDurationAndMovieFileSizeDescription, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.2", "-[NSArray(ZRExtensions) uniqueStrings]", uniqueStrings, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("0.2", "-[NSArray(ZRExtensions) uniqueTagName:ignore:]", uniqueTagName, "library/items/ZRItemArray.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) displayMode]", ZRLibraryContainer, displayMode, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) setDisplayMode:]", ZRLibraryContainer, setDisplayMode, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) isContainer]", ZRLibraryContainer, isContainer, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("0.2", "isNonSubsmartSmartGroup", ZRMovieRepresentationPrototype, isNonSubsmartSmartGroup, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isMovieRepresentation", ZRMovieRepresentationPrototype, isMovieRepresentation, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isOnlineItem", ZRMovieRepresentationPrototype, isOnlineItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "boolForKey:", ZRDictionary, boolForKey, "platform/values/ZRValue.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "sortedChildren / -[NSMutableDictionary(ZRExtensions) sortedChildren]", ZRLibraryContainer, sortedChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) isILifeItem]", ZRLibraryContainer, isILifeItem, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) isMovieRepresentation]", ZRLibraryContainer, isMovieRepresentation, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) isOnlineItem]", ZRLibraryContainer, isOnlineItem, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) isSpacer]", ZRLibraryContainer, isSpacer, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) isStorageSection]", ZRLibraryContainer, isStorageSection, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) isSubsmartGroup]", ZRLibraryContainer, isSubsmartGroup, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) sortCriterionAccordingToNonVolatileAncestor:observeDuplicateSearchOverride:] / sortCriterionAccordingToNonVolatileAncestor:observeDuplicateSearchOverride:", ZRLibraryContainer, sortCriterionAccordingToNonVolatileAncestor, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) sortsDescendingAccordingToNonVolatileAncestor:] / sortsDescendingAccordingToNonVolatileAncestor:", ZRLibraryContainer, sortsDescendingAccordingToNonVolatileAncestor, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSDictionary(ZRExtensions) topLevelRole]", ZRLibraryContainer, topLevelRole, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("0.2", "-[NSMutableArray(ZRExtensions) addMatchesForParsedQuery:inGroup:searchName:searchMetadata:searchLocation:getDuplicateSortCriterion:]", ZRMainControllerLibrary, addMatchesForParsedQuery, "library/controller/ZRMainControllerLibrary.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) allUnproxiedMovieChildren] / allUnproxiedMovieChildren", ZRLibraryContainer, allUnproxiedMovieChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) canGetMoreOnlineChildren]", ZRLibraryContainer, canGetMoreOnlineChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_OVERLOADED_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) canRearrangeChildrenInTheory:] / canRearrangeChildrenInTheory: / canRearrangeChildrenInTheory:currentSortCriterion:", ZRLibraryContainer, canRearrangeChildrenInTheory, bool (ZRLibraryContainer::*)(bool, const ZRListID&), "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) childWithUniqueLibraryID:]", ZRLibraryContainer, childWithUniqueLibraryID, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) downloadFractionWithLongTermCount:]", ZRLibraryContainer, downloadFractionWithLongTermCount, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "conversionFractionWithLongTermCount:", ZRLibraryContainer, conversionFractionWithLongTermCount, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) filteredChildren]", ZRLibraryContainer, filteredChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "sortedGroupChildren / -[NSMutableDictionary(ZRExtensions) sortedGroupChildren]", ZRLibraryContainer, sortedGroupChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "sortedMovieChildren", ZRLibraryContainer, sortedMovieChildren, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("0.2", "unproxiedSelf", ZRMovieRepresentationPrototype, unproxiedSelf, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "nonVolatileAncestorOrSelf", ZRLibraryContainer, nonVolatileAncestorOrSelf, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) getIndex:andNumberOfMovieSiblings:forChild:]", ZRLibraryContainer, getIndex, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) invalidateChildrenRecursively:]", ZRLibraryContainer, invalidateChildrenRecursively, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) invalidateDisplayNameRecursively]", ZRLibraryContainer, invalidateDisplayNameRecursively, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) isSubdividedWithoutEffectiveOthersFlattening]", ZRLibraryContainer, isSubdividedWithoutEffectiveOthersFlattening, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) menuNeedsUpdate:]", ZRLibraryContainer, menuNeedsUpdate, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("0.2", "populateTagMatchMenu:withDescription:", ZRMainControllerApplication, populateTagMatchMenu, "app/ZRMainControllerApplication.h")
ZR_MEMBER_SERVICE("0.2", "populateContextMatchMenu:withDescription:", ZRMainControllerApplication, populateContextMatchMenu, "app/ZRMainControllerApplication.h")
ZR_MEMBER_SERVICE("0.2", "populateLibraryMenu:withItems:", ZRMainControllerApplication, populateLibraryMenu, "app/ZRMainControllerApplication.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) numberOfChildrenToDisplay]", ZRLibraryContainer, numberOfChildrenToDisplay, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) query] / query", ZRLibraryContainer, query, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) queryName]", ZRLibraryContainer, queryName, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) setQuery:]", ZRLibraryContainer, setQuery, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) rawChildren]", ZRLibraryContainer, rawChildren, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("0.2", "addTagValuesFromSubdivisionBranch:", ZRMovieRepresentationPrototype, addTagValuesFromSubdivisionBranch, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) removeVolatileSortCriterionAndIndexSequence:]", ZRLibraryContainer, removeVolatileSortCriterionAndIndexSequence, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) setCriteria:]", ZRLibraryContainer, setCriteria, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) setSortCriterion:andInvalidateChildren:]", ZRLibraryContainer, setSortCriterion, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) setSortsDescending:andInvalidateChildren:]", ZRLibraryContainer, setSortsDescending, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "-[NSMutableDictionary(ZRExtensions) sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems:]", ZRLibraryContainer, sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems, "library/items/ZRLibraryContainer.h")
ZR_FREE_SERVICE("0.2", "+[NSString(ZRExtensions) setSortPrefixesString:]", setSortPrefixesString, "library/search/ZRSortStringCache.h")
ZR_FREE_SERVICE("0.2", "+[NSString(ZRExtensions) sortPrefixesString]", sortPrefixesString, "library/search/ZRSortStringCache.h")
ZR_MEMBER_SERVICE("0.2", "openOriginalURL:", ZRMovieRepresentationPrototype, openOriginalURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "copyOriginalURL:", ZRMovieRepresentationPrototype, copyOriginalURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "showInFinder:", ZRMovieRepresentationPrototype, showInFinder, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "openWithApplication:", ZRMovieRepresentationPrototype, openWithApplication, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "releaseMovie", ZRMovieRepresentationPrototype, releaseMovie, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "deleteAngle", ZRMovieRepresentationPrototype, deleteAngle, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setURL:", ZRMovieRepresentationPrototype, setURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "rawDisplayNameFromURLString:", ZRMovieRepresentationPrototype, rawDisplayNameFromURLString, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setOriginalURLFileAttributes", ZRMovieRepresentationPrototype, setOriginalURLFileAttributes, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "canPlay / -[ZRMovieRepresentationPrototype canPlay]", ZRMovieRepresentationPrototype, canPlay, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "canMove", ZRMovieRepresentationPrototype, canMove, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "rotateByAngle:", ZRMovieRepresentationPrototype, rotateByAngle, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "savedCurrentTime", ZRMovieRepresentationPrototype, savedCurrentTime, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setDisplayNameIfNecessary:", ZRMovieRepresentationPrototype, setDisplayNameIfNecessary, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setDuration:", ZRMovieRepresentationPrototype, setDuration, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setIsBeingCrawled:", ZRMovieRepresentationPrototype, setIsBeingCrawled, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "addCrawler:", ZRMainControllerAcquisition, addCrawler, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("0.2", "setITunesItem:", ZRMovieRepresentationPrototype, setITunesItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setIPhotoItem:", ZRMovieRepresentationPrototype, setIPhotoItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setApertureItem:", ZRMovieRepresentationPrototype, setApertureItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "sortedMovieChildrenForQuery:searchIfNotCached:getMoreOnlineChildren:", ZRLibraryContainer, sortedMovieChildrenForQuery, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("0.2", "getOnlineMatches:", ZRLibraryContainer, getOnlineMatches, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("0.2", "sortedSiblingsOfLibraryItem:getSortedIndex:getAncestors: / -[ZRMainController sortedSiblingsOfLibraryItem:]", ZRMainControllerLibrary, sortedSiblingsOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "storeSequence:forDragOperation: / -[ZRMainController storeSequence:forSmartGroup:]", ZRMainControllerLibrary, storeSequence, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "uncacheImagesAfterDelay", ZRMovieRepresentationPrototype, uncacheImagesAfterDelay, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isProxy", ZRMovieRepresentationPrototype, isProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "staticPlaylistProxy", ZRMovieRepresentationPrototype, staticPlaylistProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "URLString", ZRMovieRepresentationPrototype, URLString, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "lastPlaybackDate", ZRMovieRepresentationPrototype, lastPlaybackDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "setLastPlaybackDate:", ZRMovieRepresentationPrototype, setLastPlaybackDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "incrementCounterOnlyIfNecessary:", ZRMovieRepresentationPrototype, incrementCounterOnlyIfNecessary, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "invalidateCounter", ZRMovieRepresentationPrototype, invalidateCounter, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "canSaveAs:isChanged:", ZRMovieRepresentationPrototype, canSaveAs, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "canConvertByExportingOnly:", ZRMovieRepresentationPrototype, canConvertByExportingOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "+[ZRBackgroundMovieRepresentationImageLoader posterImageFromImage:settings:angle:maximumSize:]", ZRBackgroundMovieRepresentationImageLoader, posterImageFromImage, "library/movies/ZRBackgroundMovieRepresentationImageLoader.h")
ZR_MEMBER_SERVICE("0.2", "+[ZRBackgroundMovieRepresentationImageLoader sharedLoader]", ZRBackgroundMovieRepresentationImageLoader, sharedLoader, "library/movies/ZRBackgroundMovieRepresentationImageLoader.h")
ZR_MEMBER_SERVICE("0.2", "setMaximumSize:", ZRBackgroundMovieRepresentationImageLoader, setMaximumSize, "library/movies/ZRBackgroundMovieRepresentationImageLoader.h")
ZR_FREE_SERVICE("0.2", "ZRInvalidateSortStringCache", ZRInvalidateSortStringCache, "library/search/ZRSortStringCache.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController addBlacklistPaths:]", ZRMainControllerLibrary, addBlacklistPaths, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController addLibraryLocationsToMenu:includeSupplementaryLocations:]", ZRMainControllerLibrary, addLibraryLocationsToMenu, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController addMoveToLibraryFolderMenuItemsForMovieRepresentations:toMenu:createSubmenu:]", ZRMainControllerLibrary, addMoveToLibraryFolderMenuItemsForMovieRepresentations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController addSupplementaryLibraryLocationsToMenu:includeHeader:]", ZRMainControllerLibrary, addSupplementaryLibraryLocationsToMenu, "library/controller/ZRMainControllerLibrary.h")
ZR_FREE_SERVICE("0.2", "ZRSortStrings", ZRSortStrings, "foundation/ZRSortStrings.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController collectMovieRepresentations:includeHiddenMovies:fromItems:restrictToPaths:includeSmartPlaylistChildren:includeStaticProxies:resolveProxies:collectProxyOriginalsSeparately:]", ZRMainControllerLibrary, collectMovieRepresentations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController conversionStorage] / conversionStorage", ZRMainControllerLibrary, conversionStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController copyAllToLibraryFolder:]", ZRMainControllerLibrary, copyAllToLibraryFolder, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController moveAllToLibraryFolder:]", ZRMainControllerLibrary, moveAllToLibraryFolder, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController deleteFolder:ifEmptyAndSubfolderOfFolder:]", ZRMainControllerLibrary, deleteFolderIfEmptyAndSubfolderOfFolder, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController deleteFolder:ifEmptyAndSubfolderOfFolders:]", ZRMainControllerLibrary, deleteFolderIfEmptyAndSubfolderOfFolders, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController downloadsContainer]", ZRMainControllerLibrary, downloadsContainer, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController downloadStorage] / downloadStorage", ZRMainControllerLibrary, downloadStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController libraryFolderForItem:]", ZRMainControllerLibrary, libraryFolderForItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController libraryFolderForPath:]", ZRMainControllerLibrary, libraryFolderForPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController libraryPath]", ZRMainControllerLibrary, libraryPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController libraryPaths]", ZRMainControllerLibrary, libraryPaths, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "librarySettingsPath", ZRMainControllerLibrary, librarySettingsPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController libraryStorage]", ZRMainControllerLibrary, libraryStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "temporaryStorage / -[ZRMainController temporaryStorage]", ZRMainControllerLibrary, temporaryStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController libraryStorageMoviesSection]", ZRMainControllerLibrary, libraryStorageMoviesSection, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController loadLibraryWithDatabase:automaticallyFallBackToUserDefaults:]", ZRMainControllerLibrary, loadLibraryWithDatabase, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "setDownloadingMovieBeforePlaying:", ZRMovieRepresentationPrototype, setDownloadingMovieBeforePlaying, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController movieSnippetsPath]", ZRMainControllerLibrary, movieSnippetsPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController nonSmartPlaylistSiblingsOfLibraryItemWithURL:fromSiblings:getMovieRepresentation:getIndex:getSortedIndex:getParent:]", ZRMainControllerLibrary, nonSmartPlaylistSiblingsOfLibraryItemWithURL, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController nonVolatileAncestorOfLibraryItem:]", ZRMainControllerLibrary, nonVolatileAncestorOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController parentOfLibraryItem:]", ZRMainControllerLibrary, parentOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController saveLibrary]", ZRMainControllerLibrary, saveLibrary, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController saveLibraryAndCleanUpCoverAndPosterImages:cleanUpSnippetFiles:]", ZRMainControllerLibrary, saveLibraryAndCleanUpCoverAndPosterImages, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "groupList", ZRMainControllerBrowser, groupList, "browser/ZRMainControllerBrowser.h")
ZR_MEMBER_SERVICE("0.2", "storeTableColumns", ZRGroupTableView, storeTableColumns, "browser/ZRGroupTableView.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController setLibraryLocation:withDatabase:fadeOutWhileSwitching:saveFirst:]", ZRMainControllerLibrary, setLibraryLocation, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "restoreTableColumns", ZRGroupTableView, restoreTableColumns, "browser/ZRGroupTableView.h")
ZR_MEMBER_SERVICE("0.2", "tileWithLeftWidthUserDefault", ZRSolomonShiftButton, tileWithLeftWidthUserDefault, "browser/ZRSolomonShiftButton.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController saveLibrarySoon]", ZRMainControllerLibrary, saveLibrarySoon, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController siblingsOfLibraryItem:] / -[ZRMainController siblingsOfLibraryItem:fromSiblings:getIndex:getSortedIndex:getAncestors:] / -[ZRMainController siblingsOfLibraryItem:getIndex:]", ZRMainControllerLibrary, siblingsOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController smartGroupStorage]", ZRMainControllerLibrary, smartGroupStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController temporaryStoragePathByCreatingIfNecessary:]", ZRMainControllerLibrary, temporaryStoragePathByCreatingIfNecessary, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController topLevelAncestorOfItem:]", ZRMainControllerLibrary, topLevelAncestorOfItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController updateFileLocations:ancestors:organize:move:copy:preflightCollection:showProgress:startDate:]", ZRMainControllerLibrary, updateFileLocations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController updateLibraryAndInvalidateDependencies:forceUpdateFileLocations:saveExpansionStateFirst:] / updateLibraryAndInvalidateDependencies:", ZRMainControllerLibrary, updateLibraryAndInvalidateDependencies, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController updateLibraryFileLocations:]", ZRMainControllerLibrary, updateLibraryFileLocations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController updateLibraryWhileKeepingSelections]", ZRMainControllerLibrary, updateLibraryWhileKeepingSelections, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController updateLibraryWithFrozenSelections]", ZRMainControllerLibrary, updateLibraryWithFrozenSelections, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "unfreezeSelections", ZRMainControllerApplication, unfreezeSelections, "app/ZRMainControllerApplication.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMainController volumeWasMountedOrUnmounted:]", ZRMainControllerLibrary, volumeWasMountedOrUnmounted, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationOriginal initWithURL:download:]", ZRMovieRepresentationOriginal, initWithURL, "library/movies/ZRMovieRepresentationOriginal.h")
ZR_MEMBER_SERVICE("0.2", "ZRMovieRepresentationOriginal", ZRMovieRepresentationOriginal, ZRMovieRepresentationOriginal, "library/movies/ZRMovieRepresentationOriginal.h")
ZR_MEMBER_SERVICE("0.2", "kickOffDownload:", ZRMovieRepresentationPrototype, kickOffDownload, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "isConsideredStillImage / -[ZRMovieRepresentationPrototype isConsideredStillImage]", ZRMovieRepresentationPrototype, isConsideredStillImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationPrototype loadImagesInBackground] / loadImagesInBackground", ZRMovieRepresentationPrototype, loadImagesInBackground, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "+[ZRMovieRepresentationPrototype movieRepresentationWithPath:]", ZRMovieRepresentationPrototype, movieRepresentationWithPath, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "movieRepresentationWithURL: / +[ZRMovieRepresentationPrototype movieRepresentationWithURL:]", ZRMovieRepresentationPrototype, movieRepresentationWithURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationPrototype posterImageInstanceOnly:createIfNecessary:grayScale:lowResolution:]", ZRMovieRepresentationPrototype, posterImageInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationPrototype readableLocation]", ZRMovieRepresentationPrototype, readableLocation, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationPrototype readableLocationPrefixedByDisplayNameIfDifferent]", ZRMovieRepresentationPrototype, readableLocationPrefixedByDisplayNameIfDifferent, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationPrototype setValue:forTag:]", ZRMovieRepresentationPrototype, setValueForTag, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationPrototype uncacheImages]", ZRMovieRepresentationPrototype, uncacheImages, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationPrototype valueForListID:skipToolTipRegulars:]", ZRMovieRepresentationPrototype, valueForListID, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FREE_SERVICE("0.2", "ZRListID", ZRListID, "library/items/ZRListID.h")
ZR_MEMBER_SERVICE("0.2", "+[ZRMovieRepresentationPrototype valueLabelsByListID]", ZRMovieRepresentationPrototype, valueLabelsByListID, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "-[ZRMovieRepresentationSearchResultProxy isSearchResultProxy]", ZRMovieRepresentationPrototype, isSearchResultProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("0.2", "+[ZRParsedQuery parsedQuery:]", ZRParsedQuery, parsedQuery, "library/search/ZRParsedQuery.h")
ZR_FREE_SERVICE("0.2", "ZRSearchState", ZRSearchState, "library/search/ZRSearchState.h")
ZR_MEMBER_SERVICE("0.2", "+[ZRSortContext sortContextWithCriterion:invert:]", ZRSortContext, sortContextWithCriterion, "library/search/ZRSortContext.h")
ZR_FREE_SERVICE("0.2", "ZRSortLibraryItems", ZRSortLibraryItems, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("0.2", "ZRSortContext", ZRSortContext, "library/search/ZRSortContext.h")
ZR_FREE_SERVICE("0.2", "ZRSortLibraryItemsByIPhotoDate", ZRSortLibraryItemsByIPhotoDate, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("0.2", "ZRSortObjectsByPointerValue", ZRSortObjectsByPointerValue, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("0.2", "ZRSortTags", ZRSortTags, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("0.2", "ZRSortTitledObjects", ZRSortTitledObjects, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("0.2", "ZRSortURLs", ZRSortURLs, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("0.3", "appearWithReferenceWindowByFadingIn:", appearWithReferenceWindowByFadingIn, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("0.3", "fadeInSelfDestroyingShieldWindowForWindow:", ZRShieldWindow, fadeInSelfDestroyingShieldWindowForWindow, "kit/windows/ZRShieldWindow.h")
ZR_FREE_SERVICE("0.3", "ZRShieldWindow", ZRShieldWindow, "kit/windows/ZRShieldWindow.h")
ZR_MEMBER_SERVICE("0.3", "fadeInShieldWindowForScreen:synchronously:", ZRShieldWindow, fadeInShieldWindowForScreen, "kit/windows/ZRShieldWindow.h")
ZR_FREE_SERVICE("0.3", "vanishAndClose", vanishAndClose, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("0.3", "fadeInShieldWindowForWindow:synchronously:", ZRShieldWindow, fadeInShieldWindowForWindow, "kit/windows/ZRShieldWindow.h")
ZR_MEMBER_SERVICE("0.3", "gradientImageForBlackInterface:", ZRDarkGradientView, gradientImageForBlackInterface, "kit/backgrounds/ZRDarkGradientView.h")
ZR_FREE_SERVICE("0.3", "ZRDarkGradientView", ZRDarkGradientView, "kit/backgrounds/ZRDarkGradientView.h")
ZR_FREE_SERVICE("0.3", "isOnRetinaDisplay", isOnRetinaDisplay, "kit/drawing/ZRFlatUserInterfaceDrawing.h")
ZR_FREE_SERVICE("0.3", "orderFrontAndFadeInToAlphaValue:synchronously:", orderFrontAndFadeInToAlphaValue, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("0.3", "save:", ZRDragSourceImageView, save, "kit/imageview/ZRDragSourceImageView.h")
ZR_FREE_SERVICE("0.3", "ZRDragSourceImageView", ZRDragSourceImageView, "kit/imageview/ZRDragSourceImageView.h")
ZR_MEMBER_SERVICE("0.3", "fileName", ZRDragSourceImageView, fileName, "kit/imageview/ZRDragSourceImageView.h")
ZR_FREE_SERVICE("0.3", "vanishAndCloseAfterNextEvent", vanishAndCloseAfterNextEvent, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_FREE_SERVICE("0.3", "ZRAlphaValueAnimationWindow", ZRAlphaValueAnimationWindow, "kit/windows/ZRAlphaValueAnimationWindow.h")
ZR_FREE_SERVICE("0.3", "appearRegardless:byFadingIn:toAlphaValue:synchronously:", appearRegardless, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_FREE_SERVICE("0.3", "vanishRegardless:byFadingOut:toAlphaValue:synchronously:hideMouse:", vanishRegardless, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("0.3", "alphaValueAnimationReferenceWindow", ZRAlphaValueAnimationWindowProtocol, alphaValueAnimationReferenceWindow, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("0.3", "willAppear", ZRAlphaValueAnimationWindowProtocol, willAppear, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("0.3", "didAppear", ZRAlphaValueAnimationWindowProtocol, didAppear, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("0.3", "willVanish", ZRAlphaValueAnimationWindowProtocol, willVanish, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("0.3", "didVanish", ZRAlphaValueAnimationWindowProtocol, didVanish, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_FREE_SERVICE("0.3", "ZRContextButton", ZRContextButton, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("0.3", "primaryMenuLocation", ZRContextButton, primaryMenuLocation, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("0.3", "drawBackgroundInBounds:highlight:", ZRContextButton, drawBackgroundInBounds, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("0.3", "-[ZRContextButton showPrimaryMenuForEvent:]", ZRContextButton, showPrimaryMenuForEvent, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("0.3", "gradientImage", ZRDarkGradientView, gradientImage, "kit/backgrounds/ZRDarkGradientView.h")
ZR_MEMBER_SERVICE("0.3", "ZRLightGradientView gradientImage", ZRLightGradientView, gradientImage, "kit/backgrounds/ZRLightGradientView.h")
ZR_MEMBER_SERVICE("0.3", "-[ZRDarkGradientView setMouseDownActionBlock:]", ZRDarkGradientView, setMouseDownActionBlock, "kit/backgrounds/ZRDarkGradientView.h")
ZR_FREE_SERVICE("0.3", "ZRDrawFlatUserInterface", ZRDrawFlatUserInterface, "kit/drawing/ZRFlatUserInterfaceDrawing.h")
ZR_MEMBER_SERVICE("0.3", "+[ZREventGenerator createMouseEventWithType:location:window:]", ZREventGenerator, createMouseEventWithType, "kit/events/ZREventGenerator.h")
ZR_MEMBER_SERVICE("0.3", "+[ZREventGenerator generateLeftMouseClickAtLocation:inView:]", ZREventGenerator, generateLeftMouseClickAtLocation, "kit/events/ZREventGenerator.h")
ZR_MEMBER_SERVICE("0.3", "+[ZREventGenerator generateLeftMouseClickOnView:]", ZREventGenerator, generateLeftMouseClickOnView, "kit/events/ZREventGenerator.h")
ZR_FREE_SERVICE("0.3", "ZRFlippedView", ZRFlippedView, "kit/views/ZRFlippedView.h")
ZR_MEMBER_SERVICE("0.3", "isFlipped", ZRFlippedView, isFlipped, "kit/views/ZRFlippedView.h")
ZR_FREE_SERVICE("0.3", "ZRFullScreenMessageWindow", ZRFullScreenMessageWindow, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("0.3", "+fullscreenWindowWithMessage:overView:drawCrosshairs:alphaValue:", ZRFullScreenMessageWindow, fullscreenWindowWithMessage, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("0.3", "setTintColor:", ZRFullScreenMessageWindow, setTintColor, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("0.3", "setApertureColor:", ZRFullScreenMessageWindow, setApertureColor, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("0.3", "setApertureFrame:", ZRFullScreenMessageWindow, setApertureFrame, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_FINAL_MEMBER_SERVICE("0.3", "+[ZRHelpManager helpManager]", ZRHelpManager, helpManager, "kit/help/ZRHelpManager.h")
ZR_MEMBER_SERVICE("0.3", "webView", ZRBrowserWindowController, webView, "kit/web/ZRBrowserWindowController.h")
ZR_MEMBER_SERVICE("0.3", "canMakeTextLarger", ZRBrowserWindowController, canMakeTextLarger, "kit/web/ZRBrowserWindowController.h")
ZR_MEMBER_SERVICE("0.3", "canMakeTextSmaller", ZRBrowserWindowController, canMakeTextSmaller, "kit/web/ZRBrowserWindowController.h")
ZR_FREE_SERVICE("0.3", "ZRLightGradientView", ZRLightGradientView, "kit/backgrounds/ZRLightGradientView.h")
ZR_FREE_SERVICE("0.3", "ZRLinkTextField", ZRLinkTextField, "kit/controls/ZRLinkTextField.h")
ZR_FREE_SERVICE("0.3", "ZRActionButtonTextField", ZRActionButtonTextField, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("0.3", "setStringValue:clearLink:", ZRLinkTextField, setStringValueClearLink, "kit/controls/ZRLinkTextField.h")
ZR_MEMBER_SERVICE("0.3", "setActionButtonImage:", ZRActionButtonTextField, setActionButtonImage, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("0.3", "setAction:", ZRActionButtonTextField, setAction, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("0.3", "setTarget:", ZRActionButtonTextField, setTarget, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("0.3", "-[ZRLinkTextField setStringValue:link:toolTip:]", ZRLinkTextField, setStringValue, "kit/controls/ZRLinkTextField.h")
ZR_MEMBER_SERVICE("0.3", "-[ZRLTScopeBar reloadData]", ZRLTScopeBar, reloadData, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("0.3", "setSelected:forItem:inGroup:informDelegate: / -[ZRLTScopeBar setSelected:forItem:inGroup:informDelegate:]", ZRLTScopeBar, setSelected, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("0.3", "setCanReloadData: / -[ZRLTScopeBar setCanReloadData:]", ZRLTScopeBar, setCanReloadData, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("0.3", "minimumWidth", ZRLTScopeBar, minimumWidth, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("0.3", "-[ZRLTScopeBar selectedItems]", ZRLTScopeBar, selectedItems, "kit/scopebar/ZRLTScopeBar.h")
ZR_FREE_SERVICE("0.3", "ZRPlasticSlider", ZRPlasticSlider, "kit/slider/ZRPlasticSlider.h")
ZR_FREE_SERVICE("0.3", "ZRSelfDrawingOverlayWindow", ZRSelfDrawingOverlayWindow, "kit/windows/ZRSelfDrawingOverlayWindow.h")
ZR_MEMBER_SERVICE("0.3", "drawOverlayInBounds:view:window:", ZRSelfDrawingOverlayWindow, drawOverlayInBounds, "kit/windows/ZRSelfDrawingOverlayWindow.h")
ZR_MEMBER_SERVICE("0.3", "+overlayWindowWithFrame:level:", ZRSelfDrawingOverlayWindow, overlayWindowWithFrame, "kit/windows/ZRSelfDrawingOverlayWindow.h")
ZR_MEMBER_SERVICE("0.3", "+[ZRShieldWindow setShowsScreenshot:]", ZRShieldWindow, setShowsScreenshot, "kit/windows/ZRShieldWindow.h")
ZR_MEMBER_SERVICE("0.3", "-[ZRUpdaterWrapper checkForUpdates:]", ZRUpdaterWrapper, checkForUpdates, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("0.3", "+[ZRUpdaterWrapper diskIconNamed:size:highlightColor:borderColor:backgroundColor:]", ZRUpdaterWrapper, diskIconNamed, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("0.3", "+[ZRUpdaterWrapper sharedUpdaterWrapper]", ZRUpdaterWrapper, sharedUpdaterWrapper, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("0.3", "-[ZRUpdaterWrapper updateControls]", ZRUpdaterWrapper, updateControls, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("0.3", "updatePreferencesWindowFrame", ZRMainControllerPreferences, updatePreferencesWindowFrame, "app/preferences/ZRMainControllerPreferences.h")
ZR_MEMBER_SERVICE("0.3", "+[ZRUpdaterWrapper updateIconWithSize:]", ZRUpdaterWrapper, updateIconWithSize, "kit/updating/ZRUpdaterWrapper.h")
ZR_FREE_SERVICE("0.3", "ZRUserNotificationManager", ZRUserNotificationManager, "kit/notifications/ZRUserNotificationManager.h")
ZR_MEMBER_SERVICE("0.3", "sendNotification:withTitle:andInformativeText:asAppendix: / -[ZRUserNotificationManager sendNotification:withTitle:andInformativeText:asAppendix:]", ZRUserNotificationManager, sendNotification, "kit/notifications/ZRUserNotificationManager.h")
ZR_MEMBER_SERVICE("0.3", "defaultManager", ZRUserNotificationManager, defaultManager, "kit/notifications/ZRUserNotificationManager.h")
// clang-format on

TEST(ZRServices, EveryRowHasItsHomeAmongTheSources)
{
    const QDir sources(QStringLiteral(MOVRA_SOURCE_DIR "/src"));
    QSet<QString> seen;
    QStringList problems;
    for (const ZRServiceRow& row : serviceRows()) {
        const QString home = QString::fromLatin1(row.home);
        if (!home.endsWith(QLatin1String(".h")) || !QFileInfo(sources.filePath(home)).isFile())
            problems.append(QStringLiteral("%1 (%2): no header <%3>").arg(QString::fromUtf8(row.designName),
                QString::fromLatin1(row.cppName), home));
        const QString key = QStringLiteral("%1 %2").arg(QString::fromLatin1(row.part), QString::fromLatin1(row.cppName));
        if (seen.contains(key))
            problems.append(QStringLiteral("%1: a second row").arg(key));
        seen.insert(key);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(serviceRows().isEmpty());
}
