#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class ZRMediaKeyTapPlayerAdaptor;

// The keyboard's media keys while the application wants them. Two ways in:
// - the desktop's media-player interface (MPRIS): while the tap exists the
//   application is on the session bus as "org.mpris.MediaPlayer2.movra" (with
//   ".instance<pid>" when that name is taken), so the desktop hands it the keys;
// - the keys themselves when they reach one of the application's windows.
// A disabled tap keeps its bus name but reports nothing.
class ZRMediaKeyTap final : public QObject {
    Q_OBJECT
public:
    enum ZRMediaKey { ZRPlayKey, ZRFastForwardKey, ZRRewindKey };
    Q_ENUM(ZRMediaKey)

    explicit ZRMediaKeyTap(QObject* parent = nullptr);
    ~ZRMediaKeyTap() override;

    // The bus name taken; empty when the session bus refused every name.
    QString serviceName() const { return m_serviceName; }
    // Leaves the bus and stops reporting (before the tap goes).
    void unregister();
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // What the desktop shows of the player; changes are announced.
    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }
    void setMetadata(const QString& title, const QUrl& url);
    QString title() const { return m_title; }
    QUrl url() const { return m_url; }

    // A key from either way in; reported only while enabled.
    void handleMediaKey(ZRMediaKey key, bool isRepeat);

signals:
    void mediaKeyPressed(ZRMediaKeyTap::ZRMediaKey key, bool isRepeat);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void announce(const QString& property);

    ZRMediaKeyTapPlayerAdaptor* m_player = nullptr;
    QString m_serviceName;
    bool m_enabled = true;
    bool m_playing = false;
    QString m_title;
    QUrl m_url;
};
