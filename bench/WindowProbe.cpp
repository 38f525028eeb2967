// Watches the X display for the window of a title and tells when it is mapped and
// when its library outline has rows painted: bench/startup.py starts it beside
// movra. Prints "mapped <seconds>" and "painted <seconds>" on the monotonic clock
// (the clock of Python's time.monotonic) and ends with 0, or with 1 after the time
// limit.
//
//   WindowProbe <window title> <time limit in seconds>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <chrono>
#include <cstdio>

namespace {
double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct WindowGeometry {
    bool viewable = false;
    QRect frame;
};

// The largest top-level window of the title, as xwininfo sees it. (Qt also makes a
// tiny unmapped window of the application's name.)
WindowGeometry windowNamed(const QString& title)
{
    WindowGeometry geometry;
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    if (!tree.waitForFinished(2000) || tree.exitCode() != 0)
        return geometry;
    const QRegularExpression line(QStringLiteral("(0x[0-9a-f]+) \"%1\": \\([^)]+\\)\\s+(\\d+)x(\\d+)")
            .arg(QRegularExpression::escape(title)));
    QString id;
    int largest = 0;
    for (auto match = line.globalMatch(QString::fromUtf8(tree.readAllStandardOutput())); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const int area = found.captured(2).toInt() * found.captured(3).toInt();
        if (area > largest) {
            largest = area;
            id = found.captured(1);
        }
    }
    if (id.isEmpty())
        return geometry;
    QProcess info;
    info.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id });
    if (!info.waitForFinished(2000) || info.exitCode() != 0)
        return geometry;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const auto number = [&text](const char* label) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return pattern.match(text).captured(1).toInt();
    };
    geometry.viewable = text.contains(QLatin1String("Map State: IsViewable"));
    geometry.frame = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
        number("Height"));
    return geometry;
}

// The number of bands of rows with dark (text) pixels in the outline's column:
// the left 180 points of the window below its menu bar.
int paintedRowBands(const QImage& image)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 30; y < image.height() - 60; ++y) {
        int dark = 0;
        for (int x = 4; x < std::min(180, image.width()); ++x) {
            if (qGray(image.pixel(x, y)) < 110)
                ++dark;
        }
        const bool text = dark >= 2;
        if (text && !inBand)
            ++bands;
        inBand = text;
    }
    return bands;
}
} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: WindowProbe <window title> <time limit in seconds>\n");
        return 2;
    }
    const QString title = QString::fromLocal8Bit(argv[1]);
    const double limit = monotonicSeconds() + QString::fromLocal8Bit(argv[2]).toDouble();
    bool mapped = false;
    while (monotonicSeconds() < limit) {
        const WindowGeometry window = windowNamed(title);
        if (window.viewable && window.frame.width() > 200) {
            if (!mapped) {
                mapped = true;
                std::printf("mapped %.6f\n", monotonicSeconds());
                std::fflush(stdout);
            }
            const QImage image = QGuiApplication::primaryScreen()
                                     ->grabWindow(0, window.frame.x(), window.frame.y(), window.frame.width(),
                                         window.frame.height())
                                     .toImage();
            if (paintedRowBands(image) >= 3) {
                std::printf("painted %.6f\n", monotonicSeconds());
                return 0;
            }
        }
        QThread::msleep(10);
    }
    return 1;
}
