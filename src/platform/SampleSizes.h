#pragma once
// The printer font sizes the sample is fitted to (FitSampleSize, LineBreaks.h), kept: the size
// depends only on the font, the device and the target width, so a hundred boxes of one font on one
// format cost one search, and a later start of the program one measurement. Sizes found are kept
// for the run and in the user's settings folder (file "BWFontSizes.ini", written once the window
// thread is free, or as the program ends), which is read once per run, through the regular-file
// reader and only up to a size, and set aside whole when the installed fonts (their families, and
// their files as fontconfig knows them: path, size, time) or the Qt version differ from those the
// sizes were found with. A size of a former run is never taken on trust: it is used only once the
// sample measured at it lies within the search's last steps of its target (SampleSizeHolds), and
// otherwise searched anew and replaced; so the paper and the screen never depend on what the file
// holds. The sample's widths on the canvas are kept for the run only.

#include <QFont>
#include <functional>

namespace bw {

// The size `search` finds for the font (its family and style: its size plays no part), a
// device of `dpiX` x `dpiY` measured in a unit of `unitsPerInch`, and the target width: this
// run's earlier search's; a former run's when `sampleWidthAt` (the sample's width at a size,
// as the search measures it) confirms it; or searched now and kept. Safe on any thread.
double KeptSampleSize(const QFont& font, double dpiX, double dpiY, double unitsPerInch,
                      double target, const std::function<double(double)>& sampleWidthAt,
                      const std::function<double()>& search);
// The sample's width in the font at its size on a device of `dpi`, in its pixels, as
// `measure` gives it: kept for the run.
double KeptSampleWidth(const QFont& font, double dpi, const std::function<double()>& measure);
// Forgets the sizes found: this run's, and with `alsoKept` those kept in the settings folder
// (without it, this run's are written there first, and the next request is answered as in a
// new run).
void ForgetSampleSizes(bool alsoKept = true);

}  // namespace bw
