#pragma once

// What the crawler tests share: a session bus of their own on which the
// application controller offers the crawler connection (for the whole test
// program), and library movies made from files in a test folder.

#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "support/ZRPrivateBus.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace ZRCrawlerTestFixture {
// The bus of this test program (its connection; children find it as their session
// bus). The controller's crawler connection is offered on it.
ZRPrivateBus& bus();
ZRMainController& controller();

// A library movie of a file (made when missing, with a few bytes), with the unique
// library ID given, without a duration.
std::shared_ptr<ZRMovieRepresentationOriginal> movieAt(const QString& path, const QString& uniqueID);
// The movies "<folder>/M-1.mov" ... with the IDs "M-1" ... (or of another prefix).
QList<std::shared_ptr<ZRMovieRepresentationOriginal>> moviesIn(
    const QString& folder, int count, const QString& prefix = QStringLiteral("M-"));
// The unique IDs of the movies in a list of the controller (queue, running batch).
QStringList uniqueIDsOf(const ZRArray& movies);
} // namespace ZRCrawlerTestFixture
