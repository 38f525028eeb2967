#include "acquisition/newfiles/ZRNewFilesAlert.h"

#include <QMessageBox>
#include <QPushButton>

int ZRNewFilesAlert::run(
    const QString& message, const QString& informativeText, const QStringList& buttons, QWidget* parent)
{
    QMessageBox alert(parent);
    alert.setText(message);
    alert.setInformativeText(informativeText);
    // No button has the reject or no role, so the box finds no escape button: it
    // then ignores Escape and refuses to close.
    QList<QAbstractButton*> added;
    for (const QString& title : buttons)
        added.append(alert.addButton(title, added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole));
    if (!added.isEmpty())
        alert.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    alert.exec();
    return int(added.indexOf(alert.clickedButton()));
}
