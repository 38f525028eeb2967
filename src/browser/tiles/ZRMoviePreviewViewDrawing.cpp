// What a movie tile draws, in order: the background, the picture (or the
// placeholder, the error text, the download status), the lock, the cover, the veil
// of a missing movie, the header with its menu button, stars and name, the duration
// bezel and the badges. Only images the item already holds are drawn.

#include "browser/tiles/ZRMoviePreviewView.h"

#include "app/ZRMainController.h"
#include "browser/ZRGroupView.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRColorExtensions.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZRImageResources.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "foundation/images/ZRImageExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovieView.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

#include <cmath>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Gives the header's menu symbol. It is built once, on the first call, and shared by every tile,
// so a later change of icon theme does not reach it. The first call needs a running
// QGuiApplication, because the theme icon passes through a QPixmap.
QImage actionTemplateImage()
{
    static const QImage image = [] {
        QIcon icon = QIcon::fromTheme(QStringLiteral("open-menu-symbolic"));
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("application-menu"));
        QImage made = icon.isNull() ? QImage() : icon.pixmap(QSize(24, 24)).toImage();
        if (made.isNull()) {
            // Three dots where the theme has no menu symbol.
            made = QImage(24, 24, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it has to be cleared before the dots are
            // painted.
            made.fill(Qt::transparent);
            QPainter painter(&made);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // Black serves only as a shape here: drawHeader hands the image to drawInRect together
            // with the colour to show. The dots sit at x = 5, 12 and 19 on the middle line of the
            // 24-pixel square.
            painter.setBrush(Qt::black);
            for (int dot = 0; dot < 3; ++dot)
                painter.drawEllipse(QPointF(5 + dot * 7, 12), 2.2, 2.2);
        }
        return made;
    }();
    return image;
}

// Tells whether the movie is the one the main controller holds as current. Both sides are
// unwrapped with unproxiedSelf before their identities are compared, so a proxy and the item
// behind it count as the same movie. Without a controller or a current movie the answer is false.
bool isCurrentMovie(ZRMovieRepresentationPrototype& movie)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return false;
    const auto current = ZRLibraryItemFromValue(controller->currentMovieRepresentation());
    return current && ZRLibraryItemIdentity(current->unproxiedSelf()) == ZRLibraryItemIdentity(movie.unproxiedSelf());
}

// What one drawing pass knows of the tile and its item.
struct TileDrawingState {
    QRectF bounds;
    QRectF preview;  // the preview frame
    QRectF image;    // where the picture goes: the whole tile with hover-only headers
    double stage = 0;
    bool coverMode = false;
    bool missing = false;
    bool missingVolume = false;
    // Missing movies take one of two looks, never both: with "Preview Headers Reflect
    // Availability" the header shows the state (displayAsMissing), otherwise a veil covers the
    // picture (veilMissing).
    bool displayAsMissing = false;
    bool veilMissing = false;
    bool downloading = false;
    bool hoverOnly = false;
    bool headerHidden = false;
    bool hoverActive = false;
    // The badge stage moves the lock and the play or download badge only while this is set;
    // otherwise they are drawn at their resting look whatever the stage is.
    bool clickBadge = false;
    QString duration;
};

} // namespace

void ZRMoviePreviewView::drawDownloadStatusInRect(
    QPainter& painter, const QString& status, double fraction, const QRectF& preview)
{
    // With a progress capsule the text keeps the upper five sixths, so the two do not overlap. For
    // a picture 120 points high the text gets 100, the bar is 8, and the capsule lies between 104
    // and 112, one bar height above the lower edge.
    QRectF textRect = preview;
    if (fraction > 0.0001)
        textRect.setHeight(std::floor(preview.height() * 5 / 6));
    // Passed by address to the text drawing and then used for the capsule, so the capsule takes
    // whatever colour that call leaves here. The text therefore has to be drawn first.
    QColor color;
    scaleToFitAndDrawInRect(painter, status, textRect, nullptr, std::nullopt, &color, 0);
    if (fraction <= 0.0001)
        return;
    const double bar = std::max(6.0, std::floor(preview.height() / 15));
    QRectF outline(preview.x(), preview.y() + preview.height() - 2 * bar, preview.width(), bar);
    // Up to 15 points the outline is 1 point wide and is moved by half a point so that the stroke
    // falls on whole pixels; thicker bars get a 2-point outline and need no such shift.
    const bool thin = bar <= 15;
    outline = thin ? outline.adjusted(bar + 0.5, 0.5, -(bar + 0.5), -0.5) : outline.adjusted(bar, 0, -bar, 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ZRDrawIdenticalRadiiBezel(painter, outline, outline.height() / 2, thin ? 1.0 : 2.0, color, {}, QColor());
    const double filled = std::floor(fraction * outline.width());
    // The filled width is a whole number here, so the fill starts at 3 points; narrower slivers
    // are left out.
    if (filled - 0.5 > 1.9) {
        const double inset = thin ? 1.5 : 3.0;
        const QRectF inner = outline.adjusted(inset, inset, -inset, -inset);
        // The inner capsule is drawn at its full length and cut by the clip, so its left end stays
        // round while the progress edge is straight. A fraction above 1 only widens the clip; the
        // fill still ends with the capsule.
        painter.setClipRect(QRectF(outline.x(), outline.y(), filled - 0.5, outline.height()), Qt::IntersectClip);
        ZRDrawIdenticalRadiiBezel(painter, inner, inner.height() / 2, 0, QColor(), {}, color);
    }
    painter.restore();
}

namespace {
void drawLock(QPainter& painter, ZRMovieRepresentationPrototype& movie, const TileDrawingState& state)
{
    const QImage lock = ZRImageNamed(QStringLiteral("ZRDRMLock"));
    // With a custom poster the lock shrinks to a 15-point mark in the lower left corner and leaves
    // the picture undimmed, unless the default asks for the large lock.
    if (movie.hasCustomPosterImage() && !defaults().boolForKey(QStringLiteral("Previews Display Static Lock"))) {
        // The application icon of drawLocalBadges covers x = 8 to 24, so the lock moves to 27 when
        // there is one.
        const double x = movie.applicationPath().isEmpty() ? 8 : 27;
        const QRectF square(x, state.preview.bottom() - 24, 15, 15);
        // The shadow reaches beyond the lock, hence the rectangle grown by one point on each side.
        // Drawing the image twice makes the half-transparent shadow denser.
        const QImage shadowed = imageWithShadow(lock, ZRShadow { QPointF(0, 0), 1.0, QColor(Qt::black) });
        const QRectF grown = square.adjusted(-1, -1, 1, 1);
        drawAsSquareInRect(painter, shadowed, grown, QPainter::CompositionMode_SourceOver, 1.0, 380, 1.0);
        drawAsSquareInRect(painter, shadowed, grown, QPainter::CompositionMode_SourceOver, 1.0, 380, 1.0);
        return;
    }
    // The large lock gives way as the play badge comes in. At stage 0.5 the dimming falls from 0.4
    // to 0.2, the scale from 0.7 to 0.55 and the opacity from 0.55 to 0.275; at stage 1 both
    // dimming and lock are gone.
    const double t = state.clickBadge ? state.stage : 0;
    painter.fillRect(state.image, QColor::fromRgbF(0, 0, 0, 0.4 * (1 - t)));
    drawAsSquareInRect(painter, lock, state.image, QPainter::CompositionMode_SourceOver, 0.7 - 0.3 * t, 380, 0.55 * (1 - t));
}

void drawCover(QPainter& painter, ZRMovieRepresentationPrototype& movie, const TileDrawingState& state)
{
    const double alpha = ZRGroupView::coverOverlayAlpha();
    // In cover mode the overlay's alpha does not matter, since the cover is then drawn opaque over
    // the whole picture area. Otherwise an invisible overlay returns before any image is asked
    // for.
    if (!state.coverMode && alpha <= 0.01)
        return;
    const QImage cover = movie.coverImageInstanceOnly(true, state.missingVolume && state.veilMissing, false);
    if (cover.isNull())
        return;
    const QRectF& image = state.image;
    if (state.coverMode) {
        trimAndDrawFlippedInRect(painter, cover, image, false, 1.0);
        return;
    }
    // The overlay is as high as the picture and has a fixed shape of 1 to 1.4: a picture 140
    // points high gets a cover 100 wide.
    const double width = std::floor(image.height() / 1.4);
    // The position runs from 0 (left) to 1 (right) and snaps to both edges and to the middle when
    // close to them. In a picture 240 wide with a cover of 100, a position of 0.25 gives an offset
    // of 35, while 0.48 is taken as 0.5 and gives 70.
    const double position = ZRGroupView::coverOverlayPosition();
    double x;
    if (position < 0.05)
        x = image.x();
    else if (position > 0.95)
        x = image.right() - width;
    else
        x = image.x() + std::floor((image.width() - width) * (position > 0.47 && position < 0.53 ? 0.5 : position));
    trimAndDrawFlippedInRect(painter, cover, QRectF(x, image.y(), width, image.height()), true, alpha);
}

void drawLocalBadges(QPainter& painter, ZRMovieRepresentationPrototype& movie, const TileDrawingState& state)
{
    const double baseLine = state.preview.bottom() - 8;
    const QString application = movie.applicationPath();
    if (!application.isEmpty()) {
        const QImage icon = cachedIconFromPath(application);
        if (!icon.isNull())
            painter.drawImage(QRectF(8, baseLine - 16, 16, 16), icon);
    }
    const QImage overlay = ZRImageNamed(QStringLiteral("ZRPlayOverlay"));
    const bool current = isCurrentMovie(movie);
    const double s = state.stage;
    painter.save();
    // The current movie's overlay is scaled up to 1.55 and would spill over the header and the
    // neighbouring space without this clip.
    if (current)
        painter.setClipRect(state.image, Qt::IntersectClip);
    const auto square = [&](const QRectF& rect, double scaling, double opacity) {
        drawAsSquareInRect(painter, overlay, rect, QPainter::CompositionMode_SourceOver, scaling, 590, opacity);
    };
    // At rest only the current movie shows the overlay, large and faint. The stages that follow
    // all end at scale 0.7 in full opacity, so the last branch can take over without a visible
    // jump.
    if (!state.clickBadge || s <= 0.075) {
        if (current)
            square(state.image, 1.55, 0.2);
    } else if (s >= 0.925) {
        square(state.preview, 0.7, s);
    } else if (!current) {
        // Grows while fading in: a scale of about 0.47 at stage 0.5, and 0.7 at stage 1.
        square(state.preview, (s + 0.5) * 0.7 / 1.5, s);
    } else {
        // Starts from the faint overlay of the resting state and shrinks into the play badge: at
        // stage 0.5 the scale is 1.125 and the opacity 0.6.
        square(state.preview, 1.55 - 0.85 * s, 0.2 + 0.8 * s);
    }
    painter.restore();
}

void drawOnlineBadges(QPainter& painter, const TileDrawingState& state)
{
    const double baseLine = state.preview.bottom() - 8;
    const double s = state.stage;
    if (!state.clickBadge || s <= 0.075) {
        const QImage small = ZRImageNamed(QStringLiteral("ZRDownloadSmall"));
        painter.drawImage(QRectF(8, baseLine + 1 - 16, 16, 16), small);
        return;
    }
    painter.fillRect(state.preview, QColor::fromRgbF(0, 0, 0, 0.5 * s));
    // The same place and size as the small resting icon above, so the large badge appears to grow
    // out of it.
    const QRectF start(8, baseLine - 15, 16, 16);
    const QRectF target = state.preview.adjusted(10, 10, -10, -10);
    QRectF rect = target;
    if (s < 0.925) {
        // Each edge value moves in whole points. From a width of 16 to a target of 180, stage 0.5
        // gives 98. From stage 0.925 on the exact target is used instead.
        const auto step = [s](double from, double to) { return from + std::floor((to - from) * s); };
        rect = QRectF(step(start.x(), target.x()), step(start.y(), target.y()), step(start.width(), target.width()),
            step(start.height(), target.height()));
    }
    drawAsSquareInRect(painter, ZRImageNamed(QStringLiteral("ZRDownloadLarge")), rect,
        QPainter::CompositionMode_SourceOver, 1.0, 512, 1.0);
}
} // namespace

void ZRMoviePreviewView::drawContent(QPainter& painter, const QRectF& bounds)
{
    const auto shown = movie();
    // The background is painted before the movie is checked, so a tile without an item still
    // covers its area.
    painter.fillRect(bounds, ZRMovieView::borderColor());
    if (!shown)
        return;
    ZRMovieRepresentationPrototype& item = *shown;

    // 1. What the drawing depends on.
    item.loadImagesInBackgroundIfNecessary();
    TileDrawingState state;
    state.bounds = bounds;
    state.preview = previewFrameForBounds(bounds);
    state.stage = m_badgeAnimationStage;
    state.coverMode = defaults().integerForKey(QStringLiteral("Preview Mode (Current)")) >= 1;
    state.missing = item.isMissing();
    const bool reflect = state.missing && defaults().boolForKey(QStringLiteral("Preview Headers Reflect Availability"));
    state.missingVolume = state.missing && reflect && item.isMissingVolume();
    state.displayAsMissing = state.missing && reflect;
    state.veilMissing = state.missing && !reflect;
    state.downloading = item.isDownloading();
    // A downloading tile always keeps its header apart from the picture, so the image area equals
    // the preview frame in which the status is drawn.
    state.hoverOnly = !state.downloading && headersAreHoverOnly();
    // An open menu, a selection or a pointer over the header each bring a hover-only header back.
    state.headerHidden = state.hoverOnly && !displaysMenu() && !selected() && !m_isHoveringHeader;
    state.hoverActive = isHoverActive();
    state.clickBadge = state.hoverActive && canTriggerActionWithSingleClick();
    // Only the duration known without opening the movie.
    const double seconds = item.durationInstanceOnly(true);
    state.duration = durationText();
    state.image = state.hoverOnly ? bounds : state.preview;

    // 3. The picture.
    if (item.isBeingCrawled()) {
        drawDummyInRect(painter, state.image);
    } else {
        const QImage poster = item.posterImageInstanceOnly(true, false, state.missingVolume && state.veilMissing, false);
        const double opacity = state.downloading ? 0.2 : 1.0;
        if (!poster.isNull()) {
            // Such posters are drawn without regard to the two scaling defaults below. Of those,
            // "Cram Previews In" wins when both are set.
            if (imageName(poster).endsWith(QLatin1String("_ARD_"))) {
                // Kept upside down by legacy archives: turned upright once per image.
                if (poster.cacheKey() != m_uprightPosterSource.cacheKey()) {
                    // Keeping the source image beside the turned one holds its cache key, so the
                    // flip is repeated only when the item delivers another poster.
                    m_uprightPosterSource = poster;
                    m_uprightPoster = flippedImage(poster);
                }
                drawFlippedInRect(painter, m_uprightPoster, state.image, QRectF(), opacity);
            } else if (defaults().boolForKey(QStringLiteral("Cram Previews In"))) {
                drawFlippedInRect(painter, poster, state.image, QRectF(), opacity);
            } else if (defaults().boolForKey(QStringLiteral("Scale Previews To Fit"))) {
                fitAndDrawFlippedInRect(painter, poster, state.image, opacity);
            } else {
                trimAndDrawFlippedInRect(painter, poster, state.image, false, opacity);
            }
        }
        if (item.iTunesItem().boolForKey(QStringLiteral("Protected")))
            drawLock(painter, item, state);
        // The error text or placeholder needs both no poster and no download. A downloading tile
        // without a poster shows its status on the plain background.
        if (!state.downloading && poster.isNull()) {
            const QString message = errorMessage();
            if (!message.isEmpty())
                scaleToFitAndDrawInRect(painter, message, state.image);
            else
                drawDummyInRect(painter, state.image);
        } else if (state.downloading) {
            drawDownloadStatusInRect(painter, item.longDownloadStatus(), item.downloadFraction(), state.preview);
        }
    }

    // 4. The cover, 5. the veil of a missing movie.
    drawCover(painter, item, state);
    if (state.veilMissing) {
        // The veil lifts as the play badge comes in: 0.7 at rest, 0.35 at stage 0.5, nothing at
        // stage 1.
        const double alpha = state.hoverActive && state.stage > 0.075 ? 0.7 * (1 - state.stage) : 0.7;
        painter.fillRect(state.image, ZRMovieView::backgroundColorWithAlpha(alpha));
    }

    // 6. The header.
    double headerOpacity = selected() || !headersAreHoverOnly() ? 1.0 : 0.9;
    // A hidden header fades in with the badge while the pointer is on the tile, for example to
    // 0.45 at stage 0.5, and is skipped entirely at rest.
    if (state.headerHidden)
        headerOpacity = state.hoverActive && state.stage > 0.075 ? 0.9 * state.stage : 0;
    if (headerOpacity > 0.01)
        drawHeader(painter, bounds, state.displayAsMissing, state.hoverOnly, state.missingVolume || item.isMissingVolume(),
            headerOpacity);

    // 7. The duration bezel.
    if (!state.duration.isEmpty()) {
        // Left unset, these leave the colours to the bezel drawing. They are set only for
        // hover-only headers, where the header that would show the missing state may itself be
        // hidden.
        std::optional<QColor> textColor;
        std::optional<QColor> plateColor;
        if (state.displayAsMissing && state.hoverOnly) {
            if (item.isMissingVolume()) {
                textColor = QColor::fromRgbF(0, 0, 0, 0.7);
                plateColor = QColor::fromRgbF(1, 1, 1, 0.5);
            } else {
                textColor = errorColor();
                plateColor = QColor::fromRgbF(1, 1, 1, 0.8);
            }
        }
        const bool unwatched = showsUnwatchedMark();
        // Without a known duration and without the veil, the only text that gets here is the
        // crawler's ellipsis, which is shifted by 3 points; the "?" under a veil stays in place.
        const double yOffset = seconds <= 0 && !state.veilMissing ? -3 : 0;
        drawAsBezelTextInRect(painter, state.duration, state.image, nullptr, textColor, plateColor, unwatched ? -1 : 0,
            0, yOffset, 8, 8, -1, -1, false, false);
    }

    // 8., 9. The badges.
    if (item.isOnlineItem())
        drawOnlineBadges(painter, state);
    else
        drawLocalBadges(painter, item, state);
}

void ZRMoviePreviewView::drawHeader(
    QPainter& painter, const QRectF& bounds, bool displayAsMissing, bool hoverOnly, bool missingVolume, double opacity)
{
    const QRectF header = headerFrameForBounds(bounds);
    // Below full opacity the header is drawn whole into its own layer first.
    QImage layer;
    // Stays inactive when the header is drawn directly. It is declared after the layer so that it
    // is destroyed before the image it paints on.
    QPainter layerPainter;
    QPainter* target = &painter;
    // Drawing the parts one by one at reduced opacity would let the background show through the
    // button, stars and name; blending the finished layer once avoids that.
    if (opacity < 0.99) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The layer is sized in device pixels to stay sharp: a header of 200 by 22 at ratio 2
        // needs 400 by 44. The minimum of 1 by 1 keeps the image valid for the painter when the
        // header is empty.
        layer = QImage((header.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        layerPainter.begin(&layer);
        // Moves the header's corner to the layer's origin, so the code below can use tile
        // coordinates for either target.
        layerPainter.translate(-header.topLeft());
        target = &layerPainter;
    }
    const double stage = displaysMenu() || hoverOnly ? 0 : m_badgeAnimationStage;
    drawHeaderBackgroundInRect(*target, header, stage, displayAsMissing, displaysMenu());
    QRectF title = header;
    const QRectF button = contextMenuButtonFrameForBounds(bounds);
    if (!button.isEmpty()) {
        const QColor color = displayAsMissing ? QColor(Qt::darkGray) : QColor(Qt::white);
        drawInRect(*target, actionTemplateImage(), button.adjusted(3, 3, -3, -3), color,
            displaysMenu() || selected() ? 1.0 : 0.83);
        // The title rectangle starts as the whole header and gives up space first to the button,
        // then to the stars. Both frames are empty when their part is not shown, and the name then
        // keeps that room.
        title.setLeft(title.left() + 16);
    }
    const QRectF stars = ratingCellFrameForBounds(bounds);
    if (!stars.isEmpty() && m_ratingCell) {
        m_ratingCell->setTint(displayAsMissing ? ZRRatingCell::GrayTint
                : selected()                   ? ZRRatingCell::WhiteTint
                                               : ZRRatingCell::GoldenTint);
        // The cell is set anew from the item on every paint, so a changed rating shows with the
        // next repaint. A tile without a movie shows 0.
        m_ratingCell->setValue(movie() ? movie()->rating().intValue() : 0);
        m_ratingCell->setHighlighted(true);
        m_ratingCell->drawWithFrame(*target, stars);
        title.setRight(stars.left() - 4);
    }
    title.adjust(5, 0, -5, 0);
    // If the title area begins at 16 and the stars at 50, the name would have 21 to 41, just 20
    // points, and is left out.
    if (title.width() > 25) {
        QColor color;
        if (displayAsMissing)
            color = missingVolume ? QColor(Qt::darkGray) : errorColor();
        const double highlight = displaysMenu() || selected() || hoverOnly ? 1.0 : m_badgeAnimationStage;
        drawHeaderContentInRect(*target, title.translated(0, 4), color, highlight);
    }
    if (target != &painter) {
        // Painting on the layer has to end before the layer itself is drawn.
        layerPainter.end();
        painter.save();
        // Multiplied with the painter's own opacity, so a caller that draws the whole tile faded
        // keeps its effect.
        painter.setOpacity(painter.opacity() * opacity);
        painter.drawImage(header.topLeft(), layer);
        painter.restore();
    }
}

// The order decides: a crawled movie shows the ellipsis even when its duration is known, and a
// missing movie with a known duration shows that duration rather than "?".
QString ZRMoviePreviewView::durationText() const
{
    const auto shown = movie();
    if (!shown)
        return QString();
    // While the crawler looks at the movie, an ellipsis stands for what it finds.
    if (shown->isBeingCrawled())
        return QString(QChar(0x2026));
    const double seconds = shown->durationInstanceOnly(true);
    if (seconds > 0.1)
        return ZRDurationStringFromTimeInterval(seconds, false, false);
    const bool veilMissing = shown->isMissing()
        && !defaults().boolForKey(QStringLiteral("Preview Headers Reflect Availability"));
    return veilMissing ? QStringLiteral("?") : QString();
}

bool ZRMoviePreviewView::showsUnwatchedMark() const
{
    const auto shown = movie();
    // Any counter below 1 counts as unplayed, and a tile without a movie has no mark.
    return shown && shown->counter().intValue() < 1
        && !defaults().boolForKey(QStringLiteral("Hide Zero-Counter Indicators"));
}
