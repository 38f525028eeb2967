/*
 * Turns edits in the panel's controls into stored settings and decides when the sheet is rebuilt.
 * changeSetting takes a changeable copy of the settings, writes the one value that belongs to the
 * control, saves the copy and then calls update, updateSoon or neither. The delayed route also
 * ends in update, which drops a waiting request before it runs the update action. The number
 * fields are filled from the store, so they show the value that was kept and not the text that was
 * typed.
 */
#include "playback/indeximages/ZRIndexImageView.h"

#include "app/preferences/ZRColorWell.h"
#include "foundation/ZRDelayedPerformer.h"
#include "foundation/ZRUtilities.h"
#include "library/movies/ZRIndexImageSettings.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/values/ZRValue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

namespace {
using Settings = ZRIndexImageSettings;
const QString kUpdateRequest = QStringLiteral("update");
constexpr double kUpdateDelay = 1.0;

// Rounds down, then limits: with a minimum of 0, "12.9" gives 12 and "-3.2" becomes -4 and then 0.
// NaN and infinity are caught first, since clamping a NaN would hand it on; they give the minimum.
double wholePointsInRange(const QString& text, int minimum, int maximum)
{
    const double value = std::floor(ZRStringConversion::doubleValue(text));
    return std::isfinite(value) ? std::clamp(value, double(minimum), double(maximum)) : double(minimum);
}
} // namespace

ZRIndexImageView::ZRIndexImageView(QWidget* parent)
    : ZRDragSourceImageView(parent)
{
}

ZRDictionary ZRIndexImageView::mutableIndexImageSettings(bool mutableCopy)
{
    return Settings::mutableIndexImageSettings(mutableCopy);
}

void ZRIndexImageView::saveIndexImageSettings(const ZRDictionary& settings) { Settings::saveIndexImageSettings(settings); }

void ZRIndexImageView::awakeFromNib()
{
    const ZRDictionary settings = indexImageSettings();
    showStoredNumbers();
    if (timeSelector) {
        // Blocked so that filling the selector is not taken for a choice by the user, which would
        // save and rebuild. A stored index past the end selects the last entry: with three
        // entries, 7 becomes 2.
        const QSignalBlocker blocker(timeSelector);
        timeSelector->setCurrentIndex(std::clamp(settings.integerForKey(Settings::kShowTime), 0, timeSelector->count() - 1));
    }
    if (shadowSelector) {
        const QSignalBlocker blocker(shadowSelector);
        shadowSelector->setCurrentIndex(std::clamp(settings.integerForKey(Settings::kShadow), 0, shadowSelector->count() - 1));
    }
    if (borderColorWell)
        borderColorWell->setColor(Settings::borderColor(settings));
    for (QLineEdit* field : { numberOfFramesField.data(), numberOfColumnsField.data(), singleImageWidthField.data(),
             spacingField.data(), borderField.data() }) {
        // The unique connection keeps a second awakeFromNib from attaching the slot twice.
        if (field)
            connect(field, &QLineEdit::editingFinished, this, &ZRIndexImageView::showStoredNumbers, Qt::UniqueConnection);
    }
}

void ZRIndexImageView::showStoredNumbers()
{
    const ZRDictionary settings = indexImageSettings();
    const auto show = [&settings](QLineEdit* field, const QString& key) {
        // A field with the focus is left alone, or the text would change under the user's typing.
        // Return also ends an edit but keeps the focus, so the stored number appears only once the
        // focus has left.
        if (field && !field->hasFocus())
            field->setText(QString::number(settings.integerForKey(key)));
    };
    show(numberOfFramesField, Settings::kNumberOfImages);
    show(numberOfColumnsField, Settings::kMaximumColumns);
    show(singleImageWidthField, Settings::kSingleImageWidth);
    show(spacingField, Settings::kSpacing);
    show(borderField, Settings::kBorder);
}

void ZRIndexImageView::changeSetting(QObject* control)
{
    if (!control)
        return;
    ZRDictionary settings = mutableIndexImageSettings(true);
    const auto text = [control] {
        auto* field = qobject_cast<QLineEdit*>(control);
        return field ? field->text() : QString();
    };
    enum class Rebuild { Never, Soon, Now } rebuild = Rebuild::Never;
    // Only stored: rebuild stays Never.
    if (control == numberOfFramesField) {
        settings.setInteger(ZRIntegerInRange(ZRStringConversion::longLongValue(text()), 1, Settings::kMaximumNumberOfImages),
            Settings::kNumberOfImages);
    } else if (control == numberOfColumnsField) {
        settings.setInteger(ZRIntegerInRange(ZRStringConversion::longLongValue(text()), 1, Settings::kMaximumNumberOfImages),
            Settings::kMaximumColumns);
        rebuild = Rebuild::Soon;
    } else if (control == singleImageWidthField) {
        settings.setDouble(wholePointsInRange(text(), Settings::kMinimumImageWidth, Settings::kMaximumImageWidth),
            Settings::kSingleImageWidth);
        rebuild = Rebuild::Soon;
    } else if (control == spacingField || control == borderField) {
        settings.setDouble(wholePointsInRange(text(), 0, Settings::kMaximumSpacingOrBorder),
            control == spacingField ? Settings::kSpacing : Settings::kBorder);
        rebuild = Rebuild::Soon;
    } else if (control == timeSelector || control == shadowSelector) {
        // The index itself is stored, so reordering a selector's entries would change the meaning
        // of saved settings.
        settings.setInteger(qobject_cast<QComboBox*>(control)->currentIndex(),
            control == timeSelector ? Settings::kShowTime : Settings::kShadow);
        rebuild = Rebuild::Now;
    } else if (control == borderColorWell) {
        settings.setObject(ZRColorWell::archivedData(borderColorWell->color()), Settings::kBorderColor);
        rebuild = Rebuild::Now;
    } else {
        // An unknown control leaves the store untouched.
        return;
    }
    // Saved before any rebuild, because the update action receives only the view and no settings.
    saveIndexImageSettings(settings);
    if (rebuild == Rebuild::Soon)
        updateSoon();
    else if (rebuild == Rebuild::Now)
        update(control);
}

void ZRIndexImageView::update(QObject*)
{
    // Cancelled first, so that an immediate rebuild also covers a delayed one still waiting and
    // the sheet is not built twice.
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(this, kUpdateRequest);
    if (updateButton && updateButton->isEnabled() && m_updateAction)
        m_updateAction(this);
}

void ZRIndexImageView::updateSoon()
{
    // Filed under the key that update cancels and hasPendingUpdate looks for; the three must
    // agree.
    ZRDelayedPerformer::performSelector(this, kUpdateRequest, [this] { update(nullptr); }, kUpdateDelay);
}

bool ZRIndexImageView::hasPendingUpdate() const
{
    return ZRDelayedPerformer::hasPendingPerformRequest(this, kUpdateRequest);
}

void ZRIndexImageView::save(QObject* sender)
{
    auto movie = m_movieRepresentation.objectAs<ZRMovieRepresentationPrototype>();
    // The base class saves right after this, so the update action has to have set the new image by
    // the time it returns.
    if (movie && !movie->indexImageHasSettings(indexImageSettings()))
        update(sender);
    ZRDragSourceImageView::save(sender);
}

bool ZRIndexImageView::windowShouldClose(QWidget*)
{
    // From here on a request sent by the view itself finds no movie in showIndexImage and only
    // beeps, until a movie is set again.
    m_movieRepresentation = ZRValue();
    setImage(QImage());
    return true;
}
