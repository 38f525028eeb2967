// The outlets of the application controller: the named objects of the interface
// files it loads ("MainMenu", "MainWindow", "Progress"), each of one class. See
// docs/interface-files.md.

#include "app/ZRMainController.h"

#include "app/ZRMainWindow.h"
#include "browser/ZRGroupTableView.h"
#include "browser/ZRGroupView.h"
#include "browser/ZRMovieOutlineView.h"
#include "browser/ZRSolomonShiftButton.h"
#include "playback/ZRMovieTimeSlider.h"
#include "playback/ZRDedicatedPlayerWindow.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>

#include <functional>

// Connects objects from the interface files to the controller's fields by name. Each table row
// pairs an outlet name with a class name and a closure that checks an object and stores it in one
// field. setOutlet searches the table first and passes names it doesn't find to the handlers of
// the preferences, index image, info, smart playlist and auto tag outlets. outletNamesAndClasses
// reads the same table, so a row added there is both settable and listed. Rows are fixed once
// built; what changes is the controller passed to a closure.
struct ZRMainController::ZROutlet {
    // The key that setOutlet compares exactly, case included. It has to be unique in the table,
    // since the search stops at the first match and a second row of the same name would never be
    // reached.
    const char* name;
    const char* className; // the class the object must be of (or inherit)
    // Returns true once the object is stored in its field, and false if the object is null or of
    // another class; the field then keeps what it held.
    std::function<bool(ZRMainController&, QObject*)> set;
};

namespace {
using ZROutlet = ZRMainController::ZROutlet;

// Both template arguments are deduced from the field pointer. T is the type the QPointer holds,
// and Facet is the class that declares the field, which for an inherited field is the base class
// and not ZRMainController, even though the table writes &ZRMainController::m_name.
template <class T, class Facet>
ZROutlet outlet(const char* name, const char* className, QPointer<T> Facet::*field)
{
    // The closure keeps the field pointer and the bare className pointer, not a copy of the text.
    // The name must therefore outlive the table, as the string literals passed in outlets() do.
    return { name, className, [field, className](ZRMainController& controller, QObject* object) {
                // qobject_cast gives null for a null object as well as for one of the wrong type,
                // so the test below covers both before object is used.
                T* typed = qobject_cast<T*>(object);
                // The cast only proves T, which may be a base of the class the row names.
                // inherits() then compares by class name along the meta-object chain, so a row can
                // demand a class whose header isn't needed here.
                if (!typed || !object->inherits(className))
                    return false;
                // The member pointer belongs to Facet, so the controller is first taken as that
                // base. The field is a QPointer: it doesn't own the object and turns null by
                // itself when the object is destroyed.
                static_cast<Facet&>(controller).*field = typed;
                return true;
            } };
}

} // namespace

// A member of the controller, which may name the facets' protected fields.
const QList<ZRMainController::ZROutlet>& ZRMainController::outlets()
{
        // Built on the first call and shared by all later ones. Each row's class name has to be
        // the field's type or a class derived from it, or else no object could pass both checks in
        // outlet(). The order of the rows is also the order in which outletNamesAndClasses lists
        // them.
        static const QList<ZROutlet> table {
            // "MainWindow": the window and its views.
            outlet("mainWindow", "ZRMainWindow", &ZRMainController::m_mainWindow),
            outlet("mainWindowSolomon", "ZRSolomonShiftButton", &ZRMainController::m_mainWindowSolomon),
            outlet("playerView", "ZRMovieView", &ZRMainController::m_playerView),
            outlet("exportFormatSelector", "QComboBox", &ZRMainController::m_exportFormatSelector),
            outlet("groupContainerView", "QWidget", &ZRMainController::m_groupContainerView),
            outlet("groupTabView", "QStackedWidget", &ZRMainController::m_groupTabView),
            outlet("groupViewListModeButton", "QAbstractButton", &ZRMainController::m_groupViewListModeButton),
            outlet("groupViewPreviewModeButton", "QAbstractButton", &ZRMainController::m_groupViewPreviewModeButton),
            outlet("groupViewCoverModeButton", "QAbstractButton", &ZRMainController::m_groupViewCoverModeButton),
            outlet("groupList", "ZRGroupTableView", &ZRMainController::m_groupList),
            outlet("groupView", "ZRGroupView", &ZRMainController::m_groupView),
            outlet("groupScopeBar", "ZRLTAdaptiveScopeBar", &ZRMainController::m_groupScopeBar),
            outlet("smartGroupEditButton", "QAbstractButton", &ZRMainController::m_smartGroupEditButton),
            outlet("previewSizeSlider", "ZRPlasticSlider", &ZRMainController::m_previewSizeSlider),
            outlet("playbackControlView", "ZRPlaybackControlView", &ZRMainController::m_playbackControlView),
            outlet("libraryList", "ZRMovieOutlineView", &ZRMainController::m_libraryList),
            outlet("libraryAddButton", "ZRContextButton", &ZRMainController::m_libraryAddButton),
            outlet("libraryDeleteButton", "ZRContextButton", &ZRMainController::m_libraryDeleteButton),
            outlet("searchField", "QLineEdit", &ZRMainController::m_searchField),
            outlet("searchMoreButton", "QAbstractButton", &ZRMainController::m_searchMoreButton),
            outlet("libraryListVisibilitySwitch", "ZRContextButton", &ZRMainController::m_libraryListVisibilitySwitch),
            outlet("clearTemporaryStorageButton", "ZRContextButton", &ZRMainController::m_clearTemporaryStorageButton),
            outlet("previousMovieButton", "ZRContextButton", &ZRMainController::m_previousMovieButton),
            outlet("nextMovieButton", "ZRContextButton", &ZRMainController::m_nextMovieButton),
            outlet("volumeSlider", "ZRPlasticSlider", &ZRMainController::m_volumeSlider),
            outlet("playPauseSwitch", "ZRContextButton", &ZRMainController::m_playPauseSwitch),
            outlet("timeSlider", "ZRMovieTimeSlider", &ZRMainController::m_timeSlider),
            outlet("fastBackwardButton", "ZRContextButton", &ZRMainController::m_fastBackwardButton),
            outlet("fastForwardButton", "ZRContextButton", &ZRMainController::m_fastForwardButton),
            outlet("rotateButton", "ZRContextButton", &ZRMainController::m_rotateButton),
            outlet("cropButton", "ZRContextButton", &ZRMainController::m_cropButton),
            outlet("presentationSwitch", "ZRContextButton", &ZRMainController::m_presentationSwitch),
            outlet("aspectRatioLockSwitch", "ZRContextButton", &ZRMainController::m_aspectRatioLockSwitch),
            outlet("statusProgressSlider", "QSlider", &ZRMainController::m_statusProgressSlider),
            outlet("libraryMenuFilterField", "QLineEdit", &ZRMainController::m_libraryMenuFilterField),
            outlet("libraryMenuFilterScopeBar", "ZRLTAdaptiveScopeBar", &ZRMainController::m_libraryMenuFilterScopeBar),
            // "MainMenu": the menu bar, its menus and its items.
            outlet("mainMenu", "QMenuBar", &ZRMainController::m_mainMenu),
            outlet("lastWatchedMenu", "QMenu", &ZRMainController::m_lastWatchedMenu),
            outlet("libraryMenu", "QMenu", &ZRMainController::m_libraryMenu),
            outlet("sortMenu", "QMenu", &ZRMainController::m_sortMenu),
            outlet("rearrangeMenu", "QMenu", &ZRMainController::m_rearrangeMenu),
            outlet("conversionMenu", "QMenu", &ZRMainController::m_conversionMenu),
            outlet("ratingMenu", "QMenu", &ZRMainController::m_ratingMenu),
            outlet("libraryFolderMenu", "QMenu", &ZRMainController::m_libraryFolderMenu),
            outlet("columnMenu", "QMenu", &ZRMainController::m_columnMenu),
            outlet("presentationModeMenu", "QMenu", &ZRMainController::m_presentationModeMenu),
            outlet("infoMenuItem", "QAction", &ZRMainController::m_infoMenuItem),
            outlet("batchRenameMenuItem", "QAction", &ZRMainController::m_batchRenameMenuItem),
            outlet("hoverPlaybackControlsMenuItem", "QAction", &ZRMainController::m_hoverPlaybackControlsMenuItem),
            outlet("dedicatedPlayerWindowMenuItem", "QAction", &ZRMainController::m_dedicatedPlayerWindowMenuItem),
            outlet("libraryListVisibilityMenuItem", "QAction", &ZRMainController::m_libraryListVisibilityMenuItem),
            outlet("previousMovieMenuItem", "QAction", &ZRMainController::m_previousMovieMenuItem),
            outlet("nextMovieMenuItem", "QAction", &ZRMainController::m_nextMovieMenuItem),
            outlet("playPauseMenuItem", "QAction", &ZRMainController::m_playPauseMenuItem),
            outlet("aspectRatioLockMenuItem", "QAction", &ZRMainController::m_aspectRatioLockMenuItem),
            outlet("rotateMenuItem", "QAction", &ZRMainController::m_rotateMenuItem),
            outlet("presentationMenuItem", "QAction", &ZRMainController::m_presentationMenuItem),
            outlet("currentScaleMenuItem", "QAction", &ZRMainController::m_currentScaleMenuItem),
            outlet("muteMenuItem", "QAction", &ZRMainController::m_muteMenuItem),
            outlet("addSmartGroupMenuItem", "QAction", &ZRMainController::m_addSmartGroupMenuItem),
            outlet("editSmartGroupMenuItem", "QAction", &ZRMainController::m_editSmartGroupMenuItem),
            // "Progress": the progress sheet.
            // "DedicatedPlayer" and "Time".
            outlet("dedicatedPlayerWindow", "ZRDedicatedPlayerWindow", &ZRMainController::m_dedicatedPlayerWindow),
            outlet("goToTimeWindow", "QDialog", &ZRMainController::m_goToTimeWindow),
            outlet("goToTimeField", "QLineEdit", &ZRMainController::m_goToTimeField),
            // "URL": the Open URL panel.
            outlet("openURLPanel", "QDialog", &ZRMainController::m_openURLPanel),
            outlet("openURLTextView", "QPlainTextEdit", &ZRMainController::m_openURLTextView),
            outlet("openURLOKButton", "QPushButton", &ZRMainController::m_openURLOKButton),
            outlet("progressPanel", "QDialog", &ZRMainController::m_progressPanel),
            outlet("progressBar", "QProgressBar", &ZRMainController::m_progressBar),
            outlet("progressText", "QLabel", &ZRMainController::m_progressText),
            outlet("progressCancelButton", "QPushButton", &ZRMainController::m_progressCancelButton),
            // "Smart": the rule table and the controls its table operations use
            // (the editor's other outlets are setSmartPlaylistEditorOutlet's;
            // "Meta"'s are the info editor's, setInfoEditorOutlet).
            outlet("smartPlaylistTagList", "QTableView", &ZRMainController::m_smartPlaylistTagList),
            outlet("smartPlaylistTagExplanationField", "QWidget", &ZRMainController::m_smartPlaylistTagExplanationField),
            outlet("smartPlaylistTagDeleteButton", "QWidget", &ZRMainController::m_smartPlaylistTagDeleteButton),
        };
        // The reference stays valid after the call because the table is static, so callers can
        // loop over it without copying the closures.
        return table;
}

// Returns true only if some field or handler took the object. False means either an unknown name
// or an object of the wrong class, and the result doesn't tell the two apart.
bool ZRMainController::setOutlet(const QString& name, QObject* object)
{
    // A plain linear search, which is enough for a table of this size.
    for (const ZROutlet& entry : outlets()) {
        // A matching name settles the outcome, even when the class is wrong. For example,
        // "timeSlider" with a plain QSlider finds its row, fails the check for ZRMovieTimeSlider
        // and returns false without asking the handlers below.
        if (name == QLatin1String(entry.name))
            return entry.set(*this, object);
    }
    // Reached only by names that aren't in the table. The handlers are asked from left to right
    // and the first that returns true ends the chain, so a name known to two of them would go to
    // the earlier one.
    return setPreferencesOutlet(name, object) || setIndexImageOutlet(name, object) || setInfoEditorOutlet(name, object)
        || setSmartPlaylistEditorOutlet(name, object) || setAutoTagOutlet(name, object);
}

// Covers the table alone. Names that only the handlers at the end of setOutlet know don't appear
// in the result.
QList<QPair<QString, QString>> ZRMainController::outletNamesAndClasses()
{
    QList<QPair<QString, QString>> names;
    // Each pair is the outlet name first and the required class second, such as "searchField" with
    // "QLineEdit".
    for (const ZROutlet& entry : outlets())
        names.append({ QString::fromLatin1(entry.name), QString::fromLatin1(entry.className) });
    return names;
}
