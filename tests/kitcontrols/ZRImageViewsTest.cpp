/*
 * Tests a view whose image can be dragged out or saved as a PNG file, a view that keeps a selected
 * area of its image, and the text form in which such an area is stored. The file tests write into
 * temporary folders and read the results back from disk. The save panel is replaced by a function
 * that returns a prepared answer, so no dialog opens. The area test reads descriptions through the
 * same parser that the last test checks, so a fault there shows up in both.
 */
#include "foundation/ZRUtilities.h"
#include "foundation/images/ZRImageExtensions.h"
#include "kit/imageview/ZRAreaSelectorImageView.h"
#include "kit/imageview/ZRDragSourceImageView.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {
// A null name leaves the image unnamed, while a blank one is still set, so both cases can be
// tested. The fill is opaque, so any transparency found later comes from the view.
QImage namedImage(int width, int height, const QString& name = QString())
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 40, 40));
    if (!name.isNull())
        setImageName(image, name);
    return image;
}

// Hidden files are not listed, so a count taken from this list covers visible files only.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
} // namespace

TEST(ZRDragSourceImageView, TheDragCopyIsHalfOpaqueAndAtMost600)
{
    struct Case {
        QSize image;
        QSize copy;
    };
    // The longer side is brought down to 600 and the other follows: 1200 x 800 is halved to 600 x
    // 400. An image that already fits, such as 300 x 200, is not enlarged.
    for (const Case& c : { Case { { 1200, 800 }, { 600, 400 } }, Case { { 800, 1200 }, { 400, 600 } },
             Case { { 300, 200 }, { 300, 200 } }, Case { { 1000, 1000 }, { 600, 600 } } }) {
        ZRDragSourceImageView view;
        view.setImage(namedImage(c.image.width(), c.image.height()));
        const QImage copy = view.dragImage();
        EXPECT_EQ(copy.size(), c.copy) << c.image.width() << "x" << c.image.height();
        EXPECT_NEAR(qAlpha(copy.pixel(copy.width() / 2, copy.height() / 2)), 128, 2);
    }
    // A new image drops the copy.
    ZRDragSourceImageView view;
    view.setImage(namedImage(1200, 800));
    // Asking for the copy here makes sure one exists before the image changes; otherwise a stale
    // copy could go unnoticed.
    EXPECT_EQ(view.dragImage().width(), 600);
    view.setImage(namedImage(100, 50));
    EXPECT_EQ(view.dragImage().width(), 100);
    view.setImage(QImage());
    EXPECT_TRUE(view.dragImage().isNull());
}

TEST(ZRDragSourceImageView, TheDragStartsWhereThePointerHoldsTheCopy)
{
    ZRDragSourceImageView view;
    view.resize(1000, 800);
    view.setImage(namedImage(1200, 800));
    // A view wider than the copy: the pointer keeps its relative place in it.
    EXPECT_EQ(view.draggingSourceRectForEvent(QPointF(500, 400)), QRectF(200, 200, 600, 400));
    EXPECT_EQ(view.draggingSourceRectForEvent(QPointF(0, 0)), QRectF(0, 0, 600, 400));
    // A narrower one starts from its bounds.
    view.resize(500, 300);
    EXPECT_EQ(view.draggingSourceRectForEvent(QPointF(100, 100)), QRectF(0, 0, 500, 300));

    EXPECT_EQ(view.draggingSourceOperationMaskForLocal(false), Qt::CopyAction);
    EXPECT_EQ(view.draggingSourceOperationMaskForLocal(true), Qt::IgnoreAction);
}

TEST(ZRDragSourceImageView, DroppedFilesHaveCleanNamesAndNeverReplaceOthers)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QUrl destination = QUrl::fromLocalFile(folder->path());
    ZRDragSourceImageView view;

    // Nothing without an image.
    EXPECT_TRUE(view.namesOfPromisedFilesDroppedAtDestination(destination).isEmpty());

    view.setImage(namedImage(40, 30, QStringLiteral("Poster")));
    QFile existing(folder->filePath(QStringLiteral("Poster.png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    // Closing puts the bytes on disk and lets the same object be opened again for reading below.
    existing.close();
    // Poster.png is taken, so a number is added and counted up until a name is free. The second
    // drop finds "Poster 1.png" taken as well.
    EXPECT_EQ(view.namesOfPromisedFilesDroppedAtDestination(destination), QStringList { "Poster 1.png" });
    EXPECT_EQ(view.namesOfPromisedFilesDroppedAtDestination(destination), QStringList { "Poster 2.png" });
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "mine");
    EXPECT_EQ(QImage(folder->filePath(QStringLiteral("Poster 1.png"))).size(), QSize(40, 30));

    // Names are made safe: no path separators, no hidden or dotted names.
    struct Case {
        QString name;
        QString fileName;
        QString written;
    };
    // A slash becomes "|", a colon becomes "_", and a dot at the start becomes "_", so
    // "../../Escape" turns into "_.|..|Escape" and stays inside the folder. Missing and blank
    // names share "(Untitled)", which is why the last file gets a number.
    for (const Case& c : { Case { QStringLiteral("../../Escape"), QStringLiteral("_.|..|Escape"), QStringLiteral("_.|..|Escape.png") },
             Case { QStringLiteral("Trip: Day 1/2"), QStringLiteral("Trip_ Day 1|2"), QStringLiteral("Trip_ Day 1|2.png") },
             Case { QString(), QStringLiteral("(Untitled)"), QStringLiteral("(Untitled).png") },
             Case { QStringLiteral("  "), QStringLiteral("(Untitled)"), QStringLiteral("(Untitled) 1.png") } }) {
        view.setImage(namedImage(10, 10, c.name));
        EXPECT_EQ(view.fileName(), c.fileName) << c.name.toStdString();
        EXPECT_EQ(view.namesOfPromisedFilesDroppedAtDestination(destination), QStringList { c.written }) << c.name.toStdString();
    }
    // Three Poster files and one for each of the four names above. The same count after the
    // refused drops shows that they wrote nothing.
    EXPECT_EQ(filesIn(folder->path()).size(), 7);

    // A destination that is no folder on disk gets nothing.
    EXPECT_TRUE(view.namesOfPromisedFilesDroppedAtDestination(QUrl(QStringLiteral("https://example.org/"))).isEmpty());
    EXPECT_TRUE(view.namesOfPromisedFilesDroppedAtDestination(QUrl::fromLocalFile(folder->filePath("missing"))).isEmpty());
    EXPECT_EQ(filesIn(folder->path()).size(), 7);
}

TEST(ZRDragSourceImageView, ADragCarriesTheImageAsATemporaryPNGFile)
{
    ZRDragSourceImageView view;
    EXPECT_EQ(view.dragMimeData(), nullptr);
    view.setImage(namedImage(64, 48, QStringLiteral("Frame: 12")));
    // The test takes ownership of each returned object, and both are kept alive so that their
    // files can be compared.
    std::unique_ptr<QMimeData> first(view.dragMimeData());
    std::unique_ptr<QMimeData> second(view.dragMimeData());
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->urls().size(), 1);
    const QUrl url = first->urls().first();
    ASSERT_TRUE(url.isLocalFile());
    EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName(), "Frame_ 12.png");
    const QImage written(url.toLocalFile(), "png");
    EXPECT_EQ(written.size(), QSize(64, 48));
    // PNG is lossless, so the colour must match exactly. It also shows that the file holds the
    // full image, not the half opaque drag copy.
    EXPECT_EQ(QColor(written.pixel(5, 5)), QColor(200, 40, 40));
    // Every drag has a file of its own under the same name.
    EXPECT_NE(second->urls().first(), url);
    EXPECT_EQ(QFileInfo(second->urls().first().toLocalFile()).fileName(), "Frame_ 12.png");
}

TEST(ZRDragSourceImageView, TheSavePanelChoosesThePath)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    QString suggested;
    QString answer;
    // The function refers to locals and is stored for the whole class, so it is removed at the end
    // of the test.
    ZRDragSourceImageView::setSavePanel([&](QWidget*, const QString& name) {
        suggested = name;
        return answer;
    });
    ZRDragSourceImageView view;
    view.setImage(namedImage(20, 20, QStringLiteral("Index")));
    QString written;

    // Cancelled: nothing written.
    EXPECT_FALSE(view.saveImageAsPNGToDirectory(QString(), &written));
    EXPECT_EQ(suggested, "Index.png");

    // The chosen name gets the extension when it lacks it.
    answer = folder->filePath(QStringLiteral("Chosen"));
    EXPECT_TRUE(view.saveImageAsPNGToDirectory(QString(), &written));
    // Only the file name is handed back, not the full path.
    EXPECT_EQ(written, "Chosen.png");
    EXPECT_EQ(QImage(folder->filePath(QStringLiteral("Chosen.png"))).size(), QSize(20, 20));

    // A folder that cannot be written to fails.
    answer = QStringLiteral("/nonexistent/folder/x.png");
    EXPECT_FALSE(view.saveImageAsPNGToDirectory(QString(), &written));
    ZRDragSourceImageView::setSavePanel(nullptr);
}

TEST(ZRAreaSelectorImageView, TheAreaIsKeptAsFractions)
{
    ZRAreaSelectorImageView view;
    EXPECT_EQ(view.areaRect(), QRectF());
    // Without an image there is no size to take fractions of, so the area is not kept.
    view.setAreaRect(QRectF(0, 0, 10, 10));
    EXPECT_TRUE(view.areaDescription().isNull());

    view.setImage(namedImage(200, 100));
    EXPECT_EQ(view.areaRect(), QRectF(0, 0, 200, 100));

    // Fractions of the size, y measured from the bottom.
    view.setAreaRect(QRectF(10, 20, 50, 40));
    // In the 200 x 100 image x is 10 / 200 = 0.05 and the width 50 / 200 = 0.25. Measured from the
    // bottom, y is (100 - 20 - 40) / 100 = 0.4.
    EXPECT_EQ(ZRRectFromString(view.areaDescription()), QRectF(0.05, 0.4, 0.25, 0.4));
    EXPECT_EQ(view.areaRect(), QRectF(10, 20, 50, 40));

    // The whole image is no area.
    view.setAreaRect(QRectF(0, 0, 200, 100));
    EXPECT_TRUE(view.areaDescription().isNull());
    EXPECT_EQ(view.areaRect(), QRectF(0, 0, 200, 100));

    // A new image forgets the area.
    view.setAreaRect(QRectF(0, 0, 100, 100));
    EXPECT_FALSE(view.areaDescription().isNull());
    // The new image has the same size as the old one, so the area must go even when its fractions
    // would still fit.
    view.setImage(namedImage(200, 100));
    EXPECT_TRUE(view.areaDescription().isNull());
}

TEST(ZRRectString, RectanglesReadBackFromText)
{
    EXPECT_EQ(ZRStringFromRect(QRectF(0.25, 0.5, 0.125, 1)), "{{0.25, 0.5}, {0.125, 1}}");
    // Covers decimals without an exact binary form, a negative value, an exponent and an empty
    // rectangle.
    for (const QRectF& rect : { QRectF(0.1, 0.2, 0.3, 0.4), QRectF(-5, 1e-7, 1234.5, 0), QRectF() })
        EXPECT_EQ(ZRRectFromString(ZRStringFromRect(rect)), rect);
    // Numbers are taken as far as the text goes and missing ones count as 0, so text that is cut
    // short gives a partial rectangle rather than an error.
    EXPECT_EQ(ZRRectFromString(QStringLiteral("{{1, 2}, {3")), QRectF(1, 2, 3, 0));
    EXPECT_EQ(ZRRectFromString(QStringLiteral("garbage")), QRectF());
}
