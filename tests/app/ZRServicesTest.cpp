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
// One row of the table that the macros below fill. The three fields have the same type and the
// macros set them by position, as { design, C++ name, home }, so swapping two fields here would
// still compile and would put the wrong text in each. The struct holds bare pointers and owns
// nothing. That works because the macros hand it string literals, which live as long as the
// program. A row built from a temporary string's buffer would dangle by the time the test reads
// it.
struct ZRServiceRow {
    // Free text that is reported and compared but not parsed. One row may carry several design
    // names joined by " / ", as in "-[NSWindow(ZRExtensions) freeze] / freeze", when one C++ name
    // serves them all. The test compares the joined text as a whole, so a later row for just one
    // of the joined names does not count as a repeat. It is decoded as UTF-8.
    const char* designName;
    // Made by the macros with the # operator from the same argument that the compiler checks, so
    // the text cannot drift from the checked name. A free row gives "bulletString", and a class or
    // namespace row gives "ZRTask::killAll" or "ZRFileSize::fileSizeDescriptionWithBytesCount".
    // The text does not tell overloads apart: the row for canRearrangeChildrenInTheory picks its
    // overload by the pointer type passed to its macro, and that type is not stored here. Where
    // class and member have the same name, as for ZRMovieRepresentationOriginal, the
    // using-declaration names the constructors.
    const char* cppName;
    // Path of the declaring header relative to the src directory, with forward slashes, spelled
    // like the #include lines above. The run checks that the header exists, while the compile
    // check sees every included header at once. Neither ties the C++ name to this particular
    // header, so when a declaration moves to another header, its row has to be changed by hand.
    const char* home;
};

// Gives access to the one table shared by the row macros, which fill it during static
// initialisation, and the test, which reads it later. It returns a reference so that addServiceRow
// appends to the stored list; with a return by value each append would go to a copy and the test
// would find no rows.
QList<ZRServiceRow>& serviceRows()
{
    // A function-local static is built on the first call, so the first row's initialiser already
    // finds a constructed list. Rows arrive in the order in which they stand in this file, because
    // initialisers at namespace scope in one source file run from top to bottom. The container is
    // a plain list, which keeps repeated rows; a set or map keyed by name would swallow the very
    // duplicates that the test has to report. Appending takes no lock, so rows should be added
    // only through these initialisers and not from threads.
    static QList<ZRServiceRow> rows;
    return rows;
}

// Registers a row as a side effect of initialising a constant. A bare function call cannot stand
// at namespace scope, but the initialiser of a variable can contain one, so the function returns a
// value and each macro stores it in its own static const bool. The call makes that initialisation
// dynamic: it happens at program start, before the test body walks the table. With a void return
// the macros would not compile.
bool addServiceRow(const ZRServiceRow& row)
{
    // The argument is a temporary built from the braces in the macro and ends with that
    // initialiser, so the list has to keep its own copy. The copy is three pointers; the texts
    // they point to are not duplicated.
    serviceRows().append(row);
    // The result says nothing about the row: a repeated row or one with a wrong path is stored and
    // gives true as well. Judging rows is left to the test, which can name the offending row in
    // its message, whereas a failure during static initialisation would come before any test is
    // running.
    return true;
}
} // namespace

// Pastes its two arguments into one identifier. The ## operator uses its operands as written,
// without expanding macros in them, so calling this one directly with ZRServiceProbe and __LINE__
// would give the name ZRServiceProbe__LINE__ for every row, and the second row would clash with
// the first. It is meant to be reached only through ZR_SERVICE_CONCAT.
#define ZR_SERVICE_CONCAT_(a, b) a##b
#define ZR_SERVICE_CONCAT(a, b) ZR_SERVICE_CONCAT_(a, b)
// A function or a type at namespace scope.
#define ZR_FREE_SERVICE(design, name, home)                                                                     \
    namespace ZR_SERVICE_CONCAT(ZRServiceProbe, __LINE__) {                                                           \
    using ::name;                                                                                                     \
    }                                                                                                                 \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ design, #name, home });
// A member (an operation or a class operation) of a class.
#define ZR_MEMBER_SERVICE(design, Class, name, home)                                                            \
    namespace {                                                                                                       \
    struct ZR_SERVICE_CONCAT(ZRServiceProbe, __LINE__) : Class {                                                      \
        using Class::name;                                                                                            \
    };                                                                                                                \
    }                                                                                                                 \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ design, #Class "::" #name, home });

// A member of a class that is final: its address (the name must not be
// overloaded, or the row names the overload it means).
#define ZR_FINAL_MEMBER_SERVICE(design, Class, name, home)                                                      \
    [[maybe_unused]] static constexpr auto ZR_SERVICE_CONCAT(kServiceProbe, __LINE__) = &Class::name;                \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ design, #Class "::" #name, home });
// One of the overloads of a member of a final class.
#define ZR_FINAL_OVERLOADED_SERVICE(design, Class, name, Pointer, home)                                         \
    [[maybe_unused]] static const std::type_identity_t<Pointer> ZR_SERVICE_CONCAT(kServiceProbe, __LINE__) = &Class::name; \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ design, #Class "::" #name, home });
// A function of a namespace.
#define ZR_NAMESPACE_SERVICE(design, Namespace, name, home)                                                     \
    namespace ZR_SERVICE_CONCAT(ZRServiceProbe, __LINE__) {                                                           \
    using Namespace::name;                                                                                            \
    }                                                                                                                 \
    static const bool ZR_SERVICE_CONCAT(kServiceRow, __LINE__) = addServiceRow({ design, #Namespace "::" #name, home });

// clang-format off
ZR_FREE_SERVICE("bezelTextWidth", bezelTextWidth, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("bulletString", bulletString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("deprecatedDissolveToPoint:fraction:", deprecatedDissolveToPoint, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("drawAsBezelTextInRect:backgroundColor:rightMargin:bottomMargin: / drawAsBezelTextInRect:backgroundColor:xOffset:yOffset:rightMargin:bottomMargin:flip: / -[NSString(ZRExtensions) drawAsBezelTextInRect:withAttributes:color:backgroundColor:piePercentage:xOffset:yOffset:rightMargin:bottomMargin:radius:padding:alignLeft:flip:]", drawAsBezelTextInRect, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("drawAsSquareInRect:operation:scalingFactor:maximumEdgeLength:fraction:getSquare:", drawAsSquareInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("drawFlippedInRect:fromRect:fraction:", drawFlippedInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("fitAndDrawFlippedInRect:fraction:", fitAndDrawFlippedInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("hmacSHA1StringWithKey:", hmacSHA1StringWithKey, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("imageWithAlpha:", imageWithAlpha, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("isBelowMouseOutsideOfEventStream", isBelowMouseOutsideOfEventStream, "foundation/gui/ZRViewExtensions.h")
ZR_FREE_SERVICE("isIdenticalToArray:", isIdenticalToArray, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("locationInWindow:", locationInWindow, "foundation/gui/ZREventExtensions.h")
ZR_FREE_SERVICE("makeViewFirstResponderIfAppropriate:", makeViewFirstResponderIfAppropriate, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("-[NSApplication(ZRExtensions) updateApplicationImageWithTopCount:bottomCount:fraction:forceUpdate:]", updateApplicationImageWithTopCount, "foundation/gui/ZRApplicationExtensions.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) commonPrefix]", commonPrefix, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) commonRating]", commonRating, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) containsMovieRepresentationsOnly]", containsMovieRepresentationsOnly, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) containsOnlineItem]", containsOnlineItem, "library/items/ZRItemArray.h")
ZR_FINAL_MEMBER_SERVICE("isOnlineItem", ZRLibraryContainer, isOnlineItem, "library/items/ZRLibraryContainer.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) objectsForIndexSet:]", objectsForIndexSet, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) trimmedStrings]", trimmedStrings, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) uniqueStrings]", uniqueStrings, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("-[NSBundle(ZRExtensions) pathForHelper:]", pathForHelper, "foundation/ZRBundleExtensions.h")
ZR_FREE_SERVICE("+[NSColor(ZRExtensions) errorColor]", errorColor, "foundation/gui/ZRColorExtensions.h")
ZR_FREE_SERVICE("-[NSControl(ZRExtensions) setHiddenAndDisabled:]", setHiddenAndDisabled, "foundation/gui/ZRControlExtensions.h")
ZR_FREE_SERVICE("+[NSDate(ZRExtensions) neverDate]", neverDate, "foundation/ZRDateExtensions.h")
ZR_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) objectForKeyPrecomposedWithCanonicalMapping:]", ZRDictionary, objectForKeyPrecomposedWithCanonicalMapping, "platform/values/ZRValue.h")
ZR_FREE_SERVICE("-[NSEvent(ZRExtensions) isAlternateFunctionalityEvent]", isAlternateFunctionalityEvent, "foundation/gui/ZREventExtensions.h")
ZR_FREE_SERVICE("+[NSFileManager(ZRExtensions) removeItemAtPath:]", removeItemAtPath, "foundation/ZRFileManagerExtensions.h")
ZR_FREE_SERVICE("+[NSFont(ZRBackwardsCompatibleSystemFont) backwardsCompatibleSystemFontOfSize:weight:getFamily:]", backwardsCompatibleSystemFontOfSize, "foundation/gui/ZRFontExtensions.h")
ZR_FREE_SERVICE("-[NSImage(ZRExtensions) drawInRect:withColor:fraction:]", drawInRect, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("-[NSImage(ZRExtensions) imageTintedWithColor:operation:]", imageTintedWithColor, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("-[NSImage(ZRExtensions) imageWithMaximumSize:fraction:snug:]", imageWithMaximumSize, "foundation/images/ZRImageExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) addItems:]", addItems, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) addNonActionItemWithSmallTitle:]", addNonActionItemWithSmallTitle, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) addNonActionItemWithTitle:]", addNonActionItemWithTitle, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) addPseudoSeparatorWithHeight:]", addPseudoSeparatorWithHeight, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) addSeparatorIfNecessary]", addSeparatorIfNecessary, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) autoreleasedCopiedMenuItems]", autoreleasedCopiedMenuItems, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) removeItemsSparingAtTop:andBottom:]", removeItemsSparingAtTop, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenu(ZRExtensions) removeTrailingSeparators]", removeTrailingSeparators, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("+[NSMenu(ZRExtensions) smallMenuAttributes]", smallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("emphasizedSmallMenuAttributes", emphasizedSmallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("disabledSmallMenuAttributes", disabledSmallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("italicSmallMenuAttributes", italicSmallMenuAttributes, "foundation/gui/ZRMenuExtensions.h")
ZR_FREE_SERVICE("-[NSMenuItem(ZRExtensions) setTargetControl:]", setTargetControl, "foundation/gui/ZRMenuItemExtensions.h")
ZR_FREE_SERVICE("-[NSMenuItem(ZRExtensions) setTitleSuffix:ofSize:]", setTitleSuffix, "foundation/gui/ZRMenuItemExtensions.h")
ZR_FREE_SERVICE("-[NSMutableArray(ZRExtensions) invert]", invert, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("-[NSMutableArray(ZRExtensions) shuffle]", shuffle, "foundation/ZRArrayExtensions.h")
ZR_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) tryToSetObject:forKey:]", ZRDictionary, tryToSetObject, "platform/values/ZRValue.h")
ZR_FREE_SERVICE("-[NSObject(ZRExtensions) cloneViaArchive]", cloneViaArchive, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("-[NSObject(ZRExtensions) deeplyMutableCopy]", deeplyMutableCopy, "foundation/ZRArrayExtensions.h")
ZR_FREE_SERVICE("-[NSObject(ZRExtensions) setOnState:]", setOnState, "foundation/gui/ZRObjectExtensions.h")
ZR_FREE_SERVICE("setOffState:", setOffState, "foundation/gui/ZRObjectExtensions.h")
ZR_FREE_SERVICE("isStateOnState", isStateOnState, "foundation/gui/ZRObjectExtensions.h")
ZR_FREE_SERVICE("-[NSPopUpButton(ZRExtensions) indexOfItemWithRepresentedDictionaryWithString:forKey:]", indexOfItemWithRepresentedDictionaryWithString, "foundation/gui/ZRPopUpButtonExtensions.h")
ZR_FREE_SERVICE("-[NSRegularExpression(ZRExtensions) stringByReplacingMatchesInString:withExtendedTemplate:]", stringByReplacingMatchesInString, "kit/ZRExtendedRegularExpression.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) amazonEscapedString]", amazonEscapedString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) availablePath]", availablePath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("availablePathWithCurrentPath:isMatch:", availablePathWithCurrentPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) bezelTextWidthWithPercentage:]", bezelTextWidthWithPercentage, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) cachedIconFromPath]", cachedIconFromPath, "foundation/gui/ZRPathWorkspaceExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) checkFolderPathAndCreateIfNecessary]", checkFolderPathAndCreateIfNecessary, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) checkMarkString]", checkMarkString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) cleanFileName]", cleanFileName, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) componentsSeparatedByNewlines]", componentsSeparatedByNewlines, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) componentsSeparatedByWhitespaceAndNewlines]", componentsSeparatedByWhitespaceAndNewlines, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) copyToPasteboard:]", copyToPasteboard, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) displayFileName]", displayFileName, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) ellipsedStringWithMaximumLength:]", ellipsedStringWithMaximumLength, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) ellipsisString]", ellipsisString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) hmacSHA256StringWithKey:]", hmacSHA256StringWithKey, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) isEqualToPath:]", isEqualToPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("isEqualToOrChildOfPath:", isEqualToOrChildOfPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) modificationDateFromPath]", modificationDateFromPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) moveFileToTrashOrDeleteWithoutAsking:canApplyToAll:]", moveFileToTrashOrDeleteWithoutAsking, "foundation/gui/ZRPathWorkspaceExtensions.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) newUUIDString]", newUUIDString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) pathComponentsRelativeToPath:includeFileName:]", pathComponentsRelativeToPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) readablePathRepresentation]", readablePathRepresentation, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) readablePathRepresentationRelativeToPath:includeFileName:indicateAvailability:]", readablePathRepresentationRelativeToPath, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) rightTriangleArrowString]", rightTriangleArrowString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) scaleToFitAndDrawInRect:] / scaleToFitAndDrawInRect:attributes:useColor:orGetAdjustedColor:maximumSize: / -[NSString(ZRExtensions) scaleToFitAndDrawInRect:attributes:useColor:orGetAdjustedColor:maximumSize:]", scaleToFitAndDrawInRect, "foundation/gui/ZRStringDrawing.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) seperatorStringWithIndex:description:]", seperatorStringWithIndex, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) setSourceURLString:alsoSetSpotlightComment:]", setSourceURLString, "foundation/ZRPathExtensions.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) spacedBulletString]", spacedBulletString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) spacedDashString]", spacedDashString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) spacedRightTriangleArrowString]", spacedRightTriangleArrowString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) stringByAppendingComponentsString:separatorIndex:]", stringByAppendingComponentsString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("ZRSortStrings", ZRSortStrings, "foundation/ZRSortStrings.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) stringByDeletingComponentsString:separatorIndex:]", stringByDeletingComponentsString, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) stringByTidyingHTML]", stringByTidyingHTML, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) substringBeforeSuffix:returnSelfIfNotFound:] / substringBeforeSuffix:returnSelfIfNotFound: / substringBeforeSuffix:searchBackwards:returnSelfIfNotFound:", substringBeforeSuffix, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("substringAfterPrefix:returnSelfIfNotFound:", substringAfterPrefix, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("-[NSString(ZRExtensions) trimmedString] / -[NSString(ZRMovieSequencingStringAdditions) trimmedString] / trimmedString", trimmedString, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("-[NSString(ZRMovieSequencingStringAdditions) isAliasPath]", isAliasPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("-[NSString(ZRMovieSequencingStringAdditions) isBlacklistedPath]", isBlacklistedPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("-[NSString(ZRMovieSequencingStringAdditions) isFolderPath]", isFolderPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("isPackagePath", isPackagePath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("-[NSString(ZRMovieSequencingStringAdditions) isTabooFileNameOrSequence:]", isTabooFileNameOrSequence, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("-[NSString(ZRMovieSequencingStringAdditions) itemPathWithBasePath:isSequence:checkWhitelist:checkBlacklist:]", itemPathWithBasePath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("-[NSString(ZRMovieSequencingStringAdditions) stringByExpandingTildeAndResolvingAliasesInPath]", stringByExpandingTildeAndResolvingAliasesInPath, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_FREE_SERVICE("-[NSTableView(ZRExtensions) selectAndRevealRow:]", selectAndRevealRow, "foundation/gui/ZRTableViewExtensions.h")
ZR_MEMBER_SERVICE("+[NSTask(ZRExtensions) killAll:waitUntilExit:]", ZRTask, killAll, "foundation/ZRTask.h")
ZR_MEMBER_SERVICE("+[NSTask(ZRExtensions) launchNirvanaTaskWithLaunchPath:arguments:waitUntilExit:]", ZRTask, launchNirvanaTaskWithLaunchPath, "foundation/ZRTask.h")
ZR_FREE_SERVICE("-[NSURL(ZRExtensions) dataViaSynchronousConnectionWithReturnedURL:]", dataViaSynchronousConnectionWithReturnedURL, "foundation/ZRURLExtensions.h")
ZR_FREE_SERVICE("stringViaSynchronousConnection", stringViaSynchronousConnection, "foundation/ZRURLExtensions.h")
ZR_FREE_SERVICE("-[NSURL(ZRExtensions) openWithApplicationURL:]", openWithApplicationURL, "foundation/ZRURLExtensions.h")
ZR_MEMBER_SERVICE("-[NSUserDefaults(ZRExtensions) importUserDefaultsFromDomain:]", ZRUserDefaults, importUserDefaultsFromDomain, "platform/values/ZRUserDefaults.h")
ZR_MEMBER_SERVICE("-[NSUserDefaults(ZRExtensions) setOrRemoveObject:forKey:]", ZRUserDefaults, setOrRemoveObject, "platform/values/ZRUserDefaults.h")
ZR_MEMBER_SERVICE("-[NSUserDefaults(ZRExtensions) tryToSetObject:forKey:]", ZRUserDefaults, tryToSetObject, "platform/values/ZRUserDefaults.h")
ZR_FREE_SERVICE("-[NSView(ZRExtensions) setHiddenAndMoveSiblingsBelowUpByDelta:]", setHiddenAndMoveSiblingsBelowUpByDelta, "foundation/gui/ZRViewExtensions.h")
ZR_FREE_SERVICE("-[NSWindow(ZRExtensions) centerOnce]", centerOnce, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("-[NSWindow(ZRExtensions) freeze] / freeze", freeze, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("unfreeze", unfreeze, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("-[NSWindow(ZRExtensions) isFullscreenContentWindow]", isFullscreenContentWindow, "foundation/gui/ZRWindowExtensions.h")
ZR_FREE_SERVICE("-[NSWindow(ZRExtensions) updateFrameToFitSubviewsOfView:bottomMargin:]", updateFrameToFitSubviewsOfView, "foundation/gui/ZRWindowExtensions.h")
ZR_NAMESPACE_SERVICE("partialFileSizeDescriptionWithBytesCount:overallBytesCount:", ZRFileSize, partialFileSizeDescriptionWithBytesCount, "foundation/ZRFileSize.h")
ZR_NAMESPACE_SERVICE("fileSizeDescriptionWithBytesCount:", ZRFileSize, fileSizeDescriptionWithBytesCount, "foundation/ZRFileSize.h")
ZR_MEMBER_SERVICE("performSelector:withObject:inCommonModesAfterDelay:", ZRDelayedPerformer, performSelector, "foundation/ZRDelayedPerformer.h")
ZR_FREE_SERVICE("popUpWithEvent:forView: / popUpWithEvent:forView:atLocation:withSystemFontForControlSize:", popUpWithEvent, "foundation/gui/ZRMenuExtensions.h")
ZR_MEMBER_SERVICE("+[QTMovie(ZRMovieConversion) availableExportComponents]", ZRMovieConversion, availableExportComponents, "foundation/movies/ZRMovieConversion.h")
ZR_FREE_SERVICE("ZRExportComponentInfo", ZRExportComponentInfo, "foundation/movies/ZRExportComponentInfo.h")
ZR_MEMBER_SERVICE("-[QTMovie(ZRMovieConversion) exportSettingsForComponent:defaultSettings:showUserDialog:didShowUserDialog:didCancel:]", ZRMovieConversion, exportSettingsForComponent, "foundation/movies/ZRMovieConversion.h")
ZR_MEMBER_SERVICE("-[QTMovie(ZRMovieConversion) exportToPath:withComponent:settings:]", ZRMovieConversion, exportToPath, "foundation/movies/ZRMovieConversion.h")
ZR_MEMBER_SERVICE("+[QTMovie(ZRMovieConversion) extensionForComponent:]", ZRMovieConversion, extensionForComponent, "foundation/movies/ZRMovieConversion.h")
ZR_MEMBER_SERVICE("-[QTMovie(ZRMovieEditing) hasSelection]", ZRMovieEditing, hasSelection, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("-[QTMovie(ZRMovieEditing) makeEditable]", ZRMovieEditing, makeEditable, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("-[QTMovie(ZRMovieEditing) performEditingSteps:snippetsPath:uniqueLibraryID:]", ZRMovieEditing, performEditingSteps, "foundation/movies/ZRMovieEditing.h")
ZR_FREE_SERVICE("ZREditingStep", ZREditingStep, "foundation/movies/ZRMovieEditing.h")
ZR_FREE_SERVICE("+[QTMovie(ZRMovieSequencing) asynchronousLoadingTimeout]", asynchronousLoadingTimeout, "foundation/movies/ZRMovieSequencingStringAdditions.h")
ZR_MEMBER_SERVICE("+[QTMovie(ZRMovieSequencing) retainedMovieWithPath:openAsynchronously:acceptSequence:]", ZRMovieSequencing, retainedMovieWithPath, "foundation/movies/ZRMovieSequencing.h")
ZR_FREE_SERVICE("screenshotInRect:", screenshotInRect, "foundation/gui/ZRViewExtensions.h")
ZR_MEMBER_SERVICE("setAngle:currentAngle:getResultingAngle:", ZRMovieEditing, setAngle, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("setFloat:forKey:", ZRDictionary, setFloat, "platform/values/ZRValue.h")
ZR_FREE_SERVICE("stopLoadingAndReleaseWhenDone", stopLoadingAndReleaseWhenDone, "foundation/gui/ZRWebViewExtensions.h")
ZR_FREE_SERVICE("stringWithFloat:numberOfDecimals:trim: / stringWithFloat:numberOfDecimals:", stringWithFloat, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("substringBetweenPrefix:andSuffix:returnSelfIfNotFound:", substringBetweenPrefix, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("stringByReplacingPercentEscapesIfNecessary", stringByReplacingPercentEscapesIfNecessary, "foundation/ZRStringExtensions.h")
ZR_FREE_SERVICE("trimAndDrawFlippedInRect:drawLateralShadows:fraction:", trimAndDrawFlippedInRect, "foundation/images/ZRImageExtensions.h")
ZR_MEMBER_SERVICE("trimToTimeRange:", ZRMovieEditing, trimToTimeRange, "foundation/movies/ZRMovieEditing.h")
ZR_MEMBER_SERVICE("deleteTimeRange:", ZRMovieEditing, deleteTimeRange, "foundation/movies/ZRMovieEditing.h")
ZR_FREE_SERVICE("vimeoEscapedString", vimeoEscapedString, "foundation/ZRStringExtensions.h")
ZR_MEMBER_SERVICE("+[ZRBackgroundMovieRepresentationImageLoader sharedLoader]", ZRBackgroundMovieRepresentationImageLoader, sharedLoader, "library/movies/ZRBackgroundMovieRepresentationImageLoader.h")
ZR_MEMBER_SERVICE("loadImageAtURL:callbackReceiver:callbackSelector:", ZRBackgroundImageLoader, loadImageAtURL, "foundation/images/ZRBackgroundImageLoader.h")
ZR_FREE_SERVICE("ZRImageLoadRequest", ZRImageLoadRequest, "foundation/images/ZRImageLoadRequest.h")
ZR_FREE_SERVICE("ZRBezel", ZRBezel, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("ZRClearExtendedRegularExpressionCache", ZRClearExtendedRegularExpressionCache, "kit/ZRExtendedRegularExpression.h")
ZR_FREE_SERVICE("ZRCSVStringWithField", ZRCSVStringWithField, "kit/ZRCSV.h")
ZR_FREE_SERVICE("ZRDebugLog", ZRDebugLog, "foundation/ZRDebugLog.h")
ZR_FREE_SERVICE("ZRDrawBezel", ZRDrawBezel, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("ZRDrawDummyInRect", ZRDrawDummyInRect, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("ZRDrawIdenticalRadiiBezel", ZRDrawIdenticalRadiiBezel, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("ZRDurationStringFromTimeInterval", ZRDurationStringFromTimeInterval, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("ZRFloorCGFloat", ZRFloorCGFloat, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("ZRIntegerInRange", ZRIntegerInRange, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("ZRIntersectingOrAdjacentRect", ZRIntersectingOrAdjacentRect, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("ZRIsShiftHeld", ZRIsShiftHeld, "foundation/gui/ZRDrawingUtilities.h")
ZR_FREE_SERVICE("ZRMovieSequencePackage", ZRMovieSequencePackage, "foundation/movies/ZRMovieSequencePackage.h")
ZR_FREE_SERVICE("ZRPathFromBookmark", ZRPathFromBookmark, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("ZRRectBetweenPoints", ZRRectBetweenPoints, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("ZRSystemIsLionOrNewer", ZRSystemIsLionOrNewer, "foundation/ZRUtilities.h")
ZR_FREE_SERVICE("ZRTimeIntervalFromDurationString", ZRTimeIntervalFromDurationString, "foundation/ZRUtilities.h")
ZR_FINAL_MEMBER_SERVICE("activeCriteria", ZRLibraryContainer, activeCriteria, "library/items/ZRLibraryContainer.h")
ZR_FREE_SERVICE("ZRSmartCriteria", ZRSmartCriteria, "library/smart/ZRSmartCriteria.h")
ZR_MEMBER_SERVICE("addValue:forTag:separatorIndex:", ZRMovieRepresentationPrototype, addValue, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("allTagTypes", ZRMainControllerLibrary, allTagTypes, "library/controller/ZRMainControllerLibrary.h")
ZR_FREE_SERVICE("ZRTagTypeEntry", ZRTagTypeEntry, "library/tags/ZRTagTypeEntry.h")
ZR_MEMBER_SERVICE("applicationPath", ZRMovieRepresentationPrototype, applicationPath, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setApplicationPath:", ZRMovieRepresentationPrototype, setApplicationPath, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("cachedLowercaseValueForLowercaseTag:", ZRMovieRepresentationPrototype, cachedLowercaseValueForLowercaseTag, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FREE_SERVICE("ZRLibraryItem", ZRLibraryItem, "library/items/ZRLibraryItem.h")
ZR_MEMBER_SERVICE("canPlayPreview", ZRMovieRepresentationPrototype, canPlayPreview, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("clearPosterImage", ZRMovieRepresentationPrototype, clearPosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("posterImage", ZRMovieRepresentationPrototype, posterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setPosterImage:isCustomImage:", ZRMovieRepresentationPrototype, setPosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setCustomPosterImageFromView:", ZRMovieRepresentationPrototype, setCustomPosterImageFromView, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("counter", ZRMovieRepresentationPrototype, counter, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("rating", ZRMovieRepresentationPrototype, rating, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setRating: / -[ZRMovieRepresentationPrototype setRating:]", ZRMovieRepresentationPrototype, setRating, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("toolTip / -[ZRMovieRepresentationPrototype toolTip]", ZRMovieRepresentationPrototype, toolTip, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("userSettings", ZRMovieRepresentationPrototype, userSettings, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("movie", ZRMovieRepresentationPrototype, movie, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("URL", ZRMovieRepresentationPrototype, URL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("duration", ZRMovieRepresentationPrototype, duration, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("coverImageInstanceOnly:grayScale:lowResolution: / -[ZRMovieRepresentationPrototype coverImageInstanceOnly:grayScale:lowResolution:]", ZRMovieRepresentationPrototype, coverImageInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("currentMovieRepresentationAncestors", ZRMainControllerPlayback, currentMovieRepresentationAncestors, "playback/ZRMainControllerPlayback.h")
ZR_MEMBER_SERVICE("currentTime", ZRMovieRepresentationPrototype, currentTime, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("saveCurrentTime / -[ZRMovieRepresentationPrototype saveCurrentTime]", ZRMovieRepresentationPrototype, saveCurrentTime, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("date", ZRMovieRepresentationPrototype, date, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setDate:", ZRMovieRepresentationPrototype, setDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("tags", ZRMovieRepresentationPrototype, tags, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setTags:", ZRMovieRepresentationPrototype, setTags, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isILifeItem", ZRMovieRepresentationPrototype, isILifeItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("displayName / displayName:withExtension:includeExtension:", ZRMovieRepresentationPrototype, displayName, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setDisplayName:", ZRMovieRepresentationPrototype, setDisplayName, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("path", ZRMovieRepresentationPrototype, path, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isMissing", ZRMovieRepresentationPrototype, isMissing, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isMissingVolume", ZRMovieRepresentationPrototype, isMissingVolume, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("fileMetaDataDescriptionIncludingDuration:andDateAdded:", ZRMovieRepresentationPrototype, fileMetaDataDescriptionIncludingDuration, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("cacheCircumventingCoverImage", ZRMovieRepresentationPrototype, cacheCircumventingCoverImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("cacheCircumventingPosterImageWithMaximumSizeApplied:createIfNecessary:", ZRMovieRepresentationPrototype, cacheCircumventingPosterImageWithMaximumSizeApplied, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setRatingFloatValue:", ZRMovieRepresentationPrototype, setRatingFloatValue, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FREE_SERVICE("ZRTagDictionary", ZRTagDictionary, "library/tags/ZRTagDictionary.h")
ZR_FREE_SERVICE("ZRMovieUserSettings", ZRMovieUserSettings, "library/movies/ZRMovieUserSettings.h")
ZR_MEMBER_SERVICE("setCoverImage:", ZRMovieRepresentationPrototype, setCoverImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setCoverImageOnlineURLString:", ZRMovieRepresentationPrototype, setCoverImageOnlineURLString, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("uniqueLibraryID", ZRMovieRepresentationPrototype, uniqueLibraryID, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("displayNameWithExtension:", ZRMovieRepresentationPrototype, displayNameWithExtension, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("fileExtension", ZRMovieRepresentationPrototype, fileExtension, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("tagsInstanceOnly:", ZRMovieRepresentationPrototype, tagsInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("proxyOriginal", ZRMovieRepresentationPrototype, proxyOriginal, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("frameImageAtTime:duration:movie:", ZRMovieRepresentationOriginal, frameImageAtTime, "library/movies/ZRMovieRepresentationOriginal.h")
ZR_MEMBER_SERVICE("hasCustomPosterImage", ZRMovieRepresentationPrototype, hasCustomPosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("icon", ZRMovieRepresentationPrototype, icon, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("incrementCounter", ZRMovieRepresentationPrototype, incrementCounter, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("infoPersistentTagNames", ZRMainControllerLibrary, infoPersistentTagNames, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("invalidateCurrentMovieRepresentationAncestors", ZRMainControllerPlayback, invalidateCurrentMovieRepresentationAncestors, "playback/ZRMainControllerPlayback.h")
ZR_FREE_SERVICE("ZRMainController", ZRMainController, "app/ZRMainController.h")
ZR_MEMBER_SERVICE("ancestorsOfLibraryItem:getIndex: / -[ZRMainController ancestorsOfLibraryItem:fromSiblings:getIndex:] / -[ZRMainController ancestorsOfLibraryItem:getIndex:]", ZRMainControllerLibrary, ancestorsOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("invalidateDownloadDate:", ZRMovieRepresentationPrototype, invalidateDownloadDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("downloadDate", ZRMovieRepresentationPrototype, downloadDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("invalidateLibraryDependencies", ZRMainControllerLibrary, invalidateLibraryDependencies, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("availableMovieRepresentationsByOriginalURLString", ZRMainControllerAcquisition, availableMovieRepresentationsByOriginalURLString, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("invalidatePosterImageIfNotCustom", ZRMovieRepresentationPrototype, invalidatePosterImageIfNotCustom, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("invalidateSortNameRecursively", ZRMovieRepresentationPrototype, invalidateSortNameRecursively, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isLemon", ZRMovieRepresentationPrototype, isLemon, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setLemon:", ZRMovieRepresentationPrototype, setLemon, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isBeingCrawled", ZRMovieRepresentationPrototype, isBeingCrawled, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isDownloading", ZRMovieRepresentationPrototype, isDownloading, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isMoviePlayable", ZRMovieRepresentationPrototype, isMoviePlayable, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isSmartGroup", ZRMovieRepresentationPrototype, isSmartGroup, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isSubsmartGroup", ZRMovieRepresentationPrototype, isSubsmartGroup, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("topLevelRole", ZRMovieRepresentationPrototype, topLevelRole, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isStaticPlaylistProxy", ZRMovieRepresentationPrototype, isStaticPlaylistProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("saveCoverImage:", ZRMovieRepresentationPrototype, saveCoverImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("savePosterImage:", ZRMovieRepresentationPrototype, savePosterImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("iTunesItem", ZRMovieRepresentationPrototype, iTunesItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("lastMovieSize", ZRMovieRepresentationPrototype, lastMovieSize, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("lastMovieIsLocked", ZRMovieRepresentationPrototype, lastMovieIsLocked, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setLastMovieSize:isLocked:", ZRMovieRepresentationPrototype, setLastMovieSize, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("library", ZRMainControllerLibrary, library, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("loadImagesInBackgroundIfNecessary", ZRMovieRepresentationPrototype, loadImagesInBackgroundIfNecessary, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("locationKey", ZRMovieRepresentationPrototype, locationKey, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("longTermNumberOfDownloads", ZRMainControllerAcquisition, longTermNumberOfDownloads, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("longTermNumberOfConversions", ZRMainControllerAcquisition, longTermNumberOfConversions, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("updateApplicationIconWithDownloads:conversions:", ZRMainControllerAcquisition, updateApplicationIconWithDownloads, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("movieInstanceOnly:openAsynchronously:", ZRMovieRepresentationPrototype, movieInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("movieRepresentationsByPath", ZRMainControllerLibrary, movieRepresentationsByPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("nonProxyFilteredMovieRepresentationsByID", ZRMainControllerLibrary, nonProxyFilteredMovieRepresentationsByID, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("containersByID", ZRMainControllerLibrary, containersByID, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("nonProxyUnfilteredMovieRepresentations", ZRMainControllerLibrary, nonProxyUnfilteredMovieRepresentations, "library/controller/ZRMainControllerLibrary.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) containsMovieRepresentationConsideredStillImage]", containsMovieRepresentationConsideredStillImage, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) durationAndMovieFileSizeDescription]", durationAndMovieFileSizeDescription, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) objectWithUniqueLibraryID:]", objectWithUniqueLibraryID, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) spacedParanthesizedDurationAndMovieFileSizeDescription]", spacedParanthesizedDurationAndMovieFileSizeDescription, "library/items/ZRItemArray.h")
ZR_FREE_SERVICE("-[NSArray(ZRExtensions) uniqueTagName:ignore:]", uniqueTagName, "library/items/ZRItemArray.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) displayMode]", ZRLibraryContainer, displayMode, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) setDisplayMode:]", ZRLibraryContainer, setDisplayMode, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) isContainer]", ZRLibraryContainer, isContainer, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("isNonSubsmartSmartGroup", ZRMovieRepresentationPrototype, isNonSubsmartSmartGroup, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isMovieRepresentation", ZRMovieRepresentationPrototype, isMovieRepresentation, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isOnlineItem", ZRMovieRepresentationPrototype, isOnlineItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("boolForKey:", ZRDictionary, boolForKey, "platform/values/ZRValue.h")
ZR_FINAL_MEMBER_SERVICE("sortedChildren / -[NSMutableDictionary(ZRExtensions) sortedChildren]", ZRLibraryContainer, sortedChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) isILifeItem]", ZRLibraryContainer, isILifeItem, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) isMovieRepresentation]", ZRLibraryContainer, isMovieRepresentation, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) isOnlineItem]", ZRLibraryContainer, isOnlineItem, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) isSpacer]", ZRLibraryContainer, isSpacer, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) isStorageSection]", ZRLibraryContainer, isStorageSection, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) isSubsmartGroup]", ZRLibraryContainer, isSubsmartGroup, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) sortCriterionAccordingToNonVolatileAncestor:observeDuplicateSearchOverride:] / sortCriterionAccordingToNonVolatileAncestor:observeDuplicateSearchOverride:", ZRLibraryContainer, sortCriterionAccordingToNonVolatileAncestor, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) sortsDescendingAccordingToNonVolatileAncestor:] / sortsDescendingAccordingToNonVolatileAncestor:", ZRLibraryContainer, sortsDescendingAccordingToNonVolatileAncestor, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSDictionary(ZRExtensions) topLevelRole]", ZRLibraryContainer, topLevelRole, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("-[NSMutableArray(ZRExtensions) addMatchesForParsedQuery:inGroup:searchName:searchMetadata:searchLocation:getDuplicateSortCriterion:]", ZRMainControllerLibrary, addMatchesForParsedQuery, "library/controller/ZRMainControllerLibrary.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) allUnproxiedMovieChildren] / allUnproxiedMovieChildren", ZRLibraryContainer, allUnproxiedMovieChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) canGetMoreOnlineChildren]", ZRLibraryContainer, canGetMoreOnlineChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_OVERLOADED_SERVICE("-[NSMutableDictionary(ZRExtensions) canRearrangeChildrenInTheory:] / canRearrangeChildrenInTheory: / canRearrangeChildrenInTheory:currentSortCriterion:", ZRLibraryContainer, canRearrangeChildrenInTheory, bool (ZRLibraryContainer::*)(bool, const ZRListID&), "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) childWithUniqueLibraryID:]", ZRLibraryContainer, childWithUniqueLibraryID, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) downloadFractionWithLongTermCount:]", ZRLibraryContainer, downloadFractionWithLongTermCount, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("conversionFractionWithLongTermCount:", ZRLibraryContainer, conversionFractionWithLongTermCount, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) filteredChildren]", ZRLibraryContainer, filteredChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("sortedGroupChildren / -[NSMutableDictionary(ZRExtensions) sortedGroupChildren]", ZRLibraryContainer, sortedGroupChildren, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("sortedMovieChildren", ZRLibraryContainer, sortedMovieChildren, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("unproxiedSelf", ZRMovieRepresentationPrototype, unproxiedSelf, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FINAL_MEMBER_SERVICE("nonVolatileAncestorOrSelf", ZRLibraryContainer, nonVolatileAncestorOrSelf, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) getIndex:andNumberOfMovieSiblings:forChild:]", ZRLibraryContainer, getIndex, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) invalidateChildrenRecursively:]", ZRLibraryContainer, invalidateChildrenRecursively, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) invalidateDisplayNameRecursively]", ZRLibraryContainer, invalidateDisplayNameRecursively, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) isSubdividedWithoutEffectiveOthersFlattening]", ZRLibraryContainer, isSubdividedWithoutEffectiveOthersFlattening, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) menuNeedsUpdate:]", ZRLibraryContainer, menuNeedsUpdate, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("populateTagMatchMenu:withDescription:", ZRMainControllerApplication, populateTagMatchMenu, "app/ZRMainControllerApplication.h")
ZR_MEMBER_SERVICE("populateContextMatchMenu:withDescription:", ZRMainControllerApplication, populateContextMatchMenu, "app/ZRMainControllerApplication.h")
ZR_MEMBER_SERVICE("populateLibraryMenu:withItems:", ZRMainControllerApplication, populateLibraryMenu, "app/ZRMainControllerApplication.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) numberOfChildrenToDisplay]", ZRLibraryContainer, numberOfChildrenToDisplay, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) query] / query", ZRLibraryContainer, query, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) queryName]", ZRLibraryContainer, queryName, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) setQuery:]", ZRLibraryContainer, setQuery, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) rawChildren]", ZRLibraryContainer, rawChildren, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("addTagValuesFromSubdivisionBranch:", ZRMovieRepresentationPrototype, addTagValuesFromSubdivisionBranch, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) removeVolatileSortCriterionAndIndexSequence:]", ZRLibraryContainer, removeVolatileSortCriterionAndIndexSequence, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) setCriteria:]", ZRLibraryContainer, setCriteria, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) setSortCriterion:andInvalidateChildren:]", ZRLibraryContainer, setSortCriterion, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) setSortsDescending:andInvalidateChildren:]", ZRLibraryContainer, setSortsDescending, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("-[NSMutableDictionary(ZRExtensions) sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems:]", ZRLibraryContainer, sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems, "library/items/ZRLibraryContainer.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) setSortPrefixesString:]", setSortPrefixesString, "library/search/ZRSortStringCache.h")
ZR_FREE_SERVICE("+[NSString(ZRExtensions) sortPrefixesString]", sortPrefixesString, "library/search/ZRSortStringCache.h")
ZR_MEMBER_SERVICE("openOriginalURL:", ZRMovieRepresentationPrototype, openOriginalURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("copyOriginalURL:", ZRMovieRepresentationPrototype, copyOriginalURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("showInFinder:", ZRMovieRepresentationPrototype, showInFinder, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("openWithApplication:", ZRMovieRepresentationPrototype, openWithApplication, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("releaseMovie", ZRMovieRepresentationPrototype, releaseMovie, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("deleteAngle", ZRMovieRepresentationPrototype, deleteAngle, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setURL:", ZRMovieRepresentationPrototype, setURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("rawDisplayNameFromURLString:", ZRMovieRepresentationPrototype, rawDisplayNameFromURLString, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setOriginalURLFileAttributes", ZRMovieRepresentationPrototype, setOriginalURLFileAttributes, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("canPlay / -[ZRMovieRepresentationPrototype canPlay]", ZRMovieRepresentationPrototype, canPlay, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("canMove", ZRMovieRepresentationPrototype, canMove, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("rotateByAngle:", ZRMovieRepresentationPrototype, rotateByAngle, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("savedCurrentTime", ZRMovieRepresentationPrototype, savedCurrentTime, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setDisplayNameIfNecessary:", ZRMovieRepresentationPrototype, setDisplayNameIfNecessary, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setDuration:", ZRMovieRepresentationPrototype, setDuration, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setIsBeingCrawled:", ZRMovieRepresentationPrototype, setIsBeingCrawled, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("addCrawler:", ZRMainControllerAcquisition, addCrawler, "acquisition/ZRMainControllerAcquisition.h")
ZR_MEMBER_SERVICE("setITunesItem:", ZRMovieRepresentationPrototype, setITunesItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setIPhotoItem:", ZRMovieRepresentationPrototype, setIPhotoItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setApertureItem:", ZRMovieRepresentationPrototype, setApertureItem, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FINAL_MEMBER_SERVICE("sortedMovieChildrenForQuery:searchIfNotCached:getMoreOnlineChildren:", ZRLibraryContainer, sortedMovieChildrenForQuery, "library/items/ZRLibraryContainer.h")
ZR_FINAL_MEMBER_SERVICE("getOnlineMatches:", ZRLibraryContainer, getOnlineMatches, "library/items/ZRLibraryContainer.h")
ZR_MEMBER_SERVICE("sortedSiblingsOfLibraryItem:getSortedIndex:getAncestors: / -[ZRMainController sortedSiblingsOfLibraryItem:]", ZRMainControllerLibrary, sortedSiblingsOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("storeSequence:forDragOperation: / -[ZRMainController storeSequence:forSmartGroup:]", ZRMainControllerLibrary, storeSequence, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("uncacheImagesAfterDelay", ZRMovieRepresentationPrototype, uncacheImagesAfterDelay, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isProxy", ZRMovieRepresentationPrototype, isProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("staticPlaylistProxy", ZRMovieRepresentationPrototype, staticPlaylistProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("URLString", ZRMovieRepresentationPrototype, URLString, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("lastPlaybackDate", ZRMovieRepresentationPrototype, lastPlaybackDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("setLastPlaybackDate:", ZRMovieRepresentationPrototype, setLastPlaybackDate, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("incrementCounterOnlyIfNecessary:", ZRMovieRepresentationPrototype, incrementCounterOnlyIfNecessary, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("invalidateCounter", ZRMovieRepresentationPrototype, invalidateCounter, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("canSaveAs:isChanged:", ZRMovieRepresentationPrototype, canSaveAs, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("canConvertByExportingOnly:", ZRMovieRepresentationPrototype, canConvertByExportingOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("+[ZRBackgroundMovieRepresentationImageLoader posterImageFromImage:settings:angle:maximumSize:]", ZRBackgroundMovieRepresentationImageLoader, posterImageFromImage, "library/movies/ZRBackgroundMovieRepresentationImageLoader.h")
ZR_MEMBER_SERVICE("setMaximumSize:", ZRBackgroundMovieRepresentationImageLoader, setMaximumSize, "library/movies/ZRBackgroundMovieRepresentationImageLoader.h")
ZR_FREE_SERVICE("ZRInvalidateSortStringCache", ZRInvalidateSortStringCache, "library/search/ZRSortStringCache.h")
ZR_MEMBER_SERVICE("-[ZRMainController addBlacklistPaths:]", ZRMainControllerLibrary, addBlacklistPaths, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController addLibraryLocationsToMenu:includeSupplementaryLocations:]", ZRMainControllerLibrary, addLibraryLocationsToMenu, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController addMoveToLibraryFolderMenuItemsForMovieRepresentations:toMenu:createSubmenu:]", ZRMainControllerLibrary, addMoveToLibraryFolderMenuItemsForMovieRepresentations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController addSupplementaryLibraryLocationsToMenu:includeHeader:]", ZRMainControllerLibrary, addSupplementaryLibraryLocationsToMenu, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController collectMovieRepresentations:includeHiddenMovies:fromItems:restrictToPaths:includeSmartPlaylistChildren:includeStaticProxies:resolveProxies:collectProxyOriginalsSeparately:]", ZRMainControllerLibrary, collectMovieRepresentations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController conversionStorage] / conversionStorage", ZRMainControllerLibrary, conversionStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController copyAllToLibraryFolder:]", ZRMainControllerLibrary, copyAllToLibraryFolder, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController moveAllToLibraryFolder:]", ZRMainControllerLibrary, moveAllToLibraryFolder, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController deleteFolder:ifEmptyAndSubfolderOfFolder:]", ZRMainControllerLibrary, deleteFolderIfEmptyAndSubfolderOfFolder, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController deleteFolder:ifEmptyAndSubfolderOfFolders:]", ZRMainControllerLibrary, deleteFolderIfEmptyAndSubfolderOfFolders, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController downloadsContainer]", ZRMainControllerLibrary, downloadsContainer, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController downloadStorage] / downloadStorage", ZRMainControllerLibrary, downloadStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController libraryFolderForItem:]", ZRMainControllerLibrary, libraryFolderForItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController libraryFolderForPath:]", ZRMainControllerLibrary, libraryFolderForPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController libraryPath]", ZRMainControllerLibrary, libraryPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController libraryPaths]", ZRMainControllerLibrary, libraryPaths, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("librarySettingsPath", ZRMainControllerLibrary, librarySettingsPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController libraryStorage]", ZRMainControllerLibrary, libraryStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("temporaryStorage / -[ZRMainController temporaryStorage]", ZRMainControllerLibrary, temporaryStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController libraryStorageMoviesSection]", ZRMainControllerLibrary, libraryStorageMoviesSection, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController loadLibraryWithDatabase:automaticallyFallBackToUserDefaults:]", ZRMainControllerLibrary, loadLibraryWithDatabase, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("setDownloadingMovieBeforePlaying:", ZRMovieRepresentationPrototype, setDownloadingMovieBeforePlaying, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMainController movieSnippetsPath]", ZRMainControllerLibrary, movieSnippetsPath, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController nonSmartPlaylistSiblingsOfLibraryItemWithURL:fromSiblings:getMovieRepresentation:getIndex:getSortedIndex:getParent:]", ZRMainControllerLibrary, nonSmartPlaylistSiblingsOfLibraryItemWithURL, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController nonVolatileAncestorOfLibraryItem:]", ZRMainControllerLibrary, nonVolatileAncestorOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController parentOfLibraryItem:]", ZRMainControllerLibrary, parentOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController saveLibrary]", ZRMainControllerLibrary, saveLibrary, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController saveLibraryAndCleanUpCoverAndPosterImages:cleanUpSnippetFiles:]", ZRMainControllerLibrary, saveLibraryAndCleanUpCoverAndPosterImages, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("groupList", ZRMainControllerBrowser, groupList, "browser/ZRMainControllerBrowser.h")
ZR_MEMBER_SERVICE("storeTableColumns", ZRGroupTableView, storeTableColumns, "browser/ZRGroupTableView.h")
ZR_MEMBER_SERVICE("-[ZRMainController setLibraryLocation:withDatabase:fadeOutWhileSwitching:saveFirst:]", ZRMainControllerLibrary, setLibraryLocation, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("restoreTableColumns", ZRGroupTableView, restoreTableColumns, "browser/ZRGroupTableView.h")
ZR_MEMBER_SERVICE("tileWithLeftWidthUserDefault", ZRSolomonShiftButton, tileWithLeftWidthUserDefault, "browser/ZRSolomonShiftButton.h")
ZR_MEMBER_SERVICE("-[ZRMainController saveLibrarySoon]", ZRMainControllerLibrary, saveLibrarySoon, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController siblingsOfLibraryItem:] / -[ZRMainController siblingsOfLibraryItem:fromSiblings:getIndex:getSortedIndex:getAncestors:] / -[ZRMainController siblingsOfLibraryItem:getIndex:]", ZRMainControllerLibrary, siblingsOfLibraryItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController smartGroupStorage]", ZRMainControllerLibrary, smartGroupStorage, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController temporaryStoragePathByCreatingIfNecessary:]", ZRMainControllerLibrary, temporaryStoragePathByCreatingIfNecessary, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController topLevelAncestorOfItem:]", ZRMainControllerLibrary, topLevelAncestorOfItem, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController updateFileLocations:ancestors:organize:move:copy:preflightCollection:showProgress:startDate:]", ZRMainControllerLibrary, updateFileLocations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController updateLibraryAndInvalidateDependencies:forceUpdateFileLocations:saveExpansionStateFirst:] / updateLibraryAndInvalidateDependencies:", ZRMainControllerLibrary, updateLibraryAndInvalidateDependencies, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController updateLibraryFileLocations:]", ZRMainControllerLibrary, updateLibraryFileLocations, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController updateLibraryWhileKeepingSelections]", ZRMainControllerLibrary, updateLibraryWhileKeepingSelections, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMainController updateLibraryWithFrozenSelections]", ZRMainControllerLibrary, updateLibraryWithFrozenSelections, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("unfreezeSelections", ZRMainControllerApplication, unfreezeSelections, "app/ZRMainControllerApplication.h")
ZR_MEMBER_SERVICE("-[ZRMainController volumeWasMountedOrUnmounted:]", ZRMainControllerLibrary, volumeWasMountedOrUnmounted, "library/controller/ZRMainControllerLibrary.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationOriginal initWithURL:download:]", ZRMovieRepresentationOriginal, initWithURL, "library/movies/ZRMovieRepresentationOriginal.h")
ZR_MEMBER_SERVICE("ZRMovieRepresentationOriginal", ZRMovieRepresentationOriginal, ZRMovieRepresentationOriginal, "library/movies/ZRMovieRepresentationOriginal.h")
ZR_MEMBER_SERVICE("kickOffDownload:", ZRMovieRepresentationPrototype, kickOffDownload, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("isConsideredStillImage / -[ZRMovieRepresentationPrototype isConsideredStillImage]", ZRMovieRepresentationPrototype, isConsideredStillImage, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationPrototype loadImagesInBackground] / loadImagesInBackground", ZRMovieRepresentationPrototype, loadImagesInBackground, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("+[ZRMovieRepresentationPrototype movieRepresentationWithPath:]", ZRMovieRepresentationPrototype, movieRepresentationWithPath, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("movieRepresentationWithURL: / +[ZRMovieRepresentationPrototype movieRepresentationWithURL:]", ZRMovieRepresentationPrototype, movieRepresentationWithURL, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationPrototype posterImageInstanceOnly:createIfNecessary:grayScale:lowResolution:]", ZRMovieRepresentationPrototype, posterImageInstanceOnly, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationPrototype readableLocation]", ZRMovieRepresentationPrototype, readableLocation, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationPrototype readableLocationPrefixedByDisplayNameIfDifferent]", ZRMovieRepresentationPrototype, readableLocationPrefixedByDisplayNameIfDifferent, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationPrototype setValue:forTag:]", ZRMovieRepresentationPrototype, setValueForTag, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationPrototype uncacheImages]", ZRMovieRepresentationPrototype, uncacheImages, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationPrototype valueForListID:skipToolTipRegulars:]", ZRMovieRepresentationPrototype, valueForListID, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_FREE_SERVICE("ZRListID", ZRListID, "library/items/ZRListID.h")
ZR_MEMBER_SERVICE("+[ZRMovieRepresentationPrototype valueLabelsByListID]", ZRMovieRepresentationPrototype, valueLabelsByListID, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("-[ZRMovieRepresentationSearchResultProxy isSearchResultProxy]", ZRMovieRepresentationPrototype, isSearchResultProxy, "library/movies/ZRMovieRepresentationPrototype.h")
ZR_MEMBER_SERVICE("+[ZRParsedQuery parsedQuery:]", ZRParsedQuery, parsedQuery, "library/search/ZRParsedQuery.h")
ZR_FREE_SERVICE("ZRSearchState", ZRSearchState, "library/search/ZRSearchState.h")
ZR_MEMBER_SERVICE("+[ZRSortContext sortContextWithCriterion:invert:]", ZRSortContext, sortContextWithCriterion, "library/search/ZRSortContext.h")
ZR_FREE_SERVICE("ZRSortLibraryItems", ZRSortLibraryItems, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("ZRSortContext", ZRSortContext, "library/search/ZRSortContext.h")
ZR_FREE_SERVICE("ZRSortLibraryItemsByIPhotoDate", ZRSortLibraryItemsByIPhotoDate, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("ZRSortObjectsByPointerValue", ZRSortObjectsByPointerValue, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("ZRSortTags", ZRSortTags, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("ZRSortTitledObjects", ZRSortTitledObjects, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("ZRSortURLs", ZRSortURLs, "library/search/ZRSortFunctions.h")
ZR_FREE_SERVICE("appearWithReferenceWindowByFadingIn:", appearWithReferenceWindowByFadingIn, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("fadeInSelfDestroyingShieldWindowForWindow:", ZRShieldWindow, fadeInSelfDestroyingShieldWindowForWindow, "kit/windows/ZRShieldWindow.h")
ZR_FREE_SERVICE("ZRShieldWindow", ZRShieldWindow, "kit/windows/ZRShieldWindow.h")
ZR_MEMBER_SERVICE("fadeInShieldWindowForScreen:synchronously:", ZRShieldWindow, fadeInShieldWindowForScreen, "kit/windows/ZRShieldWindow.h")
ZR_FREE_SERVICE("vanishAndClose", vanishAndClose, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("fadeInShieldWindowForWindow:synchronously:", ZRShieldWindow, fadeInShieldWindowForWindow, "kit/windows/ZRShieldWindow.h")
ZR_MEMBER_SERVICE("gradientImageForBlackInterface:", ZRDarkGradientView, gradientImageForBlackInterface, "kit/backgrounds/ZRDarkGradientView.h")
ZR_FREE_SERVICE("ZRDarkGradientView", ZRDarkGradientView, "kit/backgrounds/ZRDarkGradientView.h")
ZR_FREE_SERVICE("isOnRetinaDisplay", isOnRetinaDisplay, "kit/drawing/ZRFlatUserInterfaceDrawing.h")
ZR_FREE_SERVICE("orderFrontAndFadeInToAlphaValue:synchronously:", orderFrontAndFadeInToAlphaValue, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("save:", ZRDragSourceImageView, save, "kit/imageview/ZRDragSourceImageView.h")
ZR_FREE_SERVICE("ZRDragSourceImageView", ZRDragSourceImageView, "kit/imageview/ZRDragSourceImageView.h")
ZR_MEMBER_SERVICE("fileName", ZRDragSourceImageView, fileName, "kit/imageview/ZRDragSourceImageView.h")
ZR_FREE_SERVICE("vanishAndCloseAfterNextEvent", vanishAndCloseAfterNextEvent, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_FREE_SERVICE("ZRAlphaValueAnimationWindow", ZRAlphaValueAnimationWindow, "kit/windows/ZRAlphaValueAnimationWindow.h")
ZR_FREE_SERVICE("appearRegardless:byFadingIn:toAlphaValue:synchronously:", appearRegardless, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_FREE_SERVICE("vanishRegardless:byFadingOut:toAlphaValue:synchronously:hideMouse:", vanishRegardless, "kit/windows/ZRAlphaValueAnimationWindowExtensions.h")
ZR_MEMBER_SERVICE("alphaValueAnimationReferenceWindow", ZRAlphaValueAnimationWindowProtocol, alphaValueAnimationReferenceWindow, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("willAppear", ZRAlphaValueAnimationWindowProtocol, willAppear, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("didAppear", ZRAlphaValueAnimationWindowProtocol, didAppear, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("willVanish", ZRAlphaValueAnimationWindowProtocol, willVanish, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_MEMBER_SERVICE("didVanish", ZRAlphaValueAnimationWindowProtocol, didVanish, "kit/windows/ZRAlphaValueAnimationWindowProtocol.h")
ZR_FREE_SERVICE("ZRContextButton", ZRContextButton, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("primaryMenuLocation", ZRContextButton, primaryMenuLocation, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("drawBackgroundInBounds:highlight:", ZRContextButton, drawBackgroundInBounds, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("-[ZRContextButton showPrimaryMenuForEvent:]", ZRContextButton, showPrimaryMenuForEvent, "kit/buttons/ZRContextButton.h")
ZR_MEMBER_SERVICE("gradientImage", ZRDarkGradientView, gradientImage, "kit/backgrounds/ZRDarkGradientView.h")
ZR_MEMBER_SERVICE("ZRLightGradientView gradientImage", ZRLightGradientView, gradientImage, "kit/backgrounds/ZRLightGradientView.h")
ZR_MEMBER_SERVICE("-[ZRDarkGradientView setMouseDownActionBlock:]", ZRDarkGradientView, setMouseDownActionBlock, "kit/backgrounds/ZRDarkGradientView.h")
ZR_FREE_SERVICE("ZRDrawFlatUserInterface", ZRDrawFlatUserInterface, "kit/drawing/ZRFlatUserInterfaceDrawing.h")
ZR_MEMBER_SERVICE("+[ZREventGenerator createMouseEventWithType:location:window:]", ZREventGenerator, createMouseEventWithType, "kit/events/ZREventGenerator.h")
ZR_MEMBER_SERVICE("+[ZREventGenerator generateLeftMouseClickAtLocation:inView:]", ZREventGenerator, generateLeftMouseClickAtLocation, "kit/events/ZREventGenerator.h")
ZR_MEMBER_SERVICE("+[ZREventGenerator generateLeftMouseClickOnView:]", ZREventGenerator, generateLeftMouseClickOnView, "kit/events/ZREventGenerator.h")
ZR_FREE_SERVICE("ZRFlippedView", ZRFlippedView, "kit/views/ZRFlippedView.h")
ZR_MEMBER_SERVICE("isFlipped", ZRFlippedView, isFlipped, "kit/views/ZRFlippedView.h")
ZR_FREE_SERVICE("ZRFullScreenMessageWindow", ZRFullScreenMessageWindow, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("+fullscreenWindowWithMessage:overView:drawCrosshairs:alphaValue:", ZRFullScreenMessageWindow, fullscreenWindowWithMessage, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("setTintColor:", ZRFullScreenMessageWindow, setTintColor, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("setApertureColor:", ZRFullScreenMessageWindow, setApertureColor, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_MEMBER_SERVICE("setApertureFrame:", ZRFullScreenMessageWindow, setApertureFrame, "kit/windows/ZRFullScreenMessageWindow.h")
ZR_FINAL_MEMBER_SERVICE("+[ZRHelpManager helpManager]", ZRHelpManager, helpManager, "kit/help/ZRHelpManager.h")
ZR_MEMBER_SERVICE("webView", ZRBrowserWindowController, webView, "kit/web/ZRBrowserWindowController.h")
ZR_MEMBER_SERVICE("canMakeTextLarger", ZRBrowserWindowController, canMakeTextLarger, "kit/web/ZRBrowserWindowController.h")
ZR_MEMBER_SERVICE("canMakeTextSmaller", ZRBrowserWindowController, canMakeTextSmaller, "kit/web/ZRBrowserWindowController.h")
ZR_FREE_SERVICE("ZRLightGradientView", ZRLightGradientView, "kit/backgrounds/ZRLightGradientView.h")
ZR_FREE_SERVICE("ZRLinkTextField", ZRLinkTextField, "kit/controls/ZRLinkTextField.h")
ZR_FREE_SERVICE("ZRActionButtonTextField", ZRActionButtonTextField, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("setStringValue:clearLink:", ZRLinkTextField, setStringValueClearLink, "kit/controls/ZRLinkTextField.h")
ZR_MEMBER_SERVICE("setActionButtonImage:", ZRActionButtonTextField, setActionButtonImage, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("setAction:", ZRActionButtonTextField, setAction, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("setTarget:", ZRActionButtonTextField, setTarget, "kit/controls/ZRActionButtonTextField.h")
ZR_MEMBER_SERVICE("-[ZRLinkTextField setStringValue:link:toolTip:]", ZRLinkTextField, setStringValue, "kit/controls/ZRLinkTextField.h")
ZR_MEMBER_SERVICE("-[ZRLTScopeBar reloadData]", ZRLTScopeBar, reloadData, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("setSelected:forItem:inGroup:informDelegate: / -[ZRLTScopeBar setSelected:forItem:inGroup:informDelegate:]", ZRLTScopeBar, setSelected, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("setCanReloadData: / -[ZRLTScopeBar setCanReloadData:]", ZRLTScopeBar, setCanReloadData, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("minimumWidth", ZRLTScopeBar, minimumWidth, "kit/scopebar/ZRLTScopeBar.h")
ZR_MEMBER_SERVICE("-[ZRLTScopeBar selectedItems]", ZRLTScopeBar, selectedItems, "kit/scopebar/ZRLTScopeBar.h")
ZR_FREE_SERVICE("ZRPlasticSlider", ZRPlasticSlider, "kit/slider/ZRPlasticSlider.h")
ZR_FREE_SERVICE("ZRSelfDrawingOverlayWindow", ZRSelfDrawingOverlayWindow, "kit/windows/ZRSelfDrawingOverlayWindow.h")
ZR_MEMBER_SERVICE("drawOverlayInBounds:view:window:", ZRSelfDrawingOverlayWindow, drawOverlayInBounds, "kit/windows/ZRSelfDrawingOverlayWindow.h")
ZR_MEMBER_SERVICE("+overlayWindowWithFrame:level:", ZRSelfDrawingOverlayWindow, overlayWindowWithFrame, "kit/windows/ZRSelfDrawingOverlayWindow.h")
ZR_MEMBER_SERVICE("+[ZRShieldWindow setShowsScreenshot:]", ZRShieldWindow, setShowsScreenshot, "kit/windows/ZRShieldWindow.h")
ZR_MEMBER_SERVICE("-[ZRUpdaterWrapper checkForUpdates:]", ZRUpdaterWrapper, checkForUpdates, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("+[ZRUpdaterWrapper diskIconNamed:size:highlightColor:borderColor:backgroundColor:]", ZRUpdaterWrapper, diskIconNamed, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("+[ZRUpdaterWrapper sharedUpdaterWrapper]", ZRUpdaterWrapper, sharedUpdaterWrapper, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("-[ZRUpdaterWrapper updateControls]", ZRUpdaterWrapper, updateControls, "kit/updating/ZRUpdaterWrapper.h")
ZR_MEMBER_SERVICE("updatePreferencesWindowFrame", ZRMainControllerPreferences, updatePreferencesWindowFrame, "app/preferences/ZRMainControllerPreferences.h")
ZR_MEMBER_SERVICE("+[ZRUpdaterWrapper updateIconWithSize:]", ZRUpdaterWrapper, updateIconWithSize, "kit/updating/ZRUpdaterWrapper.h")
ZR_FREE_SERVICE("ZRUserNotificationManager", ZRUserNotificationManager, "kit/notifications/ZRUserNotificationManager.h")
ZR_MEMBER_SERVICE("sendNotification:withTitle:andInformativeText:asAppendix: / -[ZRUserNotificationManager sendNotification:withTitle:andInformativeText:asAppendix:]", ZRUserNotificationManager, sendNotification, "kit/notifications/ZRUserNotificationManager.h")
ZR_MEMBER_SERVICE("defaultManager", ZRUserNotificationManager, defaultManager, "kit/notifications/ZRUserNotificationManager.h")
// clang-format on

TEST(ZRServices, EveryRowHasItsHomeAmongTheSources)
{
    // MOVRA_SOURCE_DIR has to expand to a string literal, because it is joined with "/src" by the
    // compiler and not at run time: a value of "/work/app" gives "/work/app/src". Constructing a
    // QDir does not check that the directory exists. With a wrong root the test does not stop
    // here; it reports every row as having no header, so a failure that lists the whole table
    // points to this path and not to the rows.
    const QDir sources(QStringLiteral(MOVRA_SOURCE_DIR "/src"));
    // Keys of the rows already visited. Each row is compared only with those before it, so one
    // pass is enough and it is the later row that gets reported. Three identical rows give two
    // messages.
    QSet<QString> seen;
    // Problems are collected and not asserted one by one inside the loop, so a single run lists
    // every faulty row. One row can add two entries, one for its header and one for being a
    // repeat.
    QStringList problems;
    // The table is complete at this point, since the initialisers of all rows ran before the test
    // body. The walk follows the order of the rows above, and the messages come out in that order
    // too.
    for (const ZRServiceRow& row : serviceRows()) {
        // Latin-1 decoding turns each byte into one character, which is exact for the plain ASCII
        // used in header paths. A path with other characters would be changed here and its file
        // not found. The design names are decoded as UTF-8 instead, since they are free text.
        const QString home = QString::fromLatin1(row.home);
        // The suffix is tested first, so an empty home or one that names a .cpp file is reported
        // without asking the file system. The suffix comparison is case-sensitive. filePath joins
        // a relative home to the root, so "foundation/ZRTask.h" becomes src/foundation/ZRTask.h,
        // but it returns an absolute path unchanged, so homes have to stay relative. isFile is
        // false both for a path that does not exist and for a directory, even one whose name ends
        // in ".h".
        if (!home.endsWith(QLatin1String(".h")) || !QFileInfo(sources.filePath(home)).isFile())
            problems.append(QStringLiteral("%1 (%2): no header <%3>").arg(QString::fromUtf8(row.designName),
                QString::fromLatin1(row.cppName), home));
        // Both names make up the key, because either alone may repeat properly. "isOnlineItem"
        // stands in one row for ZRLibraryContainer and in another for
        // ZRMovieRepresentationPrototype, and ZRLibraryContainer::isOnlineItem also serves a
        // second row under its longer design name; all three keys differ. The home is left out, so
        // the same pair listed with another header still counts as a repeat. The C++ name contains
        // no space, so the last space in the key marks where it begins. Passing both texts to one
        // arg call fills the places in a single pass, so a percent sign in a design name is not
        // taken for a placeholder.
        const QString key = QStringLiteral("%1 %2").arg(QString::fromUtf8(row.designName), QString::fromLatin1(row.cppName));
        // The lookup has to come before the insert below; the other way round each row would find
        // its own key and be reported as a second row.
        if (seen.contains(key))
            problems.append(QStringLiteral("%1: a second row").arg(key));
        // Runs for every row, including those whose header was not found, so a repeat of such a
        // row is still noticed. Inserting a key that is already there leaves the set unchanged.
        seen.insert(key);
    }
    // EXPECT lets the test go on after a failure, so the check below is still made. The text after
    // << is built only when the expectation fails, one problem to a line, and is converted to a
    // standard string so that the test stream can print it.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // Guards against a pass that proves nothing: with an empty table the loop would not run, the
    // problem list would stay empty and the expectation above would hold. This one fails if the
    // rows stop registering, for example after a change to the macros that drops the call to
    // addServiceRow.
    EXPECT_FALSE(serviceRows().isEmpty());
}
