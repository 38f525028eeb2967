#pragma once

// Shared pieces of the benchmark programs.

#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

// A 1600x1200 picture with enough detail that decoding it costs what a photo costs.
inline QImage ZRBenchPhoto(int index, QRandomGenerator& random)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1600, 1200);
    gradient.setColorAt(0, QColor::fromHsv(index % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 7) % 360, 180, 90));
    painter.fillRect(image.rect(), gradient);
    for (int n = 0; n < 400; ++n) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        painter.drawEllipse(
            QPointF(random.bounded(1600), random.bounded(1200)), random.bounded(60) + 5, random.bounded(60) + 5);
    }
    return image;
}

// The listed record of the exporter with the identifier, or nil.
inline ZRDictionary ZRBenchExportComponent(const QString& identifier)
{
    const ZRDictionary list = ZRMovieConversion::availableExportComponents();
    for (const QString& name : list.allKeys())
        if (ZRExportComponentInfo::identifier(list.dictionaryForKey(name)) == identifier)
            return list.dictionaryForKey(name);
    return {};
}

// The main of a benchmark: a home of its own (so that nothing touches the user's
// settings), the application object on the offscreen platform (unless another is
// asked for), the fixtures made before timing starts, then the benchmarks.
inline int ZRBenchMain(int argc, char** argv, const std::function<void()>& prepare)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
