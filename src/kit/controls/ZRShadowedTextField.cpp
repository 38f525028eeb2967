/*
 * Paints a drawing with a shadow by rendering it into an off-screen layer, deriving the shadow
 * from that layer and placing the result back on the target. A tag selects one of four shared
 * shadows or none, and without one the drawing goes directly to the target painter. paintEvent
 * joins the two by handing drawText to drawWithShadow as a callback; the static method takes other
 * drawings in the same way.
 */
#include "kit/controls/ZRShadowedTextField.h"

#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {
ZRShadow makeShadow(qreal offsetY, const QColor& color)
{
    ZRShadow shadow;
    shadow.offset = QPointF(0, offsetY);
    shadow.blurRadius = 1;
    shadow.color = color;
    return shadow;
}
} // namespace

ZRShadowedTextField::ZRShadowedTextField(QWidget* parent)
    : QLabel(parent)
{
}

ZRShadowedTextField::ZRShadowedTextField(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

void ZRShadowedTextField::setTag(int tag)
{
    if (m_tag == tag)
        return;
    m_tag = tag;
    update();
}

const ZRShadow& ZRShadowedTextField::topBlackShadow()
{
    static const ZRShadow shadow = makeShadow(-1, Qt::black);
    return shadow;
}

const ZRShadow& ZRShadowedTextField::bottomBlackShadow()
{
    static const ZRShadow shadow = makeShadow(1, Qt::black);
    return shadow;
}

const ZRShadow& ZRShadowedTextField::topWhiteShadow()
{
    static const ZRShadow shadow = makeShadow(-1, QColor::fromRgbF(1, 1, 1, 0.6));
    return shadow;
}

const ZRShadow& ZRShadowedTextField::bottomWhiteShadow()
{
    static const ZRShadow shadow = makeShadow(1, QColor::fromRgbF(1, 1, 1, 0.6));
    return shadow;
}

// The pointers lead to function-local statics, so they stay valid after the call and must not be
// deleted. The tag's sign gives the side, positive below and negative above, but the number alone
// does not give the colour: 1 is white, -1 black.
const ZRShadow* ZRShadowedTextField::shadowForTag(int tag)
{
    switch (tag) {
    case -1:
        return &topBlackShadow();
    case 2:
        return &bottomBlackShadow();
    case -2:
        return &topWhiteShadow();
    case 1:
        return &bottomWhiteShadow();
    default:
        return nullptr;
    }
}

void ZRShadowedTextField::drawWithShadow(
    QPainter& painter, const QRect& bounds, const ZRShadow* shadow, const std::function<void(QPainter&)>& draw)
{
    // Empty bounds take the direct way too, since an image without pixels cannot be painted on.
    if (!shadow || bounds.isEmpty()) {
        draw(painter);
        return;
    }
    // The drawing goes into a transparent layer first, so the shadow falls under
    // all of it, as one shape.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The layer is sized in device pixels: bounds of 100 x 20 at ratio 2 give 200 x 40, still
    // addressed as 100 x 20 points once the ratio is set.
    QImage layer(bounds.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        // Lets the callback use the same coordinates with and without a layer: with bounds at (10,
        // 5), a point at (12, 5) lands on (2, 0).
        layerPainter.translate(-bounds.topLeft());
        draw(layerPainter);
    }
    const QImage shadowed = imageWithShadow(layer, *shadow);
    // imageWithShadow grows the picture by the blur on every side and puts the
    // drawing at (blur - offset); this puts the drawing back on the bounds.
    const qreal blur = std::max<qreal>(shadow->blurRadius, 0.0);
    // For bounds at (0, 0), offset (0, 1) and blur 1 the picture goes to (-1, 0); the drawing lies
    // at (1, 0) inside it and so returns to (0, 0).
    painter.drawImage(QPointF(bounds.x() + shadow->offset.x() - blur, bounds.y() + shadow->offset.y() - blur), shadowed);
}

void ZRShadowedTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawWithShadow(painter, rect(), shadowForTag(m_tag), [this](QPainter& p) { drawText(p); });
}

void ZRShadowedTextField::drawText(QPainter& painter)
{
    QRect area = contentsRect();
    const int m = margin();
    area.adjust(m, m, -m, -m);
    // Swaps left and right alignment in a right-to-left layout.
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()));
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    // A painter on the shadow layer does not start with the label's font, so it is set here.
    painter.setFont(font());
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), text(), foregroundRole());
}
