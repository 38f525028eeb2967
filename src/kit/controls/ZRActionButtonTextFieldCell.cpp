/*
 * Lays out and paints a label's text with an image after it, reading text, font, alignment and
 * image from the control view at every call; the only state of its own is the hovered and clicked
 * flags. rawCellWidthForCellFrame() fixes the text's width first, the text and image frames are
 * both placed from it, and the plate is built around the two. drawWithFrame() paints plate, text
 * and image in that order, since each lies over the one before. A view that is no QLabel has zero
 * text width and draws no text.
 */
#include "kit/controls/ZRActionButtonTextFieldCell.h"

#include "foundation/gui/ZRDrawingUtilities.h"
#include "kit/controls/ZRActionButtonTextField.h"
#include "kit/controls/ZRShadowedTextField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {
// The gap between the text's end and the image.
constexpr double kButtonGap = 4;
// The inner margin of the text on each side, part of its natural width.
constexpr double kTextInset = 2;

const QGradientStops& pressedGradient()
{
    static const QGradientStops stops { { 0.0, QColor::fromRgbF(0.4, 0.4, 0.4) }, { 1.0, QColor::fromRgbF(0.1, 0.1, 0.1) } };
    return stops;
}
} // namespace

// Only the pointer is stored, so a field can pass itself while it is still being constructed. The
// view is not owned and has to outlive the cell.
ZRActionButtonTextFieldCell::ZRActionButtonTextFieldCell(QWidget* controlView)
    : m_controlView(controlView)
{
}

ZRActionButtonTextField* ZRActionButtonTextFieldCell::actionButtonTextField() const
{
    // Null for another kind of view, which then has no image and is drawn with tag 0.
    return qobject_cast<ZRActionButtonTextField*>(m_controlView);
}

QImage ZRActionButtonTextFieldCell::image() const
{
    const ZRActionButtonTextField* field = actionButtonTextField();
    return field ? field->actionButtonImage() : QImage();
}

ZRActionButtonTextFieldCell::Alignment ZRActionButtonTextFieldCell::horizontalAlignment() const
{
    if (!m_controlView)
        return Alignment::Left;
    const QLabel* label = qobject_cast<const QLabel*>(m_controlView);
    const Qt::Alignment alignment = label ? label->alignment() : Qt::AlignLeft;
    // Resolves the alignment for the layout direction: in a right-to-left layout a plain AlignLeft
    // comes out as right.
    const Qt::Alignment visual = QStyle::visualAlignment(m_controlView->layoutDirection(), alignment);
    if (visual & Qt::AlignRight)
        return Alignment::Right;
    if (visual & Qt::AlignHCenter)
        return Alignment::Centred;
    return Alignment::Left;
}

double ZRActionButtonTextFieldCell::naturalWidth() const
{
    const QLabel* label = qobject_cast<const QLabel*>(m_controlView);
    if (!label)
        return 0;
    // Rounded up to whole points before the margins are added: a text 56.3 wide takes 57 + 4 = 61.
    return std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())) + 2 * kTextInset;
}

double ZRActionButtonTextFieldCell::textMargin() const
{
    const QLabel* label = qobject_cast<const QLabel*>(m_controlView);
    if (!label)
        return 0;
    const double textWidth = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    // For a label this comes to 2: rounding up adds less than one point, so the floor drops it, as
    // in (61 - 56.3) / 2 = 2.35.
    return std::floor((naturalWidth() - textWidth) / 2);
}

double ZRActionButtonTextFieldCell::rawCellWidthForCellFrame(const QRectF& cellFrame, const QImage& image, double* padding) const
{
    if (padding)
        *padding = textMargin();
    const double natural = naturalWidth();
    if (image.isNull())
        return std::min(natural, cellFrame.width());
    // In a frame 50 wide a 12-point image leaves the text at most 50 - 12 - 4 = 34, which keeps
    // room for the image when the text is long.
    return std::min(natural, cellFrame.width() - image.deviceIndependentSize().width() - kButtonGap);
}

QRectF ZRActionButtonTextFieldCell::textFrameForCellFrame(const QRectF& cellFrame, bool edit) const
{
    if (edit)
        return cellFrame;
    const QImage buttonImage = image();
    const double raw = rawCellWidthForCellFrame(cellFrame, buttonImage);
    const double imageWidth = buttonImage.isNull() ? 0 : buttonImage.deviceIndependentSize().width();
    // Text, gap and image are aligned as one block. With a frame of 100, a text width of 60 and a
    // 12-point image the block is 76 wide, so the text starts at 24 when right-aligned, at 12 when
    // centred and at 0 otherwise.
    const double occupied = buttonImage.isNull() ? raw : imageWidth + raw + kButtonGap;
    double x = cellFrame.x();
    switch (horizontalAlignment()) {
    case Alignment::Right:
        x = cellFrame.x() + cellFrame.width() - occupied;
        break;
    case Alignment::Centred:
        x = cellFrame.x() + std::floor((cellFrame.width() - occupied) / 2);
        break;
    case Alignment::Left:
        break;
    }
    return QRectF(x, cellFrame.y(), raw, cellFrame.height());
}

QRectF ZRActionButtonTextFieldCell::actionButtonFrameForCellFrame(const QRectF& cellFrame, double* padding) const
{
    const QImage buttonImage = image();
    double margin = 0;
    const double raw = rawCellWidthForCellFrame(cellFrame, buttonImage, &margin);
    // Handed out before the return for a missing image, so the caller gets the margin in either
    // case.
    if (padding)
        *padding = margin;
    if (buttonImage.isNull())
        return {};
    const QSizeF size = buttonImage.deviceIndependentSize();
    const double y = std::floor((cellFrame.height() - size.height()) / 2);
    // The margin is subtracted so that the gap counts from the visible text, not from the end of
    // its frame. For the frame of 100, text width 60 and image 12, x is 86 right-aligned, 74
    // centred and 62 left-aligned, each 4 points after the last glyph's end.
    double x = 0;
    switch (horizontalAlignment()) {
    case Alignment::Right:
        x = cellFrame.width() - size.width() - margin;
        break;
    case Alignment::Centred:
        x = std::floor((raw + cellFrame.width() + kButtonGap - size.width()) / 2) - margin;
        break;
    case Alignment::Left:
        x = std::floor(raw) + kButtonGap - margin;
        break;
    }
    return QRectF(QPointF(x, y), size);
}

QRectF ZRActionButtonTextFieldCell::contentFrameForCellFrame(const QRectF& cellFrame) const
{
    double margin = 0;
    const QRectF button = actionButtonFrameForCellFrame(cellFrame, &margin);
    const QRectF text = textFrameForCellFrame(cellFrame, false);
    QRectF content = text;
    if (!button.isEmpty()) {
        content = button.united(text);
        // Gives the image the same margin on its right that the text has on its left:
        // left-aligned, 0 to 74 becomes 0 to 76.
        content.setWidth(content.width() + margin);
    }
    // Zero for a label, whose margin is 2.
    const double inset = margin - 2;
    content.adjust(inset, 0, -inset, 0);
    // Widens the plate to the left by up to 2 points where there is room, without passing the
    // field's edge. A centred plate from 12 to 88 becomes 10 to 88, while one starting at 0 stays.
    if (content.x() > 0.99) {
        content.adjust(-std::min(content.x(), 2.0), 0, 0, 0);
    }
    return content;
}

void ZRActionButtonTextFieldCell::drawText(QPainter& painter, const QRectF& textFrame, const QColor& color) const
{
    const QLabel* label = qobject_cast<const QLabel*>(m_controlView);
    if (!label)
        return;
    const double margin = textMargin();
    const QRectF area = textFrame.adjusted(margin, 0, -margin, 0);
    const QFontMetricsF metrics(label->font());
    painter.save();
    painter.setFont(label->font());
    painter.setPen(color);
    // The half point of slack keeps a rounding difference from eliding a text that just fits.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(label->text(), Qt::ElideRight, area.width() + 0.5));
    painter.restore();
}

void ZRActionButtonTextFieldCell::drawWithFrame(QPainter& painter, const QRectF& cellFrame) const
{
    const ZRActionButtonTextField* field = actionButtonTextField();
    const int tag = field ? field->tag() : 0;
    const QColor idleColor = m_controlView ? m_controlView->palette().color(m_controlView->foregroundRole()) : QColor(Qt::black);
    const bool active = m_hovered || m_clicked;
    const QColor textColor = active ? QColor(Qt::white) : idleColor;
    const QRectF textFrame = textFrameForCellFrame(cellFrame, false);

    if (active) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF content = contentFrameForCellFrame(cellFrame);
        if (m_clicked) {
            // A dark plate whose lighter gradient leaves a dark rim above and a
            // light rim below: the button looks pressed in.
            content.setHeight(content.height() - 2);
            // The three layers sit at offsets 0, 2 and 1, the gradient last. From a height of 20
            // each is 18 high with radius 9, so the lowest ends exactly at 20 and one point of
            // each rim stays uncovered.
            const double radius = std::floor(content.height() / 2);
            ZRDrawIdenticalRadiiBezel(painter, content, radius, 0, QColor(), {}, QColor::fromRgbF(0, 0, 0, 0.9));
            ZRDrawIdenticalRadiiBezel(painter, content.translated(0, 2), radius, 0, QColor(), {},
                QColor::fromRgbF(1, 1, 1, tag == 1 ? 0.5 : 1.0));
            ZRDrawIdenticalRadiiBezel(painter, content.translated(0, 1), radius, 0, QColor(), pressedGradient(), QColor());
            // This pass comes on top of the plain drawText() after the branches, which paints the
            // same text again over it.
            ZRShadowedTextField::drawWithShadow(painter, m_controlView->rect(), &ZRShadowedTextField::bottomBlackShadow(),
                [&](QPainter& p) { drawText(p, textFrame, textColor); });
        } else {
            // One layer without offsets needs to give up only one point: a height of 20 becomes
            // 19, with radius 9.
            content.setHeight(content.height() - 1);
            const double radius = std::floor(content.height() / 2);
            ZRDrawIdenticalRadiiBezel(painter, content, radius, 0, QColor(), {}, QColor::fromRgbF(0, 0, 0, 0.47));
        }
        painter.restore();
    } else if (tag == -1) {
        // Together with the common pass below, the text is blended twice in the same place, which
        // makes its smoothed edges denser.
        drawText(painter, textFrame, textColor);
    }
    drawText(painter, textFrame, textColor);

    const QRectF button = actionButtonFrameForCellFrame(cellFrame);
    // Without an image the work ends here, with the text already drawn.
    if (button.isEmpty())
        return;
    const double fraction = active ? 1.0 : tag == -1 ? 0.95 : 0.8;
    const QImage buttonImage = image();
    if (m_clicked) {
        ZRShadowedTextField::drawWithShadow(painter, m_controlView->rect(), &ZRShadowedTextField::bottomBlackShadow(),
            [&](QPainter& p) { drawInRect(p, buttonImage, button, textColor, fraction); });
    } else {
        drawInRect(painter, buttonImage, button, textColor, fraction);
    }
}
