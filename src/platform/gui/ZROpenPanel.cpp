/*
 * Adapts Qt's widget file dialog so that files and folders can be chosen together. The constructor
 * finds the dialog's inner widgets by their object names and connects their changes to
 * restorePrompt, which puts the caller's button text back. On accept, the paths come from the
 * selected rows or else from the typed name, are checked against what may be chosen, and land in
 * m_URLs, the result that callers read after runModal. Each lookup of an inner widget copes with
 * its absence.
 */
#include "platform/gui/ZROpenPanel.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include <algorithm>

namespace {
// Asks the panel's filter about each file before it is listed; folders always show.
class ZROpenPanelFilter final : public QSortFilterProxyModel {
public:
    ZROpenPanelFilter(ZROpenPanel::ZRShouldShowFilename filter, QObject* parent)
        : QSortFilterProxyModel(parent)
        , m_filter(std::move(filter))
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        // The filter is called without a test for emptiness: setShouldShowFilename makes this
        // proxy only for a filter that is set.
        return files->isDir(index) || m_filter(files->filePath(index));
    }

private:
    ZROpenPanel::ZRShouldShowFilename m_filter;
};
} // namespace

ZROpenPanel::ZROpenPanel(QWidget* parent)
    : QFileDialog(parent)
{
    // The desktop's own dialogs cannot choose files and folders together.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setViewMode(QFileDialog::Detail);
    // Room for the detail columns (names, sizes, kinds and dates) without cutting them.
    resize(860, 540);
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        int column = 0;
        for (const int width : { 380, 90, 140, 170 })
            details->header()->resizeSection(column++, width);
    }
    // The accept button's text follows what is selected (Qt names it "Open" for a
    // folder); the prompt is put back after each change.
    if (auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(nameField, &QLineEdit::textChanged, this, &ZROpenPanel::restorePrompt);
    for (QAbstractItemView* view : itemViews()) {
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ZROpenPanel::restorePrompt);
    }
}

void ZROpenPanel::setAllowsMultipleSelection(bool allows)
{
    // The file mode doubles as the flag for multiple selection, which accept reads back.
    setFileMode(allows ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

// ReadOnly covers more than new folders: renaming and deleting inside the dialog are switched by
// it too.
void ZROpenPanel::setCanCreateDirectories(bool can) { setOption(QFileDialog::ReadOnly, !can); }

void ZROpenPanel::setResolvesAliases(bool resolves) { setOption(QFileDialog::DontResolveSymlinks, !resolves); }

void ZROpenPanel::setPrompt(const QString& prompt)
{
    m_prompt = prompt;
    setLabelText(QFileDialog::Accept, prompt);
    restorePrompt();
}

void ZROpenPanel::setShouldShowFilename(ZRShouldShowFilename filter)
{
    // An empty filter removes the proxy, so every file shows again.
    setProxyModel(filter ? new ZROpenPanelFilter(std::move(filter), this) : nullptr);
    // A new model brings new selection models.
    for (QAbstractItemView* view : itemViews()) {
        // The views may share one selection model; the unique connection adds no second link for
        // it.
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ZROpenPanel::restorePrompt,
                Qt::UniqueConnection);
    }
}

bool ZROpenPanel::runModal()
{
    // Cleared first, so that a cancelled run does not leave the choice of an earlier one.
    m_URLs.clear();
    return exec() == QDialog::Accepted;
}

QList<QAbstractItemView*> ZROpenPanel::itemViews() const
{
    QList<QAbstractItemView*> views;
    for (const char* name : { "listView", "treeView" }) {
        if (auto* view = findChild<QAbstractItemView*>(QString::fromLatin1(name)))
            views.append(view);
    }
    return views;
}

QAbstractButton* ZROpenPanel::acceptButton() const
{
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!buttons)
        return nullptr;
    if (QPushButton* open = buttons->button(QDialogButtonBox::Open))
        return open;
    return buttons->button(QDialogButtonBox::Save);
}

void ZROpenPanel::restorePrompt()
{
    // Without a prompt, Qt's own button text stands.
    if (m_prompt.isEmpty())
        return;
    if (QAbstractButton* button = acceptButton())
        button->setText(m_prompt);
}

QStringList ZROpenPanel::selectedPathsInViews() const
{
    // Both views share one selection of the same rows.
    const QList<QAbstractItemView*> views = itemViews();
    if (views.isEmpty() || !views.first()->selectionModel())
        return {};
    // selectedRows gives one index per row, so the detail columns do not repeat a path. The
    // selection comes in no set order; sorting by row turns rows 5 and 2 into 2, 5, the order
    // shown.
    QModelIndexList rows = views.first()->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& row : rows)
        paths.append(row.data(QFileSystemModel::FilePathRole).toString());
    return paths;
}

QString ZROpenPanel::typedPath() const
{
    const auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameField ? nameField->text().trimmed() : QString();
    // Qt writes several selected names into the field in quotes, as "a.txt" "b.txt"; such text is
    // not one path and is not used.
    if (typed.isEmpty() || typed.contains(QLatin1Char('"')))
        return {};
    const QFileInfo info(typed);
    // A relative name counts from the folder shown, not from the working directory of the process:
    // "docs/a.txt" typed in /data gives /data/docs/a.txt.
    return info.isAbsolute() ? info.absoluteFilePath() : QFileInfo(directory(), typed).absoluteFilePath();
}

bool ZROpenPanel::isChoosable(const QString& path) const
{
    const QFileInfo info(path);
    // A typed name that does not exist fails here, and accept then leaves the panel open.
    if (!info.exists())
        return false;
    return info.isDir() ? m_canChooseDirectories : m_canChooseFiles;
}

void ZROpenPanel::accept()
{
    QStringList paths = selectedPathsInViews();
    // A name typed without a selection: a folder is gone into (unless folders may be
    // chosen), a file chosen.
    if (paths.isEmpty()) {
        const QString typed = typedPath();
        if (typed.isEmpty())
            return;
        if (QFileInfo(typed).isDir() && !m_canChooseDirectories) {
            setDirectory(typed);
            return;
        }
        paths.append(typed);
    }
    if (paths.size() > 1 && fileMode() != QFileDialog::ExistingFiles)
        paths = paths.mid(0, 1);
    // One path that may not be chosen refuses the whole choice: with folders not allowed, a file
    // and a folder selected together leave the panel open and m_URLs unchanged.
    if (!std::all_of(paths.begin(), paths.end(), [this](const QString& path) { return isChoosable(path); })) {
        // A single folder that may not be chosen is opened instead.
        if (paths.size() == 1 && QFileInfo(paths.first()).isDir())
            setDirectory(paths.first());
        return;
    }
    m_URLs.clear();
    for (const QString& path : paths)
        m_URLs.append(QUrl::fromLocalFile(path));
    // Goes past QFileDialog::accept, whose own checks by file mode would enter a chosen folder
    // instead of taking it.
    QDialog::accept();
}
