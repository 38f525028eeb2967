/*
 * Builds and runs the file dialogs and moves one format selector in and out of them. The
 * selector's container is made once under a holder, lent to a panel while that is open, and given
 * back before the panel deletes its children. The container remembers its holder in a dynamic
 * property, so taking it back needs nothing but the selector.
 */
#include "acquisition/export/ZRExportPanels.h"

#include "foundation/gui/ZRFileDialogExtensions.h"
#include "platform/ZRLocalizedString.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {
const char* const kHolderProperty = "ZRAccessoryHolder";

// The selector is always moved together with this parent, which also holds its label.
QWidget* containerOf(const QComboBox* selector) { return selector ? selector->parentWidget() : nullptr; }
} // namespace

std::unique_ptr<QFileDialog> ZRExportPanels::savePanel(
    const QString& title, const QString& extension, const QString& name, const QString& startFolder)
{
    auto panel = std::make_unique<QFileDialog>(nullptr, title);
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    if (!startFolder.isEmpty())
        panel->setDirectory(startFolder);
    // Must follow setFileMode, because setAllowedExtension looks at the mode to leave folder
    // panels alone.
    setAllowedExtension(*panel, extension);
    panel->selectFile(name);
    return panel;
}

std::unique_ptr<QFileDialog> ZRExportPanels::folderPanel(const QString& title, const QString& prompt)
{
    auto panel = std::make_unique<QFileDialog>(nullptr, title);
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    panel->setLabelText(QFileDialog::Accept, prompt);
    return panel;
}

bool ZRExportPanels::isFolderPanel(const QFileDialog& panel) { return panel.fileMode() == QFileDialog::Directory; }

QString ZRExportPanels::runForPath(QFileDialog& panel)
{
    if (runModal(panel) != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return {};
    const QString path = panel.selectedFiles().constFirst();
    // A chosen folder is used as what its links lead to.
    return isFolderPanel(panel) ? QFileInfo(path).canonicalFilePath() : path;
}

void ZRExportPanels::setAllowedExtension(QFileDialog& panel, const QString& extension)
{
    if (extension.isEmpty() || isFolderPanel(panel))
        return;
    panel.setNameFilter(QStringLiteral("*.%1").arg(extension));
    // With "mp4" a typed "Clip" is answered as "Clip.mp4".
    panel.setDefaultSuffix(extension);
}

QWidget* ZRExportPanels::makeFormatSelectorView(QWidget* holder)
{
    auto* view = new QWidget(holder);
    view->setObjectName(QStringLiteral("exportFormatSelectorView"));
    view->setProperty(kHolderProperty, QVariant::fromValue(static_cast<QObject*>(holder)));
    // The holder can go while a panel has the view; clearing the property keeps
    // takeBackFormatSelector from following a dangling pointer.
    if (holder)
        QObject::connect(holder, &QObject::destroyed, view, [view] { view->setProperty(kHolderProperty, QVariant()); });
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* label = new QLabel(ZRLocalizedString("Format:"), view);
    auto* selector = new QComboBox(view);
    selector->setObjectName(QStringLiteral("exportFormatSelector"));
    selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(selector);
    layout->addStretch();
    layout->addWidget(label);
    layout->addWidget(selector);
    layout->addStretch();
    view->hide();
    return view;
}

void ZRExportPanels::installFormatSelector(QComboBox* selector, QFileDialog& panel)
{
    QWidget* view = containerOf(selector);
    auto* grid = qobject_cast<QGridLayout*>(panel.layout());
    if (!view)
        return;
    // Rows count from 0, so rowCount() is the first free row: after 4 rows the view goes into row
    // 4, across all columns. Adding it also makes the panel its parent, which
    // isFormatSelectorInstalled checks.
    if (grid)
        grid->addWidget(view, grid->rowCount(), 0, 1, grid->columnCount());
    else
        view->setParent(&panel);
    // Needed because the view was hidden explicitly and would not appear along with the panel.
    view->show();
    // The guarded pointer turns null if the selector is deleted first, and taking back null does
    // nothing.
    QObject::connect(&panel, &QDialog::finished, view,
        [selector = QPointer<QComboBox>(selector)] { takeBackFormatSelector(selector); });
}

bool ZRExportPanels::isFormatSelectorInstalled(const QComboBox* selector, const QFileDialog& panel)
{
    const QWidget* view = containerOf(selector);
    return view && view->parentWidget() == &panel;
}

void ZRExportPanels::takeBackFormatSelector(QComboBox* selector)
{
    QWidget* view = containerOf(selector);
    if (!view)
        return;
    auto* holder = qobject_cast<QWidget*>(view->property(kHolderProperty).value<QObject*>());
    // Already at home, so a second call, by hand and from the finished signal, changes nothing.
    if (view->parentWidget() == holder)
        return;
    // Hidden before it moves, so that it does not show in the holder or, without one, as a window
    // of its own.
    view->hide();
    view->setParent(holder);
}
