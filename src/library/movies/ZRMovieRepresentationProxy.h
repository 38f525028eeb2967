#pragma once

#include "library/movies/ZRMovieRepresentationOriginal.h"

// One original shown in another place of the tree. It holds its original (keeping
// it alive) and forwards every stored-state operation to it, so it shares the very
// settings record; its identity answers (isEqual, description, the proxy tests)
// stay its own. Proxies are made by originals only (proxy(), fanOutProxy(), ...),
// made anew on every call, and never make proxies themselves.
class ZRMovieRepresentationProxy : public ZRMovieRepresentationPrototype {
public:
    // Null unless given an original.
    static std::shared_ptr<ZRMovieRepresentationProxy> initWithOriginal(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original);

    QString className() const override { return QStringLiteral("ZRMovieRepresentationProxy"); }
    bool isProxy() override { return true; }
    std::shared_ptr<ZRMovieRepresentationOriginal> original() const override { return m_original; }

    // Movies are no key-value records: logs with the call stack, beeps, answers nil.
    ZRValue objectForKey(const QString& key);

protected:
    ZRMovieRepresentationProxy() = default;
    template <class Proxy>
    static std::shared_ptr<ZRMovieRepresentationProxy> makeFor(
        const std::shared_ptr<ZRMovieRepresentationPrototype>& original);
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
    std::shared_ptr<ZRMovieRepresentationProxy> proxy(new Proxy);
    proxy->m_original = std::move(owner);
    return proxy;
}
