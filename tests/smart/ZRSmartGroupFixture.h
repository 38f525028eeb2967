/*
 * Collects movies and smart groups in two arrays and lets the controller evaluate them. Tests call
 * addMovie and addSmartGroup first and then refresh, which hangs the arrays below two top-level
 * containers. The containers share the arrays rather than copy them, so later edits of movies or
 * groups reach the controller at the next refresh. The static helpers turn the children of a
 * container into names or text that can be compared.
 */
#pragma once

// A library of real (empty) movie files and smart groups, refreshed through the
// controller, with helpers that read what the groups hold.

#include "index/ZRLibraryIndexFixture.h"

#include "foundation/ZRDateExtensions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/smart/ZRSmartGroupEvaluator.h"

#include <QUuid>

struct ZRTestMovie {
    QString name = {};
    QList<QPair<QString, QString>> tags = {}; // tag name, value
    int rating = 0;
    double addedDaysAgo = 100;
    double playedDaysAgo = -1; // never played
    qint64 duration = 60;
};

class ZRSmartGroupFixture : public ZRLibraryIndexFixture {
protected:
    void TearDown() override
    {
        // The limit is static and would otherwise carry over into the next test.
        ZRSmartGroupEvaluator::setMaximumConcurrency(0);
        controller().setLibrary(ZRArray::create());
        ZRLibraryIndexFixture::TearDown();
    }

    // Counts days of exactly 86400 s, not calendar days, so across a clock change the result is an
    // hour off the same time of day.
    static ZRDate daysAgo(double days) { return ZRDate { ZRDate::now().secondsSince1970 - days * 86400.0 }; }

    std::shared_ptr<ZRMovieRepresentationOriginal> addMovie(const ZRTestMovie& wanted)
    {
        // The current count in the file name keeps movies of the same name apart on disk: a first
        // movie "Alpha" becomes "Movies/Alpha 0.mov".
        const QString path = makeFile(QStringLiteral("Movies/%1 %2.mov").arg(wanted.name).arg(movies.count()));
        auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(path);
        movie->userSettings().setObject(wanted.name, QStringLiteral("Name"));
        // Built from the name alone, so movies of the same name share this ID.
        movie->userSettings().setObject(QStringLiteral("M-%1").arg(wanted.name), QStringLiteral("Unique ID"));
        movie->setRating(ZRValue(wanted.rating));
        movie->setDate(daysAgo(wanted.addedDaysAgo));
        if (wanted.playedDaysAgo >= 0)
            movie->setLastPlaybackDate(daysAgo(wanted.playedDaysAgo));
        movie->setDuration(double(wanted.duration));
        for (const auto& [tag, value] : wanted.tags)
            movie->setValueForTag(value, tag);
        // Stored under the base type, which is the type the tests ask for when they take a movie
        // out again.
        movies.addObject(ZRValue(std::static_pointer_cast<ZRMovieRepresentationPrototype>(movie)));
        return movie;
    }
    void addMovies(const QList<ZRTestMovie>& specs)
    {
        for (const ZRTestMovie& wanted : specs)
            addMovie(wanted);
    }

    // A smart group with the criteria; its ID is "G-" and the name.
    ZRDictionary addSmartGroup(const QString& name, const ZRDictionary& criteria, bool flatten = false)
    {
        ZRDictionary group { { "Type", "Container" }, { "Name", name }, { "Unique ID", QStringLiteral("G-") + name },
            { "Smart", true }, { "Children", ZRArray::create() } };
        if (!criteria.isNil())
            group.setObject(criteria, QStringLiteral("Criteria"));
        if (flatten)
            group.setBool(true, QStringLiteral("Flatten"));
        // The array and the caller get the same dictionary, so what a test changes in the returned
        // one changes the group in the library.
        groups.addObject(group);
        return group;
    }

    // Criteria with one enabled tag rule (and "Match Any").
    static ZRDictionary tagCriteria(const QString& tag, int action, const QString& value, bool matchAny = false)
    {
        return ZRDictionary { { "Match Any", matchAny },
            { "Tags",
                ZRArray { ZRDictionary {
                    { "Tag", tag }, { "Enabled", true }, { "Action", action }, { "Value", value } } } } };
    }
    // A rule that every test movie meets (rated below 100 stars).
    static ZRDictionary everyMovie()
    {
        // A group without an enabled rule stays empty, so groups that are only there to subdivide
        // need a rule that everything passes.
        return ZRDictionary { { "Rating", ZRDictionary { { "Enabled", true }, { "Action", 2 }, { "Value", 100 } } } };
    }
    static ZRDictionary with(ZRDictionary criteria, const QList<QPair<QString, ZRValue>>& entries)
    {
        // Writes into the caller's dictionary, since a copied handle shares its content; pass a
        // freshly made one. An entry replaces a key that is already there.
        for (const auto& [key, value] : entries)
            criteria.setObject(value, key);
        return criteria;
    }

    void refresh()
    {
        ZRDictionary library { { "Type", "Container" }, { "Name", "Library" }, { "Unique ID", "T-Library" },
            { "Top Level", "Library" }, { "Children", movies } };
        ZRDictionary smart { { "Type", "Container" }, { "Name", "Smart Groups" }, { "Unique ID", "T-Smart" },
            { "Top Level", "Smart Groups" }, { "Children", groups } };
        // Setting a library drops what earlier refreshes kept, so it is done only while the
        // controller has none. After that the two containers built above are discarded, and the
        // update works on the library already set, which holds the same arrays.
        if (controller().library().count() == 0)
            controller().setLibrary(ZRArray { library, smart });
        controller().updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // The names of a container's raw children: movies by display name, containers
    // by name in brackets.
    static QStringList names(const ZRDictionary& container)
    {
        QStringList list;
        for (const ZRValue& child : container.arrayForKey(QStringLiteral("Children"))) {
            auto item = ZRLibraryItemFromValue(child);
            list << (item->isContainer() ? QStringLiteral("[%1]").arg(item->displayName()) : item->displayName());
        }
        return list;
    }
    // The whole content of a container as text: names, and the contents of
    // subgroups in brackets, so that two evaluations can be compared.
    static QString outline(const ZRDictionary& container)
    {
        // Children stay in their stored order and subgroups carry their IDs, so a change of either
        // shows as a difference. A subgroup reads like "Drama (its ID) [A Movie 0, B Movie 1]".
        QStringList parts;
        for (const ZRValue& child : container.arrayForKey(QStringLiteral("Children"))) {
            auto item = ZRLibraryItemFromValue(child);
            if (item->isContainer())
                parts << QStringLiteral("%1 (%2) [%3]")
                             .arg(item->displayName(), item->uniqueLibraryID(), outline(child.toDictionary()));
            else
                parts << item->displayName();
        }
        return parts.join(QStringLiteral(", "));
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    static ZRDictionary child(const ZRDictionary& container, qsizetype index)
    {
        return container.arrayForKey(QStringLiteral("Children")).objectAtIndex(index).toDictionary();
    }
    // The subgroup of the container with the name.
    static ZRDictionary subgroup(const ZRDictionary& container, const QString& name)
    {
        for (const ZRValue& value : container.arrayForKey(QStringLiteral("Children"))) {
            if (value.toDictionary().stringForKey(QStringLiteral("Name")) == name)
                return value.toDictionary();
        }
        return {};
    }

    // Change these two arrays in place: an array assigned in their stead would not be the one the
    // library holds.
    ZRArray movies = ZRArray::create();
    ZRArray groups = ZRArray::create();
};
