/*
 * Lays out and paints one row made of an icon, a name, a playing mark and a status bezel. The
 * fields are set first; drawWithFrame then derives the areas from the frame and paints text, mark,
 * bezel and icon in that order. The areas depend on one another: the name gives up the width that
 * statusFrameForCellFrame reports, so a longer status shortens the name. Fonts and colours follow
 * from the row's flags and the drawing context, so the context has to be current before drawing.
 */
#include "browser/ZRMovieCell.h"

#include "foundation/gui/ZRColorExtensions.h"
#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRImageResources.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "foundation/images/ZRImageExtensions.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "library/items/ZRLibraryContainerIcons.h"
#include "platform/values/ZRUserDefaults.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {
constexpr QChar kCancelGlyph(0x2716);

QColor white(float level, float alpha = 1.0f) { return QColor::fromRgbF(level, level, level, alpha); }
QColor rgb(float red, float green, float blue) { return QColor::fromRgbF(red, green, blue, 1.0f); }

// The gray of inactive headings.
QColor toolkitGray() { return white(0.5f); }
} // namespace

ZRMovieCellDrawingContext ZRMovieCellDrawingContext::forView(const QWidget* view, View kind)
{
    ZRMovieCellDrawingContext context;
    context.view = kind;
    const QWidget* window = view ? view->window() : nullptr;
    // Without a view there is no window, so the context is inactive and without focus, and no row
    // counts as key highlighted.
    context.isActive = QGuiApplication::applicationState() == Qt::ApplicationActive && window && window->isActiveWindow();
    context.isFirstResponder = view && view->hasFocus();
    context.isFlat = ZRDrawFlatUserInterface();
    context.largeFont = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Large Font"));
    return context;
}

void ZRMovieCell::setStatus(const QString& status, int percentage, bool canCancel, bool highlightCancelButton)
{
    m_percentage = percentage;
    m_canCancel = canCancel;
    m_cancelButtonHighlighted = highlightCancelButton;
    // The glyph becomes part of the stored text, so the bezel's measured width already has room
    // for it. Without canCancel the text is stored as given, and an empty one means no bezel.
    if (!canCancel)
        m_status = status;
    else if (status.isEmpty())
        m_status = QString(kCancelGlyph);
    else
        m_status = status + QStringLiteral("  ") + kCancelGlyph;
}

// --- Geometry ---

QRectF ZRMovieCell::imageFrameForCellFrame(const QRectF& frame) const
{
    // Both areas end 18 points right of the frame's left edge (-10 + 28 and 2 + 16).
    if (m_shifted)
        return QRectF(frame.x() - 10, frame.y(), 28, frame.height());
    return QRectF(frame.x() + 2, frame.y(), 16, frame.height());
}

QRectF ZRMovieCell::statusFrameForCellFrame(const QRectF& frame) const
{
    if (m_status.isEmpty())
        return {};
    // In a frame 200 wide the limit is 80, so a bezel of 95 is cut to 80. In a frame 60 wide the
    // limit is 24: a bezel of 30 is left out, while one of 20 fits and is kept.
    double width = bezelTextWidthWithPercentage(m_status, m_percentage);
    const double limit = std::floor(frame.width() * 0.4);
    if (width > limit) {
        // A bezel that would take more than 40 % of the row is shortened to it, and
        // left out where even that is too narrow to read.
        if (limit < 26)
            return {};
        width = limit;
    }
    return QRectF(frame.x() + frame.width() - width, frame.y(), width, frame.height());
}

QRectF ZRMovieCell::textFrameForCellFrame(const QRectF& frame, bool edit) const
{
    // setWidth moves the right edge and adjust the left one, so the steps add up. A frame at x 4,
    // 196 wide, with a bezel of 40, a playing mark and an icon leaves 196 - 45 - 17 - 19 = 115
    // points from x 23; a shifted row starts 12 points earlier.
    QRectF text = frame;
    if (!edit) {
        if (!m_status.isEmpty())
            text.setWidth(text.width() - (statusFrameForCellFrame(frame).width() + 5));
        if (m_playing)
            text.setWidth(text.width() - 17);
    }
    if (!m_image.isNull())
        text.adjust(19, 0, 0, 0);
    if (m_shifted)
        text.adjust(-12, 0, 0, 0);
    if (m_context.view == ZRMovieCellDrawingContext::View::OutlineView) {
        const double d = m_context.isFlat ? 2.0 : 1.0;
        text.adjust(0, d, 0, 0);
    }
    return text;
}

// --- Looks ---

bool ZRMovieCell::isKeyHighlighted() const { return m_context.isActive && m_context.isFirstResponder && m_highlighted; }

bool ZRMovieCell::isBold() const { return m_groupItem || isKeyHighlighted(); }

QFont ZRMovieCell::font() const
{
    // Headings of the classic look stay at 11 points whatever "Large Font" says.
    const double size = (m_groupItem && !m_context.isFlat) ? 11.0 : (m_context.largeFont ? 12.0 : 11.0);
    if (!isBold())
        return ZRSystemFontOfSize(size);
    return m_context.isFlat ? backwardsCompatibleSystemFontOfSize(size, ZRFontWeightMedium) : ZRBoldSystemFontOfSize(size);
}

QColor ZRMovieCell::bezelColor() const
{
    const bool key = isKeyHighlighted();
    const bool active = m_context.isActive;
    const bool flat = m_context.isFlat;
    // The order of the cases matters: a pressed cancel glyph goes before the rest, and the key
    // case must precede the active one, because a key row is active too. The "?" test matches a
    // status without a glyph, since setStatus appends the glyph to the stored text.
    if (m_canCancel && m_cancelButtonHighlighted) {
        if (key)
            return white(1.0f, 0.25f);
        if (active && !flat)
            return rgb(0.45f, 0.5f, 0.55f);
        return white(0.55f);
    }
    if (m_status == QLatin1String("?"))
        return errorColor();
    if (key && m_context.view == ZRMovieCellDrawingContext::View::OutlineView)
        return QColor::fromRgbF(0, 0, 0, 0.2f);
    if (active)
        return flat ? white(0.67f) : rgb(0.65f, 0.7f, 0.75f);
    return white(0.75f);
}

QImage ZRMovieCell::playingImage()
{
    // Loaded at the first call and shared by later ones.
    static const QImage image = ZRImageNamed(QStringLiteral("ZRTableButtonPlaying"));
    return image;
}

QImage ZRMovieCell::playingInvertedImage()
{
    static const QImage image = ZRImageNamed(QStringLiteral("ZRTableButtonPlayingInverted"));
    return image;
}

// --- Drawing ---

void ZRMovieCell::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    // The steps below change the painter's hints, font and pen; the caller gets its own state back
    // for what it draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF statusFrame = statusFrameForCellFrame(frame);
    drawText(painter, frame);
    if (m_playing)
        drawPlayingMark(painter, frame, statusFrame);
    if (!statusFrame.isEmpty())
        drawStatus(painter, statusFrame);
    if (!m_image.isNull())
        drawImage(painter, frame);
    painter.restore();
}

void ZRMovieCell::drawText(QPainter& painter, const QRectF& frame) const
{
    using View = ZRMovieCellDrawingContext::View;
    const QRectF text = textFrameForCellFrame(frame, false);
    if (text.width() <= 0)
        return;
    // Headings of the classic look are drawn in capitals; the name itself stays.
    const QString shown = (m_groupItem && !m_context.isFlat) ? m_stringValue.toUpper() : m_stringValue;
    painter.setFont(font());
    // The metrics belong to the font set just above. Taken before setFont, they would cut the name
    // to the width of another font.
    const QString elided = painter.fontMetrics().elidedText(shown, Qt::ElideRight, int(std::floor(text.width())));
    const auto draw = [&](const QColor& color, const QRectF& rect) {
        painter.setPen(color);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elided);
    };
    // The same text one point lower, painted first, shows as an edge beneath the name.
    const QRectF lower = text.adjusted(0, 1, 0, 0);
    const QColor own = m_textColor.isValid() ? m_textColor : QColor(Qt::black);
    const bool key = isKeyHighlighted();
    const bool active = m_context.isActive;
    const bool flat = m_context.isFlat;
    // Rows that aren't bold, and bold rows outside the outline, use their own colour. Bold rows of
    // the outline ignore it and go by selection, activation and style.
    if (!isBold() || m_context.view != View::OutlineView) {
        draw(own, text);
    } else if (key) {
        draw(QColor::fromRgbF(0, 0, 0, 0.4f), lower);
        draw(Qt::white, text);
    } else if (active && flat) {
        draw(QColor::fromRgbF(0, 0, 0, 0.55f), text);
    } else if (active) {
        draw(Qt::white, lower);
        draw(rgb(0.4f, 0.45f, 0.5f), text);
    } else if (flat) {
        draw(toolkitGray(), text);
    } else {
        draw(Qt::white, lower);
        draw(toolkitGray(), text);
    }
}

void ZRMovieCell::drawPlayingMark(QPainter& painter, const QRectF& frame, const QRectF& statusFrame) const
{
    // The mark starts 15 points from the right edge, 2 points past the end of the name, which gave
    // up 17. A bezel moves both left by its width plus 5.
    double x = frame.x() + frame.width() - 15;
    if (!statusFrame.isEmpty())
        x -= statusFrame.width() + 5;
    double y = frame.y() + frame.height() - 3;
    if (m_context.view == ZRMovieCellDrawingContext::View::GroupTableView && !m_context.largeFont)
        y += 1;
    // The point is the mark's lower-left corner. Qt has no plus-darker mode; the
    // multiply mode darkens what lies beneath in the same way.
    if (isKeyHighlighted())
        deprecatedCompositeToPoint(painter, playingInvertedImage(), QPointF(x, y), QPainter::CompositionMode_SourceOver);
    else
        deprecatedCompositeToPoint(painter, playingImage(), QPointF(x, y), QPainter::CompositionMode_Multiply);
}

void ZRMovieCell::drawStatus(QPainter& painter, const QRectF& statusFrame) const
{
    QRectF rect = statusFrame;
    if (m_context.view == ZRMovieCellDrawingContext::View::GroupTableView && !m_context.largeFont)
        rect.translate(0, 1.5);
    drawAsBezelTextInRect(painter, m_status, rect, nullptr, std::nullopt, bezelColor(), m_percentage, 0, 0, 2.0, 2.5,
        -1, -1, false, false);
}

void ZRMovieCell::drawImage(QPainter& painter, const QRectF& frame) const
{
    const QSizeF size = m_image.deviceIndependentSize();
    const QRectF area = imageFrameForCellFrame(frame);
    // The lower edge of the vertically centred image: in a row at y 0 and 20 high, an image of 16
    // gets ceil(36 * 0.5) = 18 and covers 2 to 18.
    const double bottom = frame.y() + std::ceil((frame.height() + size.height()) * 0.5);
    QImage image = m_image;
    if (isKeyHighlighted() && ZRLibraryContainerIcons::isTemplateImage(image))
        image = imageTintedWithColor(image, Qt::white, QPainter::CompositionMode_SourceIn);
    deprecatedCompositeToPoint(painter, image, QPointF(area.x(), bottom), QPainter::CompositionMode_SourceOver);
}
