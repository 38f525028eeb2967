/*
 * Shows an image scaled to fit and turns a mouse drag on it into a PNG file for other
 * applications. A press stores its location, and a move far enough from it starts the drag, which
 * first writes the file and then builds the half-transparent copy shown under the pointer. Saving
 * through the panel and writing for a drag share one routine, and an empty folder name is what
 * selects the panel. The drag copy is cached between calls and has to be dropped whenever the
 * image changes.
 */
#include "kit/imageview/ZRDragSourceImageView.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/images/ZRImageExtensions.h"
#include "platform/ZRLocalizedString.h"

#include <QApplication>
#include <QDrag>
#include <QFileDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {
constexpr double kMaximumDragSide = 600;

QString askWithFileDialog(QWidget* parent, const QString& suggestedName)
{
    QFileDialog dialog(parent, ZRLocalizedString("Save File"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(ZRLocalizedString("PNG image (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// One panel function serves all views of the process, so replacing it changes saving everywhere.
ZRDragSourceImageView::SavePanel& savePanel()
{
    static ZRDragSourceImageView::SavePanel panel = askWithFileDialog;
    return panel;
}

// The folder the dragged files are written to; removed when the process ends.
QString dragFolder()
{
    static QTemporaryDir folder;
    static int drags = 0;
    if (!folder.isValid())
        return {};
    // A folder of its own per drag, so each file keeps its plain name.
    const QString path = folder.filePath(QString::number(++drags));
    // An empty result tells dragMimeData that there is nowhere to write, and the drag does not
    // start.
    return QDir().mkpath(path) ? path : QString();
}
} // namespace

ZRDragSourceImageView::ZRDragSourceImageView(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ZRDragSourceImageView::~ZRDragSourceImageView() = default;

void ZRDragSourceImageView::setSavePanel(SavePanel panel)
{
    // An empty function brings the file dialog back, so the stored panel can be called without a
    // check.
    savePanel() = panel ? std::move(panel) : SavePanel(askWithFileDialog);
}

void ZRDragSourceImageView::setImage(const QImage& image)
{
    // dragImage hands out a cached copy as long as there is one, so without this the next drag
    // would show the old image.
    releaseDragImageToAutoreleasePool(false);
    m_image = image;
    update();
}

QImage ZRDragSourceImageView::dragImage()
{
    if (!m_dragImage.isNull() || m_image.isNull())
        return m_dragImage;
    QImage copy = imageWithAlpha(m_image, 0.5);
    const QSizeF size = copy.deviceIndependentSize();
    // The longer side becomes 600 and the other is rounded down: 1200 x 900 gives 600 x 450. A
    // square of 800 fails the first test and is caught by the second, giving 600 x 600.
    QSizeF target = size;
    if (size.width() > size.height() && size.width() > kMaximumDragSide)
        target = QSizeF(kMaximumDragSide, std::floor(size.height() * kMaximumDragSide / size.width()));
    else if (size.height() > kMaximumDragSide)
        target = QSizeF(std::floor(size.width() * kMaximumDragSide / size.height()), kMaximumDragSide);
    if (target != size) {
        // The target is in device-independent units but scaled() takes pixels. At a ratio of 2,
        // 600 x 450 needs 1200 x 900 pixels, and setting the ratio again makes the copy measure
        // 600 x 450.
        const qreal ratio = copy.devicePixelRatio();
        copy = copy.scaled((target * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        copy.setDevicePixelRatio(ratio);
    }
    m_dragImage = copy;
    return m_dragImage;
}

void ZRDragSourceImageView::releaseDragImageToAutoreleasePool(bool)
{
    m_dragImage = QImage();
}

QRectF ZRDragSourceImageView::draggingSourceRectForEvent(const QPointF& location)
{
    const QRectF bounds = rect();
    const QSizeF copy = dragImage().deviceIndependentSize();
    // Only the widths are compared, in whole units; a view no wider than the copy uses its full
    // bounds.
    if (!(std::floor(bounds.width()) > std::floor(copy.width())))
        return bounds;
    // In a view 800 wide with a copy 600 wide, a press at x 400 gives 400 - 300 = 100, so the
    // pointer sits in the middle of both.
    const double x = location.x() - std::floor(copy.width() * location.x() / bounds.width());
    const double y = location.y() - std::floor(copy.height() * location.y() / bounds.height());
    return QRectF(QPointF(x, y), copy);
}

Qt::DropActions ZRDragSourceImageView::draggingSourceOperationMaskForLocal(bool isLocal) const
{
    return isLocal ? Qt::IgnoreAction : Qt::CopyAction;
}

QString ZRDragSourceImageView::fileName() const
{
    const QString clean = cleanFileName(imageName(m_image));
    return clean.isEmpty() ? ZRLocalizedString("(Untitled)") : clean;
}

bool ZRDragSourceImageView::saveImageAsPNGToDirectory(const QString& folder, QString* writtenName)
{
    if (m_image.isNull())
        return false;
    QString path;
    if (!folder.isEmpty()) {
        // The name actually used may differ from the one suggested here, so the caller's name is
        // taken from the returned path below.
        path = writeToNewPNGFile(m_image, stringByAppendingPathComponent(folder, fileName() + QStringLiteral(".png")));
    } else {
        // The panel asks before it lets the user pick a file that exists.
        path = savePanel()(this, fileName() + QStringLiteral(".png"));
        if (path.isEmpty())
            return false;
        if (pathExtension(path).compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
            path += QStringLiteral(".png");
        if (!writeToPNGFile(m_image, path))
            path.clear();
    }
    if (path.isEmpty())
        return false;
    if (writtenName)
        *writtenName = lastPathComponent(path);
    return true;
}

void ZRDragSourceImageView::save(QObject*)
{
    saveImageAsPNGToDirectory(QString(), nullptr);
}

QStringList ZRDragSourceImageView::namesOfPromisedFilesDroppedAtDestination(const QUrl& destination)
{
    if (!destination.isLocalFile())
        return {};
    QString name;
    if (saveImageAsPNGToDirectory(destination.toLocalFile(), &name))
        return { name };
    QApplication::beep();
    return {};
}

QSize ZRDragSourceImageView::sizeHint() const
{
    // Device-independent size, so a high-resolution image does not ask for more room than it is
    // drawn in.
    return m_image.isNull() ? QSize(128, 128) : m_image.deviceIndependentSize().toSize();
}

void ZRDragSourceImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor background = QColor::fromRgbF(0.9, 0.9, 0.9);
    if (m_image.isNull()) {
        painter.fillRect(rect(), background);
        painter.setRenderHint(QPainter::Antialiasing);
        ZRDrawDummyInRect(painter, QRectF(rect()).adjusted(10, 10, -10, -10), QColor(Qt::gray));
        return;
    }
    painter.fillRect(event->rect(), background);
    // Scaled down proportionally when larger than the view, centred.
    const QSizeF size = m_image.deviceIndependentSize();
    // The 1.0 keeps small images from being enlarged. A 400 x 300 image in a 200 x 200 view gets
    // 0.5 and is drawn 200 x 150, 25 from the top.
    const double scale = std::min({ 1.0, width() / size.width(), height() / size.height() });
    const QSizeF drawn = size * scale;
    const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    drawFlippedInRect(painter, m_image, target, QRectF(), 1.0);
}

void ZRDragSourceImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_image.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Accepting the press keeps the following moves coming to this view rather than to its parent.
    event->accept();
    m_pressed = true;
    m_pressLocation = event->position();
}

void ZRDragSourceImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // Small movements within the platform's drag distance still count as a click; m_pressed stays
    // set, so a later move can start the drag.
    if ((event->position() - m_pressLocation).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag, because the drag takes over the mouse and the release may never
    // reach mouseReleaseEvent.
    m_pressed = false;
    startDrag(m_pressLocation);
}

void ZRDragSourceImageView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click without movement does nothing further.
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

QMimeData* ZRDragSourceImageView::dragMimeData()
{
    const QString folder = dragFolder();
    // An empty folder must not get as far as saveImageAsPNGToDirectory, which would take it as a
    // request for the save panel.
    const QStringList names = folder.isEmpty() ? QStringList() : namesOfPromisedFilesDroppedAtDestination(QUrl::fromLocalFile(folder));
    if (names.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(stringByAppendingPathComponent(folder, names.first())) });
    return data;
}

void ZRDragSourceImageView::startDrag(const QPointF& pressLocation)
{
    // The file is written before the QDrag is created, so a failure leaves nothing to undo.
    QMimeData* data = dragMimeData();
    if (!data)
        return;
    const QRectF source = draggingSourceRectForEvent(pressLocation);
    auto* drag = new QDrag(this);
    // Ownership of the data passes to the drag here.
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(dragImage()));
    // The press relative to the copy's corner: 400 - 100 = 300 in the example of
    // draggingSourceRectForEvent.
    drag->setHotSpot((pressLocation - source.topLeft()).toPoint());
    // Returns only when the drag has ended, so the copy can be released right after it.
    drag->exec(draggingSourceOperationMaskForLocal(false), Qt::CopyAction);
    releaseDragImageToAutoreleasePool(true);
}
