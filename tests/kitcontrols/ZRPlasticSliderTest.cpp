/*
 * Checks a slider's knob and bar geometry, its dragging, its painting and the end views that jump
 * to its limits. prepare() sets a known size, range and value, so expected positions can be worked
 * out by hand, while painting is judged by the grey level of a few sampled pixels. The knobless
 * cell is put into an ordinary slider to test that it refuses drags and what it paints when
 * disabled.
 */
#include "ZRKitControlsFixture.h"
#include "kit/slider/ZRKnoblessPlasticSliderCell.h"
#include "kit/slider/ZRPlasticSlider.h"
#include "kit/slider/ZRSliderExtremeView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// A 100 x 20 slider from 0 to 100.
void prepare(ZRPlasticSlider& slider, int value)
{
    slider.resize(100, 20);
    slider.setRange(0, 100);
    slider.setValue(value);
}
} // namespace

TEST(ZRPlasticSlider, TheKnobAndBarsFollowTheValue)
{
    struct Case {
        int value;
        double knobX;
    };
    // The 12-point knob travels 100 - 12 = 88 points, so value 50 puts it at 44, and 33 at 29.04,
    // rounded to 29.
    for (const Case& c : { Case { 0, 0 }, Case { 100, 88 }, Case { 50, 44 }, Case { 33, 29 } }) {
        ZRPlasticSlider slider;
        prepare(slider, c.value);
        const ZRPlasticSliderCell* cell = slider.cell();
        const QRectF knob = cell->knobRectFlipped(true);
        EXPECT_EQ(knob, QRectF(c.knobX, 10 + 7, 12, 13)) << "value " << c.value;
        const QRectF filled = cell->filledBarRect(knob);
        const QRectF remaining = cell->remainingBarRect(knob);
        // The bars meet around the knob's centre, 6 points into it. At value 50 the filled bar
        // runs from 1.5 to 51.5 and the remaining one from 50 to 98.5, so they overlap slightly
        // under the knob.
        EXPECT_EQ(filled, QRectF(1.5, 7.5, c.knobX + 6, 4)) << "value " << c.value;
        EXPECT_EQ(remaining, QRectF(c.knobX + 6, 7.5, 100 - (c.knobX + 6 + 1.5), 4)) << "value " << c.value;
    }
}

TEST(ZRPlasticSlider, AnEmptyRangeKeepsTheKnobAtTheStart)
{
    ZRPlasticSlider slider;
    prepare(slider, 0);
    // Equal ends leave no span to divide by; the knob must stay at 0 and x 80 must still map to
    // 40.
    slider.setRange(40, 40);
    const QRectF knob = slider.cell()->knobRectFlipped(true);
    EXPECT_EQ(knob.x(), 0);
    EXPECT_EQ(slider.cell()->valueAtX(80), 40);
    // It is drawn there too: the light knob at the left end over a black ground.
    const QImage image = renderedOver(slider, Qt::black);
    EXPECT_GT(qGray(image.pixel(6, 8)), 150);
    EXPECT_LT(qGray(image.pixel(60, 8)), 60);
}

TEST(ZRPlasticSlider, DraggingMovesTheKnobUnderThePointer)
{
    ZRPlasticSlider slider;
    prepare(slider, 0);
    QSignalSpy moves(&slider, &QAbstractSlider::valueChanged);
    // The pointer marks the knob's centre: x 50 gives (50 - 6) / 88, half the range, x 94 gives
    // 100 and x 6 gives 0. The release moves the knob too, hence three signals.
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_TRUE(slider.cell()->isTracking());
    EXPECT_EQ(slider.value(), 50);
    QTest::mouseMove(&slider, QPoint(94, 10));
    EXPECT_EQ(slider.value(), 100);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    EXPECT_EQ(slider.value(), 0);
    EXPECT_FALSE(slider.cell()->isTracking());
    EXPECT_EQ(moves.count(), 3);

    // A knobless slider shows a value that cannot be dragged.
    slider.setCell(std::make_unique<ZRKnoblessPlasticSliderCell>());
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_FALSE(slider.cell()->isTracking());
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(slider.value(), 0);
}

TEST(ZRPlasticSlider, ADisabledKnoblessSliderDrawsOnlyTheFilledBar)
{
    // Right of the knob the remaining bar is nearly black; without it only the
    // translucent track shows there.
    const QPoint rightOfKnob(80, 9);
    const QPoint leftOfKnob(10, 9);
    struct Case {
        bool knobless;
        bool enabled;
        bool remainingBarDrawn;
    };
    for (const Case& c : { Case { false, false, true }, Case { true, true, true }, Case { true, false, false } }) {
        ZRPlasticSlider slider;
        prepare(slider, 50);
        if (c.knobless)
            slider.setCell(std::make_unique<ZRKnoblessPlasticSliderCell>());
        slider.setEnabled(c.enabled);
        // At value 50 the knob covers x 44 to 56, so both sample points lie clear of it, on the
        // bars.
        const QImage image = renderedOver(slider, Qt::white);
        EXPECT_EQ(qGray(image.pixel(rightOfKnob)) < 60, c.remainingBarDrawn) << c.knobless << c.enabled;
        EXPECT_LT(qGray(image.pixel(leftOfKnob)), 140) << c.knobless << c.enabled;
    }
}

TEST(ZRSliderExtremeView, AClickJumpsToTheEndOfAnEnabledSlider)
{
    struct Case {
        int tag;
        bool enabled;
        int value;
        int actions;
    };
    // A tag above 0 goes to the maximum; 0 and -1 go to the minimum. A disabled slider keeps its
    // 30 and emits no action.
    for (const Case& c : { Case { 1, true, 100, 1 }, Case { 0, true, 0, 1 }, Case { -1, true, 0, 1 }, Case { 1, false, 30, 0 } }) {
        ZRPlasticSlider slider;
        prepare(slider, 30);
        slider.setEnabled(c.enabled);
        ZRSliderExtremeView end;
        end.setSlider(&slider);
        end.setTag(c.tag);
        QSignalSpy actions(&slider, &QAbstractSlider::actionTriggered);
        QTest::mouseClick(&end, Qt::LeftButton);
        EXPECT_EQ(slider.value(), c.value) << "tag " << c.tag;
        EXPECT_EQ(actions.count(), c.actions) << "tag " << c.tag;
    }
}
