#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStringList>

#include <optional>

class QMimeData;
class ZRTokenField;

// What a token field asks its owner (the application controller, for the fields of
// the info panel and the smart playlist editor). Unanswered questions keep the
// field's own behaviour.
class ZRTokenFieldDelegate {
public:
    // The completions of the token being typed (its text so far, its index among
    // the tokens) and the row to preselect (given as 0; -1: none).
    virtual QStringList tokenFieldCompletionsForSubstringIndexOfTokenIndexOfSelectedItem(
        ZRTokenField* field, const QString& substring, qsizetype tokenIndex, int* selectedIndex);
    // The tokens a paste of the data gives; none: the field's own reading (its
    // text split into tokens).
    virtual std::optional<QStringList> tokenFieldCellReadFromPasteboard(ZRTokenField* field, const QMimeData* pasteboard);
    // The tokens actually added at the index (of the tokens) out of those given.
    virtual QStringList tokenFieldCellShouldAddObjectsAtIndex(
        ZRTokenField* field, const QStringList& tokens, qsizetype index);

protected:
    ~ZRTokenFieldDelegate() = default;
};

// A field that edits a list of tokens as text: the text is split into tokens at
// ";" (each trimmed, empty ones dropped) and a list of tokens is shown joined with
// "; ". The info editor's tag values and the new-values sheet use it.
//
// With a delegate, the token being typed is completed from the delegate's answers
// (ZRCompletionPopup), and a paste asks the delegate which tokens it gives and
// which of them to add; tokens are added in place of the selection, between the
// tokens before and after it, joined with "; ".
class ZRTokenField : public QLineEdit {
    Q_OBJECT
public:
    explicit ZRTokenField(QWidget* parent = nullptr);

    QStringList tokens() const { return tokensFromString(text()); }
    void setTokens(const QStringList& tokens) { setText(stringFromTokens(tokens)); }

    ZRTokenFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZRTokenFieldDelegate* delegate);

    // The paste of the clipboard's data, as Ctrl+V and the context menu's Paste do.
    void pasteFromPasteboard(const QMimeData* pasteboard);
    // Adds the tokens in place of the selection; the insertion point goes behind
    // the last of them.
    void insertTokens(const QStringList& tokens);
    // The index, among the tokens, of the token at the insertion point.
    qsizetype tokenIndexAtCursor() const;

    static inline const QString TokenizingCharacter = QStringLiteral(";");
    static inline const QString JoiningString = QStringLiteral("; ");
    static QStringList tokensFromString(const QString& string);
    static QString stringFromTokens(const QStringList& tokens);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ZRTokenFieldDelegate* m_delegate = nullptr;
};
