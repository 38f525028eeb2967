#pragma once

#include "playback/ZRPlayerWindowPrototype.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>

#include <functional>

class ZRMainController;
class ZRWindowFrameTracker;

#include "kit/controls/ZRLinkTextField.h"

// A player window with a footer and a status line: the main window and the
// dedicated player window. It keeps room below the player for the static
// playback controls, and colours its background and status text by whether it is
// active and kept in front.
class ZRPlayerWindow : public ZRPlayerWindowPrototype {
    Q_OBJECT
public:
    explicit ZRPlayerWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~ZRPlayerWindow() override;

    // The status line in the footer.
    ZRLinkTextField* statusField() const { return m_statusField; }
    void setStatusField(ZRLinkTextField* field);
    // Text with an optional link (a file path or a URL) opened by clicking it.
    void setStatus(const QString& text, const QString& link = QString(), const QString& toolTip = QString());
    // Text shown as a button that runs the action, with its image.
    void setStatus(const QString& text, std::function<void()> action, const QString& toolTip, const QImage& image);
    QString statusText() const { return m_statusText; }
    QString statusLink() const { return m_statusLink; }
    QString statusToolTip() const { return m_statusToolTip; }
    bool statusIsAction() const { return bool(m_statusAction); }

    // Lowers the container's bottom edge by the height (negative: raises it).
    virtual void addPlayerContainerHeight(int height);
    // Makes (or gives back) the 61 points below the player for the static strip.
    void makeRoomForPlaybackControls(bool makeRoom) override;
    bool hasRoomForPlaybackControls() const { return m_hasRoomForPlaybackControls; }

    // Whether the window shows the patterned background of a window kept in
    // front (or of a dedicated window whose frame can vanish).
    virtual bool hasAlternateBorderColorSchemeForActiveWindow(bool active, bool keptInFront) const;
    void updateBorderColorScheme();
    bool isKeptInFront() const;
    bool isActiveMainWindow() const;
    QColor statusTextColor() const { return m_statusTextColor; }
    // The pattern image of the background, or a null image for the standard one.
    QImage backgroundPattern() const { return m_backgroundPattern; }
    // The window level: kept in front (floating) or normal.
    void setKeptInFront(bool keptInFront);

protected:
    // Shows, raises and activates the window; one that fades in from hidden starts
    // transparent.
    void orderFrontReadyToFadeIn(bool fadeIn);
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A resize the window system made (the user drags an edge): the controller
    // adjusts the size, and a pause in such resizes ends the user's resizing.
    void takeUserResize(ZRMainController& controller, const QSize& proposed);

    QPointer<ZRLinkTextField> m_statusField;
    QString m_statusText;
    QString m_statusLink;
    QString m_statusToolTip;
    std::function<void()> m_statusAction;
    bool m_hasRoomForPlaybackControls = false;
    bool m_keptInFront = false;
    QColor m_statusTextColor;
    QImage m_backgroundPattern;
    QString m_backgroundPatternName;
    QSize m_sizeToldToDelegate;
    QTimer m_userResizeEnd;
    // The window system's last size that the controller adjusted: when it comes
    // back, the window system refused the adjusted size and keeps its own.
    QSize m_lastProposedSize;
    // Tells the user's resizes from ours, and zooms the window.
    ZRWindowFrameTracker* m_frameTracker = nullptr;
};
