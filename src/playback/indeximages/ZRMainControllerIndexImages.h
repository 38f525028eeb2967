#pragma once

#include "library/movies/ZRIndexImageProgressDelegate.h"
#include "playback/indeximages/ZRIndexImageView.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class QObject;

// The controller's index images: the panel of the interface file "IndexImage",
// building a movie's sheet under the progress sheet (the controller is the
// build's progress delegate; the progress sheet's Cancel button stops it), and
// the panel's frame for a sheet. Implemented in ZRMainControllerIndexImages.cpp.
class ZRMainControllerIndexImages : public ZRIndexImageProgressDelegate {
public:
    // Builds and shows the index image of the sender's movie (a menu item's
    // represented object), or of the panel's movie for the panel's own update.
    void showIndexImage(QObject* sender);
    // Progress of a build: false once the user cancelled. Runs the event loop.
    bool continueWithIndex(int index, int count) override;
    // The panel's frame for a sheet of the size, fitted to the panel's screen.
    QRect windowFrameForIndexImageSize(const QSize& size);

    QWidget* indexImagePanel() const { return m_indexImagePanel; }
    ZRIndexImageView* indexImageWell() const { return m_indexImageWell; }
    bool setIndexImageOutlet(const QString& name, QObject* object);

protected:
    ZRMainControllerIndexImages() = default;
    ~ZRMainControllerIndexImages() override = default;

private:
    bool loadIndexImagePanel();
    void showIndexImageInPanel(const QImage& image);

    QPointer<QWidget> m_indexImagePanel;
    QPointer<ZRIndexImageView> m_indexImageWell;
    bool m_indexImageCancelled = false;
};
