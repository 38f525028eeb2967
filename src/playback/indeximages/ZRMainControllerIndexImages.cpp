/*
 * Finds the movie for the index-image panel, gets its sheet and fits the panel around it.
 * showIndexImage first asks the movie for a sheet that needs no long build and starts one, under a
 * progress sheet, only when that gives nothing. The build calls back into continueWithIndex, which
 * runs the event loop and answers with the flag that the Cancel button sets. The panel and its
 * view are outlets set through setIndexImageOutlet, so loadIndexImagePanel has to succeed before
 * showIndexImage touches them.
 */
#include "playback/indeximages/ZRMainControllerIndexImages.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {
// The downcast holds only while the facet is a base of the one ZRMainController object; its
// protected constructor prevents a free-standing one.
ZRMainController& controllerOf(ZRMainControllerIndexImages* facet) { return static_cast<ZRMainController&>(*facet); }

constexpr int kMinimumPanelHeight = 100;
} // namespace

bool ZRMainControllerIndexImages::setIndexImageOutlet(const QString& name, QObject* object)
{
    if (name == QLatin1String("indexImagePanel")) {
        auto* panel = qobject_cast<QWidget*>(object);
        m_indexImagePanel = panel;
        return panel != nullptr;
    }
    if (name == QLatin1String("indexImageWell")) {
        auto* view = qobject_cast<ZRIndexImageView*>(object);
        // An object of the wrong type clears the outlet and answers false.
        m_indexImageWell = view;
        return view != nullptr;
    }
    return false;
}

bool ZRMainControllerIndexImages::loadIndexImagePanel()
{
    // The outlets are guarded pointers: if the panel or the view has been destroyed, they read
    // null and the interface file is loaded again.
    if (m_indexImagePanel && m_indexImageWell)
        return true;
    return ZRInterfaceFile::loadNibNamed(QStringLiteral("IndexImage"), &controllerOf(this)) && m_indexImagePanel
        && m_indexImageWell;
}

void ZRMainControllerIndexImages::showIndexImage(QObject* sender)
{
    if (!loadIndexImagePanel())
        return;
    ZRIndexImageView* view = m_indexImageWell;
    auto* item = qobject_cast<QAction*>(sender);
    const ZRValue represented = item ? representedObject(item) : ZRValue();
    // The view as sender means a rebuild, which keeps the movie the panel already has.
    if (sender != view) {
        ZRValue movie = represented;
        // Without a represented movie, the one movie such items apply to.
        if (!movie.objectAs<ZRMovieRepresentationPrototype>()) {
            const ZRArray movies = controllerOf(this).actionMovieRepresentations();
            // With no movie or several there is no clear choice, so the check below beeps.
            if (movies.count() == 1)
                movie = movies.objectAtIndex(0);
        }
        if (!movie.objectAs<ZRMovieRepresentationPrototype>()) {
            QApplication::beep();
            return;
        }
        view->setMovieRepresentation(movie);
    }
    const auto movie = view->movieRepresentation().objectAs<ZRMovieRepresentationPrototype>();
    // A movie that cannot play: one known to fail or whose file is missing.
    if (!movie || movie->isLemon() || movie->isMissing() || movie->path().isEmpty()) {
        QApplication::beep();
        return;
    }
    m_indexImagePanel->setWindowTitle(ZRLocalizedString("Index Image: %1").arg(movie->displayName()));

    // A sheet for these settings, or one re-composed from the kept frames.
    QImage image = movie->indexImageInstanceOnly(true, nullptr);
    if (!image.isNull()) {
        showIndexImageInPanel(image);
        return;
    }
    view->setImage(QImage());
    // Shown empty before the build, since the progress sheet is attached to this panel.
    m_indexImagePanel->show();
    m_indexImagePanel->raise();
    ZRMainController& controller = controllerOf(this);
    controller.showProgressSheetWithStatus(ZRLocalizedString("Preparing movie..."), false, m_indexImagePanel, true);
    // Reset for each build, or an earlier cancel would stop this one at its first callback.
    m_indexImageCancelled = false;
    QMetaObject::Connection cancel;
    // Connected for this build only and disconnected after it; otherwise every build would leave
    // one more handler on the button.
    if (QPushButton* button = controller.progressCancelButton())
        cancel = QObject::connect(button, &QPushButton::clicked, &controller, [this] { m_indexImageCancelled = true; });
    // Returns only when the build is over; meanwhile continueWithIndex keeps the window alive and
    // lets the cancel click in.
    image = movie->indexImageInstanceOnly(false, &controller);
    QObject::disconnect(cancel);
    controller.hideProgressSheetIfVisible();
    if (image.isNull()) {
        m_indexImagePanel->close();
        QApplication::beep();
        return;
    }
    showIndexImageInPanel(image);
}

void ZRMainControllerIndexImages::showIndexImageInPanel(const QImage& image)
{
    m_indexImageWell->setImage(image);
    m_indexImagePanel->setGeometry(windowFrameForIndexImageSize(image.size()));
    m_indexImagePanel->show();
    m_indexImagePanel->raise();
    m_indexImagePanel->activateWindow();
}

bool ZRMainControllerIndexImages::continueWithIndex(int index, int count)
{
    ZRMainController& controller = controllerOf(this);
    // An index of 0 leaves text and bar as they are, but events still run and a cancel is still
    // answered.
    if (index > 0) {
        if (QLabel* text = controller.progressText())
            text->setText(ZRLocalizedString("Processing frame %1 of %2").arg(index).arg(count));
        if (QProgressBar* bar = controller.progressBar())
            bar->setValue((index * 100 + 100) / (count + 1));
    }
    // The progress shows, and a click on Cancel arrives, between frames.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !m_indexImageCancelled;
}

QRect ZRMainControllerIndexImages::windowFrameForIndexImageSize(const QSize& size)
{
    if (!m_indexImagePanel || !m_indexImageWell || size.isEmpty())
        return m_indexImagePanel ? m_indexImagePanel->geometry() : QRect();
    // The part of the panel's height that the view does not take. It stays fixed while the sheet
    // is scaled, so it is left out of the proportions below.
    const int chrome = m_indexImagePanel->height() - m_indexImageWell->height();
    QScreen* screen = m_indexImagePanel->screen() ? m_indexImagePanel->screen() : QGuiApplication::primaryScreen();
    // Without a screen the sheet's own size serves as the visible area, so nothing is scaled.
    const QRect visible = screen ? screen->availableGeometry() : QRect(0, 0, size.width(), size.height() + chrome);
    qint64 width = size.width();
    qint64 height = qint64(size.height()) + chrome;
    // Width is fitted first, then height, each keeping the sheet's proportions. On a 1000 by 800
    // area with 50 of chrome, a 2000 by 1000 sheet gives 1000 by 550; a 600 by 1500 sheet gives
    // 300 by 800.
    if (width > visible.width()) {
        height = chrome + qint64(std::floor(double(size.height()) * visible.width() / size.width()));
        width = visible.width();
    }
    if (height > visible.height()) {
        width = qint64(std::floor(double(visible.height() - chrome) * width / double(height - chrome)));
        height = visible.height();
    }
    // The minimums come last and win over the proportions, so a very narrow sheet gets a wider
    // panel.
    width = std::max<qint64>(width, m_indexImagePanel->minimumWidth());
    height = std::max<qint64>(height, kMinimumPanelHeight);
    // The visible area's origin is added because it need not be 0, as on a second screen.
    const int x = visible.x() + int(std::floor((visible.width() - width) / 2.0));
    const int y = visible.y() + int(std::floor((visible.height() - height) / 2.0));
    return QRect(x, y, int(width), int(height));
}
