#pragma once

// A small library tree for the tests of the library model and the controller:
// a Library storage with its Movies section, groups with a subgroup, a Smart
// Groups storage with a static and a smart playlist, and movies that are simple
// test objects answering the item interface (the real movie representations are
// built elsewhere; these answer only what the container side asks of a movie).

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "support/ZRTestMovieBase.h"

#include <memory>

class ZRTestMovie final : public ZRTestMovieBase {
public:
    ZRTestMovie(QString name, qint64 counter)
        : m_name(std::move(name))
        , m_counter(counter)
    {
    }
    // A proxy: shows the original elsewhere and answers its values.
    static std::shared_ptr<ZRTestMovie> proxyOf(const std::shared_ptr<ZRTestMovie>& original)
    {
        auto proxy = std::make_shared<ZRTestMovie>(original->m_name, original->m_counter);
        proxy->m_original = original;
        return proxy;
    }

    QString displayName() override { return m_name; }
    QString sortName() override { return m_name; }
    bool isProxy() override { return m_original != nullptr; }
    ZRValue proxyOriginal() override { return m_original ? ZRValue(m_original) : ZRValue(); }
    ZRValue unproxiedSelf() override
    {
        return m_original ? ZRValue(m_original) : ZRValue(std::static_pointer_cast<ZRObject>(shared_from_this()));
    }
    ZRValue counter() override { return m_original ? m_original->counter() : ZRValue(m_counter); }
    double duration() override { return 60.0; }
    ZRValue movieFileSize() override { return quint64(1000); }
    QString uniqueLibraryID() override { return QStringLiteral("movie-") + m_name; }

private:
    QString m_name;
    qint64 m_counter;
    std::shared_ptr<ZRTestMovie> m_original;
};

struct ZRLibraryTreeFixture {
    ZRArray library = ZRArray::create();
    ZRLibraryContainer libraryStorage = ZRLibraryContainer::create(QStringLiteral("Library"));
    ZRLibraryContainer moviesSection = ZRLibraryContainer::create(QStringLiteral("Movies"));
    ZRLibraryContainer comedy = ZRLibraryContainer::create(QStringLiteral("Comedy"));
    ZRLibraryContainer comedyShorts = ZRLibraryContainer::create(QStringLiteral("Shorts"));
    ZRLibraryContainer drama = ZRLibraryContainer::create(QStringLiteral("Drama"));
    ZRLibraryContainer emptyGroup = ZRLibraryContainer::create(QStringLiteral("Empty"));
    ZRLibraryContainer smartStorage = ZRLibraryContainer::create(QStringLiteral("Smart Groups"));
    ZRLibraryContainer staticPlaylist = ZRLibraryContainer::create(QStringLiteral("Favourites"));
    ZRLibraryContainer smartPlaylist = ZRLibraryContainer::create(QStringLiteral("Unwatched"));
    // Played 2, 0, 0 and 5 times.
    std::shared_ptr<ZRTestMovie> alpha = std::make_shared<ZRTestMovie>(QStringLiteral("Alpha"), 2);
    std::shared_ptr<ZRTestMovie> beta = std::make_shared<ZRTestMovie>(QStringLiteral("Beta"), 0);
    std::shared_ptr<ZRTestMovie> gamma = std::make_shared<ZRTestMovie>(QStringLiteral("Gamma"), 0);
    std::shared_ptr<ZRTestMovie> delta = std::make_shared<ZRTestMovie>(QStringLiteral("Delta"), 5);

    // Library
    //   Movies section
    //     Comedy: Alpha, Beta, Shorts: Gamma, Alpha
    //     Drama: Delta, Beta
    //     Empty
    // Smart Groups
    //   Favourites (static playlist): proxies of Beta and Delta
    //   Unwatched (smart playlist): proxies of Beta and Gamma, and a subgroup with Beta
    ZRLibraryTreeFixture()
    {
        libraryStorage.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
        moviesSection.record().setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        smartStorage.record().setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
        library.addObject(libraryStorage.record());
        library.addObject(smartStorage.record());
        libraryStorage.rawChildren().addObject(moviesSection.record());
        for (const auto& group : { comedy, drama, emptyGroup })
            moviesSection.rawChildren().addObject(group.record());
        comedy.rawChildren().addObjectsFromArray(ZRArray { alpha, beta, comedyShorts.record() });
        comedyShorts.rawChildren().addObjectsFromArray(ZRArray { gamma, alpha });
        drama.rawChildren().addObjectsFromArray(ZRArray { delta, beta });

        smartStorage.rawChildren().addObjectsFromArray(ZRArray { staticPlaylist.record(), smartPlaylist.record() });
        staticPlaylist.record().setObject(
            ZRArray { QStringLiteral("movie-Beta"), QStringLiteral("movie-Delta") }, QStringLiteral("Static Proxies"));
        staticPlaylist.rawChildren().addObjectsFromArray(
            ZRArray { ZRTestMovie::proxyOf(beta), ZRTestMovie::proxyOf(delta) });
        smartPlaylist.record().setBool(true, QStringLiteral("Smart"));
        smartPlaylist.setCriteria(ZRDictionary { { QStringLiteral("Match Any"), false } });
        ZRLibraryContainer unwatchedSubgroup = ZRLibraryContainer::create(QStringLiteral("B"));
        unwatchedSubgroup.record().setBool(true, QStringLiteral("Smart"));
        unwatchedSubgroup.record().setBool(true, QStringLiteral("Subsmart"));
        unwatchedSubgroup.rawChildren().addObject(ZRTestMovie::proxyOf(beta));
        smartPlaylist.rawChildren().addObjectsFromArray(
            ZRArray { ZRTestMovie::proxyOf(beta), ZRTestMovie::proxyOf(gamma), unwatchedSubgroup.record() });
    }

    // Makes this tree the controller's library.
    void install()
    {
        ZRMainController::defaultController()->setLibrary(library);
        invalidate();
    }
    void invalidate()
    {
        for (const ZRValue& storage : library)
            ZRLibraryContainer::fromValue(storage).invalidateChildrenRecursively(true);
    }
};
