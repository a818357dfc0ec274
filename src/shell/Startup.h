#pragma once
// The program's start: from the command line to the password prompt or the main window, with
// the data folder's lock file and its data file checked and brought up to date on the way.

#include <QString>
#include <QStringList>

namespace bw {

// The program's entry: puts Qt's own texts in Chinese and decides the data folder. Ends at
// once (false) when the program already runs on that folder (its window brought to the front,
// or, when it does not answer, the user told that it runs on that folder), or when the
// folder's lock file cannot be made (the user is told why): a start that does not hold the
// folder's lock writes nothing there; the one that holds it listens for later ones. Then
// removes what writes cut off by a crash left in the folder, its Output and the folder of the
// last PDF file, checks the data file (a new one comes with the ready formats) and brings it
// up to date, ends (false, the lock given up) when the data file is damaged, cannot be opened
// or another program holds it so that nothing can be read (the user is told), and otherwise
// opens the password prompt or the main window.
bool Main(const QStringList& arguments);

// The program's end, once its event loop has returned `status`: waits up to half a second for
// what Qt's print support still does on its own threads for a wait given up (a look at a
// printer, PrintSupportSettled). When some of it is still held inside the print service's
// library, the program ends here and now with `status`, its lock file removed, without taking
// Qt down under that work; otherwise `status` comes back for the caller to end as usual.
int EndProgram(int status);

// Brings the data file up to date: the link columns later versions added to table Fmt, and
// the indexes of every table (UpgradeIndexes).
void UpgradeFmtSchema();

// One running program per data folder: takes the lock file in the data folder and keeps it
// for the life of the process (on a full disk too, where its text cannot be written). False
// when another running program holds it, or when the lock file cannot be made; `why` then
// names the cause: the data folder that cannot be written, the lock file and why
// ("磁盘空间已满", ...), or a link in the lock file's place that points nowhere (left as it
// is); it stays as it was when another program holds the lock.
bool AcquireInstanceLock(QString* why = nullptr);
// Gives the lock up, and no longer listens for later starts (a start that ends early; tests
// that start the program more than once in one process).
void ReleaseInstanceLock();
// The lock file of the data folder.
QString InstanceLockPath();

}  // namespace bw
