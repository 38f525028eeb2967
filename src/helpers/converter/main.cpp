// movraconverter: converts, exports or saves one movie described by a request file
// (ZRConversionRequest), and tells the application how far it got through the
// distributed notification "com.orbitfold.Movie Conversion: Update"
// (ZRConversionUpdate; object: the request's "ID").
//
// Command line: exactly one argument, the request file's path. The file is deleted
// once read. Exit status 1 for a bad command line or a request that cannot be read
// (nothing posted); otherwise the result code, which a failure also posts: 0, or
// -1, -2 and -3 (reported as 255, 254 and 253).

#include "ZRMovieConverter.h"

#include "foundation/movies/ZRConversionUpdate.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    ZRUserDefaults::setStandardDomainName(QStringLiteral("movraconverter"));
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        ZRLog(QStringLiteral("usage: movraconverter <request file>"));
        return 1;
    }
    const QString requestPath = arguments.at(1);
    std::optional<ZRConversionRequest> request = ZRConversionRequest::readFile(requestPath);
    if (!request) {
        ZRLog(QStringLiteral("cannot read <%1>").arg(requestPath));
        return 1;
    }
    if (!QFile::remove(requestPath))
        ZRLog(QStringLiteral("cannot remove <%1>").arg(requestPath));
    request->basePath = QFileInfo(requestPath).absolutePath();

    const int result = ZRMovieConverter::convertMovie(*request);
    if (result != ZRConversionUpdate::Succeeded)
        ZRConversionUpdate::failure(result).post(request->uniqueID);
    // The application hears of the end only through the bus.
    ZRDistributedNotificationCenter::defaultCenter().flush();
    return result;
}
