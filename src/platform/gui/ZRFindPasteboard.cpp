/*
 * Picks the store afresh at each call, the clipboard's find buffer or a function-local static, by
 * the same test for reading and writing, so a text that was set is found again.
 */
#include "platform/gui/ZRFindPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
QString& processFindString()
{
    static QString text;
    return text;
}

QClipboard* findBuffer()
{
    // Null sends both callers to the process-wide text.
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->supportsFindBuffer() ? clipboard : nullptr;
}
} // namespace

QString ZRFindPasteboard::string()
{
    if (QClipboard* clipboard = findBuffer())
        return clipboard->text(QClipboard::FindBuffer);
    return processFindString();
}

void ZRFindPasteboard::setString(const QString& text)
{
    if (QClipboard* clipboard = findBuffer())
        clipboard->setText(text, QClipboard::FindBuffer);
    else
        processFindString() = text;
}
