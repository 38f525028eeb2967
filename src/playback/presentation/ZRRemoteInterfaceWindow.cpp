/*
 * Sizes, animates and paints a list panel whose selection stays on a fixed band while the rows
 * move past it. setDisplayedItems() stores the rows and the selection, sizeToFitForScreen() turns
 * them into a window frame and a line count, and drawRows() relies on that count, so sizing has to
 * come before painting. step() changes only the current index and repaints. The line height and
 * colour are read from the user defaults at each use, while the row font is cached until
 * setLineHeight() drops it.
 */
#include "playback/presentation/ZRRemoteInterfaceWindow.h"

#include "app/preferences/ZRColorWell.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPropertyAnimation>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

const QString kLineHeight = QStringLiteral("Remote Control Interface Line Height");
const QString kBackgroundColor = QStringLiteral("Remote Control Interface Background Color");
// One level above the status windows (which float above the ordinary ones).
constexpr int kLevel = ZRFloatingWindowLevel + 2;
// The list opens from its middle in this time (half of a window's resize time).
constexpr int kResizeMilliseconds = 100;
// The screen's frame less this on every side holds the list.
constexpr int kScreenInset = 50;

ZRRemoteInterfaceWindow* gWindow = nullptr;
// The row font for the line height it was made for.
std::optional<QFont> gRowFont;

// A value that is not a library item gets an empty name, so its row keeps its place but shows no
// text.
QString displayNameOf(const ZRValue& item)
{
    std::shared_ptr<ZRLibraryItem> libraryItem = ZRLibraryItemFromValue(item);
    return libraryItem ? libraryItem->displayName() : QString();
}

// Still null when there is no screen at all; frameForScreen() then falls back to a 1024 by 768
// frame.
QScreen* screenOrFirst(QScreen* screen) { return screen ? screen : QGuiApplication::primaryScreen(); }

// The widths of the rows' names, quick enough for a group of 100,000 movies: names
// in the Latin, Greek and Cyrillic letters (below the combining marks) are the sum
// of their characters' advances, kept per character (kerning only narrows such
// text, so no name is cut short); other names are measured as they are shaped.
class ZRNameWidths {
public:
    explicit ZRNameWidths(const QFont& font)
        : m_metrics(font)
    {
    }
    qreal widthOf(const QString& text)
    {
        qreal width = 0;
        for (const QChar character : text) {
            // One such character drops the sum so far and has the whole name measured. The test
            // also keeps the index below within m_advances.
            if (character.unicode() >= 0x0300)
                return m_metrics.horizontalAdvance(text);
            // Zero means not measured yet. A character without any advance is stored as 1e-6, so
            // that it is not measured again each time it occurs.
            qreal& advance = m_advances[character.unicode()];
            if (advance == 0)
                advance = std::max<qreal>(m_metrics.horizontalAdvance(character), 1e-6);
            width += advance;
        }
        return width;
    }

private:
    QFontMetricsF m_metrics;
    qreal m_advances[0x0300] = {};
};
} // namespace

// The default of 76 gives a line of 76, side margin 30, gap 20, top inset 5, corner radius 20 and
// font size 50. An odd 77 gives the same, as the line is made even first. A height below 2 gives a
// line of 0, which callers have to allow for.
ZRRemoteInterfaceWindow::ZRMetrics ZRRemoteInterfaceWindow::metricsForLineHeight(double lineHeight)
{
    const int line = 2 * int(std::floor(lineHeight / 2.0));
    return ZRMetrics {
        line,
        2 * int(std::floor(30.0 * line / 148.0)),
        2 * int(std::floor(20.0 * line / 148.0)),
        int(std::floor(5.0 * line / 74.0)),
        int(std::floor(20.0 * line / 74.0)),
        2 * int(std::trunc(50.0 * line / 148.0)),
    };
}

ZRRemoteInterfaceWindow::ZRRemoteInterfaceWindow(const QRect& frame)
    : ZRSelfDrawingOverlayWindow(frame, kLevel)
{
    setObjectName(QStringLiteral("remoteInterfaceWindow"));
}

ZRRemoteInterfaceWindow* ZRRemoteInterfaceWindow::remoteInterfaceWindowByCreatingIfNecessary(bool create)
{
    // The first frame is that of an empty list on the primary screen; showOnScreen() replaces it
    // before the window comes up.
    if (!gWindow && create) {
        // Kept for the rest of the run (the application's last window closing does
        // not quit because of it: it never counts as a main window).
        gWindow = new ZRRemoteInterfaceWindow(frameForScreen(nullptr, ZRArray(), QString(), nullptr));
        gWindow->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return gWindow;
}

bool ZRRemoteInterfaceWindow::isVisible()
{
    // Dismissed at once: while it fades out to close it no longer takes keys.
    return gWindow && gWindow->QWidget::isVisible() && !gWindow->windowAlphaValueAnimationManager()->isVanishingToClose();
}

void ZRRemoteInterfaceWindow::vanishAndClose()
{
    // The leading colons pick the free function; without them the name would find this static
    // member.
    if (gWindow)
        ::vanishAndClose(gWindow);
}

double ZRRemoteInterfaceWindow::lineHeight()
{
    const ZRValue stored = defaults().objectForKey(kLineHeight);
    // A stored value that is not a number, or is zero or negative, counts as unset.
    return stored.isNumber() && stored.doubleValue() > 0 ? stored.doubleValue() : 76.0;
}

void ZRRemoteInterfaceWindow::setLineHeight(double lineHeight)
{
    defaults().setDouble(lineHeight, kLineHeight);
    // The cached font was made for the old height; kept, it would no longer match the metrics,
    // which are worked out anew at each use.
    gRowFont.reset();
}

QColor ZRRemoteInterfaceWindow::backgroundColor()
{
    return ZRColorWell::colorFromArchivedData(defaults().dataForKey(kBackgroundColor), QColor::fromRgbF(0, 0, 0, 0.7f));
}

void ZRRemoteInterfaceWindow::setBackgroundColor(const QColor& color)
{
    defaults().setObject(ZRColorWell::archivedData(color), kBackgroundColor);
}

QFont ZRRemoteInterfaceWindow::rowFont()
{
    // The application's font and the weight are read only here, on the first call after the cache
    // was cleared.
    if (!gRowFont) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(std::max(1, metricsForLineHeight(lineHeight()).fontSize));
        // Flat drawing uses the plain weight.
        font.setWeight(ZRDrawFlatUserInterface() ? QFont::Normal : QFont::Bold);
        gRowFont = font;
    }
    return *gRowFont;
}

QRect ZRRemoteInterfaceWindow::frameForScreen(
    QScreen* screen, const ZRArray& items, const QString& title, int* numberOfLines)
{
    QScreen* target = screenOrFirst(screen);
    return frameForScreenFrame(target ? target->geometry() : QRect(0, 0, 1024, 768), items, title, numberOfLines);
}

QRect ZRRemoteInterfaceWindow::frameForScreenFrame(
    const QRect& screenFrame, const ZRArray& items, const QString& title, int* numberOfLines)
{
    const ZRMetrics metrics = metricsForLineHeight(lineHeight());
    const QRect area = screenFrame.adjusted(kScreenInset, kScreenInset, -kScreenInset, -kScreenInset);

    // As many pairs of lines as fit, at least one.
    const qsizetype count = std::max<qsizetype>(1, items.isNil() ? 0 : items.count());
    // At least 2, so that a line height rounded down to 0 cannot lead to a division by zero.
    const int pairHeight = 2 * std::max(1, metrics.lineHeight);
    const qsizetype fitting = (area.height() - 4 * metrics.gap) / pairHeight;
    // With 1080 pixels of screen height and the default metrics, the area is 980 high and (980 -
    // 80) / 152 gives 5 pairs: 10 lines, 840 pixels. No more pairs than items are needed: n pairs
    // show n - 1 rows on either side of the selected one, enough for the whole list wherever the
    // selection is. The lower bound of 1 keeps a title and a row even on a screen too small for
    // them.
    const int pairs = int(std::clamp<qsizetype>(fitting, 1, count));
    const int height = pairs * pairHeight + 4 * metrics.gap;
    if (numberOfLines)
        *numberOfLines = 2 * pairs;

    // The widest text; once one is as wide as the area, the area's width.
    const QFontMetricsF font(rowFont());
    ZRNameWidths names(rowFont());
    const qreal chevron = font.horizontalAdvance(QStringLiteral(">"));
    qreal width = std::max(font.horizontalAdvance(ZRLocalizedString("Empty")), font.horizontalAdvance(title))
        + 2 * metrics.sideMargin;
    // Every name is given room for a chevron and a third margin, container or not. drawRows()
    // takes off the same amounts, so the widest name fits uncut unless the area limits the width.
    for (qsizetype i = 0; width < area.width() && !items.isNil() && i < items.count(); ++i)
        width = std::max(width, names.widthOf(displayNameOf(items.objectAtIndex(i))) + chevron + 3 * metrics.sideMargin);
    const int frameWidth = std::min(area.width(), int(std::ceil(width)));

    // Centred in the area: 840 of 980 pixels leaves 70 above, so y is 50 + 70 = 120.
    return QRect(area.x() + (area.width() - frameWidth) / 2, area.y() + (area.height() - height) / 2, frameWidth, height);
}

void ZRRemoteInterfaceWindow::setDisplayedItems(
    const ZRArray& items, const ZRValue& parent, const ZRValue& previouslySelectedItem)
{
    m_displayedItems = items;
    m_displayedItemsParent = parent;
    m_currentIndex = 0;
    if (!previouslySelectedItem.isNil() && !items.isNil()) {
        for (qsizetype i = 0; i < items.count(); ++i) {
            if (items.objectAtIndex(i).isIdenticalTo(previouslySelectedItem)) {
                m_currentIndex = int(i);
                break;
            }
        }
    }
    // Qualified because this class's static isVisible() hides the widget's and also answers false
    // during the closing fade. A hidden window is left alone, since showOnScreen() sizes it.
    if (QWidget::isVisible())
        sizeToFitForScreen(screen(), !defaults().boolForKey(QStringLiteral("Do Not Animate Remote Control Interface")));
}

ZRValue ZRRemoteInterfaceWindow::selectedItem() const
{
    // The index is 0 for an empty list too, so the range check is what makes that case return nil.
    if (m_displayedItems.isNil() || m_currentIndex < 0 || m_currentIndex >= m_displayedItems.count())
        return {};
    return m_displayedItems.objectAtIndex(m_currentIndex);
}

QString ZRRemoteInterfaceWindow::parentTitle() const
{
    return m_displayedItemsParent.isNil() ? ZRLocalizedString("Movra Library") : displayNameOf(m_displayedItemsParent);
}

bool ZRRemoteInterfaceWindow::step(int delta)
{
    // Without rows the upper bound below would be -1, less than the lower one, which std::clamp
    // does not allow.
    if (m_displayedItems.isNil() || m_displayedItems.isEmpty())
        return false;
    if (defaults().boolForKey(QStringLiteral("Invert Remote Control Interface")))
        delta = -delta;
    // Stops at the ends instead of wrapping: with 10 items, a step of 5 from index 8 lands on 9
    // and returns true, and the next one returns false.
    const int index = int(std::clamp<qsizetype>(qsizetype(m_currentIndex) + delta, 0, m_displayedItems.count() - 1));
    if (index == m_currentIndex)
        return false;
    m_currentIndex = index;
    // repaint() draws before it returns; update() would queue and could merge several quick steps
    // into one paint.
    if (drawingView())
        drawingView()->repaint();
    return true;
}

void ZRRemoteInterfaceWindow::showOnScreen(QScreen* screen)
{
    // Sized without animation first, so that geometry() below is already the final frame.
    sizeToFitForScreen(screen, false);
    const bool animate = !defaults().boolForKey(QStringLiteral("Do Not Animate Remote Control Interface"));
    if (!QWidget::isVisible() && animate) {
        // A thin band across the middle that opens to the whole list.
        const QRect frame = geometry();
        // For a height of 840 this cuts 378 from the top and from the bottom, leaving a band of
        // 84. The band is set before the window is ordered front, so the full list does not flash
        // up first.
        const int cut = int(std::floor(0.45 * frame.height()));
        setGeometry(frame.adjusted(0, cut, 0, -cut));
        orderFrontWithAlpha(this, 1.0f);
        animateToFrame(frame);
    } else {
        orderFrontAndFadeInToAlphaValue(this, 1.0f, false);
    }
}

void ZRRemoteInterfaceWindow::sizeToFitForScreen(QScreen* screen, bool animate)
{
    const bool animated = animate && QWidget::isVisible() && alphaValue(this) > 0.5f;
    // The line count takes its new value at once, so during an animation the rows are already laid
    // out for the final size.
    const QRect frame = frameForScreen(screen, m_displayedItems, parentTitle(), &m_numberOfLines);
    if (animated)
        animateToFrame(frame);
    else
        setGeometry(frame);
    // New items can lead to the same frame, and then no resize would bring about a repaint.
    if (drawingView())
        drawingView()->update();
}

void ZRRemoteInterfaceWindow::animateToFrame(const QRect& frame)
{
    // Without a start value the animation begins at the window's present geometry, which is the
    // thin band when showOnScreen() calls this. It deletes itself when it stops.
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(kResizeMilliseconds);
    animation->setEndValue(frame);
    m_isAnimatingResize = true;
    connect(animation, &QPropertyAnimation::finished, this, [this] { m_isAnimatingResize = false; });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Lets go of the items once the window is gone. Showing it again needs a new setDisplayedItems()
// first, or it comes up as an empty top level.
void ZRRemoteInterfaceWindow::didVanish()
{
    ZRSelfDrawingOverlayWindow::didVanish();
    m_displayedItems = ZRArray();
    m_displayedItemsParent = ZRValue();
    m_currentIndex = 0;
}

void ZRRemoteInterfaceWindow::drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget*)
{
    const ZRMetrics metrics = metricsForLineHeight(lineHeight());
    painter.setRenderHint(QPainter::Antialiasing);
    // Source mode replaces the old pixels with transparent ones. Blending transparent over them
    // would change nothing, and the translucent background would grow denser with each paint.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(bounds, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ZRDrawIdenticalRadiiBezel(painter, bounds, metrics.cornerRadius, 0, QColor(), {}, backgroundColor());
    drawRows(painter, bounds, metrics);
}

void ZRRemoteInterfaceWindow::drawRows(QPainter& painter, const QRectF& bounds, const ZRMetrics& metrics)
{
    const bool hasItems = !m_displayedItems.isNil() && !m_displayedItems.isEmpty();
    const qreal width = bounds.width();
    const qreal line = metrics.lineHeight;
    if (hasItems) {
        // The selection band across the middle.
        const QRectF band(0, std::floor(bounds.height() / 2) + metrics.gap, width, line);
        if (ZRDrawFlatUserInterface()) {
            painter.fillRect(band, QGuiApplication::palette().color(QPalette::Highlight));
        } else {
            QLinearGradient gradient(band.topLeft(), band.bottomLeft());
            gradient.setColorAt(0, QColor(98, 150, 230));
            gradient.setColorAt(1, QColor(28, 84, 190));
            painter.fillRect(band, gradient);
        }
    }
    painter.setFont(rowFont());
    painter.setPen(Qt::white);
    const QFontMetricsF font(painter.font());
    const qreal chevron = font.horizontalAdvance(QStringLiteral(">"));
    // With the default metrics the title starts at 25, the rule lies at 120 and the first row
    // starts at 141.
    qreal y = metrics.topInset + metrics.gap;
    const QRectF titleRect(metrics.sideMargin, y, width - 2 * metrics.sideMargin, line);
    painter.drawText(titleRect, Qt::AlignCenter,
        font.elidedText(parentTitle(), Qt::ElideMiddle, titleRect.width()));
    // The grey rule under the title.
    painter.fillRect(QRectF(metrics.sideMargin / 2.0, y + line + metrics.gap - 1, width - metrics.sideMargin, 1),
        QColor(128, 128, 128));
    y += line + 2 * metrics.gap;
    if (!hasItems) {
        painter.drawText(QRectF(metrics.sideMargin, y, width - 2 * metrics.sideMargin, line), Qt::AlignCenter,
            ZRLocalizedString("Empty"));
        return;
    }
    const qreal textWidth = width - 2 * metrics.sideMargin - chevron - metrics.sideMargin;
    const qsizetype count = m_displayedItems.count();
    for (int row = 1; row < m_numberOfLines; ++row, y += line) {
        // Row 0 is the title, and row m_numberOfLines / 2 holds the current item. With 10 lines
        // and current index 2, row 1 stands for index -2 and stays blank, row 3 shows the first
        // item and row 5 the selected one.
        const qsizetype index = qsizetype(m_currentIndex) - m_numberOfLines / 2 + row;
        // Skipping still moves y down a line, as the loop header does that, so the first item
        // lands at its proper height.
        if (index < 0)
            continue;
        if (index >= count)
            break;
        const ZRValue item = m_displayedItems.objectAtIndex(index);
        const QRectF rowRect(metrics.sideMargin, y, textWidth, line);
        painter.drawText(rowRect, Qt::AlignLeft | Qt::AlignVCenter,
            font.elidedText(displayNameOf(item), Qt::ElideMiddle, rowRect.width()));
        if (ZRLibraryContainer::isContainerValue(item))
            painter.drawText(QRectF(width - metrics.sideMargin - chevron, y, chevron, line),
                Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(">"));
    }
}
