#include "kit/web/ZRBrowserWindowSearchFieldEditor.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStringListModel>

ZRBrowserWindowSearchFieldEditor::ZRBrowserWindowSearchFieldEditor(QLineEdit* field, Chooser chooser)
    : QCompleter(field)
    , m_model(new QStringListModel(this))
    , m_chooser(std::move(chooser))
{
    setModel(m_model);
    // The list is already the answer for the whole text: show it unfiltered. The
    // completer is attached with setWidget, not QLineEdit::setCompleter, so the
    // field never takes over a chosen or highlighted suggestion.
    setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    setWidget(field);
    connect(this, qOverload<const QString&>(&QCompleter::activated), this,
        [this](const QString& suggestion) { insertCompletion(suggestion, true); });
}

void ZRBrowserWindowSearchFieldEditor::complete(const QStringList& suggestions)
{
    m_model->setStringList(suggestions);
    if (suggestions.isEmpty()) {
        popup()->hide();
        return;
    }
    QCompleter::complete();
    popup()->setCurrentIndex(QModelIndex());
}

QStringList ZRBrowserWindowSearchFieldEditor::suggestions() const
{
    return m_model->stringList();
}

void ZRBrowserWindowSearchFieldEditor::insertCompletion(const QString& suggestion, bool isFinal)
{
    if (isFinal && m_chooser)
        m_chooser(suggestion);
}
