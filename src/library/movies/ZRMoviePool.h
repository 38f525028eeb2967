#pragma once

#include <QHash>
#include <QUrl>

#include <memory>

class ZRMovie;

// A movie file or sequence package opened once per URL and shared by every
// library movie that shows it, counted by holders; the last holder's release
// lets the movie go. The movie representations open the movies and enter them
// here (they know how a movie is opened and set up); the pool only keeps them.
// Main thread only, like the library tree: a worker never opens a movie.
class ZRMoviePool {
public:
    static ZRMoviePool& sharedPool();

    // The pooled movie of the URL with one more holder; null, and nothing changes,
    // when no movie of the URL is pooled.
    std::shared_ptr<ZRMovie> retainMovieForURL(const QUrl& url);
    // Enters a movie just opened for the URL with one holder and answers it. When
    // the URL has a movie already, that one keeps its place, gains the holder and
    // is answered instead.
    std::shared_ptr<ZRMovie> addMovieForURL(const std::shared_ptr<ZRMovie>& movie, const QUrl& url);
    // One holder fewer; the entry goes with its last holder. Nothing for a URL
    // without an entry.
    void releaseMovieForURL(const QUrl& url);
    // Moves one holder from one URL to another (a movie whose file moved): the old
    // entry loses the holder (and goes with its last one); the new URL gains it, as a
    // new entry of the movie when it has none. An entry the new URL has already keeps
    // its own movie, so its holders go on with the movie they have.
    void moveHolderForURL(const QUrl& previousURL, const QUrl& url, const std::shared_ptr<ZRMovie>& movie);

    // The number of holders of the URL's movie; 0 when none is pooled.
    int holderCountForURL(const QUrl& url) const;
    // The pooled movie of the URL, without a hold; null when none is pooled.
    std::shared_ptr<ZRMovie> movieForURL(const QUrl& url) const;
    // The number of pooled movies (URLs with an entry).
    qsizetype count() const { return m_entries.size(); }

private:
    ZRMoviePool() = default;
    void checkThread() const;

    struct Entry {
        std::shared_ptr<ZRMovie> movie;
        int counter = 0;
    };
    QHash<QUrl, Entry> m_entries;
};
