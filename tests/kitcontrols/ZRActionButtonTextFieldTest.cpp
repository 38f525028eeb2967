/*
 * Tests text fields that carry a clickable image beside their text, from the logic that follows a
 * press up to layout and drawing, along with the link and search fields of the same kit. The
 * tracker tests feed phases and points straight in without a widget, while the fixture tests send
 * mouse events to a field whose action ends in a recorder. The link tests put their own URL
 * handlers and reveal function in place, so they can read which way a link went. User defaults are
 * shared between tests, so the tests that depend on them reset them first.
 */
#include "ZRKitControlsFixture.h"
#include "kit/controls/ZRActionButtonPressTracker.h"
#include "kit/controls/ZRAdaptiveSearchFieldCell.h"
#include "kit/controls/ZRActionButtonTextField.h"
#include "kit/controls/ZRLinkTextField.h"
#include "kit/controls/ZRStatusFieldsDelegate.h"
#include "platform/ZRFileManager.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLogCapture.h"
#include "support/ZRTestEnvironment.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontMetricsF>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using Phase = ZRActionButtonPressTracker::Phase;
using Outcome = ZRActionButtonPressTracker::Outcome;

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// A move of the pointer without a button held (QTest moves the real cursor then).
void hover(QWidget& widget, const QPoint& position)
{
    // Both coordinates come from the same point, so the local and the global position agree.
    // sendEvent delivers the move before it returns, so a caller can check the hover state on its
    // next line.
    QMouseEvent move(QEvent::MouseMove, position, widget.mapToGlobal(position), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The default side of 16 is what the layout tests count on: together with a gap of 4 it gives the
// 20 points they set aside for the image.
QImage buttonImage(int side = 16)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// Counts the actions it receives and remembers their sender.
class ActionRecorder : public QObject {
public:
    int count = 0;
    QObject* sender = nullptr;
    // The returned function holds a pointer to this recorder, so the recorder has to outlive every
    // field that can still call it.
    ZRActionButtonTextField::Action action()
    {
        return [this](ZRActionButtonTextField* field) {
            ++count;
            sender = field;
        };
    }
};

// A delegate that refreshes the status lines, counting how often.
class StatusFieldsRecorder : public QObject, public ZRStatusFieldsDelegate {
public:
    // Both bases matter: the delegate is handed over as a QObject, and the link field test below
    // shows that a QObject without the status fields interface does not permit toggling.
    int updates = 0;
    void updateStatusFields() override { ++updates; }
};

// A field that may toggle the display mode without having an action.
class TogglingField : public ZRActionButtonTextField {
public:
    // Answering true outright lets the toggle be tested without a link or a setting. The
    // conditions the link field itself applies are tested separately below.
    bool canChangePathLinkDisplayMode() const override { return true; }
};

// Records the URLs the desktop is asked to open, by scheme.
class URLRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, "open", through the meta-object. That is why
    // the class carries Q_OBJECT and the .moc file is included at the end.
    void open(const QUrl& url) { urls.append(url); }
};

// Gives each test a field in which the button can be clicked: it has text, an image, a target and
// an action. Tests then take one of these away to see what depends on it.
class ZRActionButtonTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The display mode lives in the user defaults, so a value left by an earlier test would
        // shift the modes expected after a click.
        ZRTestEnvironment::resetUserDefaults();
        // Font, text and width belong together with the fixed points below: x = 8 has to fall on
        // the text and x = 290 beyond the button.
        field.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        field.setText(QStringLiteral("Holiday.mov"));
        field.setActionButtonImage(buttonImage());
        field.resize(300, 20);
        field.setTarget(&recorder);
        field.setAction(recorder.action());
    }

    // Asks the cell for the frame on each call, so the point stays right after a change of text,
    // image or alignment. Without an image the frame is empty and the point means nothing.
    QPoint buttonCentre() { return field.actionButtonTextFieldCell()->actionButtonFrameForCellFrame(field.rect()).center().toPoint(); }
    QPoint onText() { return QPoint(8, 10); }
    QPoint outside() { return QPoint(290, 10); }

    // Declared before the field and so destroyed after it, since the field's action points to the
    // recorder.
    ActionRecorder recorder;
    ZRActionButtonTextField field;
};
} // namespace

TEST(ZRActionButtonPressTracker, PressesFollowThePointerUntilTheRelease)
{
    // The button spans x from 100 to 122, so (110, 10) lies on it and (40, 10) well to its left.
    const QRectF button(100, 0, 22, 22);
    const QPointF in(110, 10);
    const QPointF out(40, 10);
    // One event and the look expected right after it, not before it.
    struct Step {
        Phase phase;
        QPointF position;
        bool shownPressed;
    };
    // The three flags are passed to the tracker in this order. With windowDrag set, the first drag
    // ends the press instead of following the pointer.
    struct Case {
        const char* name;
        bool hasAction;
        bool canToggle;
        bool windowDrag;
        std::vector<Step> steps;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        { "click on the button", true, false, false, { { Phase::Press, in, true }, { Phase::Release, in, true } }, Outcome::SendAction },
        { "drag out and release", true, false, false,
            { { Phase::Press, in, true }, { Phase::Drag, out, false }, { Phase::Release, out, false } }, Outcome::Nothing },
        { "drag out, back in and release", true, false, false,
            { { Phase::Press, in, true }, { Phase::Drag, out, false }, { Phase::Drag, in, true }, { Phase::Release, in, true } },
            Outcome::SendAction },
        { "release outside without a drag", true, false, false, { { Phase::Press, in, true }, { Phase::Release, out, false } },
            Outcome::Nothing },
        { "a press beside the button never clicks it", true, false, false,
            { { Phase::Press, out, false }, { Phase::Drag, in, false }, { Phase::Release, in, false } }, Outcome::Nothing },
        { "a click on the text toggles", true, true, false, { { Phase::Press, out, false }, { Phase::Release, out, false } },
            Outcome::ToggleDisplayMode },
        { "a drag rules the toggle out", true, true, false,
            { { Phase::Press, out, false }, { Phase::Drag, out, false }, { Phase::Release, out, false } }, Outcome::Nothing },
        { "a click on the button never toggles", true, true, false,
            { { Phase::Press, in, true }, { Phase::Drag, out, false }, { Phase::Release, out, false } }, Outcome::Nothing },
        { "without an action the button is text", false, true, false, { { Phase::Press, in, false }, { Phase::Release, in, false } },
            Outcome::ToggleDisplayMode },
        { "a window drag ends the press", true, false, true,
            { { Phase::Press, in, true }, { Phase::Drag, in, false }, { Phase::Release, in, false } }, Outcome::Nothing },
    };
    for (const Case& c : cases) {
        ZRActionButtonPressTracker tracker(c.hasAction, c.canToggle, c.windowDrag, button);
        bool shown = false;
        for (size_t index = 0; index < c.steps.size(); ++index) {
            const Step& step = c.steps[index];
            // Checked before each step, so the outcome must stay pending up to the release that
            // closes every case. This holds even when a window drag has already ended the press.
            EXPECT_EQ(tracker.outcome(), Outcome::Pending) << c.name;
            const bool changed = tracker.handle(step.phase, step.position);
            EXPECT_EQ(tracker.isShownPressed(), step.shownPressed) << c.name << ", step " << index;
            // handle() reports whether the look changed, not whether the button is pressed. For
            // "drag out, back in and release" it must return true, true, true and then false, as
            // the release leaves the button shown pressed.
            EXPECT_EQ(changed, step.shownPressed != shown) << c.name << ", step " << index;
            shown = step.shownPressed;
        }
        EXPECT_EQ(tracker.outcome(), c.outcome) << c.name;
    }

    // The window drag takes the arrow cursor only when it began over the button.
    ZRActionButtonPressTracker overButton(true, false, true, button);
    // The drag goes to a point off the button on purpose: the arrow cursor must depend on where
    // the press began, not on where the pointer is when the window drag starts.
    overButton.handle(Phase::Press, in);
    overButton.handle(Phase::Drag, out);
    EXPECT_TRUE(overButton.endedByWindowDrag());
    EXPECT_TRUE(overButton.wantsArrowCursor());
    ZRActionButtonPressTracker besideButton(true, false, true, button);
    besideButton.handle(Phase::Press, out);
    besideButton.handle(Phase::Drag, out);
    EXPECT_FALSE(besideButton.wantsArrowCursor());
}

TEST(ZRActionButtonPressTracker, DisplayModesAlternate)
{
    // The pairs fit one rule: a mode above 0 goes to 0, and any other goes up by one. So 7 gives 0
    // and -3 gives -2, and an odd stored value still finds its way back to 0 and 1.
    const std::pair<int, int> cases[] = { { 0, 1 }, { 1, 0 }, { 7, 0 }, { -1, 0 }, { -3, -2 } };
    for (const auto& [mode, next] : cases)
        EXPECT_EQ(ZRActionButtonPressTracker::nextPathLinkDisplayMode(mode), next) << mode;
}

TEST_F(ZRActionButtonTextFieldTest, TheButtonFollowsTheTextByAlignment)
{
    ZRActionButtonTextFieldCell* cell = field.actionButtonTextFieldCell();
    const QRectF frame = field.rect();
    const double textWidth = QFontMetricsF(field.font()).horizontalAdvance(field.text());
    // Starts at a value the formula cannot give, so the check fails if the call leaves the margin
    // unset.
    double margin = -1;
    const double raw = cell->rawCellWidthForCellFrame(frame, field.actionButtonImage(), &margin);
    // The raw width is the text width rounded up plus 4, and the margin is half the slack, rounded
    // down. A text 70.3 wide gives a raw width of 75, a slack of 4.7 and a margin of 2. The slack
    // always lies between 4 and 5, so the margin is 2 for any text.
    EXPECT_EQ(margin, std::floor((std::ceil(textWidth) + 4 - textWidth) / 2));
    EXPECT_DOUBLE_EQ(raw, std::ceil(textWidth) + 4);

    // Left: the image starts 4 points after the drawn text's end.
    QRectF text = cell->textFrameForCellFrame(frame, false);
    QRectF button = cell->actionButtonFrameForCellFrame(frame);
    EXPECT_EQ(text, QRectF(0, 0, raw, 20));
    // With a raw width of 75 the drawn text ends at 75 - 2 = 73 and the image starts at 77. Its y
    // of 2 centres 16 points in a height of 20.
    EXPECT_DOUBLE_EQ(button.x(), (text.right() - margin) + 4);
    EXPECT_EQ(button.size(), QSizeF(16, 16));
    EXPECT_DOUBLE_EQ(button.y(), 2);

    // Right: the text ends 20 + M before the edge, the image M before it.
    field.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text = cell->textFrameForCellFrame(frame, false);
    button = cell->actionButtonFrameForCellFrame(frame);
    // The text frame ends at 280, which leaves 16 for the image and 4 for the gap. With a margin
    // of 2 the drawn text ends at 278 and the image spans 282 to 298, so the visible gap is 4
    // again.
    EXPECT_DOUBLE_EQ(text.right() - margin, 300 - 20 - margin);
    EXPECT_DOUBLE_EQ(button.right(), 300 - margin);

    // Centred: text and image as one block in the middle.
    field.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    text = cell->textFrameForCellFrame(frame, false);
    button = cell->actionButtonFrameForCellFrame(frame);
    // For a raw width of 75 the block is 95 wide, so the text starts at floor(102.5) = 102 and its
    // drawn end is 175. The image starts at floor(181.5) - 2 = 179, again 4 points further on.
    // Each position is rounded down by itself, and the two must still agree.
    EXPECT_DOUBLE_EQ(text.x(), std::floor((300 - (16 + raw + 4)) / 2));
    EXPECT_DOUBLE_EQ(button.x(), std::floor((raw + 300 + 4 - 16) / 2) - margin);

    // While editing the text may use the whole field.
    EXPECT_EQ(cell->textFrameForCellFrame(frame, true), frame);
    // The plate covers text and image.
    const QRectF content = cell->contentFrameForCellFrame(frame);
    // Both frames are still the centred ones from above. Only bounds are checked, so the plate may
    // reach further out, but it must not cut off the drawn text or the image.
    EXPECT_LE(content.left(), text.left() + margin);
    EXPECT_GE(content.right(), button.right());
}

TEST_F(ZRActionButtonTextFieldTest, WithoutAnImageThereIsNoButton)
{
    field.setActionButtonImage(QImage());
    ZRActionButtonTextFieldCell* cell = field.actionButtonTextFieldCell();
    EXPECT_TRUE(cell->actionButtonFrameForCellFrame(field.rect()).isEmpty());
    EXPECT_TRUE(field.trackingArea().isEmpty());
    // The same width as with an image: taking the image away removes the button but does not
    // change the room the text asks for.
    const double natural = std::ceil(QFontMetricsF(field.font()).horizontalAdvance(field.text())) + 4;
    EXPECT_DOUBLE_EQ(cell->textFrameForCellFrame(field.rect(), false).width(), natural);
    // A narrow field caps the text.
    field.resize(30, 20);
    EXPECT_DOUBLE_EQ(cell->textFrameForCellFrame(field.rect(), false).width(), 30);

    // The tracking area is the button grown by 3, with the text when extended.
    field.resize(300, 20);
    field.setActionButtonImage(buttonImage());
    const QRectF button = cell->actionButtonFrameForCellFrame(field.rect());
    EXPECT_EQ(field.trackingArea(), button.adjusted(-3, -3, 3, 3));
    field.setExtendActionButtonClickArea(true);
    // The text frame starts at 0 for this alignment, so once it joins the area the same growth of
    // 3 puts the left edge at -3.
    EXPECT_EQ(field.trackingArea().left(), -3);
}

TEST_F(ZRActionButtonTextFieldTest, DraggingOutTakesThePressBack)
{
    QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, buttonCentre());
    EXPECT_TRUE(field.actionButtonTextFieldCell()->clicked());
    // Leaving the button only takes back the pressed look. The press itself goes on, and the
    // release decides whether the action is sent.
    QTest::mouseMove(&field, outside());
    EXPECT_FALSE(field.actionButtonTextFieldCell()->clicked());
    QTest::mouseRelease(&field, Qt::LeftButton, Qt::NoModifier, outside());
    EXPECT_EQ(recorder.count, 0);

    QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, buttonCentre());
    QTest::mouseMove(&field, outside());
    QTest::mouseMove(&field, buttonCentre());
    // A press that began on the button can be taken up again by coming back, so this release sends
    // the action once.
    EXPECT_TRUE(field.actionButtonTextFieldCell()->clicked());
    QTest::mouseRelease(&field, Qt::LeftButton, Qt::NoModifier, buttonCentre());
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(recorder.sender, &field);
    EXPECT_FALSE(field.actionButtonTextFieldCell()->clicked());

    // Without a target nothing is sent.
    field.setTarget(nullptr);
    // The action is still set at this point, so the unchanged count shows that an action without a
    // target is not enough.
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, buttonCentre());
    EXPECT_EQ(recorder.count, 1);
}

TEST_F(ZRActionButtonTextFieldTest, HoveringLightsTheButtonOnlyWithAnAction)
{
    hover(field, buttonCentre());
    EXPECT_TRUE(field.actionButtonTextFieldCell()->hovered());
    hover(field, outside());
    EXPECT_FALSE(field.actionButtonTextFieldCell()->hovered());

    // The image stays, so the button still has a frame and buttonCentre() still gives its middle.
    // Only the missing action can explain that nothing lights up.
    field.setAction(nullptr);
    hover(field, buttonCentre());
    EXPECT_FALSE(field.actionButtonTextFieldCell()->hovered());
    // And a press does nothing.
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, buttonCentre());
    EXPECT_FALSE(field.actionButtonTextFieldCell()->clicked());
    EXPECT_EQ(recorder.count, 0);
}

TEST_F(ZRActionButtonTextFieldTest, TheToolTipShowsOnlyOverTheButton)
{
    field.setToolTip(QStringLiteral("Reveal in the file manager"));
    EXPECT_EQ(field.actionButtonToolTip(), "Reveal in the file manager");
    // Qt shows a widget's own tool tip wherever the pointer rests on the widget. The text
    // therefore has to be kept apart, and the ordinary tip has to stay empty.
    EXPECT_TRUE(field.toolTip().isEmpty());
}

TEST_F(ZRActionButtonTextFieldTest, PlateAndRimShowHoverAndPress)
{
    // A fixed text colour keeps the platform's palette out of the greys measured below.
    QPalette palette = field.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    field.setPalette(palette);
    // Trailing spaces leave room on the plate that neither text nor image (nor
    // their shadows) reach.
    field.setText(QStringLiteral("Holiday.mov          "));
    ZRActionButtonTextFieldCell* cell = field.actionButtonTextFieldCell();
    double margin = 0;
    const double raw = cell->rawCellWidthForCellFrame(field.rect(), field.actionButtonImage(), &margin);
    // For this alignment raw - margin is the end of the drawn text, trailing spaces included.
    // Going back 12 points lands among the spaces, where only the plate can colour the pixel.
    const int x = int(raw - margin - 12);
    const auto render = [&](const QColor& ground) { return renderedOver(field, ground); };

    // An idle field draws no plate, so the white ground comes through unchanged.
    EXPECT_EQ(qGray(render(Qt::white).pixel(x, 10)), 255);

    cell->setHovered(true);
    // The hover plate darkens the white ground to about 135 of 255.
    EXPECT_NEAR(qGray(render(Qt::white).pixel(x, 10)), 255 * 0.53, 3);

    cell->setClicked(true);
    const QImage pressed = render(Qt::black);
    // Rows 0 and 19 are the first and last of the 20 point height. The dark rim is measured over
    // white and the light rim over black, since each would hardly show on a ground of its own
    // shade.
    EXPECT_NEAR(qGray(render(Qt::white).pixel(x, 0)), 255 * 0.1, 3); // the dark rim above
    EXPECT_NEAR(qGray(pressed.pixel(x, 19)), 255, 3); // the light rim below
    const int middle = qGray(pressed.pixel(x, 10));
    // Over black any grey comes from the plate itself, so the pressed middle must lie between
    // about 26 and 102: lighter than the ground, but far from the light rim.
    EXPECT_GT(middle, 255 * 0.1);
    EXPECT_LT(middle, 255 * 0.4);

    // Tag 1 draws the light rim at half strength.
    field.setTag(1);
    EXPECT_NEAR(qGray(render(Qt::black).pixel(x, 19)), 128, 3);
}

TEST_F(ZRActionButtonTextFieldTest, AClickOnTheTextTogglesTheDisplayMode)
{
    TogglingField toggling;
    StatusFieldsRecorder statusFields;
    toggling.setText(QStringLiteral("~/Movies/Holiday.mov"));
    toggling.resize(300, 20);
    toggling.setDelegate(&statusFields);

    QTest::mouseClick(&toggling, Qt::LeftButton, Qt::NoModifier, onText());
    // After the reset the mode counts as 0, so the first click stores 1 and the second goes back
    // to 0. Each toggle refreshes the status lines once.
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Path Link Display Mode")), 1);
    EXPECT_EQ(statusFields.updates, 1);
    QTest::mouseClick(&toggling, Qt::LeftButton, Qt::NoModifier, onText());
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Path Link Display Mode")), 0);

    // Any drag rules the toggle out.
    QTest::mousePress(&toggling, Qt::LeftButton, Qt::NoModifier, onText());
    // One pixel is enough, and both points lie on the text: the toggle has no minimum drag
    // distance. The mode stays 0 and the refresh count stays 2.
    QTest::mouseMove(&toggling, onText() + QPoint(1, 0));
    QTest::mouseRelease(&toggling, Qt::LeftButton, Qt::NoModifier, onText() + QPoint(1, 0));
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Path Link Display Mode")), 0);
    EXPECT_EQ(statusFields.updates, 2);
}

TEST(ZRLinkTextField, LinksBecomeURLsOrFiles)
{
    struct Case {
        QVariant link;
        QUrl url;
    };
    // Text with a scheme is read as a URL, text that starts with a slash as a local file, and a
    // QUrl passes through as it is. Values that are neither, such as 42 or no value, give an empty
    // URL rather than an error.
    const Case cases[] = {
        { QStringLiteral("https://example.org/a"), QUrl(QStringLiteral("https://example.org/a")) },
        { QStringLiteral("http://example.org/"), QUrl(QStringLiteral("http://example.org/")) },
        { QStringLiteral("ftp://example.org/f"), QUrl(QStringLiteral("ftp://example.org/f")) },
        { QStringLiteral("mailto:someone@example.org"), QUrl(QStringLiteral("mailto:someone@example.org")) },
        { QStringLiteral("/Movies/Trip.mov"), QUrl::fromLocalFile(QStringLiteral("/Movies/Trip.mov")) },
        { QUrl(QStringLiteral("x-orbitfold-help:index")), QUrl(QStringLiteral("x-orbitfold-help:index")) },
        { QVariant(42), QUrl() },
        { QVariant(), QUrl() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRLinkTextField::linkURLFromValue(c.link), c.url) << c.link.toString().toStdString();

    ZRLinkTextField field;
    field.setStringValue(QStringLiteral("Mail"), QStringLiteral("mailto:someone@example.org"));
    EXPECT_EQ(field.text(), "Mail");
    // Setting a link makes the field its own target and supplies action, image and tool tip, so a
    // caller needs no further set-up for a working button.
    EXPECT_EQ(field.target(), &field);
    EXPECT_TRUE(field.hasAction());
    EXPECT_FALSE(field.actionButtonImage().isNull());
    EXPECT_EQ(field.actionButtonToolTip(), "mailto:someone@example.org");

    // Changing only the text keeps the link; the plain setter drops it.
    field.setStringValueClearLink(QStringLiteral("Mail me"), false);
    EXPECT_EQ(field.linkURL(), QUrl(QStringLiteral("mailto:someone@example.org")));
    field.setStringValue(QStringLiteral("No link"));
    // Dropping the link has to undo all of that together, or a button would remain with nothing to
    // open.
    EXPECT_TRUE(field.linkURL().isEmpty());
    EXPECT_FALSE(field.hasAction());
    EXPECT_EQ(field.target(), nullptr);
    EXPECT_TRUE(field.actionButtonImage().isNull());
}

TEST(ZRLinkTextField, FilesAreRevealedAndOtherLinksOpened)
{
    URLRecorder opened;
    // These handlers apply to the whole application and catch what would otherwise go to the
    // desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &opened, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    QList<QUrl> revealed;
    ZRFileManager::setFallbackOpener([&](const QUrl& url) {
        revealed.append(url);
        return true;
    });
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString path = folder->filePath(QStringLiteral("Trip.mov"));
    // Creates an empty file, closed again as the temporary goes away. It has to exist, because a
    // missing file takes the other path, tested further down.
    QFile(path).open(QIODevice::WriteOnly);

    ZRLinkTextField field;
    field.setStringValue(QStringLiteral("Trip"), path);
    field.goToLinkURL(&field);
    EXPECT_TRUE(opened.urls.isEmpty());
    // Runs the event loop for 50 milliseconds, so a reveal that is still under way when
    // goToLinkURL() returns can reach the opener.
    QTest::qWait(50);
    // The fallback opener receives the folder that holds the file, not the file itself.
    EXPECT_EQ(revealed, QList<QUrl> { QUrl::fromLocalFile(folder->path()) });

    field.setStringValue(QStringLiteral("Mail"), QStringLiteral("mailto:someone@example.org"));
    field.goToLinkURL(&field);
    EXPECT_EQ(opened.urls, QList<QUrl> { QUrl(QStringLiteral("mailto:someone@example.org")) });

    // A file that is gone cannot be revealed: it is opened instead.
    ZRLogCapture log;
    field.setStringValue(QStringLiteral("Gone"), QStringLiteral("/nowhere/Gone.mov"));
    field.goToLinkURL(&field);
    EXPECT_EQ(opened.urls.last(), QUrl::fromLocalFile(QStringLiteral("/nowhere/Gone.mov")));
    // Stops here when nothing was logged, since first() must not be called on an empty list.
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_EQ(log.lines.first(), "[ZRLinkTextField] cannot reveal </nowhere/Gone.mov> (original URL: <file:///nowhere/Gone.mov>)");

    field.setStringValue(QStringLiteral("Nothing"));
    field.goToLinkURL(&field);
    // A field without a link opens nothing and logs the missing URL as "(null)".
    EXPECT_EQ(log.lines.last(), "[ZRLinkTextField] cannot open <(null)>");

    // The handlers and the opener refer to locals of this test, so they are taken out before those
    // go away.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ZRFileManager::setFallbackOpener(nullptr);
}

TEST(ZRLinkTextField, OnlyFileLinksWithADelegateMayToggle)
{
    ZRTestEnvironment::resetUserDefaults();
    StatusFieldsRecorder statusFields;
    QObject otherDelegate;
    const QString key = QStringLiteral("Path Link Display Mode Can Be Toggled");
    struct Case {
        const char* name;
        QString link;
        QObject* delegate;
        bool allowed;
        bool canToggle;
    };
    // The first row meets all conditions: a file link, a delegate with status fields and the
    // setting switched on. Each later row breaks just one of them.
    const Case cases[] = {
        { "file link", QStringLiteral("/Movies/Trip.mov"), &statusFields, true, true },
        { "not allowed", QStringLiteral("/Movies/Trip.mov"), &statusFields, false, false },
        { "web link", QStringLiteral("https://example.org/"), &statusFields, true, false },
        { "delegate without status fields", QStringLiteral("/Movies/Trip.mov"), &otherDelegate, true, false },
        { "no link", QString(), &statusFields, true, false },
    };
    for (const Case& c : cases) {
        defaults().setBool(c.allowed, key);
        ZRLinkTextField field;
        field.setDelegate(c.delegate);
        // A null string stands for "no link" and becomes an invalid QVariant, which differs from a
        // link with empty text.
        field.setStringValue(QStringLiteral("Trip"), c.link.isNull() ? QVariant() : QVariant(c.link));
        EXPECT_EQ(field.canChangePathLinkDisplayMode(), c.canToggle) << c.name;
    }
}

TEST(ZRAdaptiveSearchFieldCell, TheFieldFollowsTheBlackInterface)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRAdaptiveSearchFieldCell field;
    field.resize(200, 22);
    // Draws the field anew on each call, so it shows the state at that moment. The field is empty,
    // so no typed text can reach the sampled pixel.
    const auto plateGrey = [&] { return qGray(renderedOver(field, Qt::white).pixel(120, 17)); };

    // A delegate that does not answer counts as the black interface.
    EXPECT_TRUE(field.hasBlackInterface());
    EXPECT_EQ(field.textColor(), QColor(Qt::white));
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_LT(plateGrey(), 255 * 0.5);

    bool black = false;
    // The function reads `black` through a reference, so the variable has to live as long as the
    // field may ask.
    field.setInterfaceDelegate([&] { return black; });
    EXPECT_EQ(field.textColor(), QColor(Qt::black));
    // The text being typed takes the new colour at once.
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::black));
    // Drawn flat, the light look has no plate; otherwise a faint shade.
    EXPECT_EQ(plateGrey(), 255);
    defaults().setBool(false, QStringLiteral("ZRFlatUserInterfaceDrawing"));
    const int shaded = plateGrey();
    // The band asks for a shade that differs from the white ground yet stays far from the dark
    // look.
    EXPECT_LT(shaded, 250);
    EXPECT_GT(shaded, 225);

    // Nothing tells the field of this change. The drawing in plateGrey() has to pick it up, and
    // the palette is checked after that drawing.
    black = true;
    EXPECT_LT(plateGrey(), 255 * 0.5);
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::white));
}

#include "ZRActionButtonTextFieldTest.moc"
