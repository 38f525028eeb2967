/*
 * Finds small icons for paths and extensions, hands paths to the file manager and the clipboard,
 * and moves items to the Trash with deletion as the fallback. An icon lookup tries one source
 * after another until an image comes out, and two separate static caches keep the results. The
 * fallback is steered by the caller's flags, by answers remembered in the user defaults and by the
 * alert runner and activator, which are process-wide and set from outside.
 */
#include "foundation/gui/ZRPathWorkspaceExtensions.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/gui/ZRAlertExtensions.h"
#include "platform/ZRFileManager.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

// Icons ---------------------------------------------------------------------------

namespace {
constexpr int kIconSize = 16;

QImage fitted(const QImage& image)
{
    if (image.isNull())
        return image;
    // Without this test scaled() would enlarge a smaller image. A larger one keeps its
    // proportions: 64 x 32 becomes 16 x 8.
    if (image.width() <= kIconSize && image.height() <= kIconSize)
        return image;
    return image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage imageOfIcon(const QIcon& icon)
{
    return icon.isNull() ? QImage() : fitted(icon.pixmap(kIconSize, kIconSize).toImage());
}

QIcon standardIcon(bool folder)
{
    QStyle* style = QApplication::style();
    return style ? style->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon) : QIcon();
}

QIcon iconOfMimeType(const QMimeType& type)
{
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

QImage ownPicture(const QString& path)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return QImage();
    // Setting the scaled size before read() lets the reader deliver a large picture already small:
    // 1600 x 1200 is read as 16 x 12. When the format reports no size up front, fitted() shrinks
    // the result instead.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kIconSize || size.height() > kIconSize))
        reader.setScaledSize(size.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio));
    return fitted(reader.read());
}
} // namespace

QImage iconFromPath(const QString& path)
{
    if (!fileExistsAtPath(path))
        return QImage();
    const QFileInfo info(path);
    // A file that is not a readable picture gives a null image here and falls through to the icon
    // of its kind; folders skip the attempt.
    if (info.isFile()) {
        const QImage picture = ownPicture(path);
        if (!picture.isNull())
            return picture;
    }
    QImage icon = imageOfIcon(QFileIconProvider().icon(info));
    if (icon.isNull())
        icon = imageOfIcon(iconOfMimeType(QMimeDatabase().mimeTypeForFile(info)));
    if (icon.isNull())
        icon = imageOfIcon(standardIcon(info.isDir()));
    return icon;
}

namespace {
// The process-wide caches of icons; null icons are kept only when asked to.
QImage cachedIcon(QHash<QString, QImage>& cache, const QString& key, const std::function<QImage()>& make, bool keepNull)
{
    // A stored null image counts as found, so with keepNull a lookup that gave nothing is not
    // repeated.
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QImage icon = make();
    if (keepNull || !icon.isNull())
        cache.insert(key, icon);
    return icon;
}
} // namespace

QImage cachedIconFromPath(const QString& path)
{
    static QHash<QString, QImage> cache;
    // Nulls are not kept, so a path with nothing at it now is looked up again once a file appears
    // there.
    return cachedIcon(cache, path, [&] { return iconFromPath(path); }, false);
}

QImage cachedIconFromExtension(const QString& extension)
{
    static QHash<QString, QImage> cache;
    return cachedIcon(cache, extension, [&] {
        // MatchExtension looks at the name alone, so the made-up file need not exist. The
        // extension comes without its dot: "png" is looked up as "file.png".
        const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
        const QImage icon = imageOfIcon(iconOfMimeType(type));
        return icon.isNull() ? imageOfIcon(standardIcon(false)) : icon;
    }, true);
}

// The file manager -------------------------------------------------------------

void showInFinder(const QString& path)
{
    if (!path.isEmpty())
        ZRFileManager::showItems({QUrl::fromLocalFile(path)});
}

void showContentInFinder(const QString& path)
{
    if (!path.isEmpty())
        ZRFileManager::showFolders({QUrl::fromLocalFile(path)});
}

// The clipboard -------------------------------------------------------------------

bool copyToPasteboardAsURL(const QString& path, bool asURL)
{
    // The clipboard needs a GUI application; with a plain QCoreApplication, or none, the cast
    // gives null.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    if (asURL)
        data->setUrls({QUrl::fromLocalFile(path)});
    data->setText(path);
    // The clipboard takes ownership of the data, so it is not deleted here.
    clipboard->setMimeData(data);
    return true;
}

// The Trash ----------------------------------------------------------------------

namespace {
// These texts are the keys in the user defaults, so changing one loses the answers stored under
// it. The first is only read here; the alert sets the other two.
const QString kDeleteAlways = QStringLiteral("Delete If Trashing Fails (Always Apply)");
const QString kDeleteToAll = QStringLiteral("Delete If Trashing Fails (Apply To All)");
const QString kKeepToAll = QStringLiteral("Keep If Trashing Fails (Apply To All)");

ZRAlertRunner gAlertRunner;
std::function<void()> gActivator;

QAbstractButton* runAlert(QMessageBox& alert)
{
    // The runner has to return one of the alert's own buttons, because the caller compares the
    // pointer with its delete button.
    if (gAlertRunner)
        return gAlertRunner(alert);
    return runModal(alert);
}

// Moves the item to the Trash. Qt 6.4 answers success with a relative place when
// the home Trash cannot be made (it then moves the item into "files" of the
// current folder): such an item is put back and the move counts as failed.
bool moveToTrash(const QString& path)
{
    QString placeInTrash;
    if (!QFile::moveToTrash(path, &placeInTrash))
        return false;
    // An empty place only means that Qt could not tell where the item went; the move itself
    // succeeded.
    if (placeInTrash.isEmpty() || QDir::isAbsolutePath(placeInTrash))
        return true;
    // With the current folder /home/u and the place "files/a.mkv", the item is at
    // /home/u/files/a.mkv and its record at /home/u/info/a.mkv.trashinfo.
    const QString misplaced = QDir::current().absoluteFilePath(placeInTrash);
    const QString name = QFileInfo(misplaced).fileName();
    const QString folder = QFileInfo(misplaced).absolutePath();
    const QString infoFolder = QFileInfo(folder).absolutePath() + QStringLiteral("/info");
    if (QFile::rename(misplaced, path)) {
        QFile::remove(infoFolder + QLatin1Char('/') + name + QStringLiteral(".trashinfo"));
        // rmdir() removes empty folders only, so a "files" or "info" folder that holds anything
        // else stays.
        QDir().rmdir(folder);
        QDir().rmdir(infoFolder);
    } else {
        ZRLog(QStringLiteral("cannot move <%1> back from <%2>").arg(path, misplaced));
    }
    return false;
}

bool removeItem(const QString& path)
{
    // isDir() answers for a link's target, so the isSymLink() test is what keeps a link to a
    // folder away from removeRecursively().
    const QFileInfo info(path);
    // A link goes by itself, never with what it points to.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}
} // namespace

void setTrashAlertRunner(ZRAlertRunner runner)
{
    gAlertRunner = std::move(runner);
}

void setApplicationActivator(std::function<void()> activator)
{
    gActivator = std::move(activator);
}

bool moveFileToTrash(const QString& path) { return !path.isEmpty() && moveToTrash(path); }

bool moveFileToTrashOrDeleteWithoutAsking(const QString& path, bool withoutAsking, bool canApplyToAll)
{
    if (path.isEmpty())
        return false;
    if (moveToTrash(path))
        return true;
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // Deleting wins over keeping: if a delete answer and the keep answer are both stored, the item
    // is deleted and no alert shows.
    bool deleteFile = withoutAsking || defaults.boolForKey(kDeleteAlways) || defaults.boolForKey(kDeleteToAll);
    if (!deleteFile && !defaults.boolForKey(kKeepToAll)) {
        if (gActivator)
            gActivator();
        QMessageBox alert;
        alert.setIcon(QMessageBox::Warning);
        alert.setText(ZRLocalizedString("Cannot Move \"%@\" to Trash").replace(QLatin1String("%@"), displayFileName(path)));
        alert.setInformativeText(ZRLocalizedString("You can either keep the file for now or try to delete it for good."));
        QPushButton* deleteButton = alert.addButton(ZRLocalizedString("Delete File"), QMessageBox::DestructiveRole);
        QPushButton* keepButton = alert.addButton(ZRLocalizedString("Keep File"), QMessageBox::RejectRole);
        alert.setDefaultButton(deleteButton);
        alert.setEscapeButton(keepButton);
        // The alert takes ownership of the check box. Without the flag there is none, which is why
        // checkBox() is tested for null below.
        if (canApplyToAll)
            alert.setCheckBox(new QCheckBox(ZRLocalizedString("Apply to all")));
        // Any result other than the delete button keeps the file, including Escape, which stands
        // for the keep button.
        deleteFile = runAlert(alert) == deleteButton;
        // The answer is stored whichever button was chosen, and later calls then skip the alert
        // until the key is removed.
        if (alert.checkBox() && alert.checkBox()->isChecked())
            defaults.setBool(true, deleteFile ? kDeleteToAll : kKeepToAll);
    }
    if (!deleteFile) {
        ZRLog(QStringLiteral("keeping <%1>").arg(path));
        return false;
    }
    if (removeItem(path)) {
        ZRLog(QStringLiteral("deleted <%1>").arg(path));
        return true;
    }
    ZRLog(QStringLiteral("cannot delete <%1>").arg(path));
    // Only the flag silences the beep; a failed deletion after a remembered answer still beeps.
    if (!withoutAsking)
        QApplication::beep();
    return false;
}
