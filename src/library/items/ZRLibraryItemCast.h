#pragma once

class ZRLibraryItem;
class ZRMovieRepresentationPrototype;
class ZRObject;

// What an object of the library tree is, as a dynamic cast answers. A dynamic cast
// searches the classes' bases and compares their type names as text; a refresh
// asks it of every movie several times. The library's originals and plain proxies
// (nearly every object of the tree) are recognised by their exact type instead.
// Null for null and for objects of other kinds.
ZRMovieRepresentationPrototype* ZRMovieRepresentationOfObject(ZRObject* object);
ZRLibraryItem* ZRLibraryItemOfObject(ZRObject* object);
