/*
 * Paints a coloured disk with a shaded, shadowed glyph on it, and wraps that drawing as an icon.
 * ZRDrawDiskIcon() does the painting: it fills the disk, has glyphLayer() build the glyph
 * offscreen, derives the shadow from that finished layer, and puts the shadow down before the
 * glyph. The icon engine stores a name and colours and calls the same function at whatever size is
 * asked for. Offscreen images carry the target's pixel ratio, so they are sized in pixels but
 * drawn on in points.
 */
#include "kit/updating/ZRDiskIcon.h"

#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "platform/ZRResources.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {
// The glyph layer: the template's shape in the glyph colour, the border colour
// along its outer parts, shaded towards the bottom.
QImage glyphLayer(const QString& templateImageName, const QSize& size, const QRectF& glyphRect,
    const QColor& borderColor, const QColor& glyphColor, qreal devicePixelRatio)
{
    // The glyph needs a transparent layer of its own because the modes below work on existing
    // coverage; straight on the target they would affect the disk too.
    QImage layer(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    // Icons scale down but not up when painted: the largest form is stretched over
    // the rectangle, as a template image is drawn into it.
    const QIcon templateImage = ZRTemplateImageNamed(templateImageName);
    const QSize wanted = (glyphRect.size() * devicePixelRatio).toSize();
    // Ends up at least as large as each listed size and the wanted one: with 24 wanted and forms
    // of 16 and 32, it asks for 32.
    QSize available = templateImage.actualSize(wanted);
    for (const QSize& size : templateImage.availableSizes())
        available = available.expandedTo(size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(glyphRect.toRect(), templateImage.pixmap(available.expandedTo(wanted)));
    // SourceIn keeps the template's coverage and replaces its colour, so the template's own
    // colours do not matter.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(glyphRect, glyphColor.isValid() ? glyphColor : QColor(Qt::white));
    if (borderColor.isValid()) {
        // Still under SourceIn, so the ring colours the glyph where they meet and adds nothing
        // outside it. Half of the 4-point pen falls inside the ellipse.
        painter.setPen(QPen(borderColor, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(glyphRect);
    }
    // SourceAtop darkens the glyph without changing its coverage, so the gradient does not show
    // around it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QLinearGradient shade(glyphRect.topLeft(), glyphRect.bottomLeft());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, ZRDrawFlatUserInterface() ? 0.1 : 0.15));
    painter.fillRect(glyphRect, shade);
    return layer;
}

// The layer's shape in black, blurred by the radius.
QImage shadowOf(const QImage& layer, qreal blurRadius, qreal alpha)
{
    QImage shadow(layer.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(layer.devicePixelRatio());
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
    // The blur is a stack of shifted copies, one device pixel apart. A radius of 2 at ratio 2
    // gives 4 steps each way, so 9 x 9 = 81 copies; the cost grows with the square of the radius.
    const int steps = std::max(1, int(std::ceil(blurRadius * layer.devicePixelRatio())));
    const qreal weight = 1.0 / ((2 * steps + 1) * (2 * steps + 1));
    // Each copy is faint, 2.5 / 81 or about 0.03 in that case. The factor makes the sum denser
    // than a plain average.
    painter.setOpacity(std::min(1.0, weight * 2.5));
    for (int dx = -steps; dx <= steps; ++dx) {
        for (int dy = -steps; dy <= steps; ++dy)
            painter.drawImage(QPointF(dx, dy) / layer.devicePixelRatio(), layer);
    }
    painter.setOpacity(1);
    // Turns the stacked colours black and scales their coverage by alpha, whatever colours the
    // layer had.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), layer.deviceIndependentSize()), QColor::fromRgbF(0, 0, 0, alpha));
    return shadow;
}

class DiskIconEngine : public QIconEngine {
public:
    DiskIconEngine(QString name, QColor disk, QColor border, QColor glyph)
        : m_name(std::move(name)), m_disk(disk), m_border(border), m_glyph(glyph)
    {
    }
    // Mode and state are ignored, so a disabled or selected icon looks like the normal one.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        ZRDrawDiskIcon(painter, m_name, m_disk, rect, m_border, m_glyph);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The size counts as pixels here: the image keeps a ratio of 1, and the drawing code reads
        // that ratio from its device.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return QPixmap::fromImage(image);
    }
    QIconEngine* clone() const override { return new DiskIconEngine(m_name, m_disk, m_border, m_glyph); }

private:
    QString m_name;
    QColor m_disk;
    QColor m_border;
    QColor m_glyph;
};
} // namespace

QIcon ZRTemplateImageNamed(const QString& name)
{
    // An SVG is preferred to a PNG of the same name.
    for (const char* type : {"svg", "png"}) {
        const QString path = ZRPathForResource(name, QString::fromLatin1(type));
        if (!path.isEmpty())
            return QIcon(path);
    }
    // The platform's free-standing refresh arrows are ours here.
    if (name == QLatin1String("NSRefreshFreestandingTemplate"))
        return ZRTemplateImageNamed(QStringLiteral("ZRRefreshTemplate"));
    // The last resort is the icon theme, and the style's reload icon when the theme lacks the
    // name.
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(QStyle::SP_BrowserReload));
}

void ZRDrawDiskIcon(QPainter* painter, const QString& templateImageName, const QColor& diskColor, const QRectF& rect,
    const QColor& borderColor, const QColor& glyphColor)
{
    if (!painter || rect.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // At a height of 32 the inset is floor(2.56) = 2, leaving r 28 high and the disk 26. The glyph
    // inset is then 5.6, which leaves a glyph 16.8 high.
    const qreal inset = std::floor(0.08 * rect.height());
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    // Template images here are square icons without the platform's margins: the
    // glyph keeps a fifth of the disk free on each side.
    const qreal glyphInset = 0.2 * r.height();
    painter->setPen(Qt::NoPen);
    painter->setBrush(diskColor.isValid() ? diskColor : QColor::fromRgbF(0.2, 0.4, 1.0, 1.0));
    painter->drawEllipse(r.adjusted(1, 1, -1, -1));

    // The glyph with its shadow, which falls once under the finished glyph.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The extra point makes up for a size that was rounded down, so the right and lower edges are
    // not cut off.
    const QSize layerSize = rect.size().toSize() + QSize(1, 1);
    // Moved into the layer's own coordinates, whose origin is the rectangle's corner; drawing the
    // layer at that corner below undoes the shift.
    const QRectF glyphRect = r.adjusted(glyphInset, glyphInset, -glyphInset, -glyphInset).translated(-rect.topLeft());
    const QImage layer = glyphLayer(templateImageName, layerSize, glyphRect, borderColor, glyphColor, ratio);
    const bool flat = ZRDrawFlatUserInterface();
    // The flat look gets a tighter and fainter shadow. It is made from the finished layer but has
    // to be drawn before it.
    const QImage shadow = shadowOf(layer, flat ? 1.0 : 2.0, flat ? 0.4 : 0.6);
    // Qt's y grows downwards: the shadow's offset of half a point down.
    painter->drawImage(rect.topLeft() + QPointF(0, 0.5), shadow);
    painter->drawImage(rect.topLeft(), layer);
    painter->restore();
}

QIcon ZRDiskIconWithTemplateImage(
    const QString& templateImageName, const QColor& diskColor, const QColor& borderColor, const QColor& glyphColor)
{
    // QIcon takes ownership of the engine. Nothing is drawn until the icon is painted or a pixmap
    // is requested.
    return QIcon(new DiskIconEngine(templateImageName, diskColor, borderColor, glyphColor));
}
