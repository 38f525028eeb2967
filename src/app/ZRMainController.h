#pragma once

#include "acquisition/ZRMainControllerAcquisition.h"
#include "app/ZRMainControllerApplication.h"
#include "app/menus/ZRMainControllerMenus.h"
#include "app/preferences/ZRMainControllerPreferences.h"
#include "app/tables/ZRMainControllerTables.h"
#include "browser/ZRMainControllerBrowser.h"
#include "library/controller/ZRMainControllerLibrary.h"
#include "metadata/ZRMainControllerMetadata.h"
#include "playback/indeximages/ZRMainControllerIndexImages.h"
#include "playback/ZRMainControllerPlayback.h"
#include "playback/editing/ZRMainControllerEditing.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <QObject>

// The one hub of the application: the owner of the library tree and its indexes,
// of the main window and the panels, of the current movie and of the queues.
// Every subsystem reaches it through defaultController() and calls its operations
// by their own names. Its operations are grouped by the subsystem whose feature
// they implement: each subsystem declares its part, with the fields it sets, in
// its own folder (ZRMainControllerLibrary, ...Playback, ...Acquisition,
// ...Metadata, ...Browser, and the application's own ZRMainControllerApplication).
//
// It owns the interface files it loads: their named objects become its outlets
// (setOutlet, docs/interface-files.md).
class ZRMainController final : public QObject,
                               public ZRInterfaceFileOwner,
                               public ZRMainControllerApplication,
                               public ZRMainControllerMenus,
                               public ZRMainControllerPreferences,
                               public ZRMainControllerTables,
                               public ZRMainControllerLibrary,
                               public ZRMainControllerBrowser,
                               public ZRMainControllerPlayback,
                               public ZRMainControllerEditing,
                               public ZRMainControllerIndexImages,
                               public ZRMainControllerAcquisition,
                               public ZRMainControllerMetadata {
    Q_OBJECT
public:
    // The one controller, or null before it is made.
    static ZRMainController* defaultController();
    // Makes the controller once, after the application object, and answers it; a
    // second call answers the first controller. It lives until the application
    // object goes.
    static ZRMainController* makeDefaultController();

    // Takes an object of a loaded interface file when it has an outlet of that
    // name and the object is of the outlet's class.
    bool setOutlet(const QString& name, QObject* object) override;
    // The outlets it knows, with the class each must be of.
    static QList<QPair<QString, QString>> outletNamesAndClasses();

    struct ZROutlet;

private:
    static const QList<ZROutlet>& outlets();
    ZRMainController();
    ~ZRMainController() override;
    static void destroyDefaultController();
};
