#pragma once

#include "library/movies/ZRMovieRepresentationOriginal.h"

// One original shown in another place of the tree. It holds its original (keeping
// it alive) and forwards every stored-state operation to it, so it shares the very
// settings record; its identity answers (isEqual, description, the proxy tests)
// stay its own. Proxies are made by originals only (proxy(), fanOutProxy(), ...),
// made anew on every call, and never make proxies themselves.
// Lets make_shared reach the proxies' constructors, which only makeFor may call:
// a proxy and its count are then one allocation (a refresh makes millions).
class ZRProxyConstructionKey {
    ZRProxyConstructionKey() = default;
    friend class ZRMovieRepresentationProxy;
};

class ZRMovieRepresentationProxy : public ZRMovieRepresentationPrototype {
public:
    explicit ZRMovieRepresentationProxy(ZRProxyConstructionKey) { }

    // Null unless given an original.
    static std::shared_ptr<ZRMovieRepresentationProxy> initWithOriginal(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original);

    QString className() const override { return QStringLiteral("ZRMovieRepresentationProxy"); }
    bool isProxy() override { return true; }
    std::shared_ptr<ZRMovieRepresentationOriginal> original() const override { return m_original; }
    // The original as an object (its identity), without taking a reference: many
    // threads releasing proxies of one original do not contend for its count.
    const ZRObject* originalObject() const { return m_original.get(); }

    // Movies are no key-value records: logs with the call stack, beeps, answers nil.
    ZRValue objectForKey(const QString& key);

protected:
    template <class Proxy>
    static std::shared_ptr<ZRMovieRepresentationProxy> makeFor(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original);
    // The same for an original known as such: its count is taken once (the
    // evaluation of smart groups makes proxies of one movie on many threads).
    template <class Proxy>
    static std::shared_ptr<ZRMovieRepresentationProxy> makeFor(std::shared_ptr<ZRMovieRepresentationOriginal>&& original);
    friend class ZRMovieRepresentationOriginal;

private:
    std::shared_ptr<ZRMovieRepresentationOriginal> m_original;
};

template <class Proxy>
std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationProxy::makeFor(
    const std::shared_ptr<ZRMovieRepresentationPrototype>& original)
{
    auto owner = std::dynamic_pointer_cast<ZRMovieRepresentationOriginal>(original);
    if (!owner) {
        refuseInitialisation(QStringLiteral("original"), original ? original->description() : QStringLiteral("(null)"));
        return nullptr;
    }
    return makeFor<Proxy>(std::move(owner));
}

template <class Proxy>
std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationProxy::makeFor(
    std::shared_ptr<ZRMovieRepresentationOriginal>&& original)
{
    std::shared_ptr<ZRMovieRepresentationProxy> proxy = std::make_shared<Proxy>(ZRProxyConstructionKey());
    proxy->m_original = std::move(original);
    return proxy;
}
