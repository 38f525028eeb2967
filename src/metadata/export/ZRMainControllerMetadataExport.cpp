// The application controller's metadata export.

#include "acquisition/export/ZRExportPanels.h"
#include "app/ZRMainController.h"
#include "metadata/ZRMainControllerMetadata.h"
#include "metadata/export/ZRMetadataCSV.h"
#include "platform/ZRLocalizedString.h"
#include "platform/gui/ZRBeep.h"

#include <QFileDialog>

// Resolves the movies the sender stands for, asks for a path, and only then builds the text from
// the controller's whole tag census and writes it. Without movies it beeps before the save panel
// is made; an empty path ends it silently; a failed write beeps.
void ZRMainControllerMetadata::exportMetadataCSV(QObject* sender)
{
    ZRMainController& controller = static_cast<ZRMainController&>(*this);
    const ZRArray movies = controller.infoMovieRepresentationsFromRepresentingObject(sender, nullptr);
    if (movies.isEmpty()) {
        ZRBeep();
        return;
    }
    const std::unique_ptr<QFileDialog> panel = ZRExportPanels::savePanel(
        ZRLocalizedString("Export Metadata CSV"), QStringLiteral("csv"), ZRLocalizedString("Metadata"));
    const QString path = ZRExportPanels::runForPath(*panel);
    if (path.isEmpty())
        return;
    const QString text = ZRMetadataCSV(controller.allTagTypes()).stringWithMovies(movies);
    if (!ZRMetadataCSV::writeToPath(text, path))
        ZRBeep();
}
