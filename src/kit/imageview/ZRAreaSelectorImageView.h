#pragma once

#include "kit/imageview/ZRDragSourceImageView.h"

// A drag-source image view that also holds an area of its image, as text: the
// rectangle's fractions of the image's width and height (ZRStringFromRect), with y
// measured from the image's bottom as stored values keep it; none for the whole
// image. A new image forgets the area. The view neither draws the area nor changes
// it on mouse events.
class ZRAreaSelectorImageView : public ZRDragSourceImageView {
    Q_OBJECT
public:
    using ZRDragSourceImageView::ZRDragSourceImageView;

    void setImage(const QImage& image) override;

    // In image pixels, y from the top: no image, the zero rect; no area, the whole
    // image.
    QRectF areaRect() const;
    // An area covering the whole image (or no image worth the name) is stored as
    // none.
    void setAreaRect(const QRectF& rect);

    QString areaDescription() const { return m_areaDescription; }
    void setAreaDescription(const QString& description) { m_areaDescription = description; }

private:
    QString m_areaDescription;
};
