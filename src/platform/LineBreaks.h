#pragma once
// Where a box's text breaks into lines: the one rule the paper prints by and the canvas and a
// box's editor show by. Each caller measures in its own unit (printer twips, screen pixels);
// the breaks are the same wherever the widths keep the same proportions.
//
// The rule: paragraphs at CR LF; within one, lines broken between tokens (a run of ASCII
// letters, digits and "-_" ending at, and with, its first ".,;", any other single character,
// so CJK text breaks anywhere); a line takes the next token while it is narrower than the
// width and the token does not make it wider than that; a token wider than the width stays
// whole on a line of its own. Characters stand `spacing` apart beyond their own widths.
// A character is what a reader takes for one (a grapheme cluster): one outside the BMP with
// both its UTF-16 halves, a letter with its combining marks and variation selectors, emoji
// joined into one, a sign written before its number, Hangul jamo joined into a syllable, a
// Thai vowel with the letter before it; nothing breaks, measures or prints part of one.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace bw {

// Twelve full-width characters: the sample on which design and printer font sizes are
// compared, so that a text takes the same share of its box on the canvas and on paper.
inline const QString kFontSample = QStringLiteral("壹贰叁肆伍陆柒捌玖拾佰仟");

// The width of a text in the caller's unit.
using TextWidthFn = std::function<double(const QString&)>;

// The lines of `text` for a box `width` wide; none for an empty text, an empty line for an
// empty paragraph.
QStringList BreakIntoLines(const QString& text, double width, double spacing,
                           const TextWidthFn& measure);

// The font size at which the sample is `target` wide, found in the steps the paper's printer
// fit takes: from 10.5 points in coarse steps, halved at each crossing, then in tenths until
// the width crosses the target. `sampleWidthAt` measures the sample at a size (sizes are
// single precision, as the printer takes them).
double FitSampleSize(double target, const std::function<double(double)>& sampleWidthAt);

// FitSampleSize's size, the sample measured only at the sizes where its width may lie near
// the target: elsewhere the side of the target it lies on is told from bounds. At a size of
// `s` points the sample is between `leastPerPoint` x s and `mostPerPoint` x s wide, less or
// more `rounding` (what whole pixels of glyph advances take or add); once a size has been
// measured, the width there scaled to another size is the bound, within `stray` of it and
// the rounding at each of the two sizes; and a size below one measured narrower than the
// target (above one measured wider) is so too, the sample growing with the size. First
// measured are the two sizes the search would end between were the sample as wide as
// `likelyWidthAt` gives it; where that tells the end to the step, no other size is measured
// but one the search passes between those two. Without it, the first size measured is where
// the search would end were the sample as wide per point as the middle of its bounds. The
// size found is the same whatever the guess.
double FitSampleSizeQuickly(double target, const std::function<double(double)>& sampleWidthAt,
                            double leastPerPoint, double mostPerPoint, double rounding,
                            double stray,
                            const std::function<double(double)>& likelyWidthAt = nullptr);

// Whether the search may have ended on `size` for `target`: a size the printer takes (finite,
// above zero in single precision, no larger than the search climbs), at which the sample,
// measured once by `sampleWidthAt` (not at all at a size no printer takes), lies within two of
// the search's last steps of the target (a tenth of a point each, the width taken as growing
// with the size; the second step leaves room for whole-pixel glyph advances). One
// measurement tells a size kept from an earlier search from one that would print larger or
// smaller.
bool SampleSizeHolds(double size, double target,
                     const std::function<double(double)>& sampleWidthAt);

// The characters of a text, in order; joined, the text.
QStringList SplitCharacters(const QString& text);

// ASCII letters and digits and "-", "_", ".", ",", ";".
bool IsWordCharacter(QChar c);
// The length in UTF-16 units of the token that starts at `start` (0-based, the start of a
// character) of the text; 0 past its end.
qsizetype TokenLength(const QString& text, qsizetype start);

}  // namespace bw
