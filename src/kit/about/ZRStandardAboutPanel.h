#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QTextDocument;
class QTextEdit;

// The application's About panel: its icon, name and version, the credits and the
// rights line. There is one panel; asking for it while it is open brings it to
// the front.
class ZRStandardAboutPanel : public QDialog {
    Q_OBJECT
public:
    struct Options {
        std::shared_ptr<QTextDocument> credits; // none: no credits
        QString copyright;                      // empty: the rights line is left out
    };

    // Shows the panel; `created` tells whether it was made now.
    static ZRStandardAboutPanel* orderFrontStandardAboutPanelWithOptions(const Options& options, bool* created);
    static ZRStandardAboutPanel* currentPanel();

    QTextEdit* creditsView() const { return m_creditsView; }
    QLabel* copyrightLabel() const { return m_copyrightLabel; }

private:
    explicit ZRStandardAboutPanel(const Options& options);

    QTextEdit* m_creditsView = nullptr;
    QLabel* m_copyrightLabel = nullptr;
    std::shared_ptr<QTextDocument> m_credits;
};
