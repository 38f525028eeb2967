// A stand-in for movracrawler that the crawler client's tests start in its place
// (linked as "movracrawler" in a test folder). It opens no movie: it writes its
// command line to a log file, answers each pair with the duration 61, and then
// ends its session. What it does is set through the environment:
//
//   MOVRA_STAND_IN_LOG        file to which one line per run is appended: the number
//                             of arguments, then the arguments, separated by tabs
//   MOVRA_STAND_IN_HOLD       a file to wait for before answering
//   MOVRA_STAND_IN_ANSWERS    a file holding a number: when present it is removed,
//                             and the run answers that many movies and then exits
//                             without ending its session
//   MOVRA_STAND_IN_IGNORE_TERM  set: SIGTERM is ignored
//
// Each answer is a call that waits for the application's reply, so that the
// application has handled it before the stand-in goes on or ends.

#include "foundation/movies/ZRCrawlerProtocol.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {
QString environment(const char* name) { return qEnvironmentVariable(name); }

void logArguments(const QStringList& arguments)
{
    const QString path = environment("MOVRA_STAND_IN_LOG");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::Append))
        return;
    file.write(
        (QString::number(arguments.size()) + QLatin1Char('\t') + arguments.join(QLatin1Char('\t'))).toUtf8() + '\n');
}

void waitForHold()
{
    const QString hold = environment("MOVRA_STAND_IN_HOLD");
    for (int waited = 0; !hold.isEmpty() && !QFile::exists(hold) && waited < 120000; waited += 20)
        QThread::msleep(20);
}

// The number of answers this run gives; -1: all.
int answerLimit()
{
    QFile file(environment("MOVRA_STAND_IN_ANSWERS"));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return -1;
    const int limit = file.readAll().trimmed().toInt();
    file.remove();
    return limit;
}

QDBusMessage call(const QString& member)
{
    return QDBusMessage::createMethodCall(
        ZRCrawlerProtocol::kServiceName, ZRCrawlerProtocol::kObjectPath, ZRCrawlerProtocol::kInterface, member);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (!environment("MOVRA_STAND_IN_IGNORE_TERM").isEmpty())
        std::signal(SIGTERM, SIG_IGN);
    const QStringList arguments = application.arguments().mid(1);
    logArguments(arguments);
    const int limit = answerLimit();
    waitForHold();
    QDBusConnection bus = QDBusConnection::sessionBus();
    int answered = 0;
    for (qsizetype index = 1; index + 1 < arguments.size(); index += 2) {
        if (limit >= 0 && answered == limit)
            return 0;
        QDBusMessage message = call(ZRCrawlerProtocol::kCrawlMovie);
        message << ZRCrawlerProtocol::argumentFromReply(ZRDictionary {
            { ZRCrawlerProtocol::kIDKey, arguments.at(index + 1) }, { ZRCrawlerProtocol::kDurationKey, 61 } });
        bus.call(message);
        ++answered;
    }
    bus.call(call(ZRCrawlerProtocol::kFinishCrawlingSession));
    return 0;
}
