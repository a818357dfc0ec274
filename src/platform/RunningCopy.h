#pragma once
// A later start on a data folder the program already runs on: the running program listens on
// a local socket of the system named after the folder and the user (an abstract name, which
// goes with the process, so that a program that crashed leaves nothing in the way), and
// brings its window to the front when a later start asks it to; the later start then ends.
// Only a process of the same user is answered, and only that request. The request is read in
// the event loop as it comes: a caller that says nothing costs the window nothing.

#include <QByteArray>
#include <QString>
#include <functional>

namespace bw {

// Listens for later starts on `folder` for as long as the process runs or until
// StopListeningForLaterStarts: `show` runs on the main thread, in its event loop, each time
// one asks. Replaces an earlier listener of this process. False when the socket cannot be
// made (another process listens on that folder: nothing is done then).
bool ListenForLaterStarts(const QString& folder, std::function<void()> show);
void StopListeningForLaterStarts();

// The name of the local socket for `folder` (an abstract name: a zero byte first): one for
// every spelling of the folder, and one for each user.
QByteArray LaterStartAddress(const QString& folder);

// Asks the program listening on `folder` to bring its window to the front: true once it has
// answered that it did (it answers in its event loop, once a step of its own lets it), false
// when none listens (within 3 seconds, or `waitMs` when shorter) or none answers within
// `waitMs`.
bool AskRunningCopyToShow(const QString& folder, int waitMs = 10'000);

}  // namespace bw
