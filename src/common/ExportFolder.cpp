/*
 * Keeps the folder of the latest export file as a saved setting, written by RememberExportFolder
 * and read back by RememberedExportFolder.
 */
#include "common/ExportFolder.h"

#include <QFileInfo>

#include "common/Params.h"

namespace bw {

namespace {
const QString kApp = QStringLiteral("BWF"), kSection = QStringLiteral("Validate"),
              kKey = QStringLiteral("ExportFolder");
}  // namespace

void RememberExportFolder(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    // Reads the stored folder first and writes only when it differs, so repeated exports into one
    // folder save nothing.
    if (folder != RememberedExportFolder()) SaveRegValue(kApp, kSection, kKey, folder);
}

QString RememberedExportFolder() {
    return GetRegValue(kApp, kSection, kKey, QString());
}

}  // namespace bw
