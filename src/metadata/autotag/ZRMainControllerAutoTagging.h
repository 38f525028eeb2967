#pragma once

#include "platform/values/ZRValue.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QUrl>

class QImage;
class QMenu;
class QObject;
class ZRImageLoadRequest;

// The application controller's auto-tagging of movies from the product search's
// matches (src/metadata/autotag/, docs/auto-tagging.md): the info panel's auto-tag
// menu, the "AutoTagName" sheet that asks for another name when nothing was
// found, applying a match to the panel's rows or straight to a movie, and the
// batch for several movies. Main thread.
class ZRMainControllerAutoTagging {
public:
    // The auto-tag button's menu, "Auto-Tag": made empty and filled each time it
    // opens (fillInfoAutoTagMenu), since filling may search for up to 5 s. The
    // caller owns it.
    QMenu* infoAutoTagMenu();
    // One movie: a group per match of the search name (the new-name field's text,
    // else the name field's, without the file extension). Several movies: the
    // explanation and "Auto-Properties". No match: the error ("Internet Connection
    // Failed" without one), except that "No Matches" closes the menu and offers
    // the new-name sheet instead; answers whether the menu is to show.
    bool fillInfoAutoTagMenu(QMenu* menu);
    // Adds one group per match of the movie's search for the name.
    void populateMenu(QMenu* menu, const ZRValue& movie, const QString& name, QString* error);
    // One match: a separator when needed, the item that applies it (its title,
    // the searched name in bold) and a line per tag.
    void addItem(const ZRDictionary& match, const QString& searchName, QMenu* menu);

    // The new-name sheet on the info panel, showing the name.
    void promptForNewAutoTagNameForName(const QString& name);
    void infoAutoTagNewNameOK(QObject* sender);
    void infoAutoTagNewNameCancel(QObject* sender);

    // A match item (its represented object is the match) gives the panel's rows
    // the match's tags, to be written on OK; "Auto-Properties" tags the edited
    // movies at once with the batch.
    void infoAutoTag(QObject* sender);
    // Gives the movie the match's tags now (its first match when none is given),
    // the raw items and the cover address; with requireEmptyTags only a movie
    // without tags of its own. Answers whether it did.
    bool autoTagItem(const ZRValue& movie, const ZRDictionary& match, const QString& separator, bool requireEmptyTags);
    // Looks each movie up and applies its first match, under the progress sheet on
    // the info panel, until Cancel; answers whether any movie was tagged.
    bool batchAutoTagItems(const ZRArray& movies);
    // The entry of the collection whose "Tag" equals the name, ignoring case.
    static ZRDictionary tagWithName(const QString& name, const ZRArray& collection);
    // The image loader's answer for the cover of the chosen match.
    void storeAutoTagCoverImage(const QImage& image, const ZRImageLoadRequest& request);

    // Outlets of "AutoTagName".
    bool setAutoTagOutlet(const QString& name, QObject* object);
    QDialog* infoAutoTagNewNamePanel() const { return m_infoAutoTagNewNamePanel; }
    QLineEdit* infoAutoTagNewNameField() const { return m_infoAutoTagNewNameField; }
    QLabel* infoAutoTagNewNameExplanationField() const { return m_infoAutoTagNewNameExplanationField; }
    QCheckBox* infoAutoTagNewNameAdoptSwitch() const { return m_infoAutoTagNewNameAdoptSwitch; }

protected:
    ZRMainControllerAutoTagging() = default;
    ~ZRMainControllerAutoTagging() = default;

private:
    void applyMatchToInfoRows(const ZRDictionary& match);
    void loadAutoTagCover(const ZRDictionary& match, const QUrl& awaited);
    void takeAutoTagCoverImage(const QImage& image, qint64 serial);
    bool showBatchProgress(int index, int count, const ZRValue& movie, const bool& cancelled);

    QPointer<QDialog> m_infoAutoTagNewNamePanel;
    QPointer<QLineEdit> m_infoAutoTagNewNameField;
    QPointer<QLabel> m_infoAutoTagNewNameExplanationField;
    QPointer<QCheckBox> m_infoAutoTagNewNameAdoptSwitch;
    // Tells the cover request of the match chosen last from earlier ones.
    qint64 m_infoAutoTagCoverSerial = 0;
};
