/*
 * Measures and draws text in one font and style, and applies font and colour to text editors. The
 * two editor overloads share a template, because the common base of their classes does not offer
 * the document calls it needs.
 */
#include "foundation/gui/ZRTextAttributes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QStringList>

QSizeF ZRTextAttributes::sizeOfString(const QString& text) const
{
    return QFontMetricsF(font).size(0, text);
}

void ZRTextAttributes::drawStringInRect(QPainter& painter, const QString& text, const QRectF& rect) const
{
    const QFontMetricsF metrics(font);
    // elidedText() treats its input as one line, so the text is split, shortened line by line and
    // joined again.
    QStringList lines = text.split(u'\n');
    if (truncation != Qt::ElideNone) {
        for (QString& line : lines)
            line = metrics.elidedText(line, truncation, rect.width());
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(foregroundColor.value_or(QColor(Qt::black)));
    painter.drawText(rect, int(alignment | Qt::AlignTop), lines.join(u'\n'));
    painter.restore();
}

namespace {
template <class TextView>
void applyFormatToWholeText(TextView* textView, const QFont& font, const QColor& color)
{
    // This silences the view only; its document still sends its own signals.
    const QSignalBlocker blocker(textView);
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    QTextCursor all(textView->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    // An empty document has no characters to format, so there the insertion format alone carries
    // the attributes.
    textView->mergeCurrentCharFormat(format);
}
} // namespace

void ZRTextAttributes::applyToWholeTextOf(QTextEdit* textView) const
{
    applyFormatToWholeText(textView, font, foregroundColor.value_or(QColor(Qt::black)));
}

void ZRTextAttributes::applyToWholeTextOf(QPlainTextEdit* textView) const
{
    applyFormatToWholeText(textView, font, foregroundColor.value_or(QColor(Qt::black)));
}
