#pragma once
// Text files exchanged with other users (GBK), written through a hidden temporary file, and
// the compaction of the database file.

#include <QString>

namespace bw {

// Writes the text (GBK) to a hidden temporary beside path (platform/SafeFiles), then puts it in
// place of path in one step. 1 when written; the step that failed otherwise: -3 the temporary
// could not be made, -6 not written whole (or not flushed to the disk), -7 not put in place.
// A failed write leaves the old file as it was and nothing beside it.
int WriteTextFile(const QString& text, const QString& path);
// Up to 31 tries of WriteTextFile on the same path; true when one of them wrote the file,
// else `why` (when given) holds the last try's cause in the user's words.
bool SaveTextFile(const QString& text, const QString& path, QString* why = nullptr);
// The text of a file that may still be arriving: up to 100 reads, an empty file counting as
// not yet there (as does anything but a regular file); "" and a message when it never came.
// deleteAfter removes it once read.
QString ReadTextFile(const QString& path, bool deleteAfter);
// The system's temporary folder with a trailing "/".
QString TempPath();

// Compacts the database file into a temporary file beside it and puts the compacted copy in
// its place; makeBackup first keeps a copy of the old file as CompactionBackupPath(path).
// The original stays untouched unless the compacted copy is complete; a failed compaction
// leaves no file of its own behind and tells the user.
void CompactDatabase(const QString& path, const QString& password, bool makeBackup);
// "backup.db" in the database file's folder.
QString CompactionBackupPath(const QString& path);
// Compacts DATA.db of the data folder with a backup.
void CompactDataFile();

}  // namespace bw
