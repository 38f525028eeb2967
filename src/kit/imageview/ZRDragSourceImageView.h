#pragma once

#include <QImage>
#include <QPointF>
#include <QUrl>
#include <QWidget>

#include <functional>

class QMimeData;

// An image view whose image the user can drag out of the application as a PNG
// file, or save through a save panel. While dragging, a half-transparent copy of
// the image, at most 600 points on its longer side, follows the pointer. Without
// an image it shows a light grey field with a dashed placeholder outline.
//
// Qt has no promised files, so the drag carries the file itself: the PNG is
// written into a temporary folder of the process when the drag starts and is
// offered as a file URL. File names come from the image's name through the
// clean-name rule, and no file is ever replaced: a taken name gets the first free
// numbered variant.
//
// Drags to other views of this application are refused
// (draggingSourceOperationMaskForLocal): a drop target of ours that finds a view
// of this class as the drag's source asks it.
class ZRDragSourceImageView : public QWidget {
    Q_OBJECT
public:
    explicit ZRDragSourceImageView(QWidget* parent = nullptr);
    ~ZRDragSourceImageView() override;

    QImage image() const { return m_image; }
    // Drops the drag copy, then shows the image.
    virtual void setImage(const QImage& image);

    // The drag copy, made on first use: half opaque, its longer side at most 600.
    QImage dragImage();
    // Forgets the drag copy; images are values here, so "later" and "at once"
    // both forget it now.
    void releaseDragImageToAutoreleasePool(bool later);

    // Where the drag copy starts, in the view's coordinates, for a press at the
    // location: the bounds, or for a view wider than the copy a rect of the copy's
    // size that keeps the pointer at the same relative place.
    QRectF draggingSourceRectForEvent(const QPointF& location);
    // Copying to other applications; nothing inside this one.
    Qt::DropActions draggingSourceOperationMaskForLocal(bool isLocal) const;

    // The image's name made safe for a file name; "(Untitled)" when that is empty.
    QString fileName() const;
    // Writes the image as a PNG file into the folder, or where the save panel
    // says without a folder; hands out the file name written. False without an
    // image, when the panel is cancelled, or when writing fails.
    bool saveImageAsPNGToDirectory(const QString& folder, QString* fileName = nullptr);
    // The save panel's action.
    void save(QObject* sender);
    // Writes the PNG into the destination folder and answers the file's name; a
    // failure beeps and answers nothing, a destination that is no folder answers
    // nothing.
    QStringList namesOfPromisedFilesDroppedAtDestination(const QUrl& destination);

    // What a drag carries: the image written as a PNG file into a new temporary
    // folder (removed when the process ends), offered as its file URL; null
    // without an image or when the file cannot be written. The caller owns it.
    QMimeData* dragMimeData();

    // The save panel: the path the user chose for the suggested name, or empty
    // when cancelled. The default asks with a file dialog; tests replace it.
    using SavePanel = std::function<QString(QWidget* parent, const QString& suggestedName)>;
    static void setSavePanel(SavePanel panel);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Starts the drag of the image's PNG file for a press at the location.
    void startDrag(const QPointF& pressLocation);

private:
    QImage m_image;
    QImage m_dragImage;
    QPointF m_pressLocation;
    bool m_pressed = false;
};
