#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QPainter;
class QRectF;
class QSizeF;
class QPlainTextEdit;
class QTextEdit;

// The attributes text is drawn and measured with: a font, an optional foreground
// colour, and the paragraph style (horizontal alignment, where a too long line is
// truncated). Font sizes throughout the interface helpers are given in points of
// the interface, which are Qt's device-independent pixels.
struct ZRTextAttributes {
    QFont font;
    std::optional<QColor> foregroundColor;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::TextElideMode truncation = Qt::ElideNone;

    // The size of the text in these attributes (the widest line, all lines high).
    QSizeF sizeOfString(const QString& text) const;
    // Draws the text from the top of the rectangle, aligned and each line truncated
    // to the rectangle's width as the attributes say (black without a colour).
    void drawStringInRect(QPainter& painter, const QString& text, const QRectF& rect) const;
    // The whole text of the view and what is typed next take the font and colour
    // (black without one); the view's change signals stay silent meanwhile.
    void applyToWholeTextOf(QTextEdit* textView) const;
    void applyToWholeTextOf(QPlainTextEdit* textView) const;
};
