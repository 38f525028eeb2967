#include "browser/ZRGroupView.h"

#include "platform/values/ZRUserDefaults.h"

namespace {
std::function<void(const QSize&)>& maximumSizeHandler()
{
    static std::function<void(const QSize&)> handler;
    return handler;
}
std::function<void(const ZRArray&, const QMimeData*)>& storeSequenceHandler()
{
    static std::function<void(const ZRArray&, const QMimeData*)> handler;
    return handler;
}
} // namespace

ZRGroupView::ZRGroupView(QWidget* parent) : QWidget(parent)
{
}

double ZRGroupView::spacing()
{
    static const double cached = [] {
        const ZRValue value = ZRUserDefaults::standardUserDefaults().objectForKey(QStringLiteral("Preview Spacing"));
        return value.isNumber() ? value.doubleValue() : 10.0;
    }();
    return cached;
}

void ZRGroupView::setPreviewSize(const QSize& size)
{
    m_previewSize = size;
    if (maximumSizeHandler())
        maximumSizeHandler()(size);
}

void ZRGroupView::setMaximumPreviewSizeHandler(std::function<void(const QSize&)> handler)
{
    maximumSizeHandler() = std::move(handler);
}

void ZRGroupView::setStoreSequenceHandler(std::function<void(const ZRArray&, const QMimeData*)> handler)
{
    storeSequenceHandler() = std::move(handler);
}

void ZRGroupView::childrenWereReordered(const ZRArray& children, const QMimeData* pasteboard)
{
    if (storeSequenceHandler())
        storeSequenceHandler()(children, pasteboard);
}
