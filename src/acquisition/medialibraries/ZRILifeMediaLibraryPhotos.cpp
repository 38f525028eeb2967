// The query of the Photos database. The database is opened read-only; unless
// "Direct Photos Database Access" is on (and Photos is not writing to it), a copy
// in a private temporary folder is read, so that a planted file or link in the
// shared temporary folder is never opened or removed.
#include "acquisition/ZRILifeMediaLibrary.h"

#include "foundation/ZRDebugLog.h"
#include "foundation/ZRPathExtensions.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {
constexpr const char* kQuery = "select duration,uuid,imagePath from RKMaster;";

// An open database with its prepared query; closes both when it goes.
class PhotosQuery {
public:
    ~PhotosQuery()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_database);
    }
    // The SQLite codes of opening the file read-only and of preparing the query.
    int openDatabase(const QString& path)
    {
        return sqlite3_open_v2(QFile::encodeName(path).constData(), &m_database, SQLITE_OPEN_READONLY, nullptr);
    }
    int prepare() { return sqlite3_prepare_v2(m_database, kQuery, -1, &m_statement, nullptr); }

    ZRArray rows(const QString& mastersDirectory)
    {
        ZRArray items = ZRArray::create();
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            const QString duration = column(0);
            if (duration.isNull() || int(duration.toDouble()) == 0)
                continue;
            const QString uuid = column(1);
            QString imagePath = uuid.isNull() ? QString() : column(2);
            if (imagePath.isNull())
                continue;
            if (!mastersDirectory.isEmpty())
                imagePath = stringByAppendingPathComponent(mastersDirectory, imagePath);
            items.addObject(ZRDictionary { { QStringLiteral("Path"), imagePath }, { QStringLiteral("UUID"), uuid } });
        }
        return items;
    }

private:
    QString column(int index)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, index));
        return text ? QString::fromUtf8(text) : QString();
    }

    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

void logAccessFailure(const QString& path, int code)
{
    ZRLog(QStringLiteral("[ZRILifeMediaLibrary] cannot access Photos database: %1 (error %2)").arg(path).arg(code));
}
} // namespace

ZRArray ZRILifeMediaLibrary::photosItemsFromApertureDatabaseAtPath(const QString& path, const QString& mastersDirectory)
{
    if (path.isEmpty() || !fileExistsAtPath(path))
        return ZRArray::create();

    auto query = std::make_unique<PhotosQuery>();
    QString queriedPath = path;
    int code = SQLITE_OK;
    int fallbackReason = SQLITE_ERROR;
    if (ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Direct Photos Database Access"))) {
        if (query->openDatabase(path) != SQLITE_OK)
            return ZRArray::create();
        code = query->prepare();
        fallbackReason = code == SQLITE_BUSY ? SQLITE_BUSY : SQLITE_OK;
        if (fallbackReason == SQLITE_BUSY)
            query = std::make_unique<PhotosQuery>();
    }

    // The copy lives in a folder only this user can enter, removed with it.
    std::unique_ptr<QTemporaryDir> fallbackFolder;
    if (fallbackReason != SQLITE_OK) {
        fallbackFolder = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + QStringLiteral("/com.orbitfold.Movra.PhotosFallback-XXXXXX"));
        queriedPath = fallbackFolder->filePath(QStringLiteral("Photos.db"));
        if (!fallbackFolder->isValid() || !QFile::copy(path, queriedPath)) {
            ZRLog(QStringLiteral("[ZRILifeMediaLibrary] cannot create Photos fallback database"));
            logAccessFailure(path, fallbackReason);
            return ZRArray::create();
        }
        code = query->openDatabase(queriedPath);
        if (code != SQLITE_OK) {
            ZRLog(QStringLiteral("[ZRILifeMediaLibrary] cannot open Photos fallback database: %1").arg(code));
            logAccessFailure(queriedPath, code);
        } else {
            code = query->prepare();
            if (code != SQLITE_OK)
                logAccessFailure(queriedPath, code);
        }
    } else if (code != SQLITE_OK) {
        logAccessFailure(queriedPath, code);
    }

    ZRArray items = ZRArray::create();
    if (code == SQLITE_OK) {
        ZRDebugLog(QStringLiteral("[ZRILifeMediaLibrary] accessing Photos database: %1 %2")
                       .arg(queriedPath, ZRCallStackDescription()));
        items = query->rows(mastersDirectory);
    }
    query.reset();

    if (fallbackFolder) {
        if (fallbackFolder->remove())
            ZRDebugLog(QStringLiteral("[ZRILifeMediaLibrary] removed fallback Photos database: %1").arg(queriedPath));
        else
            ZRLog(QStringLiteral("[ZRILifeMediaLibrary] cannot remove fallback Photos database: %1").arg(queriedPath));
    }
    return items;
}
