#include "browser/ZRGroupView.h"

#include "platform/values/ZRUserDefaults.h"

#include <algorithm>
#include <cmath>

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

void ZRGroupView::clear()
{
    m_items = ZRArray::create();
    m_representedGroup = ZRValue();
    update();
}

void ZRGroupView::addItem(const ZRValue& item) { m_items.addObject(item); }

void ZRGroupView::tileByAnimating(bool) { update(); }

QSizeF ZRGroupView::moviePreviewViewSizeForContainer(const ZRValue& group, const QSizeF&) const
{
    const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const bool coverMode = defaults.integerForKey(QStringLiteral("Preview Mode (Current)")) > 0;
    const bool individual = defaults.boolForKey(QStringLiteral("Individual Preview Widths"));
    const ZRDictionary record = group.toDictionary();
    ZRValue width;
    const auto take = [&](const QString& key) {
        if (!width.isNumber() && individual && !record.isNil())
            width = record.objectForKey(key);
        if (!width.isNumber())
            width = defaults.objectForKey(key);
    };
    if (coverMode)
        take(QStringLiteral("Cover Width"));
    take(QStringLiteral("Preview Width"));
    const double tileWidth = width.isNumber() && std::isfinite(width.doubleValue())
        ? std::max(std::floor(width.doubleValue()), moviePreviewViewMinimumWidth())
        : 191.0;
    const bool hoverHeaders = defaults.boolForKey(
        coverMode ? QStringLiteral("Hover Cover Headers") : QStringLiteral("Hover Preview Headers"));
    double height = coverMode ? std::floor(tileWidth * 1.4) : std::floor(tileWidth / 1.48);
    if (!hoverHeaders)
        height += moviePreviewViewHeaderHeight();
    return QSizeF(tileWidth, height);
}

int ZRGroupView::numberOfColumnsForWidth(double width, double spacing, double canvasWidth)
{
    double x = spacing;
    int columns = 0;
    while (columns < 999) {
        x += width + spacing;
        if (x > canvasWidth)
            break;
        ++columns;
    }
    return std::max(columns, 1);
}

void ZRGroupView::setMoviePreviewWidth(double width, const ZRValue& container)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const QString key = defaults.integerForKey(QStringLiteral("Preview Mode (Current)")) > 0
        ? QStringLiteral("Cover Width")
        : QStringLiteral("Preview Width");
    ZRDictionary record = container.toDictionary();
    if (!record.isNil() && defaults.boolForKey(QStringLiteral("Individual Preview Widths")))
        record.setDouble(width, key);
    else
        defaults.setDouble(width, key);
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
