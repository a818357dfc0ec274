#pragma once
// The folder the clerk last wrote an export into (a grid, a format file, a picture),
// remembered before the file is written, so that the next start removes what a write there
// cut off by a crash left behind, as it does in the folder of the PDF file chosen last.

#include <QString>

namespace bw {

// Remembers the folder of `file`, about to be written.
void RememberExportFolder(const QString& file);

// The folder remembered; "" when none was.
QString RememberedExportFolder();

}  // namespace bw
