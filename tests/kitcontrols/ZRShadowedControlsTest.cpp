/*
 * Renders small text fields, buttons and pop-ups over a plain ground and compares the pictures, so
 * shadows are tested by the pixels they change. The helpers reduce a picture to one number, a mean
 * row or a total darkness, and prepare() gives widgets the same font and size so that their
 * pictures can be compared pixel by pixel. The last test turns to behaviour and checks the link
 * between a clickable text and its button.
 */
#include "ZRKitControlsFixture.h"
#include "kit/controls/ZRClickButtonTextField.h"
#include "kit/controls/ZRClickButtonTextFieldButton.h"
#include "kit/controls/ZRDoubleDrawShadowedTextField.h"
#include "kit/controls/ZRShadowedButton.h"
#include "kit/controls/ZRShadowedPopUpButton.h"
#include "kit/controls/ZRShadowedTextField.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The widget drawn over a mid-grey ground, so shadows of either colour show.
QImage renderOverGrey(QWidget& widget)
{
    return renderedOver(widget, QColor(128, 128, 128));
}

// The mean row of the pixels where two pictures differ, or -1 when none do.
double meanRowOfDifferences(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, because b is read at a's coordinates. One difference
    // in row 4 and one in row 6 give 5; -1 cannot be confused with 0, which is a real row.
    double rows = 0;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                rows += y;
                ++count;
            }
        }
    }
    return count ? rows / count : -1;
}

// The mean row of the pixels that are not the grey ground.
double meanRowOfInk(const QImage& image)
{
    double rows = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison is exact, so faint edge pixels count as much as solid ones.
            if (image.pixel(x, y) != QColor(128, 128, 128).rgb()) {
                rows += y;
                ++count;
            }
        }
    }
    return count ? rows / count : -1;
}

// The sum of how much darker than white the pixels are.
qint64 darkness(const QImage& image)
{
    // A white pixel adds 0 and a black one 255, so drawing the same text more strongly raises the
    // sum.
    qint64 total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            total += 255 - qGray(image.pixel(x, y));
    return total;
}

// The text reaches labels only. Buttons take theirs in the constructor and pop-ups through
// addItems(), so that test passes an empty string.
void prepare(QWidget& widget, const QString& text)
{
    widget.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    widget.resize(120, 30);
    if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(text);
}

} // namespace

TEST(ZRShadowedTextField, TagsChooseTheSharedShadows)
{
    struct Case {
        int tag;
        const ZRShadow* shadow;
    };
    // The sign of the tag gives the side, positive below and negative above. Addresses are
    // compared, so the shadows must be shared objects and not equal copies.
    const Case cases[] = {
        { 1, &ZRShadowedTextField::bottomWhiteShadow() },
        { 2, &ZRShadowedTextField::bottomBlackShadow() },
        { -1, &ZRShadowedTextField::topBlackShadow() },
        { -2, &ZRShadowedTextField::topWhiteShadow() },
        { 0, nullptr },
        { 3, nullptr },
        { -3, nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRShadowedTextField::shadowForTag(c.tag), c.shadow) << "tag " << c.tag;

    // One point below or above the text, blurred by one point.
    EXPECT_EQ(ZRShadowedTextField::bottomBlackShadow().offset, QPointF(0, 1));
    EXPECT_EQ(ZRShadowedTextField::topBlackShadow().offset, QPointF(0, -1));
    EXPECT_EQ(ZRShadowedTextField::bottomWhiteShadow().color, QColor::fromRgbF(1, 1, 1, 0.6));
    EXPECT_EQ(ZRShadowedTextField::topBlackShadow().color, QColor(Qt::black));
    EXPECT_DOUBLE_EQ(ZRShadowedTextField::topWhiteShadow().blurRadius, 1.0);
}

TEST(ZRShadowedTextField, WithoutAShadowTagItDrawsAsAPlainLabel)
{
    QLabel plain;
    prepare(plain, QStringLiteral("Location"));
    for (int tag : { 0, 3, -3 }) {
        ZRShadowedTextField field;
        prepare(field, QStringLiteral("Location"));
        field.setTag(tag);
        EXPECT_EQ(renderOverGrey(field), renderOverGrey(plain)) << "tag " << tag;
    }
}

TEST(ZRShadowedTextField, TheShadowFallsBelowOrAboveTheText)
{
    ZRShadowedTextField unshadowed;
    prepare(unshadowed, QStringLiteral("Engraved"));
    const QImage plain = renderOverGrey(unshadowed);
    const double textRow = meanRowOfInk(plain);
    ASSERT_GT(textRow, 0);

    struct Case {
        int tag;
        int direction; // +1 below the text, -1 above
    };
    for (const Case& c : { Case { 1, 1 }, Case { 2, 1 }, Case { -1, -1 }, Case { -2, -1 } }) {
        ZRShadowedTextField field;
        prepare(field, QStringLiteral("Engraved"));
        field.setTag(c.tag);
        const double shadowRow = meanRowOfDifferences(renderOverGrey(field), plain);
        ASSERT_GE(shadowRow, 0) << "tag " << c.tag << " drew no shadow";
        // Multiplying by the direction lets one check serve both sides: a shadow at row 14 with
        // text at row 15 gives (14 - 15) * -1 = 1, above 0.3.
        EXPECT_GT((shadowRow - textRow) * c.direction, 0.3) << "tag " << c.tag;
    }
}

TEST(ZRShadowedTextField, DoubleDrawingDarkensTheText)
{
    ZRShadowedTextField single;
    ZRDoubleDrawShadowedTextField twice;
    for (QLabel* field : { static_cast<QLabel*>(&single), static_cast<QLabel*>(&twice) }) {
        prepare(*field, QStringLiteral("Stronger"));
        QPalette palette = field->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        field->setPalette(palette);
    }
    const qint64 once = darkness(renderedOver(single, Qt::white));
    // The second pass must add more than a twentieth: if the single field measures 10000, the
    // double one needs over 10500.
    EXPECT_GT(darkness(renderedOver(twice, Qt::white)), once + once / 20);
}

TEST(ZRShadowedButton, ButtonsAndPopUpsCarryTheShadowOfTheirTag)
{
    ZRShadowedButton plainButton(QStringLiteral("Apply"));
    ZRShadowedButton shadowedButton(QStringLiteral("Apply"));
    ZRShadowedPopUpButton plainPopUp;
    ZRShadowedPopUpButton shadowedPopUp;
    for (ZRShadowedPopUpButton* popUp : { &plainPopUp, &shadowedPopUp })
        popUp->addItems({ QStringLiteral("Name"), QStringLiteral("Date") });
    for (QWidget* widget : std::initializer_list<QWidget*> { &plainButton, &shadowedButton, &plainPopUp, &shadowedPopUp })
        prepare(*widget, QString());
    shadowedButton.setTag(2);
    shadowedPopUp.setTag(-1);
    EXPECT_NE(renderOverGrey(shadowedButton), renderOverGrey(plainButton));
    EXPECT_NE(renderOverGrey(shadowedPopUp), renderOverGrey(plainPopUp));

    // A tag without a shadow draws as the platform does.
    shadowedButton.setTag(3);
    shadowedPopUp.setTag(0);
    EXPECT_EQ(renderOverGrey(shadowedButton), renderOverGrey(plainButton));
    EXPECT_EQ(renderOverGrey(shadowedPopUp), renderOverGrey(plainPopUp));
}

TEST(ZRClickButtonTextField, AClickOnTheTextClicksAnEnabledButton)
{
    QWidget window;
    auto* button = new ZRClickButtonTextFieldButton(&window);
    auto* field = new ZRClickButtonTextField(QStringLiteral("Remember the position of every movie"), &window);
    field->setGeometry(20, 0, 250, 20);
    QSignalSpy clicks(button, &QAbstractButton::clicked);

    // Without a button the field ignores clicks.
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());

    // Two links are needed: the field's sends clicks to the button, and the button's lets it
    // recolour the field when its enabled state changes.
    field->setClickButton(button);
    button->setTextField(field);
    QTest::mouseClick(field, Qt::LeftButton);
    // wait() succeeds only for a signal that arrives during the wait, so the button's click has to
    // come after mouseClick() has returned.
    ASSERT_TRUE(clicks.wait(1000));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(field->hasSelectedText());

    button->setEnabled(false);
    // The field shows the colour of disabled text in its own Active group, so that colour is
    // compared with the standard palette's Disabled one.
    const QPalette standard = QApplication::palette(field);
    EXPECT_EQ(field->palette().color(QPalette::Active, field->foregroundRole()),
        standard.color(QPalette::Disabled, QPalette::WindowText));
    QTest::mouseClick(field, Qt::LeftButton);
    // Because a click comes late, its absence can be judged only after some time has passed.
    QTest::qWait(300);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button->isChecked());

    button->setEnabled(true);
    EXPECT_EQ(field->palette().color(QPalette::Active, field->foregroundRole()),
        standard.color(QPalette::Active, QPalette::WindowText));
}
