#pragma once

#include <QFileDialog>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QAbstractButton;
class QAbstractItemView;

// The panel in which the user chooses files and folders to open. It is Qt's own
// (non-native) file dialog, because the desktop's dialogs choose either files or
// folders: here both may be chosen together, several at once. Choosing a folder
// with the accept button takes the folder; a double click still goes into it.
//
// A filter asked before each file is shown (every file by default), and the
// panel's title and its accept button's text (the prompt) are the caller's.
class ZROpenPanel : public QFileDialog {
    Q_OBJECT
public:
    explicit ZROpenPanel(QWidget* parent = nullptr);

    void setAllowsMultipleSelection(bool allows);
    void setCanChooseFiles(bool can) { m_canChooseFiles = can; }
    void setCanChooseDirectories(bool can) { m_canChooseDirectories = can; }
    void setCanCreateDirectories(bool can);
    void setResolvesAliases(bool resolves);
    void setPrompt(const QString& prompt);
    QString prompt() const { return m_prompt; }
    using ZRShouldShowFilename = std::function<bool(const QString& path)>;
    void setShouldShowFilename(ZRShouldShowFilename filter);

    // Runs the panel modally; true when the user chose something.
    bool runModal();
    // The chosen files and folders, as file URLs in the order shown.
    QList<QUrl> URLs() const { return m_URLs; }

    // The views that list the folder (list and detail form) and the accept button.
    QList<QAbstractItemView*> itemViews() const;
    QAbstractButton* acceptButton() const;

protected:
    void accept() override;

private:
    QStringList selectedPathsInViews() const;
    QString typedPath() const;
    bool isChoosable(const QString& path) const;
    void restorePrompt();

    QList<QUrl> m_URLs;
    QString m_prompt;
    bool m_canChooseFiles = true;
    bool m_canChooseDirectories = false;
};
