// A stand-in for movraconverter that the conversion client's tests start in its
// place. It converts nothing: it reads and deletes its request like the tool,
// posts one progress update for its output file, and then ends as it is told
// through the environment:
//
//   MOVRA_CONVERTER_LOG       file to which one line per run is appended: the
//                             request's ID, the process identifier, the exporter's
//                             identifier and the settings' "Video Bit Rate",
//                             tab-separated
//   MOVRA_CONVERTER_HOLD      a file to wait for after the progress update
//   MOVRA_CONVERTER_PROGRESS  the fraction of the progress update (default 0.5)
//   MOVRA_CONVERTER_MODE      "success" (default): writes the output, posts the
//                             success and ends with 0; "fail": posts the failure -2
//                             and ends with 254; "silent-success": writes the output
//                             and ends with 0 without a final update; "exit:<n>":
//                             ends with n without a final update; "other-path:<p>":
//                             writes the output, posts a success naming p, and
//                             ends with 0 half a second later

#include "foundation/movies/ZRConversionRequest.h"
#include "foundation/movies/ZRConversionUpdate.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "platform/ZRDistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {
QString environment(const char* name) { return qEnvironmentVariable(name); }

void logRun(const ZRConversionRequest& request)
{
    QFile file(environment("MOVRA_CONVERTER_LOG"));
    if (file.fileName().isEmpty() || !file.open(QIODevice::Append))
        return;
    const QStringList fields { request.uniqueID, QString::number(QCoreApplication::applicationPid()),
        request.component.stringForKey(QStringLiteral("identifier")),
        QString::number(request.settings.integerForKey(QStringLiteral("Video Bit Rate"))) };
    file.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
}

void waitForHold()
{
    const QString hold = environment("MOVRA_CONVERTER_HOLD");
    for (int waited = 0; !hold.isEmpty() && !QFile::exists(hold) && waited < 120000; waited += 20)
        QThread::msleep(20);
}

QString outputPath(const ZRConversionRequest& request, const QString& requestPath)
{
    if (!request.exportPath.isEmpty())
        return request.exportPath;
    const QString extension = request.component.isNil()
        ? QStringLiteral("mov")
        : ZRMovieConversion::extensionForComponent(request.component).value_or(QStringLiteral("none"));
    return QFileInfo(requestPath).absolutePath() + QLatin1Char('/')
        + ZRConversionRequest::outputFileName(request.uniqueID, extension);
}

void writeOutput(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("converted by the stand-in");
}

int end(int status)
{
    ZRDistributedNotificationCenter::defaultCenter().flush();
    return status;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 2)
        return 1;
    const QString requestPath = application.arguments().at(1);
    const std::optional<ZRConversionRequest> request = ZRConversionRequest::readFile(requestPath);
    if (!request)
        return 1;
    QFile::remove(requestPath);
    logRun(*request);
    const QString output = outputPath(*request, requestPath);
    const QString progress = environment("MOVRA_CONVERTER_PROGRESS");
    ZRConversionUpdate::progressUpdate(progress.isEmpty() ? 0.5 : progress.toDouble(), output).post(request->uniqueID);
    ZRDistributedNotificationCenter::defaultCenter().flush();
    waitForHold();

    const QString mode = environment("MOVRA_CONVERTER_MODE");
    if (mode == QLatin1String("fail")) {
        ZRConversionUpdate::failure(ZRConversionUpdate::ConversionFailed).post(request->uniqueID);
        return end(254);
    }
    if (mode.startsWith(QLatin1String("exit:")))
        return end(mode.mid(5).toInt());
    writeOutput(output);
    if (mode == QLatin1String("silent-success"))
        return end(0);
    const bool otherPath = mode.startsWith(QLatin1String("other-path:"));
    ZRConversionUpdate::success(otherPath ? mode.mid(11) : output, !request->exportPath.isEmpty()).post(request->uniqueID);
    ZRDistributedNotificationCenter::defaultCenter().flush();
    // The update is heard before the end, which then decides.
    if (otherPath)
        QThread::msleep(500);
    return end(0);
}
