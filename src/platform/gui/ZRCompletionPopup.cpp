#include "platform/gui/ZRCompletionPopup.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QTimer>

ZRCompletionPopup* ZRCompletionPopup::of(QLineEdit* field)
{
    if (!field)
        return nullptr;
    if (auto* popup = field->findChild<ZRCompletionPopup*>(QString(), Qt::FindDirectChildrenOnly))
        return popup;
    return new ZRCompletionPopup(field);
}

ZRCompletionPopup::ZRCompletionPopup(QLineEdit* field)
    : QObject(field)
    , m_field(field)
    , m_completer(new QCompleter(this))
    , m_model(new QStringListModel(this))
    , m_timer(new QTimer(this))
{
    m_completer->setModel(m_model);
    // The provider's list is already the answer for the partial word: shown as it
    // is. Attached with setWidget, not QLineEdit::setCompleter, so that the field
    // never puts a highlighted entry in place of the whole text.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(field);
    m_completer->popup()->installEventFilter(this);
    field->installEventFilter(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ZRCompletionPopup::complete);
    connect(field, &QLineEdit::textEdited, this, &ZRCompletionPopup::textEdited);
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
        &ZRCompletionPopup::insertCompletion);
}

qsizetype ZRCompletionPopup::partialWordStart() const
{
    const QString text = m_field->text();
    const qsizetype cursor = m_field->cursorPosition();
    qsizetype start = text.left(cursor).lastIndexOf(QLatin1Char(';')) + 1;
    while (start < cursor && text.at(start).isSpace())
        ++start;
    return start;
}

QString ZRCompletionPopup::partialWord() const
{
    const qsizetype start = partialWordStart();
    return m_field->text().mid(start, m_field->cursorPosition() - start);
}

void ZRCompletionPopup::textEdited()
{
    m_timer->stop();
    const bool deleting = m_lastKey == Qt::Key_Backspace || m_lastKey == Qt::Key_Delete || m_lastKey == Qt::Key_Escape;
    if (m_lastKey != 0 && !deleting && m_provider)
        m_timer->start();
}

void ZRCompletionPopup::complete()
{
    m_timer->stop();
    int selected = 0;
    const QStringList completions = m_provider ? m_provider(partialWord(), &selected) : QStringList();
    m_model->setStringList(completions);
    QAbstractItemView* list = m_completer->popup();
    if (completions.isEmpty()) {
        list->hide();
        return;
    }
    m_completer->complete();
    const QModelIndex row = selected >= 0 && selected < completions.size() ? m_completer->completionModel()->index(selected, 0)
                                                                           : QModelIndex();
    list->setCurrentIndex(row);
    if (!row.isValid())
        list->clearSelection();
}

bool ZRCompletionPopup::isShown() const { return m_completer->popup()->isVisible(); }

QStringList ZRCompletionPopup::completions() const { return m_model->stringList(); }

int ZRCompletionPopup::currentRow() const
{
    const QModelIndex current = m_completer->popup()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QAbstractItemView* ZRCompletionPopup::popup() const { return m_completer->popup(); }

void ZRCompletionPopup::insertCompletion(const QString& completion)
{
    const QString text = m_field->text();
    const qsizetype start = partialWordStart();
    const qsizetype end = m_field->cursorPosition();
    // setText is no edit of the user's: it offers no completions again.
    m_field->setText(text.left(start) + completion + text.mid(end));
    m_field->setCursorPosition(int(start + completion.size()));
}

bool ZRCompletionPopup::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (object != m_field && object != m_completer->popup()))
        return QObject::eventFilter(object, event);
    // Keys typed while the list shows reach the field through the list.
    const int key = static_cast<QKeyEvent*>(event)->key();
    m_lastKey = key;
    // Return with no current row: the list closes and the key goes on to the
    // field, which ends the edit as typed.
    if (object == m_completer->popup() && (key == Qt::Key_Return || key == Qt::Key_Enter) && currentRow() < 0) {
        m_completer->popup()->hide();
        QCoreApplication::sendEvent(m_field, event);
        return true;
    }
    return QObject::eventFilter(object, event);
}
