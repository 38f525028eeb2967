// The application controller's part of web downloads: the online results that the
// user downloads (ZRMainControllerAcquisition.h declares them). The download status
// and the finishing of downloaded movies are in
// acquisition/conversion/ZRMainControllerTransferStatus.cpp.

#include "acquisition/ZRMainControllerAcquisition.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAction>
#include <QApplication>

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }
} // namespace

bool ZRMainControllerAcquisition::downloadMovieRepresentationOnlineStubs(const ZRArray& stubs)
{
    ZRMainController& controller = controllerOf(this);
    ZRArray movies;
    controller.openMoviesWithURLs({}, {}, stubs, &movies);
    if (movies.isNil() || movies.isEmpty())
        return false;
    controller.updateUserInterface();
    return true;
}

void ZRMainControllerAcquisition::downloadMovieRepresentationOnlineStubsFromMenuItem(QObject* menuItem)
{
    ZRArray online = ZRArray::create();
    const auto* action = qobject_cast<QAction*>(menuItem);
    const QVariant represented = action ? action->data() : QVariant();
    if (represented.canConvert<ZRValue>()) {
        for (const ZRValue& item : represented.value<ZRValue>().toArray()) {
            if (const auto movie = ZRLibraryItemFromValue(item); movie && movie->isOnlineItem())
                online.addObject(item);
        }
    }
    if (!downloadMovieRepresentationOnlineStubs(online))
        QApplication::beep();
}
