/*
 * Answers questions about the drawing style from the user defaults, the desktop's appearance and a
 * window's pixel ratio. Only the fact that the flat default was registered is kept between calls;
 * the settings themselves are read each time.
 */
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include "platform/ZRDesktopAppearance.h"
#include "platform/values/ZRUserDefaults.h"

#include <QWidget>

namespace {
const QString kFlatDrawingKey = QStringLiteral("ZRFlatUserInterfaceDrawing");
const QString kInterfaceStyleKey = QStringLiteral("AppleInterfaceStyle");
} // namespace

bool ZRDrawFlatUserInterface()
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // The static's initialiser runs on the first call only, and before the value is read below.
    static const bool registered = [&defaults] {
        ZRDictionary flatByDefault = ZRDictionary::create();
        flatByDefault.setBool(true, kFlatDrawingKey);
        defaults.registerDefaults(flatByDefault);
        return true;
    }();
    (void)registered;
    // A settings reset forgets the registration too; flat drawing stays the default.
    const ZRValue value = defaults.objectForKey(kFlatDrawingKey);
    return value.isNil() || defaults.boolForKey(kFlatDrawingKey);
}

bool ZRSystemIsInDarkMode()
{
    const ZRValue style = ZRUserDefaults::standardUserDefaults().objectForKey(kInterfaceStyleKey);
    if (style.isString() && style.toString().toLower() == QLatin1String("dark"))
        return true;
    // A style that is absent or holds other text does not settle the matter: the desktop may still
    // prefer dark.
    return ZRDesktopAppearance::sharedAppearance().prefersDark();
}

bool isOnRetinaDisplay(const QWidget* window)
{
    return window && window->devicePixelRatioF() > 1.5;
}
