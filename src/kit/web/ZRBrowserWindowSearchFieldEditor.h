#pragma once

#include <QCompleter>
#include <QStringList>

#include <functional>

class QLineEdit;
class QStringListModel;

// The suggestions of the browser window's search field: a list that pops up under
// the field while the user types. Choosing a suggestion never changes the field's
// text; it is handed to the chooser instead (the window's controller, which opens
// what the suggestion names). Return in the field still searches the page.
class ZRBrowserWindowSearchFieldEditor : public QCompleter {
    Q_OBJECT
public:
    using Chooser = std::function<void(const QString& suggestion)>;
    ZRBrowserWindowSearchFieldEditor(QLineEdit* field, Chooser chooser);

    // Shows the suggestions with none preselected, or hides the list when empty.
    void complete(const QStringList& suggestions);
    QStringList suggestions() const;
    // What choosing a suggestion does (the list's activation calls it too).
    void insertCompletion(const QString& suggestion, bool isFinal);

private:
    QStringListModel* m_model;
    Chooser m_chooser;
};
