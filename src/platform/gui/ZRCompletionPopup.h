#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QCompleter;
class QLineEdit;
class QStringListModel;
class QTimer;

// The text system's completion for a line edit: while the user types, the
// completions of the partial word before the insertion point show in a list that
// pops up under the field.
//
// - The partial word is the text between the last ";" before the insertion point
//   (a token being typed) and the insertion point, without the blanks after that
//   ";".
// - After each typed key but Delete, forward delete and Escape that changed the
//   text (a completion put in place is no such change), the provider is asked
//   for the partial word and the row to preselect (0 unless it says otherwise; -1: none);
//   an empty answer shows nothing.
// - Choosing an entry (a click, or Return on a current row) puts it in place of
//   the partial word. With no current row, Return closes the list and goes on to
//   the field, which ends the edit with the text as typed.
class ZRCompletionPopup : public QObject {
    Q_OBJECT
public:
    using Provider = std::function<QStringList(const QString& partialWord, int* selectedIndex)>;

    // The field's completion, made on first use; it belongs to the field.
    static ZRCompletionPopup* of(QLineEdit* field);

    // Who answers: the field's owner (a token field's delegate, a table that
    // forwards its cells' completions to the controller).
    void setProvider(Provider provider) { m_provider = std::move(provider); }

    // The partial word before the insertion point and where it starts.
    QString partialWord() const;
    qsizetype partialWordStart() const;

    // Asks the provider now and shows its answer (hides the list when empty).
    void complete();
    bool isShown() const;
    QStringList completions() const;
    // The current row of the list, -1 for none.
    int currentRow() const;
    QAbstractItemView* popup() const;
    // Puts the completion in place of the partial word, as choosing it does.
    void insertCompletion(const QString& completion);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    explicit ZRCompletionPopup(QLineEdit* field);
    void textEdited();

    QLineEdit* m_field; // the parent
    QCompleter* m_completer;
    QStringListModel* m_model;
    QTimer* m_timer;
    Provider m_provider;
    int m_lastKey = 0;
};
