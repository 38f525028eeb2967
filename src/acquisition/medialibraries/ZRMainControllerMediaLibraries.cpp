/*
 * Tells whether a path from another media library is to be passed over, being already indexed by
 * the main controller or blacklisted; an empty path is not.
 */
#include "acquisition/ZRMainControllerAcquisition.h"

#include "app/ZRMainController.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"

bool ZRMainControllerAcquisition::ignoreILifeMediaAtPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The index holds its paths in precomposed form.
    const ZRMainController& controller = static_cast<const ZRMainController&>(*this);
    return controller.movieRepresentationsByPath().containsKey(path.normalized(QString::NormalizationForm_C))
        || isBlacklistedPath(path);
}
