/*
 * Funnels drops, pastes and edit keys into takeImage, which stores the picture and emits
 * imageChanged, while setImage stores and repaints without the signal. Paste and drop both read
 * their data through imageFromMimeData, so they accept the same sources. Painting scales the
 * full-size m_image anew each time, so resizing the widget loses no detail.
 */
#include "platform/gui/ZRImageWell.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

ZRImageWell::ZRImageWell(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

void ZRImageWell::setImage(const QImage& image)
{
    m_image = image;
    update();
}

QImage ZRImageWell::imageFromMimeData(const QMimeData* data)
{
    if (!data)
        return {};
    // Image data win over files; data that announce an image but convert to a null one fall
    // through to the URLs.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return image;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            continue;
        QImageReader reader(url.toLocalFile());
        // Applies the orientation stored in the file, so that a photo taken sideways shows
        // upright.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return {};
}

void ZRImageWell::takeImage(const QImage& image)
{
    setImage(image);
    emit imageChanged();
}

void ZRImageWell::pasteImage()
{
    const QImage image = imageFromMimeData(QApplication::clipboard()->mimeData());
    if (image.isNull()) {
        QApplication::beep();
        return;
    }
    takeImage(image);
}

void ZRImageWell::clearImage()
{
    // An already empty well stays silent: Delete on it emits no imageChanged.
    if (!m_image.isNull())
        takeImage(QImage());
}

void ZRImageWell::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect inner = contentsRect().adjusted(4, 4, -4, -4);
    // The size in device-independent pixels keeps the proportions, and small images are enlarged
    // too: 200 x 100 in an inner area of 400 x 400 becomes 400 x 200, centred.
    QSizeF size = m_image.deviceIndependentSize();
    size.scale(inner.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), size);
    target.moveCenter(QRectF(inner).center());
    painter.drawImage(target, m_image);
}

void ZRImageWell::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteImage();
    } else if (event->matches(QKeySequence::Copy)) {
        if (!m_image.isNull())
            QApplication::clipboard()->setImage(m_image);
    } else if (event->matches(QKeySequence::Cut)) {
        // The copy must come before clearImage, which empties m_image.
        if (!m_image.isNull())
            QApplication::clipboard()->setImage(m_image);
        clearImage();
    } else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        clearImage();
    } else {
        QFrame::keyPressEvent(event);
    }
}

void ZRImageWell::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QFrame::mousePressEvent(event);
}

void ZRImageWell::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the formats are looked at here; the image is read on the drop.
    const QMimeData* data = event->mimeData();
    bool offersImage = data->hasImage();
    for (const QUrl& url : data->urls()) {
        if (!offersImage && url.isLocalFile())
            offersImage = !QImageReader::imageFormat(url.toLocalFile()).isEmpty();
    }
    if (offersImage)
        event->acceptProposedAction();
}

void ZRImageWell::dropEvent(QDropEvent* event)
{
    const QImage image = imageFromMimeData(event->mimeData());
    if (image.isNull())
        return;
    // The drop is accepted only once an image was really read; a file that looked right on
    // entering may still fail to decode.
    event->acceptProposedAction();
    takeImage(image);
}
