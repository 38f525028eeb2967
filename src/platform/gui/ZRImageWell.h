#pragma once

#include <QFrame>
#include <QImage>

class QMimeData;

// An editable image view: it shows an image scaled to fit, takes an image that is
// dropped on it or pasted into it (image data, or the file of an image), copies its
// image, and is emptied by Delete, Backspace or Cut. Every change by the user emits
// imageChanged; setImage does not. The tag is the owner's note of the well's state.
class ZRImageWell : public QFrame {
    Q_OBJECT
public:
    explicit ZRImageWell(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The image that the data hold, or a null image.
    static QImage imageFromMimeData(const QMimeData* data);

    // The user's edits (what a drop, a paste or a key does).
    void pasteImage();
    void clearImage();

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void takeImage(const QImage& image);

    QImage m_image;
    int m_tag = 0;
};
