#pragma once
// The font configuration read ahead. Before its first text the program reads fontconfig's
// configuration and font caches (some thirty files: a few milliseconds), and nothing else of
// the start needs them: a thread reads them, on another processor than the program's when
// there is one, while the application object is made and the data folder is checked, so
// that the window's first text finds them read. The same thread
// then lists the font files, for the printer font sizes kept between runs (SampleSizes.h).
// Fontconfig is safe on any thread; a text drawn before the read ends reads them itself, as
// without this.

#include <QByteArray>
#include <vector>

namespace bw {

// Starts the read, once per process (later calls do nothing). For the program's entry,
// before the application object.
void StartReadingFontConfiguration();
// Returns once the configuration is read by the thread started above (at once when none was
// started). Before the first text of the main window; the process's end waits for the
// thread too.
void WaitForFontConfiguration();
// The font files fontconfig knows, one entry each: its path, its face's index, and where the
// file is there its size and its time of change ("path\tindex\tsize\tseconds.nanoseconds"),
// sorted. Listed by the thread above when it was started, or now.
std::vector<QByteArray> FontFileEntries();

}  // namespace bw
