/*
 * Treats the text of a line edit as a list of tokens divided by a separator, with no list kept
 * beside it: tokens are split out of the text when needed and joined back into it. Completion and
 * paste both go through the delegate, which is told the index of the token at the cursor. Ctrl+V
 * and the context menu's Paste meet in pasteFromPasteboard, so the delegate sees pastes from
 * either.
 */
#include "platform/gui/ZRTokenField.h"

#include "platform/gui/ZRCompletionPopup.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

QStringList ZRTokenFieldDelegate::tokenFieldCompletionsForSubstringIndexOfTokenIndexOfSelectedItem(
    ZRTokenField*, const QString&, qsizetype, int*)
{
    return {};
}

std::optional<QStringList> ZRTokenFieldDelegate::tokenFieldCellReadFromPasteboard(ZRTokenField*, const QMimeData*)
{
    // No value means "not read", and the paste falls back to the plain text; an empty list would
    // count as an answer.
    return std::nullopt;
}

QStringList ZRTokenFieldDelegate::tokenFieldCellShouldAddObjectsAtIndex(
    ZRTokenField*, const QStringList& tokens, qsizetype)
{
    // What is answered here is what gets inserted; an empty list turns the paste down.
    return tokens;
}

ZRTokenField::ZRTokenField(QWidget* parent)
    : QLineEdit(parent)
{
}

void ZRTokenField::setDelegate(ZRTokenFieldDelegate* delegate)
{
    m_delegate = delegate;
    // m_delegate is looked up at each request, so a null delegate simply gives no completions.
    ZRCompletionPopup::of(this)->setProvider([this](const QString& substring, int* selectedIndex) {
        return m_delegate ? m_delegate->tokenFieldCompletionsForSubstringIndexOfTokenIndexOfSelectedItem(
                                this, substring, tokenIndexAtCursor(), selectedIndex)
                          : QStringList();
    });
}

QStringList ZRTokenField::tokensFromString(const QString& string)
{
    QStringList tokens;
    for (const QString& part : string.split(TokenizingCharacter)) {
        // Blank parts vanish: with ";" as the separator, "a; ;b;" gives a and b.
        const QString token = part.trimmed();
        if (!token.isEmpty())
            tokens.append(token);
    }
    return tokens;
}

QString ZRTokenField::stringFromTokens(const QStringList& tokens) { return tokens.join(JoiningString); }

qsizetype ZRTokenField::tokenIndexAtCursor() const
{
    // Section 0 to -2 drops the piece the cursor is in, leaving the finished tokens before it.
    // With ";" as the separator and the cursor at the end of "a; b; c", "a; b" remains and the
    // index is 2.
    return tokensFromString(text().left(cursorPosition()).section(TokenizingCharacter, 0, -2)).size();
}

void ZRTokenField::insertTokens(const QStringList& tokens)
{
    const QString current = text();
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype end = hasSelectedText() ? start + selectedText().size() : start;
    // The text is split at the cursor or around the selection, which is replaced; a cursor inside
    // a token makes two tokens of it. Joining everything again also evens out separators and
    // blanks.
    const QStringList before = tokensFromString(current.left(start));
    const QStringList after = tokensFromString(current.mid(end));
    // The joined head is the beginning of the new text, so its length puts the cursor right after
    // the last inserted token.
    const QString head = stringFromTokens(before + tokens);
    setText(stringFromTokens(before + tokens + after));
    setCursorPosition(int(head.size()));
}

void ZRTokenField::pasteFromPasteboard(const QMimeData* pasteboard)
{
    if (!pasteboard || isReadOnly())
        return;
    if (!m_delegate) {
        insert(pasteboard->text());
        return;
    }
    const std::optional<QStringList> read = m_delegate->tokenFieldCellReadFromPasteboard(this, pasteboard);
    const QStringList tokens = m_delegate->tokenFieldCellShouldAddObjectsAtIndex(
        this, read ? *read : tokensFromString(pasteboard->text()), tokenIndexAtCursor());
    if (!tokens.isEmpty()) {
        // This sets the text with setText, which does not emit textEdited, hence the signal
        // afterwards.
        insertTokens(tokens);
        // The paste is the user's edit, as typing is.
        emit textEdited(text());
    }
}

void ZRTokenField::keyPressEvent(QKeyEvent* event)
{
    // Caught before QLineEdit, which would insert the raw text without asking the delegate.
    if (event->matches(QKeySequence::Paste)) {
        pasteFromPasteboard(QApplication::clipboard()->mimeData());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ZRTokenField::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste pastes as Ctrl+V does.
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Without this the menu's own connection would paste the raw text as well.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteFromPasteboard(QApplication::clipboard()->mimeData()); });
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
