#pragma once
// The printer font sizes the sample is fitted to (FitSampleSize, LineBreaks.h), and the
// sample's widths they are fitted from, kept: the size
// depends only on the font, the device and the target width, so a hundred boxes of one font
// on one format cost one search, and a later start of the program none. Sizes found are kept
// for the run and in the user's settings folder (file "BWFontSizes.ini"), which is read once
// per run and set aside whole when the installed fonts or the Qt version differ from those the
// sizes were found with.

#include <QFont>
#include <functional>

namespace bw {

// The size `search` finds for the font (its family and style: its size plays no part), a
// device of `dpiX` x `dpiY` measured in a unit of `unitsPerInch`, and the target width: kept
// from an earlier search, this run's or a former run's on the same fonts, or searched now and
// kept. Safe on any thread.
double KeptSampleSize(const QFont& font, double dpiX, double dpiY, double unitsPerInch,
                      double target, const std::function<double()>& search);
// The sample's width in the font at its size on a device of `dpi`, in its pixels, as
// `measure` gives it: kept as the sizes are.
double KeptSampleWidth(const QFont& font, double dpi, const std::function<double()>& measure);
// Forgets the sizes found: this run's, and with `alsoKept` those kept in the settings folder
// (without it, the next request is answered as in a new run).
void ForgetSampleSizes(bool alsoKept = true);

}  // namespace bw
