#pragma once

#include <QString>

// The application's resources folder: "resources" beside the program (the build
// links the source tree's folder there), or the folder named by the environment
// variable MOVRA_RESOURCES_DIR when set. Empty when there is none.
QString ZRResourcesPath();

// The path of a resource file, name and type (extension) given apart, looked up in
// the resources folder and its sub-folders one level down; empty when missing.
QString ZRPathForResource(const QString& name, const QString& type);
