#pragma once

#include <QImage>
#include <QRectF>

class QPainter;
class QWidget;
class ZRActionButtonTextField;

// The layout and drawing of an action-button text field: its text, followed 4
// points after the text's end by a small image, the button. While the pointer is
// over the button a rounded dark plate lights up behind text and image; a press
// darkens it and gives it a pressed rim.
//
// Frames are in the field's coordinates (the field passes its bounds, so the
// frame's origin is 0, 0). The text has an inner margin M on each side (the
// `padding` handed out below). Right and centred alignments are their own; every
// other alignment lays out like left.
class ZRActionButtonTextFieldCell {
public:
    explicit ZRActionButtonTextFieldCell(QWidget* controlView);

    // The control view when it is an action-button text field; the image, text,
    // font and alignment are read from it.
    ZRActionButtonTextField* actionButtonTextField() const;

    // The width the text takes: its natural width (the text and both margins),
    // capped by what the frame leaves beside the image and its 4-point gap.
    double rawCellWidthForCellFrame(const QRectF& cellFrame, const QImage& image, double* padding = nullptr) const;
    // Where the text is drawn; while editing, the whole frame.
    QRectF textFrameForCellFrame(const QRectF& cellFrame, bool edit) const;
    // Where the image is drawn; empty without an image.
    QRectF actionButtonFrameForCellFrame(const QRectF& cellFrame, double* padding = nullptr) const;
    // The plate behind text and image.
    QRectF contentFrameForCellFrame(const QRectF& cellFrame) const;

    // Draws text, image and, while hovered or pressed, the plate.
    void drawWithFrame(QPainter& painter, const QRectF& cellFrame) const;

    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered) { m_hovered = hovered; }
    bool clicked() const { return m_clicked; }
    void setClicked(bool clicked) { m_clicked = clicked; }

private:
    enum class Alignment { Left, Right, Centred };
    Alignment horizontalAlignment() const;
    QImage image() const;
    double naturalWidth() const;
    double textMargin() const;
    void drawText(QPainter& painter, const QRectF& textFrame, const QColor& color) const;

    QWidget* m_controlView;
    bool m_hovered = false;
    bool m_clicked = false;
};
