#pragma once
// An Ed25519 key pair made by the openssl program, which signs test releases as a
// maker would: the updater's verification is checked against an outside tool.

#include "support/ZRTestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

class ZRUpdateSigning {
public:
    ZRUpdateSigning()
    {
        m_ready = run({"genpkey", "-algorithm", "ed25519", "-out", path("key.pem")})
            && run({"pkey", "-in", path("key.pem"), "-pubout", "-outform", "DER", "-out", path("public.der")});
        // The raw key is the last 32 bytes of the DER form.
        m_publicKey = read(path("public.der")).right(32);
        m_ready = m_ready && m_publicKey.size() == 32;
    }
    bool isReady() const { return m_ready; }
    QByteArray publicKey() const { return m_publicKey; }
    QByteArray sign(const QByteArray& data) const
    {
        QFile input(path("data"));
        input.open(QIODevice::WriteOnly | QIODevice::Truncate);
        input.write(data);
        input.close();
        if (!run({"pkeyutl", "-sign", "-rawin", "-inkey", path("key.pem"), "-in", path("data"), "-out", path("sig")}))
            return {};
        return read(path("sig"));
    }

private:
    QString path(const char* name) const { return m_folder->filePath(QString::fromLatin1(name)); }
    static bool run(const QStringList& arguments)
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        return openssl.waitForFinished(10000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_folder = ZRTestEnvironment::makeTemporaryFolder();
    QByteArray m_publicKey;
    bool m_ready = false;
};
