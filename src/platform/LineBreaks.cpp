#include "platform/LineBreaks.h"

#include <cmath>

namespace bw {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool IsWordEnd(QChar c) {
    return c == u'.' || c == u',' || c == u';';
}

}  // namespace

bool IsWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_' || u == '.' || u == ',' || u == ';';
}

qsizetype TokenLength(const QString& text, qsizetype start) {
    if (start < 0 || start >= text.size()) return 0;
    const QChar first = text[start];
    if (IsWordEnd(first) || !IsWordCharacter(first)) return 1;
    qsizetype i = start + 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!IsWordCharacter(c)) break;
        if (IsWordEnd(c)) {
            ++i;
            break;
        }
    }
    return i - start;
}

namespace {

// One paragraph broken by measuring each growing line whole: the rule itself, and the way
// taken when the quicker one below cannot vouch for its sums.
void WrapByPrefixes(const QString& paragraph, double width, double spacing,
                    const TextWidthFn& measure, QStringList& lines) {
    auto spaced = [&](qsizetype at, qsizetype len) {
        return measure(paragraph.mid(at, len)) + (len - 1) * spacing;
    };
    qsizetype at = 0;
    const qsizetype n = paragraph.size();
    while (at < n) {
        qsizetype len = TokenLength(paragraph, at);
        double w = spaced(at, len);
        while (w < width && at + len < n) {
            const qsizetype token = TokenLength(paragraph, at + len);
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
bool WrapBySums(const QString& paragraph, double width, double spacing, const TextWidthFn& measure,
                QStringList& lines) {
    const qsizetype n = paragraph.size();
    const qsizetype firstLine = lines.size();
    auto plain = [&](qsizetype at, qsizetype len) { return measure(paragraph.mid(at, len)); };
    auto spaced = [&](double plainWidth, qsizetype len) {
        return plainWidth + (len - 1) * spacing;
    };
    auto fail = [&] {
        while (lines.size() > firstLine) lines.removeLast();
        return false;
    };
    qsizetype at = 0;
    while (at < n) {
        qsizetype len = TokenLength(paragraph, at);
        double sum = plain(at, len);  // a single token is measured whole
        double w = spaced(sum, len);
        bool measured = true;
        while (w < width && at + len < n) {
            const qsizetype next = at + len;
            const qsizetype token = TokenLength(paragraph, next);
            const QChar a = paragraph[next - 1];
            const QChar b = paragraph[next];
            const double join = measure(QString(a) + b) - measure(QString(a)) - measure(QString(b));
            double candidate = sum + plain(next, token) + join;
            double cw = spaced(candidate, len + token);
            bool whole = false;
            if (std::fabs(cw - width) <= kSumTolerance) {
                const double exact = plain(at, len + token);
                if (std::fabs(exact - candidate) > kSumTolerance / 2) return fail();
                candidate = exact;
                cw = spaced(candidate, len + token);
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

double FitSampleSize(double target, const std::function<double(double)>& sampleWidthAt) {
    double size = 10.5;
    double w = sampleWidthAt(size);
    auto setSize = [&](double points) {
        const float f = static_cast<float>(points);
        if (!(f > 0)) return false;
        size = f;
        w = sampleWidthAt(size);
        return true;
    };
    double step = w > target ? -4.0 : 10.0;
    for (int round = 0; round < 501; ++round) {
        const double at = size;
        if (at + step < 0) step = -at;
        if (!setSize(at + step)) break;  // no size left below
        if (step > 0 && w > target) {
            step = -step / 2;
        } else if (step <= 0 && w < target) {
            step = -step / 2;
        }
        if (std::fabs(step) < 0.3) break;
    }
    step = w > target ? -0.1 : 0.1;
    const double base = size;
    for (int i = 1; i <= 10; ++i) {
        if (!setSize(base + i * step)) break;
        if (step < 0 ? w < target : w > target) break;
    }
    return size;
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
        // A paragraph clearly narrower than the box is one line: no part of it is wider than
        // the whole, so neither way below would break it.
        if (spacing >= 0 &&
            measure(paragraph) + (paragraph.size() - 1) * spacing < width - kSumTolerance) {
            lines << paragraph;
            continue;
        }
        if (!WrapBySums(paragraph, width, spacing, measure, lines))
            WrapByPrefixes(paragraph, width, spacing, measure, lines);
    }
    return lines;
}

}  // namespace bw
