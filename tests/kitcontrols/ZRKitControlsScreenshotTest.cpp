// The kit's controls together in one window, as a person would look at them:
// scope bars wide and squeezed, the plastic slider with its end views, action-
// button and link fields idle, hovered and pressed, and the dark search field.
// Under scripts/screenshot it saves "kit-controls.png"; elsewhere it checks the
// layout only.

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "kit/backgrounds/ZRBlackGradientView.h"
#include "kit/controls/ZRAdaptiveSearchFieldCell.h"
#include "kit/controls/ZRLinkTextField.h"
#include "kit/controls/ZRShadowedTextField.h"
#include "kit/scopebar/ZRLTAdaptiveScopeBar.h"
#include "kit/scopebar/ZRLTScopePopUpButton.h"
#include "kit/slider/ZRPlasticSlider.h"
#include "kit/slider/ZRSliderExtremeView.h"
#include "support/ZRScreenshot.h"
#include "support/ZRTestEnvironment.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
QPixmap squareImage(int side, const QColor& color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(color.lighter(150));
    painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 1.5, 1.5);
    return pixmap;
}

ZRLinkTextField* statusField(QWidget* parent, const QString& text, int tag)
{
    auto* field = new ZRLinkTextField(parent);
    field->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    field->setStringValue(text, QStringLiteral("/Movies/Holidays/Beach.mov"));
    field->setTag(tag);
    QPalette palette = field->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.85, 0.85, 0.85));
    field->setPalette(palette);
    return field;
}
} // namespace

TEST(ZRKitControlsScreenshot, ControlsInOneWindow)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRMainController* controller = ZRMainController::defaultController();
    ZRMainWindow window;
    controller->setMainWindow(&window);
    window.setWindowTitle(QStringLiteral("Kit controls"));
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(12);
    window.setCentralWidget(content);

    // Scope bars: one with room for every group, one squeezed into pop-ups.
    auto* wide = new ZRLTAdaptiveScopeBar;
    wide->setMinimumWidth(640);
    layout->addWidget(wide);
    auto* squeezedRow = new QWidget;
    auto* squeezed = new ZRLTAdaptiveScopeBar(squeezedRow);
    squeezed->setGeometry(0, 0, 250, 25);
    squeezedRow->setFixedHeight(25);
    layout->addWidget(squeezedRow);
    controller->setScopeBars(wide, nullptr);

    // The plastic slider between its end views, over the dark strip of a bar.
    auto* strip = new ZRBlackGradientView;
    strip->setFixedHeight(150);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(16, 10, 16, 10);
    auto* sliderRow = new QWidget;
    auto* sliderLayout = new QHBoxLayout(sliderRow);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    auto* slider = new ZRPlasticSlider;
    slider->setRange(0, 100);
    slider->setValue(35);
    slider->setFixedWidth(180);
    auto* smaller = new ZRSliderExtremeView;
    smaller->setPixmap(squareImage(9, QColor(210, 210, 210)));
    smaller->setSlider(slider);
    auto* larger = new ZRSliderExtremeView;
    larger->setPixmap(squareImage(14, QColor(210, 210, 210)));
    larger->setSlider(slider);
    larger->setTag(1);
    sliderLayout->addWidget(smaller);
    sliderLayout->addWidget(slider);
    sliderLayout->addWidget(larger);
    sliderLayout->addStretch();
    stripLayout->addWidget(sliderRow);

    // Status fields with the link button: idle, hovered, pressed.
    ZRLinkTextField* idle = statusField(strip, QStringLiteral("Movies \u25B8 Holidays \u25B8 Beach.mov"), 2);
    ZRLinkTextField* hovered = statusField(strip, QStringLiteral("Beach.mov (hovered)"), 2);
    ZRLinkTextField* pressed = statusField(strip, QStringLiteral("Beach.mov (pressed)"), 2);
    hovered->actionButtonTextFieldCell()->setHovered(true);
    pressed->actionButtonTextFieldCell()->setClicked(true);
    for (ZRLinkTextField* field : { idle, hovered, pressed })
        stripLayout->addWidget(field);

    // The dark search field.
    auto* search = new ZRAdaptiveSearchFieldCell;
    search->setPlaceholderText(QStringLiteral("Search"));
    search->setFixedWidth(220);
    stripLayout->addWidget(search);
    layout->addWidget(strip);

    // The light look of the search field, beside a label with a white shadow.
    auto* lightRow = new QWidget;
    auto* lightLayout = new QHBoxLayout(lightRow);
    lightLayout->setContentsMargins(16, 0, 16, 0);
    auto* label = new ZRShadowedTextField(QStringLiteral("Filter:"));
    label->setTag(1);
    auto* lightSearch = new ZRAdaptiveSearchFieldCell;
    lightSearch->setInterfaceDelegate([] { return false; });
    lightSearch->setText(QStringLiteral("beach"));
    lightSearch->setFixedWidth(220);
    lightLayout->addWidget(label);
    lightLayout->addWidget(lightSearch);
    lightLayout->addStretch();
    layout->addWidget(lightRow);

    wide->setDelegate(controller);
    squeezed->setDelegate(controller);
    window.resize(700, 330);
    window.show();
    QCoreApplication::processEvents();

    EXPECT_TRUE(wide->isMainWindowScopeBar());
    EXPECT_EQ(wide->firstCollapsedGroup(), ZRLTScopeBar::kNoCollapsedGroup);
    EXPECT_EQ(squeezed->firstCollapsedGroup(), 0);
    EXPECT_EQ(squeezed->popupButtonForGroup(0)->text(), "All Media");
    EXPECT_FALSE(idle->actionButtonImage().isNull());
    ZRSaveScreenshot(QStringLiteral("kit-controls"));

    controller->setScopeBars(nullptr, nullptr);
    wide->setDelegate(nullptr);
    squeezed->setDelegate(nullptr);
    controller->setMainWindow(nullptr);
}
