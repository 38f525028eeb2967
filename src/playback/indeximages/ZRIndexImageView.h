#pragma once

#include "kit/imageview/ZRDragSourceImageView.h"
#include "platform/values/ZRValue.h"

#include <QPointer>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class ZRColorWell;

// The view of the index-image panel: it shows a movie's index image, which can be
// dragged out or saved as a PNG file, and keeps the settings its controls edit.
// Layout changes rebuild the sheet a second after the last one (typing is
// debounced), changes of times, shadow and colour at once; a new number of frames
// waits for the update button.
class ZRIndexImageView : public ZRDragSourceImageView {
    Q_OBJECT
public:
    explicit ZRIndexImageView(QWidget* parent = nullptr);

    static ZRDictionary mutableIndexImageSettings(bool mutableCopy);
    static ZRDictionary indexImageSettings() { return mutableIndexImageSettings(false); }
    static void saveIndexImageSettings(const ZRDictionary& settings);

    // Fills the controls from the settings (once they are connected).
    void awakeFromNib();
    // Stores the changed control's setting and rebuilds as the setting asks.
    void changeSetting(QObject* control);
    void controlTextDidChange(QObject* field) { changeSetting(field); }
    // Rebuilds now (through the update button's action), or a second from now.
    using ZRDragSourceImageView::update;
    void update(QObject* sender);
    void updateSoon();
    bool hasPendingUpdate() const;
    // Saves the sheet, rebuilt first when the settings changed since it was made.
    void save(QObject* sender);
    // Forgets the movie and the image; the panel may close.
    bool windowShouldClose(QWidget* window);

    ZRValue movieRepresentation() const { return m_movieRepresentation; }
    void setMovieRepresentation(const ZRValue& movie) { m_movieRepresentation = movie; }

    // The update button's action, sent with the view as argument.
    void setUpdateAction(std::function<void(QObject* sender)> action) { m_updateAction = std::move(action); }

    // The outlets.
    QPointer<QLineEdit> numberOfFramesField, numberOfColumnsField, singleImageWidthField, spacingField, borderField;
    QPointer<QComboBox> timeSelector, shadowSelector;
    QPointer<ZRColorWell> borderColorWell;
    QPointer<QAbstractButton> updateButton, saveButton;

private:
    // Shows the stored values in the number fields (after an edit ends).
    void showStoredNumbers();

    ZRValue m_movieRepresentation;
    std::function<void(QObject*)> m_updateAction;
};
