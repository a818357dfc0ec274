#include "platform/LineBreaks.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace bw {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool IsWordEnd(QChar c) {
    return c == u'.' || c == u',' || c == u';';
}

// Whether a UTF-16 unit is a character of its own whatever stands beside it, when every
// unit beside it is such a one too: ASCII and Latin-1 (CR aside, which joins a following
// LF), general punctuation, the CJK symbols, kana, ideographs and full-width forms, and the
// Hangul syllables (which join only a jamo). Every other unit (a surrogate, a mark, a
// joiner, a prepended sign, a jamo, a Thai or Lao vowel that joins the one before it) sends
// the text to the boundary finder.
bool StandsAlone(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x0300) return u != u'\r';
    return (u >= 0x2010 && u <= 0x205F) || (u >= 0x3000 && u <= 0x3029) ||
           (u >= 0x3030 && u <= 0x3098) || (u >= 0x309B && u <= 0x30FF) ||
           (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
           (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xFF01 && u <= 0xFF9D);
}

// Where the characters of a text end. Most texts have one UTF-16 unit per character, and
// are told so without a boundary finder.
class CharacterEnds {
public:
    explicit CharacterEnds(const QString& text) {
        if (std::all_of(text.begin(), text.end(), StandsAlone)) return;
        ends_.assign(text.size(), 0);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        for (qsizetype b = finder.toNextBoundary(); b > 0; b = finder.toNextBoundary()) {
            for (qsizetype i = start; i < b; ++i) ends_[i] = b;
            start = b;
        }
        for (qsizetype i = start; i < text.size(); ++i) ends_[i] = text.size();
    }
    // The end of the character at `at` (the one that `at` lies in).
    qsizetype After(qsizetype at) const { return ends_.empty() ? at + 1 : ends_[at]; }
    // The characters from `at` (a character's start) for `len` units.
    qsizetype Count(qsizetype at, qsizetype len) const {
        if (ends_.empty()) return len;
        qsizetype n = 0;
        for (qsizetype i = at; i < at + len; i = After(i)) ++n;
        return n;
    }
    // The start of the last character before `end`, from `at` (a character's start) on.
    qsizetype LastStart(qsizetype at, qsizetype end) const {
        if (ends_.empty()) return end - 1;
        while (After(at) < end) at = After(at);
        return at;
    }

private:
    std::vector<qsizetype> ends_;  // empty: every unit a character
};

qsizetype TokenLength(const QString& text, qsizetype start, const CharacterEnds& ends) {
    if (start < 0 || start >= text.size()) return 0;
    const QChar first = text[start];
    qsizetype i = ends.After(start);
    if (IsWordEnd(first) || !IsWordCharacter(first)) return i - start;
    while (i < text.size()) {
        const QChar c = text[i];
        if (!IsWordCharacter(c)) break;
        i = ends.After(i);
        if (IsWordEnd(c)) break;
    }
    return i - start;
}

}  // namespace

bool IsWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_' || u == '.' || u == ',' || u == ';';
}

qsizetype TokenLength(const QString& text, qsizetype start) {
    return TokenLength(text, start, CharacterEnds(text));
}

QStringList SplitCharacters(const QString& text) {
    const CharacterEnds ends(text);
    QStringList characters;
    characters.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype end = ends.After(i);
        characters << text.mid(i, end - i);
        i = end;
    }
    return characters;
}

namespace {

// A paragraph with where its characters end.
struct Paragraph {
    const QString& text;
    CharacterEnds ends;

    explicit Paragraph(const QString& t) : text(t), ends(t) {}
    qsizetype Token(qsizetype at) const { return TokenLength(text, at, ends); }
    // The spacing a piece takes between its characters.
    double Spacing(qsizetype at, qsizetype len, double spacing) const {
        return spacing == 0 ? 0 : (ends.Count(at, len) - 1) * spacing;
    }
};

// One paragraph broken by measuring each growing line whole: the rule itself, and the way
// taken when the quicker one below cannot vouch for its sums.
void WrapByPrefixes(const Paragraph& p, double width, double spacing, const TextWidthFn& measure,
                    QStringList& lines) {
    const QString& paragraph = p.text;
    auto spaced = [&](qsizetype at, qsizetype len) {
        return measure(paragraph.mid(at, len)) + p.Spacing(at, len, spacing);
    };
    qsizetype at = 0;
    const qsizetype n = paragraph.size();
    while (at < n) {
        qsizetype len = p.Token(at);
        double w = spaced(at, len);
        while (w < width && at + len < n) {
            const qsizetype token = p.Token(at + len);
            w = spaced(at, len + token);
            if (w > width) break;
            len += token;
        }
        lines << paragraph.mid(at, len);
        at += len;
    }
}

// Widths further than this from the box width are decided on the summed width; nearer ones
// are measured whole, as the rule measures them. In the caller's unit: a twip on paper, a
// fraction of a pixel on the screen, either way below what moves a break.
constexpr double kSumTolerance = 1.0;

// The same breaks in time linear in the paragraph's length: a line's width is summed from its
// tokens' widths, each corrected for the pair of characters where it joins the line (kerning,
// ligatures of two), all of them measured once. Widths near the box width are measured
// whole, and so is every finished line: when a sum strays from the whole width the paragraph
// is broken the measuring way instead. False then, with `lines` as it was.
bool WrapBySums(const Paragraph& p, double width, double spacing, const TextWidthFn& measure,
                QStringList& lines) {
    const QString& paragraph = p.text;
    const qsizetype n = paragraph.size();
    const qsizetype firstLine = lines.size();
    auto plain = [&](qsizetype at, qsizetype len) { return measure(paragraph.mid(at, len)); };
    auto spaced = [&](double plainWidth, qsizetype at, qsizetype len) {
        return plainWidth + p.Spacing(at, len, spacing);
    };
    auto fail = [&] {
        while (lines.size() > firstLine) lines.removeLast();
        return false;
    };
    qsizetype at = 0;
    while (at < n) {
        qsizetype len = p.Token(at);
        double sum = plain(at, len);  // a single token is measured whole
        double w = spaced(sum, at, len);
        bool measured = true;
        while (w < width && at + len < n) {
            const qsizetype next = at + len;
            const qsizetype token = p.Token(next);
            // The line's last character and the token's first.
            const qsizetype lastStart = p.ends.LastStart(at, next);
            const QString a = paragraph.mid(lastStart, next - lastStart);
            const QString b = paragraph.mid(next, p.ends.After(next) - next);
            const double join = measure(a + b) - measure(a) - measure(b);
            double candidate = sum + plain(next, token) + join;
            double cw = spaced(candidate, at, len + token);
            bool whole = false;
            if (std::fabs(cw - width) <= kSumTolerance) {
                const double exact = plain(at, len + token);
                if (std::fabs(exact - candidate) > kSumTolerance / 2) return fail();
                candidate = exact;
                cw = spaced(candidate, at, len + token);
                whole = true;
            }
            if (cw > width) break;
            len += token;
            sum = candidate;
            w = cw;
            measured = whole;
        }
        if (!measured && std::fabs(plain(at, len) - sum) > kSumTolerance / 2) return fail();
        lines << paragraph.mid(at, len);
        at += len;
    }
    return true;
}

}  // namespace

namespace {

// The search's last step, in points, and the largest size it can climb to.
constexpr double kLastSearchStep = 0.1;
constexpr double kLargestSearchedSize = 10.5 + 501 * 10.0 + 10 * kLastSearchStep;

// The search, on which side of the target the sample's width lies at a size: above (1),
// below (-1) or on it (0).
double SearchSize(const std::function<int(double)>& side) {
    double size = 10.5;
    int w = side(size);
    auto setSize = [&](double points) {
        const float f = static_cast<float>(points);
        if (!(f > 0)) return false;
        size = f;
        w = side(size);
        return true;
    };
    double step = w > 0 ? -4.0 : 10.0;
    for (int round = 0; round < 501; ++round) {
        const double at = size;
        if (at + step < 0) step = -at;
        if (!setSize(at + step)) break;  // no size left below
        if (step > 0 && w > 0) {
            step = -step / 2;
        } else if (step <= 0 && w < 0) {
            step = -step / 2;
        }
        if (std::fabs(step) < 0.3) break;
    }
    step = w > 0 ? -kLastSearchStep : kLastSearchStep;
    const double base = size;
    for (int i = 1; i <= 10; ++i) {
        if (!setSize(base + i * step)) break;
        if (step < 0 ? w < 0 : w > 0) break;
    }
    return size;
}

int SideOf(double width, double target) {
    return width > target ? 1 : (width < target ? -1 : 0);
}

}  // namespace

double FitSampleSize(double target, const std::function<double(double)>& sampleWidthAt) {
    return SearchSize([&](double size) { return SideOf(sampleWidthAt(size), target); });
}

double FitSampleSizeQuickly(double target, const std::function<double(double)>& sampleWidthAt,
                            double leastPerPoint, double mostPerPoint, double rounding,
                            double stray, const std::function<double(double)>& likelyWidthAt) {
    double anchorSize = 0, anchorWidth = 0;  // the last size measured
    // The largest size measured narrower than the target and the smallest measured wider: the
    // sample grows with the size, so every size below the one (above the other) is too.
    double narrower = 0, wider = std::numeric_limits<double>::infinity();
    const auto measure = [&](double size) {
        anchorSize = size;
        anchorWidth = sampleWidthAt(size);
        const int side = SideOf(anchorWidth, target);
        if (side < 0) narrower = std::max(narrower, size);
        if (side > 0) wider = std::min(wider, size);
        return side;
    };
    // First where the search would end were the sample as wide as it likely is: near the end
    // of the search, where sizes must be measured. A likely width is taken to tell the end
    // to the step: the two sizes the search ends between are measured.
    const double middle = (leastPerPoint + mostPerPoint) / 2;
    if (likelyWidthAt) {
        double before = 0, last = 0;
        SearchSize([&](double size) {
            before = last;
            last = size;
            return SideOf(likelyWidthAt(size), target);
        });
        if (before > 0) measure(before);
        measure(last);
    } else if (middle > 0 && std::isfinite(middle)) {
        measure(SearchSize([&](double size) { return SideOf(middle * size, target); }));
    }
    return SearchSize([&](double size) {
        if (size <= narrower) return -1;
        if (size >= wider) return 1;
        double least = leastPerPoint * size - rounding;
        double most = mostPerPoint * size + rounding;
        if (anchorSize > 0) {
            const double scaled = anchorWidth * size / anchorSize;
            const double off = scaled * stray + rounding * (1 + size / anchorSize);
            least = std::max(least, scaled - off);
            most = std::min(most, scaled + off);
        }
        if (least > target) return 1;
        if (most < target) return -1;
        return measure(size);
    });
}

bool SampleSizeHolds(double size, double target,
                     const std::function<double(double)>& sampleWidthAt) {
    if (!std::isfinite(size) || !(static_cast<float>(size) > 0) || size > kLargestSearchedSize)
        return false;
    if (!(target > 0) || !std::isfinite(target)) return false;
    const double width = sampleWidthAt(size);
    if (!(width > 0) || !std::isfinite(width)) return false;
    return std::fabs(width - target) <= width * 2 * kLastSearchStep / size;
}

QStringList BreakIntoLines(const QString& text, double width, double spacing,
                           const TextWidthFn& measure) {
    QStringList lines;
    if (text.isEmpty()) return lines;
    for (const QString& paragraph : text.split(kCrLf)) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        const Paragraph p(paragraph);
        // A paragraph clearly narrower than the box is one line: no part of it is wider than
        // the whole, so neither way below would break it.
        if (spacing >= 0 &&
            measure(paragraph) + p.Spacing(0, paragraph.size(), spacing) < width - kSumTolerance) {
            lines << paragraph;
            continue;
        }
        if (!WrapBySums(p, width, spacing, measure, lines))
            WrapByPrefixes(p, width, spacing, measure, lines);
    }
    return lines;
}

}  // namespace bw
