#pragma once

#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

// What the view paints, alone and on a transparent ground, read back as colours
// with their alpha (not premultiplied).
inline QImage renderedImage(QWidget& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Tests that change user defaults start and end with none.
class ZRFreshDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { ZRTestEnvironment::resetUserDefaults(); }
    void TearDown() override { ZRTestEnvironment::resetUserDefaults(); }
    static void setFlat(bool flat)
    {
        ZRUserDefaults::standardUserDefaults().setBool(flat, QStringLiteral("ZRFlatUserInterfaceDrawing"));
    }
};
