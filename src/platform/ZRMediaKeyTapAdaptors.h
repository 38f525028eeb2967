/*
 * Declares the two objects through which the desktop sees the tap as a media player: Qt exports
 * their properties and slots under the interface names given in the class info. The root adaptor
 * answers with constants; the player adaptor reads its changing state from the tap and passes key
 * calls back to it.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class ZRMediaKeyTap;

// The media-player interfaces a media-key tap answers on the session bus. Only
// what carries a key does something: PlayPause (the play key), Play and Pause (the
// play key when they change the state), Next (fast forward), Previous (rewind).
class ZRMediaKeyTapRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    explicit ZRMediaKeyTapRootAdaptor(ZRMediaKeyTap* tap);
    // Shared by all three yes-or-no properties of this class, so another answer here changes them
    // together.
    bool no() const { return false; }
    QString identity() const { return QStringLiteral("Movra"); }
    QStringList none() const { return {}; }

public slots:
    // Does nothing, in line with CanRaise and CanQuit answering false.
    void Raise() { }
    void Quit() { }
};

// PlaybackStatus and Metadata follow the tap; the other properties are constants. Changes are
// announced by the tap, not by this class.
class ZRMediaKeyTapPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ one)
    Q_PROPERTY(double MinimumRate READ one)
    Q_PROPERTY(double MaximumRate READ one)
    Q_PROPERTY(double Volume READ one)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)
public:
    explicit ZRMediaKeyTapPlayerAdaptor(ZRMediaKeyTap* tap);
    QString playbackStatus() const;
    QVariantMap metadata() const;
    // Equal minimum and maximum rates tell the desktop that the speed cannot be changed.
    double one() const { return 1.0; }
    // The position is not reported; it reads 0 even during playback.
    qlonglong position() const { return 0; }
    bool yes() const { return true; }
    bool no() const { return false; }

public slots:
    // The slots start with capitals because their names are the method names on the bus.
    void PlayPause();
    void Play();
    void Pause();
    void Next();
    void Previous();
    // This and the three slots below accept the call and do nothing. Their parameter types still
    // matter, as they form the signature a client calls.
    void Stop() { }
    void Seek(qlonglong) { }
    void SetPosition(const QDBusObjectPath&, qlonglong) { }
    void OpenUri(const QString&) { }

private:
    // Not owned: the tap is the parent of this adaptor and deletes it.
    ZRMediaKeyTap* m_tap;
};
