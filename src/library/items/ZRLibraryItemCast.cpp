/*
 * Tells whether an object is a movie or a library item by trying two exact type comparisons before
 * falling back to dynamic_cast; the item question asks the movie question first.
 */
#include "library/items/ZRLibraryItemCast.h"

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationProxy.h"

#include <typeinfo>

ZRMovieRepresentationPrototype* ZRMovieRepresentationOfObject(ZRObject* object)
{
    if (!object)
        return nullptr;
    const std::type_info& type = typeid(*object);
    if (type == typeid(ZRMovieRepresentationOriginal))
        return static_cast<ZRMovieRepresentationOriginal*>(object);
    if (type == typeid(ZRMovieRepresentationProxy))
        return static_cast<ZRMovieRepresentationProxy*>(object);
    // An object of a class derived from either of the two fails the exact comparisons and is still
    // recognised here.
    return dynamic_cast<ZRMovieRepresentationPrototype*>(object);
}

ZRLibraryItem* ZRLibraryItemOfObject(ZRObject* object)
{
    if (ZRMovieRepresentationPrototype* movie = ZRMovieRepresentationOfObject(object))
        return movie;
    return dynamic_cast<ZRLibraryItem*>(object);
}
