#pragma once

#include "browser/ZRSolomonShiftButton.h"
#include "kit/controls/ZRLinkTextField.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>


// The main window's class: the library outline beside the player container, which
// holds the browser of the shown group or the player, above the footer with the
// status line. Kit classes recognise the main window by its class: the adaptive
// views take their dark look and the scope bar counts as the main window's bar only
// inside a window of this class.
//
// Its views come from the interface file "MainWindow" (app/ZRMainWindowInterfaceFile.cpp),
// which also sets the window's own outlets below.
//
// Still to come with the player windows: the player-window base classes (fading,
// the border colour scheme, the footer's drawing, room for the static playback
// controls), the split handle's mouse-down handling and fading out when another
// library opens.
class ZRMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ZRMainWindow(QWidget* parent = nullptr);
    ~ZRMainWindow() override;

    // The view that holds the player view or the browser (set once; a second one is
    // refused with "<%@> already has a player container").
    QWidget* playerContainer() const { return m_playerContainer; }
    void setPlayerContainer(QWidget* container);
    ZRSolomonShiftButton* solomonButton() const { return m_solomonButton; }
    void setSolomonButton(ZRSolomonShiftButton* button) { m_solomonButton = button; }

    // The status line in the footer.
    ZRLinkTextField* statusField() const { return m_statusField; }
    void setStatusField(ZRLinkTextField* field) { m_statusField = field; }
    // Text with an optional link (a file path or a URL) opened by clicking it.
    void setStatus(const QString& text, const QString& link = QString(), const QString& toolTip = QString());
    // Text shown as a button that runs the action, with its image.
    void setStatus(const QString& text, std::function<void()> action, const QString& toolTip, const QImage& image);
    QString statusText() const { return m_statusText; }
    QString statusLink() const { return m_statusLink; }
    QString statusToolTip() const { return m_statusToolTip; }
    bool statusIsAction() const { return bool(m_statusAction); }

    // Brings the window front and makes it key (fading in comes with the kit's
    // fading windows).
    void makeKeyAndOrderFrontByFadingIn(bool fadeIn);

protected:
    // The window's delegate (the application controller) hears of closing, resizing
    // and becoming or resigning key.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<QWidget> m_playerContainer;
    QPointer<ZRSolomonShiftButton> m_solomonButton;
    QPointer<ZRLinkTextField> m_statusField;
    QString m_statusText;
    QString m_statusLink;
    QString m_statusToolTip;
    std::function<void()> m_statusAction;
};
