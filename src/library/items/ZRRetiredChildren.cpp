#include "library/items/ZRRetiredChildren.h"

#include "library/movies/ZRMovieRepresentationProxy.h"

#include <algorithm>

namespace {
// Collects what must be let go of on the main thread: every object but a proxy
// of a held original.
void collectObjectsToKeep(const ZRValue& value, const QSet<const void*>& heldOriginals, std::vector<ZRValue>& keep)
{
    if (value.isArray()) {
        for (const ZRValue& element : value.toArray())
            collectObjectsToKeep(element, heldOriginals, keep);
    } else if (value.isDictionary()) {
        for (const auto& [key, element] : value.toDictionary().entries())
            collectObjectsToKeep(element, heldOriginals, keep);
    } else if (value.isObject()) {
        // Nearly all are plain proxies, known by their exact type without the
        // search of a dynamic cast.
        ZRObject* object = value.toObject().get();
        auto* proxy = object && typeid(*object) == typeid(ZRMovieRepresentationProxy)
            ? static_cast<ZRMovieRepresentationProxy*>(object)
            : dynamic_cast<ZRMovieRepresentationProxy*>(object);
        const ZRObject* original = proxy ? proxy->originalObject() : nullptr;
        if (!original || !heldOriginals.contains(original))
            keep.push_back(value);
    }
}
} // namespace

ZRRetiredChildren::~ZRRetiredChildren() { finishRelease(); }

void ZRRetiredChildren::retire(const ZRValue& children)
{
    if (!children.isNil())
        m_retired.push_back(children);
}

void ZRRetiredChildren::startRelease(int threads, QSet<const void*> heldOriginals)
{
    if (m_retired.empty() || !m_threads.empty())
        return;
    m_heldOriginals = std::move(heldOriginals);
    // The largest first, so that the threads finish at about the same time.
    std::stable_sort(m_retired.begin(), m_retired.end(), [](const ZRValue& a, const ZRValue& b) {
        return a.toArray().count() > b.toArray().count();
    });
    m_next = 0;
    const size_t count = size_t(std::clamp<qsizetype>(threads, 0, qsizetype(m_retired.size())));
    m_kept.resize(std::max<size_t>(count, 1));
    if (count == 0) {
        releaseOnThread(0);
        finishRelease();
        return;
    }
    m_threads.reserve(count);
    for (size_t thread = 0; thread < count; ++thread)
        m_threads.emplace_back([this, thread] { releaseOnThread(thread); });
}

void ZRRetiredChildren::releaseOnThread(size_t thread)
{
    for (size_t index = m_next++; index < m_retired.size(); index = m_next++) {
        const ZRValue children = std::move(m_retired[index]);
        collectObjectsToKeep(children, m_heldOriginals, m_kept[thread]);
    }
}

void ZRRetiredChildren::finishRelease()
{
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_retired.clear();
    m_kept.clear();
    m_heldOriginals.clear();
}
