#pragma once

#include <QString>

#include <memory>

class QComboBox;
class QFileDialog;
class QWidget;

// The panels of the save, export and copy commands: Qt's own (not the desktop's)
// file dialogs, so that the export format selector can sit in their layout.
class ZRExportPanels {
public:
    // A save panel that may make new folders; with an extension, the only type it
    // allows (and adds to a typed name without one). The name field holds the name;
    // with a start folder it opens there.
    static std::unique_ptr<QFileDialog> savePanel(
        const QString& title, const QString& extension, const QString& name, const QString& startFolder = QString());
    // An open panel choosing one folder (new folders allowed, links resolved), with
    // the accept button titled as the prompt.
    static std::unique_ptr<QFileDialog> folderPanel(const QString& title, const QString& prompt);
    static bool isFolderPanel(const QFileDialog& panel);
    // Runs the panel (tests answer it) and answers the chosen path; empty when
    // cancelled.
    static QString runForPath(QFileDialog& panel);
    // Makes the extension the panel's only allowed type (save panels only).
    static void setAllowedExtension(QFileDialog& panel, const QString& extension);

    // The export format selector's container view, "exportFormatSelectorView", with
    // its label and the pop-up "exportFormatSelector"; it lives in the holder while
    // no panel shows it.
    static QWidget* makeFormatSelectorView(QWidget* holder);
    // Puts the selector's container below the panel's own controls; it goes back
    // to its holder when the panel closes (or takeBackFormatSelector is called),
    // so that it outlives the panel.
    static void installFormatSelector(QComboBox* selector, QFileDialog& panel);
    static bool isFormatSelectorInstalled(const QComboBox* selector, const QFileDialog& panel);
    static void takeBackFormatSelector(QComboBox* selector);
};
