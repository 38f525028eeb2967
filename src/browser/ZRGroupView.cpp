/*
 * Lays library items out as a scrolling grid of movie previews and subgroup rows, with one light
 * proxy per item and real tile widgets just for what shows or moves. A refill runs clear(), then
 * addItem() for each item once the represented group is set, then tileByAnimating(), which
 * computes frames and hands them to the proxies. From there setNeedsDisplayInRect() borrows tiles
 * from a pool or gives them back, and animateProxies() steps moving proxies until none is left.
 * Frames, hit tests and the visible rectangle are in document coordinates; painting and tile
 * placement subtract the scroll offset. Selection lives in the proxies, so it outlasts a tile that
 * scrolls away. Mouse gestures go to a separate tracking object, and a drag within the grid
 * rearranges a copy of the movie order until the drop.
 */
#include "browser/ZRGroupView.h"

#include "app/ZRMainController.h"
#include "app/ZRMimeDataExtensions.h"
#include "browser/tiles/ZRMoviePreviewView.h"
#include "browser/tiles/ZRPreviewView.h"
#include "browser/grid/ZRGroupViewMouseTracking.h"
#include "foundation/gui/ZREventExtensions.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "kit/windows/ZRFullScreenMessageWindow.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovieView.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStyle>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
// Bounds the counting loop in numberOfColumnsForWidth(), which would not end by itself if tile
// width plus spacing were zero.
constexpr int kMaximumColumns = 999;
constexpr double kPreviewAspect = 1.48; // width / image height
constexpr double kCoverAspect = 1.4;    // image height / width
constexpr double kRowSlack = 1.0;       // added where subgroup and movie rows meet
// Proxies parked by clear() wait this long for addItem() to claim them again; each further clear()
// restarts the wait.
constexpr int kProxyDumpLifetimeMs = 1000;
// Applies to each of the two pools separately; tiles beyond it are deleted later instead of kept.
constexpr int kTilePoolLimit = 96;

// A function-local static, so a single handler serves every grid in the process and exists from
// its first use, whatever the order of static initialisation.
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
// Empty unless setAnimationClock() fills it, in which case currentTime() reads this clock instead
// of the system's steady one.
std::function<double()>& animationClock()
{
    static std::function<double()> clock;
    return clock;
}

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
bool isCoverMode() { return defaults().integerForKey(QStringLiteral("Preview Mode (Current)")) > 0; }

// Gives an empty string for a value that is no library item, and callers take an empty ID to mean
// that nothing can be looked up by it.
QString uniqueIDOf(const ZRValue& item)
{
    const auto libraryItem = ZRLibraryItemFromValue(item);
    return libraryItem ? libraryItem->uniqueLibraryID() : QString();
}

// Counts the rows that a number of tiles needs: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows,
// and no tiles give 0.
int roundedUpQuotient(int count, int divisor) { return divisor > 0 ? (count + divisor - 1) / divisor : 0; }

// The height of a tile of the width in the current mode, with its header unless
// headers show only on hover.
double tileHeightForWidth(double width, bool coverMode)
{
    const bool hoverHeaders = defaults().boolForKey(
        coverMode ? QStringLiteral("Hover Cover Headers") : QStringLiteral("Hover Preview Headers"));
    // A width of 191 gives an image 267 high in cover mode (191 * 1.4 = 267.4) and 129 high in
    // preview mode (191 / 1.48 = 129.05). Rounding down keeps frames on whole units.
    double height = coverMode ? std::floor(width * kCoverAspect) : std::floor(width / kPreviewAspect);
    if (!hoverHeaders)
        height += ZRGroupView::moviePreviewViewHeaderHeight();
    return height;
}

// Must agree with the header test in tileHeightForWidth(), because tileSizeForCanvas() uses it to
// turn a height back into a width.
bool headerCounts(bool coverMode)
{
    return !defaults().boolForKey(coverMode ? QStringLiteral("Hover Cover Headers") : QStringLiteral("Hover Preview Headers"));
}
} // namespace

ZRGroupView::ZRGroupView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    verticalScrollBar()->setSingleStep(20);
    // Coarse timers may be shifted by some percent to share wakeups, which would make the
    // animation steps uneven.
    m_animationTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_animationTimer, &QTimer::timeout, this, &ZRGroupView::animateProxies);
    m_proxyDumpTimer.setSingleShot(true);
    connect(&m_proxyDumpTimer, &QTimer::timeout, this, &ZRGroupView::clearProxyDump);
    m_curtainTimer.setSingleShot(true);
    // Storing a null image lifts the curtain: setCurtainImage() then gives the visible proxies
    // their tiles back.
    connect(&m_curtainTimer, &QTimer::timeout, this, [this] { setCurtainImage(QImage()); });
    m_arrowTimer.setSingleShot(true);
    connect(&m_arrowTimer, &QTimer::timeout, this, &ZRGroupView::animateMask);
}

ZRGroupView::~ZRGroupView()
{
    // The tracking object was built with a reference to this grid, so it must not outlive it.
    if (m_tracking)
        delete m_tracking.data();
}

// --- Settings and geometry ---

double ZRGroupView::spacing()
{
    // Read once per process: a changed setting shows only after a restart, and all layout code
    // sees the same value until then. Anything but a number gives 10.
    static const double cached = [] {
        const ZRValue value = defaults().objectForKey(QStringLiteral("Preview Spacing"));
        return value.isNumber() ? value.doubleValue() : 10.0;
    }();
    return cached;
}

// Starts with the left margin and adds a tile and its right gap each time. With width 191, spacing
// 10 and canvas 640, x runs 10, 211, 412, 613 and then 814, which is too wide, so 3 columns fit. A
// canvas too narrow for one tile still gets one column, so callers can divide by the result.
int ZRGroupView::numberOfColumnsForWidth(double width, double spacing, double canvasWidth)
{
    double x = spacing;
    int columns = 0;
    while (columns < kMaximumColumns) {
        x += width + spacing;
        if (x > canvasWidth)
            break;
        ++columns;
    }
    return std::max(columns, 1);
}

// Covers and previews keep separate widths. The width goes into the container's own record only if
// it has one and individual widths are switched on; otherwise it becomes the general default.
void ZRGroupView::setMoviePreviewWidth(double width, const ZRValue& container)
{
    const QString key = isCoverMode() ? QStringLiteral("Cover Width") : QStringLiteral("Preview Width");
    ZRDictionary record = container.toDictionary();
    if (!record.isNil() && defaults().boolForKey(QStringLiteral("Individual Preview Widths")))
        record.setDouble(width, key);
    else
        defaults().setDouble(width, key);
}

double ZRGroupView::coverOverlayAlpha()
{
    // Falls back to full opacity when nothing numeric is stored.
    const ZRValue value = defaults().objectForKey(QStringLiteral("Cover Overlay Alpha"));
    return value.isNumber() ? value.doubleValue() : 1.0;
}
void ZRGroupView::setCoverOverlayAlpha(double alpha) { defaults().setDouble(alpha, QStringLiteral("Cover Overlay Alpha")); }
double ZRGroupView::coverOverlayPosition()
{
    const ZRValue value = defaults().objectForKey(QStringLiteral("Cover Overlay Position"));
    return value.isNumber() ? value.doubleValue() : 0.135;
}
void ZRGroupView::setCoverOverlayPosition(double position)
{
    defaults().setDouble(position, QStringLiteral("Cover Overlay Position"));
}

QSizeF ZRGroupView::moviePreviewViewSizeForContainer(const ZRValue& group, const QSizeF& canvasSize) const
{
    return tileSizeForCanvas(group, canvasSize).size;
}

// Finds the stored tile width, then widens the tiles by removing columns while everything still
// fits the canvas without scrolling, and finally may let a lone row fill the height. It reads the
// current proxy lists for its counts, so it must run after the grid has been filled.
ZRGroupView::TileSize ZRGroupView::tileSizeForCanvas(const ZRValue& group, const QSizeF& canvasSize) const
{
    const bool coverMode = isCoverMode();
    const bool individual = defaults().boolForKey(QStringLiteral("Individual Preview Widths"));
    const ZRDictionary record = group.toDictionary();
    ZRValue stored;
    // The first number found wins: the container's record (with individual widths on), then the
    // defaults. In cover mode both places are asked for the cover width before either is asked for
    // the preview width, so covers without a width of their own use that of the previews.
    const auto take = [&](const QString& key) {
        if (!stored.isNumber() && individual && !record.isNil())
            stored = record.objectForKey(key);
        if (!stored.isNumber())
            stored = defaults().objectForKey(key);
    };
    if (coverMode)
        take(QStringLiteral("Cover Width"));
    take(QStringLiteral("Preview Width"));
    // A stored width below the minimum is raised to it; a missing or non-finite one becomes 191.
    double width = stored.isNumber() && std::isfinite(stored.doubleValue())
        ? std::max(std::floor(stored.doubleValue()), moviePreviewViewMinimumWidth())
        : 191.0;
    double height = tileHeightForWidth(width, coverMode);
    const double s = spacing();
    const double canvasWidth = canvasSize.width();
    const double canvasHeight = canvasSize.height();
    const int naturalColumns = numberOfColumnsForWidth(width, s, canvasWidth);
    TileSize result { QSizeF(width, height), naturalColumns };

    // The fewest columns the adjustment may go down to. A value below 1 switches the adjustment
    // off, and the stored width is used as it is.
    const int minimumColumns = int(defaults().integerForKey(
        coverMode ? QStringLiteral("Adjust Cover Size") : QStringLiteral("Adjust Preview Size")));
    const int movies = int(m_movieProxies.size());
    const int groups = int(m_groupProxies.size());
    if (canvasWidth <= 0.1 || minimumColumns < 1 || movies + groups == 0)
        return result;
    int columns = naturalColumns;
    while (columns > minimumColumns) {
        const int fewer = columns - 1;
        // A row of fewer tiles has fewer + 1 gaps, which equals columns. Going from 3 columns to 2
        // on a canvas of 640 with spacing 10 gives (640 - 30) / 2 = 305, and 10 + 305 + 10 + 305 +
        // 10 is exactly 640.
        const double widerWidth = std::floor((canvasWidth - columns * s) / fewer);
        const double widerHeight = tileHeightForWidth(widerWidth, coverMode);
        // This sum has to follow the content height in tileByAnimating(). If the two drifted
        // apart, widened tiles could overflow the viewport and bring up a scroll bar, which
        // narrows the canvas again.
        double content = 0;
        if (movies > 0)
            content += roundedUpQuotient(movies, fewer) * (s + widerHeight) + s;
        if (groups > 0)
            content += roundedUpQuotient(groups, fewer) * (moviePreviewViewHeaderHeight() + s) + s;
        if (movies > 0 && groups > 0)
            content += kRowSlack;
        // The width and height kept so far belong to the last column count that fitted, so leaving
        // here discards only the attempt that was too tall.
        if (content > canvasHeight)
            break;
        width = widerWidth;
        height = widerHeight;
        columns = fewer;
    }
    result = { QSizeF(width, height), columns };
    // One row that still leaves room: it grows to fill the height.
    if (minimumColumns == 1 && columns < naturalColumns && movies > 0 && movies < columns && groups < columns) {
        // The top and bottom margins come off first. With a subgroup row, its header height, two
        // more gaps and the slack go too, which is what tileByAnimating() puts between the
        // sections.
        double available = canvasHeight - 2 * s;
        if (groups > 0)
            available -= 2 * s + moviePreviewViewHeaderHeight() + kRowSlack;
        double imageHeight = available;
        if (headerCounts(coverMode))
            imageHeight -= moviePreviewViewHeaderHeight();
        // Inverts tileHeightForWidth(): an image height of 380 gives a cover width of 271 or a
        // preview width of 562. The loop above stopped because a row with one column fewer was too
        // tall, so the width that just fills the height is no wider than that attempt, apart from
        // rounding, and the movies stay in one row.
        const double candidate = coverMode ? std::round(imageHeight / kCoverAspect) : std::round(imageHeight * kPreviewAspect);
        if (candidate < canvasWidth)
            result.size = QSizeF(candidate, available);
    }
    return result;
}

double ZRGroupView::canvasWidth() const { return viewport()->width(); }

double ZRGroupView::visibleHeight() const { return viewport()->height(); }

// Turns viewport coordinates into document coordinates when added, and the reverse when
// subtracted.
QPointF ZRGroupView::documentOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRectF ZRGroupView::visibleRect() const { return QRectF(documentOffset(), QSizeF(viewport()->size())); }

// Scrolls no further than needed. With 0 to 400 visible, a rectangle from 350 to 500 moves the top
// to 100, so its bottom edge just shows. One from 350 to 900 is taller than the view, and min(350,
// 500) puts its top at the upper edge instead.
void ZRGroupView::scrollRectToVisible(const QRectF& rect)
{
    const QRectF visible = visibleRect();
    double top = visible.top();
    if (rect.top() < visible.top())
        top = rect.top();
    else if (rect.bottom() > visible.bottom())
        top = std::min(rect.top(), rect.bottom() - visible.height());
    verticalScrollBar()->setValue(int(std::round(top)));
}

void ZRGroupView::updateScrollRange()
{
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    // Rounds the document height up so that the last fraction of a row can be reached; content
    // shorter than the page gives an empty range and no scrolling.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_documentHeight)) - page));
}

// --- Refill ---

void ZRGroupView::clear()
{
    // Empties the grid but parks its proxies under the group's ID, so that a refill of the same
    // group can take them back and animate from where they were. The ID is read first because the
    // represented group is reset below; the caller has to set the group again before addItem(),
    // which looks the parked proxies up by it.
    m_proxyDumpTimer.stop();
    const QString groupID = uniqueIDOf(m_representedGroup);
    if (!groupID.isEmpty()) {
        QHash<QString, ProxyPointer>& dump = m_proxyDump[groupID];
        for (const ProxyPointer& proxy : m_proxies)
            dump.insert(proxy->uniqueID(), proxy);
    }
    // The tiles leave the grid; a proxy keeps its tile so that it can still shrink
    // away when its item is gone after the refill.
    for (const ProxyPointer& proxy : std::as_const(m_tiledProxies)) {
        if (ZRPreviewView* tile = proxy->view())
            tile->hide();
    }
    m_tiledProxies.clear();
    m_proxies.clear();
    m_movieProxies.clear();
    m_groupProxies.clear();
    m_tiledMovies.clear();
    // This index holds plain pointers into the list cleared above, so the two must always be
    // emptied together.
    m_proxyByID.clear();
    m_movieSection = ZRGroupViewSection();
    m_groupSection = ZRGroupViewSection();
    m_representedGroup = ZRValue();
    viewport()->update();
    m_proxyDumpTimer.start(kProxyDumpLifetimeMs);
}

// Reuses the item's earlier proxy where there is one, either parked by the last clear() or still
// shrinking away, so that tiling can move it from its old frame. An item without an ID gets a new
// proxy each time.
void ZRGroupView::addItem(const ZRValue& item)
{
    const QString itemID = uniqueIDOf(item);
    ProxyPointer proxy;
    auto dump = m_proxyDump.find(uniqueIDOf(m_representedGroup));
    // Taking the proxy out matters: what is left in the dump after the refill counts as gone, and
    // letLeftProxiesVanish() shrinks it away.
    if (!itemID.isEmpty() && dump != m_proxyDump.end())
        proxy = dump->take(itemID);
    if (!proxy && !itemID.isEmpty())
        proxy = m_vanishingProxyDump.take(itemID);
    if (proxy) {
        // Traces of the former life must go. A proxy still marked as vanishing would lose its tile
        // at the end of its animation although its item is back.
        proxy->setSelected(false);
        proxy->setDragged(false);
        proxy->setVanish(false);
        // The item may be a new object with the same ID, so the old tile is given up and a later
        // check fetches one for the new item.
        dropTile(proxy.get());
    } else {
        proxy = std::make_shared<ZRGroupViewItemProxy>();
    }
    proxy->setRepresentedItem(item);
    m_proxies.push_back(proxy);
    (proxy->isMovie() ? m_movieProxies : m_groupProxies).push_back(proxy);
    // The index does not own the proxy; m_proxies does. Items without an ID are left out, since
    // they would all share one key.
    if (!proxy->uniqueID().isEmpty())
        m_proxyByID.insert(proxy->uniqueID(), proxy.get());
}

ZRArray ZRGroupView::items() const
{
    ZRArray items = ZRArray::create();
    for (const ProxyPointer& proxy : m_proxies)
        items.addObject(proxy->representedItem());
    return items;
}

void ZRGroupView::clearProxyDump()
{
    for (const auto& dump : std::as_const(m_proxyDump)) {
        for (const ProxyPointer& proxy : dump) {
            // A vanishing proxy is also held by m_vanishingProxyDump and is still being drawn, so
            // its tile stays until animateProxies() is done with it.
            if (!proxy->vanish())
                dropTile(proxy.get());
        }
    }
    m_proxyDump.clear();
}

// --- Tiling ---

void ZRGroupView::tileByAnimating(bool animate)
{
    // Lays out the whole grid: tile size, scroll range, one or two sections, then tiles and
    // animation. While the flag is set, resizeEvent() only notes that another layout is due, and
    // scrollContentsBy() does not report the offset to the controller.
    m_isTiling = true;
    // Any running animation is dropped here; proxies whose frames still have to move are collected
    // afresh by tileProxies().
    m_animatedProxies.clear();
    m_animationTimer.stop();
    updateSpinnerAndArrow();

    const double width = canvasWidth();
    const double height = visibleHeight();
    const TileSize tile = tileSizeForCanvas(m_representedGroup, QSizeF(width, height));
    setPreviewSize(tile.size.toSize());
    const double s = spacing();
    // Counted again from the final width rather than taken from the result, because the step that
    // fills the height changes the width without updating the column count.
    const int columns = numberOfColumnsForWidth(tile.size.width(), s, width);
    const int movies = int(m_movieProxies.size());
    const int groups = int(m_groupProxies.size());
    const double h = tile.size.height();
    const double header = moviePreviewViewHeaderHeight();
    double content = s;
    if (groups == 0) {
        // Example: 7 movies in 3 columns with tiles 129 high and spacing 10 need 3 * 139 + 10 =
        // 427.
        content = roundedUpQuotient(movies, columns) * (h + s) + s;
    } else {
        content = (header + s) * roundedUpQuotient(groups, columns) + s;
        if (movies > 0)
            content += roundedUpQuotient(movies, columns) * (h + s) + s;
    }
    // The document is at least as tall as the viewport, so an almost empty grid has nothing to
    // scroll.
    m_documentHeight = std::max(height, content);
    // Has to come before the sections are placed: a smaller range can pull the scroll offset back,
    // and tileProxies() decides by the visible rectangle what to animate.
    updateScrollRange();

    double y = s;
    const QSizeF groupTile(tile.size.width(), header);
    if (movies == 0 || groups == 0) {
        if (movies > 0)
            tileProxies(m_movieProxies, true, tile.size, y, columns, animate);
        else
            tileProxies(m_groupProxies, false, groupTile, y, columns, animate);
    } else if (defaults().integerForKey(QStringLiteral("Subgroup Previews Position")) == 1) {
        tileProxies(m_movieProxies, true, tile.size, y, columns, animate);
        // tileProxies() leaves y at the top of the last row it placed. Adding the row height and
        // two gaps, the bottom margin of one section and the top margin of the next, gives the
        // start of the second section, in step with the content height above.
        y += h + s + s;
        tileProxies(m_groupProxies, false, groupTile, y, columns, animate);
    } else {
        tileProxies(m_groupProxies, false, groupTile, y, columns, animate);
        y += header + s + s;
        tileProxies(m_movieProxies, true, tile.size, y, columns, animate);
    }
    // A section without items was not tiled above and would otherwise keep its previous geometry,
    // which hit tests and tile checks read.
    if (movies == 0)
        m_tiledMovies.clear(), m_movieSection = ZRGroupViewSection();
    if (groups == 0)
        m_groupSection = ZRGroupViewSection();

    if (!m_animatedProxies.empty()) {
        // Moving proxies get their tiles before the first step, since the snapshots drawn during
        // the movement come from those tiles.
        checkPreviewViewsForProxies(m_animatedProxies, visibleRect());
        scheduleAnimation(ZRUseLayeredPreviewViews());
    }
    repositionTiles();
    setNeedsDisplayInRect(visibleRect());
    // Cleared before the possible second pass, which sets and clears the flag for itself.
    m_isTiling = false;
    // Once only: a scroll bar that would come and go with each layout stays.
    if (m_retileAfterTiling && !m_retiling) {
        m_retiling = true;
        m_retileAfterTiling = false;
        // The second pass is not animated, and m_retiling keeps it from asking for a third even if
        // the scroll bar changes again.
        tileByAnimating(false);
        m_retiling = false;
    }
    m_retileAfterTiling = false;
}

// Places one section starting at y and passes back the top of its last row, not its bottom.
// Callers add the row height themselves, as it differs between movies and subgroups.
void ZRGroupView::tileProxies(const std::vector<ProxyPointer>& list, bool movies, const QSizeF& size, double& y,
    int columns, bool animate)
{
    animate = animate && movies;
    // During a drag over the grid the movies follow the provisional order, while m_movieProxies
    // keeps the real one until the drop.
    const std::vector<ProxyPointer>& placed
        = movies && m_isDragTarget && m_localDragMovieProxies ? *m_localDragMovieProxies : list;
    const QString sortKey = movies ? QStringLiteral("Sort Previews In Columns") : QStringLiteral("Sort Subgroups In Columns");
    const ZRGroupViewSection section = ZRGroupViewSection::make(int(placed.size()), size, y, spacing(), columns,
        defaults().boolForKey(sortKey), int(defaults().integerForKey(sortKey + QStringLiteral(": Rows Threshold"))));
    // The negative time goes along with a layout that is not animated.
    const double timestamp = animate ? currentTime() : -1.0;
    const QRectF visible = visibleRect();
    const bool layered = ZRUseLayeredPreviewViews();
    std::vector<ProxyPointer> emerging;
    for (int index = 0; index < section.count; ++index) {
        const ProxyPointer& proxy = placed[index];
        // Must be read before setFrame() changes it: an empty frame marks a proxy that was never
        // placed, so it has no place to move from and may grow into view instead.
        const bool wasEmpty = proxy->frame().isEmpty();
        const QRectF frame = section.frameAt(index);
        if (proxy->setFrame(frame, false, visible, timestamp)) {
            if (proxy->view() && !layered)
                proxy->view()->setDrawsCurtainImage(true);
            m_animatedProxies.push_back(proxy);
        } else if (wasEmpty && animate && frame.intersects(visible)) {
            emerging.push_back(proxy);
        }
    }
    // A dump for this group exists only shortly after clear() and a refill of the same group. That
    // is the one case in which items have visibly come or gone, so switching to another group does
    // not trigger this.
    if (animate && !layered && m_proxyDump.contains(uniqueIDOf(m_representedGroup)))
        letLeftProxiesVanish(emerging);
    y = section.lastRowTop();
    if (movies) {
        m_movieSection = section;
        // The section's indices refer to exactly this list, which may be the drag order, so both
        // are stored together for proxiesInRect().
        m_tiledMovies = placed;
    } else {
        m_groupSection = section;
    }
}

// Runs after a refill of the same group: new proxies grow into their frames, and those that
// addItem() did not claim shrink away.
void ZRGroupView::letLeftProxiesVanish(const std::vector<ProxyPointer>& emerging)
{
    const QRectF visible = visibleRect();
    const double timestamp = currentTime();
    for (const ProxyPointer& proxy : emerging) {
        if (proxy->setFrame(proxy->frame(), true, visible, timestamp)) {
            if (proxy->view())
                proxy->view()->setDrawsCurtainImage(true);
            m_animatedProxies.push_back(proxy);
        }
    }
    const QHash<QString, ProxyPointer>& dump = m_proxyDump[uniqueIDOf(m_representedGroup)];
    if (dump.isEmpty())
        return;
    // tileByAnimating() has emptied the animated list, so proxies still shrinking from an earlier
    // refill have to be entered again or they would stop halfway.
    for (const ProxyPointer& proxy : std::as_const(m_vanishingProxyDump)) {
        if (proxy->vanish())
            m_animatedProxies.push_back(proxy);
    }
    for (auto it = dump.begin(); it != dump.end(); ++it) {
        const ProxyPointer& proxy = it.value();
        // Without a tile there was nothing on screen and there is no image to shrink.
        if (!proxy->view())
            continue;
        // The mark has to be set before setFrame(), which gets the proxy's own unchanged frame
        // here; the movement comes from vanishing, not from a new place.
        proxy->setVanish(true);
        if (proxy->setFrame(proxy->frame(), false, visible, timestamp)) {
            proxy->view()->setDrawsCurtainImage(true);
            m_animatedProxies.push_back(proxy);
            // Keeps the proxy alive after the dump expires, and lets addItem() find it again if
            // its item returns during the animation.
            m_vanishingProxyDump.insert(it.key(), proxy);
        }
    }
}

// --- Tiles for what shows ---

std::vector<ZRGroupView::ProxyPointer> ZRGroupView::proxiesInRect(const QRectF& rect) const
{
    std::vector<ProxyPointer> found;
    std::vector<int> indices;
    // Between clear() or addItem() and the next layout the section and its list can disagree.
    // Equal counts are required because the section's indices go straight into the list.
    if (m_movieSection.count == int(m_tiledMovies.size())) {
        m_movieSection.appendIndicesInRect(rect, indices);
        for (int index : indices)
            found.push_back(m_tiledMovies[index]);
    }
    indices.clear();
    if (m_groupSection.count == int(m_groupProxies.size())) {
        m_groupSection.appendIndicesInRect(rect, indices);
        for (int index : indices)
            found.push_back(m_groupProxies[index]);
    }
    return found;
}

void ZRGroupView::checkPreviewViewsInRect(const QRectF& rect)
{
    if (rect.isEmpty())
        return;
    std::vector<ProxyPointer> proxies = proxiesInRect(rect);
    // Moving proxies count as wanted even when their target lies outside the rectangle, as they
    // may still cross it.
    proxies.insert(proxies.end(), m_animatedProxies.begin(), m_animatedProxies.end());
    // Tiles of proxies that no longer show go back to the pool.
    QSet<ZRGroupViewItemProxy*> wanted;
    for (const ProxyPointer& proxy : proxies)
        wanted.insert(proxy.get());
    // Works on a copy of the keys because dropTile() removes entries from this hash during the
    // loop.
    const QList<ZRGroupViewItemProxy*> tiled = m_tiledProxies.keys();
    for (ZRGroupViewItemProxy* proxy : tiled) {
        if (!wanted.contains(proxy))
            dropTile(proxy);
    }
    checkPreviewViewsForProxies(proxies, rect);
}

// Gives each proxy that should show a tile and takes it from those that should not. A proxy that
// already has a tile keeps it.
void ZRGroupView::checkPreviewViewsForProxies(const std::vector<ProxyPointer>& proxies, const QRectF& rect)
{
    if (rect.isEmpty())
        return;
    const bool layered = ZRUseLayeredPreviewViews();
    bool newSelectedTile = false;
    for (const ProxyPointer& proxy : proxies) {
        // Under a curtain no proxy keeps a tile, as the image stands for all of them. A dragged
        // proxy has none either while the drag is over the grid, which leaves room for the bullet
        // from drawSnapshots().
        const bool hidden = !m_curtainImage.isNull() || (m_isDragTarget && proxy->dragged())
            || (!proxy->frame().intersects(rect) && !proxy->isAnimating());
        if (hidden) {
            dropTile(proxy.get());
            continue;
        }
        if (proxy->view())
            continue;
        ZRPreviewView* tile = dequeueTile(proxy);
        tile->setCanHover(!m_isDragTarget);
        tile->setDrawsCurtainImage(!layered && proxy->isAnimating());
        newSelectedTile = newSelectedTile || proxy->selected();
    }
    // One update after the loop is enough, however many selected tiles came into view.
    if (newSelectedTile) {
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->updateStatusFields();
    }
}

ZRPreviewView* ZRGroupView::dequeueTile(const ProxyPointer& proxy)
{
    // Index 0 holds movie tiles and index 1 subgroup tiles. dropTile() sorts by the tile's class
    // and has to use the same numbering, or a proxy would get a tile of the wrong kind.
    std::vector<QPointer<ZRPreviewView>>& pool = m_tilePool[proxy->isMovie() ? 0 : 1];
    ZRPreviewView* tile = nullptr;
    // Pool entries become null when their widget has been destroyed elsewhere; those are discarded
    // until a live tile turns up or the pool is empty.
    while (!tile && !pool.empty()) {
        tile = pool.back();
        pool.pop_back();
    }
    if (tile)
        tile->setRepresentedItem(proxy->representedItem());
    else
        tile = ZRPreviewView::previewViewForItem(proxy->representedItem(), viewport());
    // A pooled tile still carries the state of its last item, so the menu mark and the selection
    // are set anew before it shows.
    tile->setDisplaysMenu(false);
    tile->setSelected(proxy->selected(), false);
    tile->update();
    tile->setDocumentFrame(proxy->finalFrame());
    tile->show();
    proxy->setView(tile);
    // Holding a shared pointer here keeps the proxy alive for as long as its tile is listed.
    m_tiledProxies.insert(proxy.get(), proxy);
    return tile;
}

// The tile goes back to the pool (never deleted here: it may be the one whose
// event, timer or menu is running).
void ZRGroupView::dropTile(ZRGroupViewItemProxy* proxy)
{
    m_tiledProxies.remove(proxy);
    ZRPreviewView* tile = proxy->view();
    if (!tile)
        return;
    proxy->setView(nullptr);
    // The curtain state is reset on the way into the pool, so that the next user of the tile does
    // not start with a frozen image.
    tile->setDrawsCurtainImage(false);
    tile->hide();
    std::vector<QPointer<ZRPreviewView>>& pool = m_tilePool[qobject_cast<ZRMoviePreviewView*>(tile) ? 0 : 1];
    if (pool.size() < kTilePoolLimit)
        pool.emplace_back(tile);
    else
        tile->deleteLater();
}

QList<ZRPreviewView*> ZRGroupView::previewViews() const
{
    QList<ZRPreviewView*> tiles;
    for (const ProxyPointer& proxy : std::as_const(m_tiledProxies)) {
        if (proxy->view())
            tiles.append(proxy->view());
    }
    // clear() empties m_tiledProxies but leaves the proxies their tiles, so tiles that are
    // shrinking away are found only through the animated list. The test keeps a tile from being
    // listed twice.
    for (const ProxyPointer& proxy : m_animatedProxies) {
        if (proxy->view() && !m_tiledProxies.contains(proxy.get()))
            tiles.append(proxy->view());
    }
    return tiles;
}

// Setting the same document frame again is no idle step: the frame is in document coordinates, so
// the widget's place has to be worked out anew after the scroll offset changes.
void ZRGroupView::repositionTiles()
{
    for (ZRPreviewView* tile : previewViews())
        tile->setDocumentFrame(tile->documentFrame());
}

// Takes a rectangle in document coordinates. The tile check covers the whole visible area whatever
// is passed, so an empty rectangle still brings the tiles up to date and just skips the repaint.
void ZRGroupView::setNeedsDisplayInRect(const QRectF& rect)
{
    checkPreviewViewsInRect(visibleRect());
    if (!rect.isEmpty())
        viewport()->update(rect.translated(-documentOffset()).toAlignedRect());
}

ZRPreviewView* ZRGroupView::previewViewForMovieRepresentation(const ZRValue& movie) const
{
    const auto item = ZRLibraryItemFromValue(movie);
    if (!item)
        return nullptr;
    const ZRValue original = item->unproxiedSelf();
    for (const ZRPreviewView* tile : previewViews()) {
        const auto shown = ZRLibraryItemFromValue(tile->representedItem());
        if (shown && shown->isMovieRepresentation() && shown->unproxiedSelf().isIdenticalTo(original))
            return const_cast<ZRPreviewView*>(tile);
    }
    return nullptr;
}

ZRGroupViewItemProxy* ZRGroupView::proxyForPreviewView(const ZRPreviewView* tile) const
{
    if (!tile)
        return nullptr;
    for (const ProxyPointer& proxy : std::as_const(m_tiledProxies)) {
        if (proxy->view() == tile)
            return proxy.get();
    }
    for (const ProxyPointer& proxy : m_animatedProxies) {
        if (proxy->view() == tile)
            return proxy.get();
    }
    return nullptr;
}

ZRGroupViewItemProxy* ZRGroupView::proxyForItem(const ZRValue& item) const
{
    ZRGroupViewItemProxy* proxy = m_proxyByID.value(uniqueIDOf(item), nullptr);
    // An ID match is not enough: after a reload another object may carry the same ID, and the
    // caller asked about this one.
    return proxy && proxy->representedItem().isIdenticalTo(item) ? proxy : nullptr;
}

// A set image replaces the whole grid until a null one is stored; the check below drops or
// restores the tiles to match.
void ZRGroupView::setCurtainImage(const QImage& image)
{
    // A timer left from an earlier curtain would lift this one too soon. For the same reason
    // callers that want a time limit start the timer after this call.
    m_curtainTimer.stop();
    m_curtainImage = image;
    setNeedsDisplayInRect(visibleRect());
}

void ZRGroupView::scrollContentsBy(int, int)
{
    // The tiles follow the offset; the viewport is redrawn rather than scrolled,
    // which would move the tiles a second time.
    if (!m_isTiling) {
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->storeVisibleGroupViewRect(visibleRect());
    }
    repositionTiles();
    setNeedsDisplayInRect(visibleRect());
}

void ZRGroupView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A scroll bar that comes or goes while tiling resizes the viewport: the
    // layout then runs once more for the new width when the first is done.
    if (m_isTiling) {
        m_retileAfterTiling = true;
        return;
    }
    // Tiles glide only when the width changed, since that is what moves columns. The first resize
    // has an invalid old size and is laid out without animation.
    const bool widthChanged = event->oldSize().width() != event->size().width();
    tileByAnimating(widthChanged && event->oldSize().isValid());
}

// --- Animation ---

double ZRGroupView::currentTime()
{
    if (animationClock())
        return animationClock()();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ZRGroupView::setAnimationClock(std::function<double()> clock) { animationClock() = std::move(clock); }

// With now set, the first step runs before this returns; otherwise a timer of 0 ms defers it to
// the event loop, after the current layout has finished.
void ZRGroupView::scheduleAnimation(bool now)
{
    if (now)
        animateProxies();
    else if (!m_animatedProxies.empty())
        m_animationTimer.start(0);
}

// Advances each moving proxy by one step to the same moment. Those still under way stay in the
// list; when none is left, the timer stops and tiles are matched to the visible area again.
void ZRGroupView::animateProxies()
{
    const QRectF visible = visibleRect();
    const double now = currentTime();
    const bool layered = ZRUseLayeredPreviewViews();
    std::vector<ProxyPointer> running;
    // A copy, because each step is handed the grid and could change the list while it is being
    // walked.
    const std::vector<ProxyPointer> animated = m_animatedProxies;
    for (const ProxyPointer& proxy : animated) {
        if (proxy->performFrameAnimationStep(visible, this, now, layered)) {
            running.push_back(proxy);
            if (!layered && proxy->view())
                proxy->view()->setDrawsCurtainImage(true);
        } else if (proxy->vanish()) {
            dropTile(proxy.get());
            m_vanishingProxyDump.remove(proxy->uniqueID());
        } else if (proxy->view()) {
            proxy->view()->setDrawsCurtainImage(false);
        }
    }
    if (!running.empty()) {
        m_animatedProxies = std::move(running);
        // Steps follow the display's rate; the first pass came at once.
        const qreal rate = screen() ? screen()->refreshRate() : 60.0;
        // A 60 Hz display gives 1000 / 60 = 16.7, so 17 ms, and 144 Hz gives 7 ms. The lower
        // bounds guard against a reported rate of zero and an interval of zero.
        const int interval = std::max(1, int(std::lround(1000.0 / std::max<qreal>(rate, 1.0))));
        // Restarting a timer begins its wait again, so a timer that already runs at the right
        // interval is left alone.
        if (!m_animationTimer.isActive() || m_animationTimer.interval() != interval)
            m_animationTimer.start(interval);
    } else {
        m_animationTimer.stop();
        // Has to be empty before the check below, which would otherwise treat the finished proxies
        // as wanted and keep tiles outside the view.
        m_animatedProxies.clear();
        for (const ProxyPointer& proxy : std::as_const(m_vanishingProxyDump))
            dropTile(proxy.get());
        m_vanishingProxyDump.clear();
        checkPreviewViewsInRect(visible);
        viewport()->update();
    }
}

// --- Drawing ---

void ZRGroupView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    // From here on everything is painted in document coordinates, the same as the proxies' frames.
    painter.translate(-documentOffset());
    const QRectF visible = visibleRect();
    if (!m_curtainImage.isNull()) {
        painter.drawImage(visible, m_curtainImage);
        return;
    }
    drawBackgroundInRect(painter, visible);
    drawSnapshots(painter, visible);
}

// Paints the images of tiles in motion directly on the viewport, fading those that grow or shrink
// a good deal, and the bullet for a drag.
void ZRGroupView::drawSnapshots(QPainter& painter, const QRectF& rect)
{
    const bool layered = ZRUseLayeredPreviewViews();
    std::vector<ZRGroupViewItemProxy*> snapshots;
    QSet<ZRGroupViewItemProxy*> seen;
    const auto consider = [&](ZRGroupViewItemProxy* proxy) {
        if (seen.contains(proxy))
            return;
        seen.insert(proxy);
        if (proxy->frame().intersects(rect) && proxy->view() && !proxy->view()->curtainImage().isNull())
            snapshots.push_back(proxy);
    };
    if (!layered) {
        // Vanishing proxies go in without the checks made for the others; the drawing loop passes
        // over any without a tile or an image.
        for (const ProxyPointer& proxy : std::as_const(m_vanishingProxyDump))
            snapshots.push_back(proxy.get()), seen.insert(proxy.get());
    }
    for (const ProxyPointer& proxy : m_animatedProxies)
        consider(proxy.get());
    // While a drag is over the grid, the place where the drop would put the dragged
    // items shows a bullet.
    if (m_isDragTarget) {
        for (const ProxyPointer& proxy : proxiesInRect(rect)) {
            if (!proxy->dragged())
                continue;
            painter.save();
            painter.setPen(QColor::fromRgbF(1, 1, 1, 0.5));
            scaleToFitAndDrawInRect(painter, QString(QChar(0x2022)), proxy->finalFrame());
            painter.restore();
            // One bullet is enough: while hovering, the first dragged item sits at the pointer and
            // the others wait at the end of the order.
            break;
        }
    }
    // Sorting by address has no meaning for the layout, but it gives overlapping images the same
    // stacking order in each step, so they do not flicker.
    std::sort(snapshots.begin(), snapshots.end());
    for (ZRGroupViewItemProxy* proxy : snapshots) {
        if (!proxy->view() || (m_isDragTarget && proxy->dragged()))
            continue;
        const QPixmap image = proxy->view()->curtainImage();
        if (image.isNull())
            continue;
        const QRectF previous = proxy->previousFrame();
        const QRectF next = proxy->nextFrame();
        const QRectF frame = proxy->frame();
        double opacity = 1.0;
        // A frame that ends more than 10 units inside its start on each side is shrinking and
        // fades out with its width: from 200 to 50, a current width of 125 gives (125 - 50) / 150
        // = 0.5. The next case is the mirror image and fades in. Equal widths are excluded because
        // they would divide by zero.
        if (previous.adjusted(10, 10, -10, -10).contains(next) && previous.width() != next.width())
            opacity = (frame.width() - next.width()) / (previous.width() - next.width());
        else if (next.adjusted(10, 10, -10, -10).contains(previous) && previous.width() != next.width())
            opacity = (frame.width() - previous.width()) / (next.width() - previous.width());
        painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        painter.drawPixmap(frame, image, QRectF(QPointF(), image.deviceIndependentSize()));
    }
    painter.setOpacity(1.0);
}

void ZRGroupView::drawBackgroundInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, ZRMovieView::backgroundColor());
    if (m_isHighlighted) {
        painter.fillRect(rect, palette().color(QPalette::Active, QPalette::Highlight));
        // Painting the background again 2 units further in leaves just a thin frame of the
        // highlight colour as the sign of a drop target.
        painter.fillRect(rect.adjusted(2, 2, -2, -2), ZRMovieView::backgroundColor());
        // Each path that shows no arrow resets its opacity, so that the arrow fades in from
        // nothing the next time it is due.
        m_arrowAlpha = 0;
        return;
    }
    if (m_representedGroup.isNil() || !m_movieProxies.empty()) {
        m_arrowAlpha = 0;
        return;
    }
    const QString message = backgroundMessage();
    if (!message.isEmpty()) {
        QRectF area = rect;
        ZRMainController* controller = ZRMainController::defaultController();
        if (QWidget* container = controller ? controller->groupContainerView() : nullptr) {
            const double excess = container->height() - rect.height();
            // The message area loses the height by which the container exceeds the grid, unless
            // less than 50 would remain. With a container of 460 and a grid of 400 the message is
            // fitted into 340.
            if (excess > 0 && rect.height() - excess >= 50)
                area.setHeight(rect.height() - excess);
        }
        scaleToFitAndDrawInRect(painter, message, area, nullptr, std::nullopt, nullptr, 48);
    }
    const auto group = std::dynamic_pointer_cast<ZRLibraryContainer>(ZRLibraryItemFromValue(m_representedGroup));
    const bool online = group && group->isOnlineItem();
    if (online && !group->searchState().isSearching()) {
        const double height = std::min(rect.height(), 100.0);
        QRectF arrow(rect.right() - 80, rect.top(), 80, height);
        // The arrow rises while it fades in: at an opacity of 0.5 it sits 50 below its place, and
        // from 0.96 on it stays put.
        if (m_arrowAlpha < 0.96)
            arrow.translate(0, 100 - 100 * m_arrowAlpha);
        scaleToFitAndDrawInRect(painter, QString(QChar(0x2B06)), arrow, nullptr,
            QColor::fromRgbF(1, 1, 1, 0.18 * m_arrowAlpha), nullptr, 0);
    } else {
        m_arrowAlpha = 0;
    }
}

// Chooses the text for a grid without movies. Subgroups may still be showing when a search has no
// matches, but they rule out the text for an empty group.
QString ZRGroupView::backgroundMessage() const
{
    if (m_representedGroup.isNil() || !m_movieProxies.empty())
        return QString();
    const auto group = std::dynamic_pointer_cast<ZRLibraryContainer>(ZRLibraryItemFromValue(m_representedGroup));
    if (!group)
        return QString();
    const bool online = group->isOnlineItem();
    const bool searching = group->searchState().isSearching();
    // A query of nothing but white space splits into no words and so does not count as a search.
    const bool hasQuery = !group->query().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).isEmpty();
    if (hasQuery) {
        const bool hasChildren = !group->rawChildren().isEmpty();
        // An online group can say so only once its search has ended. Another group says so when it
        // has children that the query hides, or when the search covers everything and the group's
        // own children prove nothing.
        if ((online && !searching) || hasChildren
            || (!online && defaults().stringForKey(QStringLiteral("Group Search Scope")) == QLatin1String("[All]")))
            return ZRLocalizedString("No Matches");
    }
    if (!online && !searching && m_groupProxies.empty())
        return ZRLocalizedString("Empty");
    return QString();
}

void ZRGroupView::updateSpinnerAndArrow()
{
    const auto group = std::dynamic_pointer_cast<ZRLibraryContainer>(ZRLibraryItemFromValue(m_representedGroup));
    const bool emptyOnline = m_movieProxies.empty() && group && group->isOnlineItem();
    const bool searching = emptyOnline && group->searchState().isSearching();
    // Starts the fade only from near zero, so a new layout does not restart one that is well under
    // way or finished. animateMask() carries on from there.
    if (!searching && emptyOnline && m_arrowAlpha < 0.1)
        m_arrowTimer.start(100);
    if (!m_spinner)
        return;
    // The container shows and hides with its spinner, which turns while it shows.
    if (QWidget* container = m_spinner->parentWidget(); container && container != viewport() && container != this)
        container->setVisible(searching);
    m_spinner->setVisible(searching);
}

// Accepts null to detach the spinner; the bar itself is not taken over or deleted.
void ZRGroupView::setSpinner(QProgressBar* spinner)
{
    m_spinner = spinner;
    if (!spinner)
        return;
    // A range of nothing makes the bar the platform's busy indicator.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    updateSpinnerAndArrow();
}

void ZRGroupView::animateMask()
{
    // Adds 0.08 every 20 ms, so the fade takes about a dozen steps or a quarter of a second, then
    // snaps to 1 and lets the timer rest.
    if (m_arrowAlpha < 0.96) {
        m_arrowAlpha += 0.08;
        m_arrowTimer.start(20);
    } else {
        m_arrowAlpha = 1.0;
    }
    viewport()->update();
}

// --- Selection ---

void ZRGroupView::getSelectedItems(
    ZRArray* items, QList<ZRPreviewView*>* tiles, std::vector<ZRGroupViewItemProxy*>* proxies) const
{
    // Each output may be null and is then skipped. Results follow the order in which items were
    // added, and there can be fewer tiles than items, since a selected item out of view has no
    // tile.
    for (const ProxyPointer& proxy : m_proxies) {
        if (!proxy->selected())
            continue;
        if (items)
            items->addObject(proxy->representedItem());
        if (proxies)
            proxies->push_back(proxy.get());
        if (tiles && proxy->view())
            tiles->append(proxy->view());
    }
}

ZRArray ZRGroupView::selectedItems() const
{
    ZRArray items = ZRArray::create();
    getSelectedItems(&items);
    return items;
}

std::vector<ZRGroupViewItemProxy*> ZRGroupView::selectedProxies() const
{
    std::vector<ZRGroupViewItemProxy*> proxies;
    getSelectedItems(nullptr, nullptr, &proxies);
    return proxies;
}

// The common path behind the other selection calls. An item is selected if it matches by object,
// proxy or ID; others are left as they are unless deselectOthers is set.
void ZRGroupView::selectItems(const ZRArray& items, const std::vector<ZRGroupViewItemProxy*>& proxies,
    const QStringList& uniqueIDs, bool deselectOthers, bool selectAll, bool scrollToVisible, bool spotlight)
{
    // Lookups by hash: the items by their unique IDs (then by identity), the
    // proxies by address.
    QMultiHash<QString, ZRValue> itemsByID;
    if (!items.isNil()) {
        for (const ZRValue& item : items)
            itemsByID.insert(uniqueIDOf(item), item);
    }
    const QSet<ZRGroupViewItemProxy*> proxySet(proxies.begin(), proxies.end());
    const QSet<QString> idSet(uniqueIDs.begin(), uniqueIDs.end());
    QRectF target;
    ZRGroupViewItemProxy* firstSelected = nullptr;
    const double s = spacing();
    for (const ProxyPointer& proxy : m_proxies) {
        bool select = selectAll || proxySet.contains(proxy.get()) || idSet.contains(proxy->uniqueID());
        // Several items may share an ID, or have none and share the empty key, so identity decides
        // within the matching range.
        if (!select && !itemsByID.isEmpty()) {
            const auto range = itemsByID.equal_range(proxy->uniqueID());
            for (auto it = range.first; it != range.second && !select; ++it)
                select = it->isIdenticalTo(proxy->representedItem());
        }
        if (select) {
            proxy->setSelected(true);
            // Collects the frames of everything selected, with the spacing around each, so that
            // scrolling leaves a margin at the edges.
            if (scrollToVisible)
                target = target.united(proxy->finalFrame().adjusted(-s, -s, s, s));
            if (!firstSelected)
                firstSelected = proxy.get();
        } else if (deselectOthers && proxy->selected()) {
            proxy->setSelected(false);
        }
    }
    if (spotlight && firstSelected) {
        // The spotlight waits for the event loop, by which time a refill may have replaced the
        // proxy. It therefore keeps the ID and looks the proxy up again rather than holding the
        // pointer.
        const QString id = firstSelected->uniqueID();
        QTimer::singleShot(0, this, [this, id] {
            if (ZRGroupViewItemProxy* proxy = m_proxyByID.value(id, nullptr))
                spotlightProxy(proxy);
        });
    }
    if (!target.isNull()) {
        const QRectF visible = visibleRect();
        // A selection larger than the view is cut to the view's size from its top left corner, so
        // scrolling brings up its beginning.
        target.setSize(target.size().boundedTo(visible.size()));
        scrollRectToVisible(target);
    }
    viewport()->update();
}

void ZRGroupView::selectItems(const ZRArray& items, bool deselectOthers, bool scrollToVisible, bool spotlight)
{
    selectItems(items.isNil() ? ZRArray::create() : items, {}, {}, deselectOthers, false, scrollToVisible, spotlight);
}

void ZRGroupView::selectItemsWithIDs(const QStringList& uniqueIDs)
{
    selectItems(ZRArray::create(), {}, uniqueIDs, true, false, false, false);
}

void ZRGroupView::selectAll() { selectItems(ZRArray::create(), {}, {}, false, true, false, false); }

void ZRGroupView::setSelectedForPreviewView(bool selected, ZRPreviewView* tile)
{
    if (ZRGroupViewItemProxy* proxy = proxyForPreviewView(tile))
        proxy->setSelected(selected);
    viewport()->update();
}

void ZRGroupView::selectToPreviewView(ZRPreviewView* tile) { selectToProxy(proxyForPreviewView(tile)); }

// Selects everything between the first selected proxy and the target and deselects nothing. With 2
// and 7 selected and 5 as the target, 2 to 5 become selected and 7 stays so. With no selection
// yet, only the target is selected.
void ZRGroupView::selectToProxy(ZRGroupViewItemProxy* target)
{
    if (!target)
        return;
    qsizetype anchor = -1;
    qsizetype targetIndex = -1;
    // The search ends as soon as both ends of the range are known.
    for (qsizetype index = 0; index < qsizetype(m_proxies.size()) && (anchor < 0 || targetIndex < 0); ++index) {
        if (anchor < 0 && m_proxies[index]->selected())
            anchor = index;
        if (m_proxies[index].get() == target)
            targetIndex = index;
    }
    if (targetIndex < 0)
        return;
    if (anchor < 0) {
        target->setSelected(true);
        return;
    }
    for (qsizetype index = std::min(anchor, targetIndex); index <= std::max(anchor, targetIndex); ++index)
        m_proxies[index]->setSelected(true);
    viewport()->update();
}

void ZRGroupView::spotlightProxy(ZRGroupViewItemProxy* proxy)
{
    // Accepts only a proxy that the index still lists under its ID, so one left over from before a
    // refill or one without an ID is ignored.
    if (!proxy || !window() || m_proxyByID.value(proxy->uniqueID(), nullptr) != proxy)
        return;
    window()->raise();
    window()->activateWindow();
    // Only the visible part is cut out, expressed in viewport coordinates for the mapping below.
    const QRectF aperture = proxy->finalFrame().intersected(visibleRect()).translated(-documentOffset());
    std::unique_ptr<ZRFullScreenMessageWindow> message
        = ZRFullScreenMessageWindow::fullscreenWindowWithMessage(QString(), viewport(), false, 0.0);
    if (!message)
        return;
    message->setTintColor(ZRMovieView::backgroundColorWithAlpha(0.7));
    message->setApertureColor(Qt::white);
    ZRFullScreenMessageWindow* shown = message.release();
    // Subtracting the message window's own corner turns the global point into one relative to that
    // window, which is what the aperture frame is set in.
    const QPoint origin = viewport()->mapToGlobal(aperture.topLeft().toPoint()) - shown->geometry().topLeft();
    shown->setApertureFrame(QRectF(origin, aperture.size()));
    // The window closes (hides) after the user's next event and goes a while later.
    QTimer::singleShot(5000, shown, &QObject::deleteLater);
    if (orderFrontAndFadeInToAlphaValue(shown, 1.0f, true))
        QTimer::singleShot(0, shown, [shown] { vanishAndCloseAfterNextEvent(shown); });
}

bool ZRGroupView::canDeleteSelection() const
{
    ZRMainController* controller = ZRMainController::defaultController();
    return controller && controller->canDragOrDeleteItems(selectedItems());
}

bool ZRGroupView::doDelete()
{
    const ZRArray items = selectedItems();
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller || !controller->canDragOrDeleteItems(items)) {
        QApplication::beep();
        return false;
    }
    controller->deleteItems(items, true, true, true);
    return true;
}

// Arrow keys move among the movies only; subgroups are passed over. Right and down start from the
// last selected movie, left and up from the first, and with no selection any arrow picks the first
// movie.
void ZRGroupView::moveSelectionByKey(int key, bool extend)
{
    const int count = int(m_movieProxies.size());
    if (count == 0)
        return;
    int first = -1;
    int last = -1;
    for (int index = 0; index < count; ++index) {
        if (!m_movieProxies[index]->selected())
            continue;
        if (first < 0)
            first = index;
        last = index;
    }
    // Worked out in the same way as in tileByAnimating(), so that a step of one row matches the
    // columns on screen.
    const int columns = numberOfColumnsForWidth(
        tileSizeForCanvas(m_representedGroup, QSizeF(canvasWidth(), visibleHeight())).size.width(), spacing(),
        canvasWidth());
    int target = 0;
    if (first >= 0) {
        switch (key) {
        case Qt::Key_Right:
            if (last == count - 1)
                return;
            target = last + 1;
            break;
        case Qt::Key_Left:
            if (first == 0)
                return;
            target = first - 1;
            break;
        case Qt::Key_Up:
            if (first == 0)
                return;
            // A step up from the first row goes to the first movie rather than nowhere.
            target = first < columns ? 0 : first - columns;
            break;
        default: // down
            if (last == count - 1)
                return;
            // Example: with 7 movies in 3 columns and index 5 selected, 5 + 3 = 8 is past the end,
            // so the last movie, index 6, is taken.
            target = last + columns < count ? last + columns : count - 1;
            break;
        }
    }
    ZRGroupViewItemProxy* proxy = m_movieProxies[target].get();
    if (extend)
        selectToProxy(proxy);
    else
        selectItems(ZRArray::create(), { proxy }, {}, true, false, true, false);
}

void ZRGroupView::keyPressEvent(QKeyEvent* event)
{
    if (isDeleteKey(event)) {
        doDelete();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        moveSelectionByKey(event->key(), isAlternateFunctionalityEvent(event));
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ZRGroupView::focusInEvent(QFocusEvent* event)
{
    viewport()->update();
    for (ZRPreviewView* tile : previewViews())
        tile->update();
    QAbstractScrollArea::focusInEvent(event);
}

void ZRGroupView::focusOutEvent(QFocusEvent* event)
{
    viewport()->update();
    for (ZRPreviewView* tile : previewViews())
        tile->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// --- Mouse ---

void ZRGroupView::dragMouseWithEvent(QMouseEvent* event, ZRPreviewView* tile, bool keepInitialSelection, bool move,
    std::function<void(bool dragged)> completion)
{
    if (m_tracking)
        m_tracking->finish(); // a gesture whose release never came
    ProxyPointer clicked;
    if (ZRGroupViewItemProxy* proxy = proxyForPreviewView(tile))
        clicked = m_tiledProxies.value(proxy);
    QWidget* receiver = tile ? static_cast<QWidget*>(tile) : viewport();
    // The start point is kept in document coordinates, so that it stays on the same item if the
    // grid scrolls during the gesture.
    const QPointF start = QPointF(receiver->mapTo(viewport(), event->position().toPoint())) + documentOffset();
    setFocus(Qt::MouseFocusReason);
    m_tracking = new ZRGroupViewMouseTracking(*this, clicked, keepInitialSelection, move, start, std::move(completion));
}

void ZRGroupView::trackMouseEvent(QMouseEvent* event, QWidget* receiver)
{
    if (!m_tracking)
        return;
    // Unlike the start point, this one is in viewport coordinates, without the scroll offset.
    const QPointF location = receiver->mapTo(viewport(), event->position().toPoint());
    // A move without the left button held means that the release was lost on the way, so the
    // gesture ends here too.
    if (event->type() == QEvent::MouseButtonRelease || !(event->buttons() & Qt::LeftButton))
        m_tracking->release();
    else
        m_tracking->moveTo(location);
}

bool ZRGroupView::isTrackingMouse() const { return m_tracking && m_tracking->isRunning(); }

void ZRGroupView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // With Shift or Control held, the selection from before the press is kept as the basis of the
    // gesture.
    const bool keep = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    dragMouseWithEvent(event, nullptr, keep, false, {});
}

void ZRGroupView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const bool hiddenMenu = (event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))
        || defaults().boolForKey(QStringLiteral("Enable Hidden Defaults Menu"));
    if (event->button() == Qt::LeftButton && hiddenMenu) {
        QMenu* menu = makeHiddenDefaultsMenu();
        popUpWithEvent(menu, event, viewport());
        menu->deleteLater();
        return;
    }
    // Qt sends a double-click in place of the second press, so it is passed on as a press;
    // otherwise the second of two quick clicks could not begin a gesture.
    mousePressEvent(event);
}

void ZRGroupView::mouseMoveEvent(QMouseEvent* event) { trackMouseEvent(event, viewport()); }

void ZRGroupView::mouseReleaseEvent(QMouseEvent* event) { trackMouseEvent(event, viewport()); }

void ZRGroupView::changeEvent(QEvent* event)
{
    // A deactivated window gets no release: the gesture ends as if it came.
    // The band's own overlay may take the activation where the platform ignores
    // that it never should; that is no deactivation.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_tracking
        && !m_tracking->isOverlay(QApplication::activeWindow()))
        m_tracking->release();
    QAbstractScrollArea::changeEvent(event);
}

// --- Menus ---

void ZRGroupView::contextMenuEvent(QContextMenuEvent* event)
{
    // A click on the background has no items or tiles of its own, so no tile gets marked.
    popUpContextMenu(ZRArray(), {}, event->globalPos());
}

void ZRGroupView::popUpContextMenu(const ZRArray& items, const QList<ZRPreviewView*>& tiles, const QPoint& globalPosition)
{
    ZRMainController* controller = ZRMainController::defaultController();
    QMenu* menu = controller ? controller->contextMenuForGroupViewItems(items) : nullptr;
    if (!menu)
        return;
    setDisplaysMenu(true, tiles);
    // The marks go when the menu hides (the menu runs its own loop; tiles may be
    // gone by then, so only the grid's present tiles are touched).
    QPointer<ZRGroupView> grid(this);
    connect(menu, &QMenu::aboutToHide, this, [grid] {
        if (grid)
            grid->setDisplaysMenu(false, {});
    });
    menu->exec(globalPosition);
    menu->deleteLater();
}

// Switching on marks just the given tiles. Switching off ignores the list and clears every tile
// the grid has now, since the marked ones may have changed hands while the menu was open.
void ZRGroupView::setDisplaysMenu(bool displaysMenu, const QList<ZRPreviewView*>& tiles)
{
    if (displaysMenu) {
        for (ZRPreviewView* tile : tiles) {
            if (tile)
                tile->setDisplaysMenu(true);
        }
        return;
    }
    for (ZRPreviewView* tile : previewViews())
        tile->setDisplaysMenu(false);
}

// Each string is both the key in the defaults and the title in the menu, so changing one here also
// changes which setting is read. Empty entries become separators.
QStringList ZRGroupView::hiddenDefaultsKeys()
{
    return { QStringLiteral("Sort Subgroups In Columns"), QStringLiteral("Sort Previews In Columns"), QString(),
        QStringLiteral("Cram Previews In"), QStringLiteral("Scale Previews To Fit"),
        QStringLiteral("Preview Headers Reflect Availability"), QStringLiteral("Hide Zero-Counter Indicators"),
        QString(), QString(), QStringLiteral("Hide Downloaded Webclips"), QString(),
        QStringLiteral("Draw Images Directly"), QStringLiteral("Open Images In Presentation Mode"),
        QStringLiteral("Disable Presentation Fading"), QString(), QStringLiteral("Suppress Context Match Indexes"),
        QString(), QStringLiteral("Add/Subtract Tag Values") };
}

QMenu* ZRGroupView::makeHiddenDefaultsMenu()
{
    auto* menu = new QMenu(QStringLiteral("Hidden Defaults"), this);
    // Two empty keys in a row are meant to give two separators; a menu would normally merge them
    // into one.
    menu->setSeparatorsCollapsible(false);
    for (const QString& key : hiddenDefaultsKeys()) {
        if (key.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(key);
        action->setCheckable(true);
        action->setChecked(defaults().boolForKey(key));
        connect(action, &QAction::triggered, this, [this, key] { toggleHiddenDefault(key); });
    }
    return menu;
}

// Flips the value stored at the time of the click, not the one shown when the menu was built.
void ZRGroupView::toggleHiddenDefault(const QString& key)
{
    defaults().setBool(!defaults().boolForKey(key), key);
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->updateUserInterface();
}

// --- Drags ---

bool ZRGroupView::moveItems(const ZRArray& items, const std::vector<ZRGroupViewItemProxy*>& proxies, const QPointF& mouse)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller || items.isEmpty())
        return false;
    // The controller decides which items may go and puts them on the pasteboard;
    // they stay in the process, other applications get the movies' files.
    if (!controller->canDragOrDeleteItems(items))
        return false;
    auto* data = new QMimeData;
    setLibraryItems(data, items, this);
    // Has to be ready before the drag begins, as the grid's own drag events arrive inside exec()
    // and read the provisional order.
    prepareLocalRearrangement(proxies);

    QRectF united;
    bool allTiled = true;
    for (ZRGroupViewItemProxy* proxy : proxies) {
        united = united.united(proxy->finalFrame());
        // One item without a tile is enough to fall back to the badge, because the picture below
        // is drawn by the tiles themselves.
        allTiled = allTiled && proxy->view();
    }
    QPixmap image;
    QPoint hotSpot;
    if (allTiled && !united.isEmpty()) {
        image = QPixmap(united.size().toSize());
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setOpacity(0.3);
        for (ZRGroupViewItemProxy* proxy : proxies)
            proxy->view()->drawPreviewViewInRect(painter, proxy->finalFrame().translated(-united.topLeft()));
        painter.end();
        // The picture shrinks to at most two thirds of its size and at most 400 either way. Tiles
        // covering 900 by 300 give a limit of 400 by 199, and keeping the proportions makes the
        // picture 400 by 133.
        const QSize limit(std::min(400, int(std::floor(0.666 * united.width()))),
            std::min(400, int(std::floor(0.666 * united.height()))));
        if (image.width() > limit.width() || image.height() > limit.height())
            image = image.scaled(limit.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The pointer keeps its relative place in the picture: a quarter of the way across the
        // tiles becomes 100 in a picture 400 wide.
        const double fx = (mouse.x() - united.x()) / std::max(1.0, united.width());
        const double fy = (mouse.y() - united.y()) / std::max(1.0, united.height());
        hotSpot = QPoint(int(std::floor(image.width() * fx)), int(std::floor(image.height() * fy)));
    } else {
        // Some items do not show: a badge with their count.
        const QString text = ZRLocalizedString("%lu items").replace(QStringLiteral("%lu"), QString::number(items.count()));
        image = QPixmap(int(bezelTextWidth(text) + 20), 16);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setOpacity(0.5);
        painter.drawPixmap(QRect(0, 0, 16, 16), style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(16, 16));
        drawAsBezelTextInRect(painter, text, QRectF(0, 1, image.width(), 14),
            palette().color(QPalette::Active, QPalette::Highlight), 2, 0);
        painter.end();
        hotSpot = QPoint(8, 8);
    }
    // Tiles stop reacting to hovering for the length of the drag; dequeueTile() callers do the
    // same for tiles fetched while the grid is the target.
    for (ZRPreviewView* tile : previewViews())
        tile->setCanHover(false);
    QPointer<ZRGroupView> grid(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->setHotSpot(hotSpot);
    // Copy only, so that a file manager never moves a library movie's file;
    // Movra's own targets take what the controller decides.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // The grid may have been destroyed while the drag ran its own event loop, and no member may be
    // touched then.
    if (!grid)
        return true;
    for (ZRPreviewView* tile : previewViews())
        tile->setCanHover(true);
    // The provisional order lives for the whole drag, not just until the pointer leaves, so that
    // the drag can come back into the grid.
    m_localDragMovieProxies.reset();
    controller->invalidateDraggedLibraryItemsCache();
    return true;
}

// Sets up the provisional order if the group allows rearranging and only movies are dragged, and
// not all of them, since moving all would change nothing. It is a copy, so a cancelled drag leaves
// m_movieProxies as it was.
bool ZRGroupView::prepareLocalRearrangement(const std::vector<ZRGroupViewItemProxy*>& proxies)
{
    m_localDragMovieProxies.reset();
    const auto group = std::dynamic_pointer_cast<ZRLibraryContainer>(ZRLibraryItemFromValue(m_representedGroup));
    const bool allMovies = std::all_of(proxies.begin(), proxies.end(), [](auto* proxy) { return proxy->isMovie(); });
    if (qsizetype(proxies.size()) < qsizetype(m_movieProxies.size()) && group && group->canRearrangeChildrenInTheory(false)
        && allMovies)
        m_localDragMovieProxies = std::make_unique<std::vector<ProxyPointer>>(m_movieProxies);
    return m_localDragMovieProxies != nullptr;
}

// Moves the dragged items within the provisional order to the place under the pointer and lays the
// grid out again. True means that the drag belongs to this grid, whether or not the order changed;
// false leaves it to the controller.
bool ZRGroupView::draggingLocally(const QPointF& location, const ZRArray& draggedItems, bool moveOneItemOnly, bool tileRegardless)
{
    if (!m_localDragMovieProxies)
        return false;
    std::vector<ProxyPointer>& current = *m_localDragMovieProxies;
    const double s = spacing();
    // Stays at the end of the list if the pointer is over no movie.
    qsizetype insertion = qsizetype(current.size());
    for (qsizetype index = 0; index < qsizetype(current.size()); ++index) {
        // Frames are widened by the spacing so that the gaps belong to a neighbour as well. Where
        // two widened frames overlap, the earlier movie wins.
        if (current[index]->finalFrame().adjusted(-s, -s, s, s).contains(location)) {
            insertion = index;
            break;
        }
    }
    std::vector<ProxyPointer> moved;
    std::vector<ProxyPointer> order;
    QSet<QString> draggedIDs;
    if (!draggedItems.isNil()) {
        for (const ZRValue& item : draggedItems)
            draggedIDs.insert(uniqueIDOf(item));
    }
    for (const ProxyPointer& proxy : current) {
        // The ID test is a quick filter; identity then settles whether this is the dragged object
        // itself.
        bool isDragged = draggedIDs.contains(proxy->uniqueID());
        if (isDragged) {
            isDragged = false;
            for (const ZRValue& item : draggedItems)
                isDragged = isDragged || item.isIdenticalTo(proxy->representedItem());
        }
        proxy->setDragged(isDragged && moveOneItemOnly);
        (isDragged ? moved : order).push_back(proxy);
    }
    // The index counts the dragged items too, but they have been taken out of this list, so it can
    // be past the end. Moving B over D in A B C D gives index 3 in A C D, and the result is A C D
    // B.
    const qsizetype at = std::min(insertion, qsizetype(order.size()));
    if (moveOneItemOnly && !moved.empty()) {
        // While hovering, only the first dragged item opens a gap at the pointer; the rest go to
        // the end. With B and D dragged over the first place of A B C D E this gives B A C E D,
        // and the drop, which moves them together, gives B D A C E.
        order.insert(order.begin() + at, moved.front());
        order.insert(order.end(), moved.begin() + 1, moved.end());
    } else {
        order.insert(order.begin() + at, moved.begin(), moved.end());
    }
    // Move events arrive in quick succession, so an unchanged order is not laid out again. On
    // entering the grid it is, because the layout has to switch to the provisional order even if
    // that equals the real one.
    if (!tileRegardless && order == current)
        return true;
    current = std::move(order);
    tileByAnimating(true);
    return true;
}

int ZRGroupView::dragOperationFor(QDropEvent* event, bool entered)
{
    const ZRArray dragged = libraryItems(event->mimeData());
    if (draggingLocally(event->position() + documentOffset(), dragged, true, entered))
        return Qt::MoveAction;
    // Any other drag (from outside, or of items that do not rearrange this grid)
    // is the controller's to judge.
    ZRMainController* controller = ZRMainController::defaultController();
    return controller ? controller->validateGroupViewDrop(*event) : int(Qt::IgnoreAction);
}

void ZRGroupView::dragEnterEvent(QDragEnterEvent* event)
{
    // Set before the drag is examined, since tileProxies() uses the provisional order only while
    // this flag is on.
    m_isDragTarget = true;
    const int operation = dragOperationFor(event, true);
    // The frame around the grid is for drops into the group as a whole; a rearrangement shows its
    // target by the gap between the tiles instead.
    if (operation != Qt::IgnoreAction && !m_localDragMovieProxies) {
        m_isHighlighted = true;
        viewport()->update();
    }
    if (operation != Qt::IgnoreAction) {
        event->setDropAction(ZRDropActionForOperation(operation, event->possibleActions()));
        event->accept();
    } else {
        event->ignore();
    }
}

void ZRGroupView::dragMoveEvent(QDragMoveEvent* event)
{
    const int operation = dragOperationFor(event, false);
    if (operation != Qt::IgnoreAction) {
        event->setDropAction(ZRDropActionForOperation(operation, event->possibleActions()));
        event->accept();
    } else {
        event->ignore();
    }
}

void ZRGroupView::endLocalDrag()
{
    m_isHighlighted = false;
    viewport()->update();
    if (!m_isDragTarget)
        return;
    // Cleared before the layout, so that tileProxies() returns to the real order and the movies
    // glide back. The provisional order itself is kept in case the drag returns.
    m_isDragTarget = false;
    if (m_localDragMovieProxies) {
        for (const ProxyPointer& proxy : *m_localDragMovieProxies)
            proxy->setDragged(false);
        tileByAnimating(true);
    }
}

void ZRGroupView::dragLeaveEvent(QDragLeaveEvent*) { endLocalDrag(); }

void ZRGroupView::dropEvent(QDropEvent* event)
{
    bool accepted = false;
    Qt::DropAction action = Qt::MoveAction;
    const ZRArray dragged = libraryItems(event->mimeData());
    // Passing false for the single item mode puts all dragged movies side by side at the pointer
    // and clears their dragged marks.
    if (draggingLocally(event->position() + documentOffset(), dragged, false, false)) {
        // A drop that leaves the order as it was stores nothing and is not accepted.
        if (*m_localDragMovieProxies != m_movieProxies) {
            m_movieProxies = *m_localDragMovieProxies;
            if (!ZRUseLayeredPreviewViews()) {
                // A picture of the present view covers the grid while the new order is stored, so
                // that a refill set off by it does not show. The timer is started afterwards
                // because setting the curtain stops it.
                setCurtainImage(viewport()->grab().toImage());
                m_curtainTimer.start(100);
            }
            // Only the movies are listed, in their new order; subgroups are not part of the
            // sequence passed on.
            ZRArray children = ZRArray::create();
            for (const ProxyPointer& proxy : m_movieProxies)
                children.addObject(proxy->representedItem());
            childrenWereReordered(children, event->mimeData());
            accepted = true;
        }
    } else if (ZRMainController* controller = ZRMainController::defaultController()) {
        // The controller takes any other drop; outside drops are copies, so that
        // their source never deletes what it dropped.
        action = Qt::DropAction(controller->validateGroupViewDrop(*event));
        // Validated once more at the drop, and the controller is asked to take it only if an
        // action is left.
        accepted = action != Qt::IgnoreAction && controller->acceptGroupViewDrop(*event);
    }
    m_isDragTarget = false;
    m_isHighlighted = false;
    if (m_localDragMovieProxies) {
        for (const ProxyPointer& proxy : *m_localDragMovieProxies)
            proxy->setDragged(false);
    }
    viewport()->update();
    setFocus(Qt::OtherFocusReason);
    if (accepted) {
        event->setDropAction(ZRDropActionForOperation(action, event->possibleActions()));
        event->accept();
    } else {
        event->ignore();
    }
}

// --- Hooks ---

void ZRGroupView::setPreviewSize(const QSize& size)
{
    // Called by each layout, so the handler hears of the current tile size even when it has not
    // changed.
    m_previewSize = size;
    if (maximumSizeHandler())
        maximumSizeHandler()(size);
}

// The handler is shared by all grids; setting another replaces it, and an empty one switches the
// reports off.
void ZRGroupView::setMaximumPreviewSizeHandler(std::function<void(const QSize&)> handler)
{
    maximumSizeHandler() = std::move(handler);
}

void ZRGroupView::setStoreSequenceHandler(std::function<void(const ZRArray&, const QMimeData*)> handler)
{
    storeSequenceHandler() = std::move(handler);
}

// The grid does not store the order itself. Without a handler the new order lasts only until the
// next refill.
void ZRGroupView::childrenWereReordered(const ZRArray& children, const QMimeData* pasteboard)
{
    if (storeSequenceHandler())
        storeSequenceHandler()(children, pasteboard);
}
