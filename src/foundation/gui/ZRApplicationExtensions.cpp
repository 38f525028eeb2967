/*
 * Paints two count badges and a progress bar over the application's icon, and sends the same state
 * to the desktop launcher. One process-wide record holds the last drawn values and the plain icon.
 * A call first compares its input with that record and stops when nothing visible changed.
 * Otherwise it stores the new values, then either restores the plain icon or composes a fresh
 * image from it.
 */
#include "foundation/gui/ZRApplicationExtensions.h"

#include "foundation/gui/ZRFontExtensions.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "platform/ZRLauncherEntry.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <cmath>
#include <optional>

namespace {

// What was drawn last, kept for the life of the process.
struct DockIconMemory {
    int upperCount = 0;
    int lowerCount = 0;
    // Lies outside the range of real fractions, so even a first call with 0, 0 and 0.0 differs
    // from the record and sets the icon.
    double fraction = -1;
    // Taken once, before the first badged icon is set. Reading the window icon later would give a
    // badged one, and new badges would be painted over old ones.
    std::optional<QIcon> plainIcon;
    std::optional<ZRTextAttributes> badgeAttributes;
};

DockIconMemory& memory()
{
    static DockIconMemory remembered;
    return remembered;
}

QSize iconSize(const QIcon& icon)
{
    QSize largest;
    for (const QSize& size : icon.availableSizes()) {
        if (size.width() * size.height() > largest.width() * largest.height())
            largest = size;
    }
    // An icon may list no sizes, for instance when it is drawn by an engine that scales freely;
    // 128 by 128 is used then.
    return largest.isValid() && !largest.isEmpty() ? largest : QSize(128, 128);
}

QImage badgedImage(const QIcon& plainIcon, int upperCount, int lowerCount, double fraction)
{
    const QSize size = iconSize(plainIcon);
    const int W = size.width();
    const int H = size.height();
    DockIconMemory& remembered = memory();
    // The font depends on the icon's height, which stays the same because the plain icon is kept,
    // so the attributes are built once.
    if (!remembered.badgeAttributes) {
        ZRTextAttributes attributes;
        attributes.font = ZRBoldSystemFontOfSize(std::floor(H / 4.5));
        attributes.alignment = Qt::AlignHCenter;
        attributes.truncation = Qt::ElideMiddle;
        remembered.badgeAttributes = attributes;
    }

    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon is lifted to leave room for the bar below it.
    painter.drawPixmap(0, -int(std::floor(H / 11.0)), plainIcon.pixmap(size));

    const QColor badgeColor = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QRectF whole(0, 0, W, H);
    const qreal radius = std::floor(H / 13.0);
    const qreal padding = std::floor(H / 10.0);
    // Upper badge in the top-right corner, lower badge floor(H / 5.5) above the bottom.
    if (upperCount > 0)
        drawAsBezelTextInRect(painter, QString::number(upperCount), whole, &*remembered.badgeAttributes,
            QColor(Qt::white), badgeColor, 0, 0, 0, 0, 0, radius, padding, false, true);
    if (lowerCount > 0)
        drawAsBezelTextInRect(painter, QString::number(lowerCount), whole, &*remembered.badgeAttributes,
            QColor(Qt::white), badgeColor, 0, 0, 0, 0, std::floor(H / 5.5), radius, padding, false, false);

    // For a height and width of 128, b is 12: the bar starts at (12, 116), is 104 wide and 12
    // high, and ends at the image's lower edge.
    const qreal b = std::floor(H * 0.1);
    const QRectF bar(b, H - b, W - 2 * b, b);
    QPainterPath barPath;
    barPath.addRoundedRect(bar, b / 2, b / 2);
    painter.fillPath(barPath, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f));
    if (fraction > 0) {
        painter.save();
        // Clipping the full bar shape keeps its rounded left end at small fractions. With a bar
        // width of 104, a fraction of 0.5 fills 52; fractions above 1 fill the whole bar.
        painter.setClipRect(QRectF(bar.x(), bar.y(), std::floor(bar.width() * std::min(fraction, 1.0)), bar.height()));
        painter.fillPath(barPath, Qt::white);
        painter.restore();
    }
    painter.end();
    return image;
}

} // namespace

bool updateApplicationImageWithTopCount(int topCount, int bottomCount, double fraction, bool forceUpdate)
{
    const bool swap = ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Swap Dock Counters"));
    const int upperCount = swap ? bottomCount : topCount;
    const int lowerCount = swap ? topCount : bottomCount;

    DockIconMemory& remembered = memory();
    // The counts are compared after the swap, so changing the default also causes a redraw when
    // the two counts differ. Fractions 0.425 and 0.431 give 42 and 43 and redraw; 0.421 and 0.425
    // do not.
    if (!forceUpdate && upperCount == remembered.upperCount && lowerCount == remembered.lowerCount
        && std::floor(fraction * 100) == std::floor(remembered.fraction * 100))
        return false;
    remembered.upperCount = upperCount;
    remembered.lowerCount = lowerCount;
    remembered.fraction = fraction;
    if (!remembered.plainIcon)
        remembered.plainIcon = QApplication::windowIcon();

    if (upperCount < 1 && lowerCount < 1) {
        QApplication::setWindowIcon(*remembered.plainIcon);
        ZRLauncherEntry::update(0, false, 0, false);
        return true;
    }
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(badgedImage(*remembered.plainIcon, upperCount, lowerCount, fraction))));
    const int launcherCount = upperCount > 0 ? upperCount : lowerCount;
    ZRLauncherEntry::update(launcherCount, launcherCount > 0, fraction, true);
    return true;
}
