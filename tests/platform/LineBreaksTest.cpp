// The line rule on characters of more than one UTF-16 unit, the printer font sizes kept, and
// a box's text measured as the paper measures it, without the size search where the text is
// surely one line.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QRandomGenerator>
#include <QSettings>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <random>

#include "platform/FontsAhead.h"
#include "platform/LineBreaks.h"
#include "platform/PaperMeasure.h"
#include "platform/SampleSizes.h"
#include "platform/Settings.h"

using namespace bw;

namespace {

const QString kYoshi = QString::fromUcs4(U"\U00020BB7");  // 𠮷, a surrogate pair
const QString kAccented = QStringLiteral("e\u0301");      // e and a combining acute
const QString kVoiced = QStringLiteral("\u304B\u3099");   // か and a combining voiced mark

// Ten units per UTF-16 unit: a character of two units is twice as wide as one of one.
double tenPerUnit(const QString& s) {
    return 10.0 * s.size();
}

// Whether a text holds half of a surrogate pair.
bool holdsHalf(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && (i + 1 == s.size() || !s[i + 1].isLowSurrogate()))
            return true;
        if (s[i].isLowSurrogate() && (i == 0 || !s[i - 1].isHighSurrogate())) return true;
    }
    return false;
}

// Whether every line of a paragraph ends where a character of the paragraph ends.
bool endsOnCharacters(const QString& paragraph, const QStringList& lines) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, paragraph);
    qsizetype at = 0;
    for (const QString& line : lines) {
        at += line.size();
        finder.setPosition(at);
        if (!finder.isAtBoundary()) return false;
    }
    return at == paragraph.size();
}

}  // namespace

TEST(LineBreaks, ACharacterIsNeverBrokenNorCutIntoItsUnits) {
    EXPECT_EQ(SplitCharacters("a" + kYoshi + kAccented + "中"),
              (QStringList{"a", kYoshi, kAccented, "中"}));
    const QString flag = QString::fromUcs4(U"\U0001F1E8\U0001F1F3");
    const QString variant = QString::fromUcs4(U"\u845B\U000E0100");  // 葛 and its variant
    for (const QString& c : {flag, variant, kYoshi})
        EXPECT_EQ(SplitCharacters(c), QStringList{c}) << c.toStdString();

    // In a box about one character wide, each character on a line of its own, whole.
    EXPECT_EQ(BreakIntoLines(kYoshi + kYoshi + "野" + kYoshi, 15, 0, tenPerUnit),
              (QStringList{kYoshi, kYoshi, "野", kYoshi}));
    EXPECT_EQ(BreakIntoLines(kVoiced + kVoiced, 15, 0, tenPerUnit),
              (QStringList{kVoiced, kVoiced}));
    // A word keeps the marks of its letters.
    EXPECT_EQ(BreakIntoLines(kAccented + kAccented + " x", 15, 0, tenPerUnit),
              (QStringList{kAccented + kAccented, " ", "x"}));
    EXPECT_EQ(TokenLength("cafe\u0301 au lait", 0), 5);
    EXPECT_EQ(TokenLength(kYoshi + "x", 0), 2);

    // Spacing stands between characters, not units: two 𠮷 are 40 + one spacing wide.
    EXPECT_EQ(BreakIntoLines(kYoshi + kYoshi, 46, 5, tenPerUnit), QStringList{kYoshi + kYoshi});
    EXPECT_EQ(BreakIntoLines(kYoshi + kYoshi, 44, 5, tenPerUnit), (QStringList{kYoshi, kYoshi}));

    // Measured in a real font at every width from one character to a few, on both ways of
    // breaking (a long paragraph is summed, a short one measured whole).
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    const QFontMetricsF fm(font);
    const TextWidthFn measure = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
    QString text;
    for (int i = 0; i < 40; ++i) text += (i % 3 ? kYoshi : "ab" + kAccented + " ");
    for (double width = 5; width < 120; width += 3.5) {
        const QStringList lines = BreakIntoLines(text, width, 0, measure);
        EXPECT_EQ(lines.join(QString()), text);
        for (const QString& line : lines) {
            EXPECT_FALSE(holdsHalf(line)) << width;
            EXPECT_NE(line.front().category(), QChar::Mark_NonSpacing) << width;
        }
    }
}

// Characters whose units join those beside them in other ways than by a mark after them: a
// sign written before its number, Hangul jamo, a Thai vowel, a non-joiner, a half-width
// voiced mark. In a box narrower than any of them each stays whole on a line of its own, and
// no line of a text drawn from them and from plain characters ends inside one.
TEST(LineBreaks, NoLineEndsInsideACharacterOfAnyScript) {
    const struct {
        const char32_t* character;
        const char* what;
    } joined[] = {
        {U"\u0600\u0661", "Arabic number sign before its digit"},
        {U"\u06DD\u0661", "end of ayah before its number"},
        {U"\u1100\u1100\u1161", "two leading jamo and a vowel"},
        {U"\u1100\uAC00", "a leading jamo before a syllable"},
        {U"\uAC00\u11A8", "a syllable and its final jamo"},
        {U"\u0E01\u0E33", "Thai ko kai and sara am"},
        {U"\u0E19\u0E49\u0E33", "Thai no nu, mai tho and sara am"},
        {U"\u4E2D\u200C", "a character and a non-joiner"},
        {U"\uFF76\uFF9E", "half-width ka and its voiced mark"},
        {U"\U0001F469\u200D\U0001F4BB", "emoji joined into one"},
    };
    QStringList pool = {"中", "a", "1", " ", "，", "\u3002", "\u00E9", "\uAC00"};
    for (const auto& c : joined) {
        const QString character = QString::fromUcs4(c.character);
        pool << character;
        EXPECT_EQ(SplitCharacters("x" + character + "x"), (QStringList{"x", character, "x"}))
            << c.what;
        EXPECT_EQ(BreakIntoLines(character + character, 1, 0, tenPerUnit),
                  (QStringList{character, character}))
            << c.what;
    }

    // Texts of 1 to 40 characters drawn from them, at every width from below one character to
    // several, measured ten a unit and in a real font, with and without spacing.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    const QFontMetricsF fm(font);
    const TextWidthFn inFont = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
    QRandomGenerator random(73);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int n = 1 + random.bounded(40);
        for (int i = 0; i < n; ++i) text += pool[random.bounded(int(pool.size()))];
        EXPECT_EQ(SplitCharacters(text).join(QString()), text);
        EXPECT_TRUE(endsOnCharacters(text, SplitCharacters(text))) << text.toStdString();
        const double width = 1 + random.bounded(80.0), spacing = random.bounded(3) * 2.0;
        for (const TextWidthFn& measure : {TextWidthFn(tenPerUnit), inFont}) {
            const QStringList lines = BreakIntoLines(text, width, spacing, measure);
            EXPECT_TRUE(endsOnCharacters(text, lines))
                << text.toStdString() << " at " << width << ": " << lines.join(u'|').toStdString();
        }
    }
}

TEST(LineBreaks, APrinterFontSizeIsSearchedOncePerFontDeviceAndTargetAndKeptOnlyWhenItHolds) {
    ForgetSampleSizes();
    int measured = 0;
    double perPoint = 100;  // the sample's width per point: another font file, another width
    const std::function<double(double)> widthAt = [&](double points) {
        ++measured;
        return points * perPoint;
    };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    // How many sizes a request measured.
    const auto searches = [&](const QFont& f, double dpi, double unit, double target) {
        const int before = measured;
        KeptSampleSize(f, dpi, dpi, unit, target, widthAt,
                       [&] { return FitSampleSize(target, widthAt); });
        return measured - before;
    };
    const auto noSearch = [] { return -1.0; };
    EXPECT_GT(searches(font, 1200, 1200, 1234), 1);
    EXPECT_NEAR(KeptSampleSize(font, 1200, 1200, 1200, 1234, widthAt, noSearch), 12.34, 0.1);
    // The size of the font asked with plays no part; another target, weight or device does.
    font.setPointSize(30);
    EXPECT_EQ(searches(font, 1200, 1200, 1234), 0);
    EXPECT_GT(searches(font, 1200, 1200, 1500), 1);
    font.setBold(true);
    EXPECT_GT(searches(font, 1200, 1200, 1500), 1);
    EXPECT_GT(searches(font, 600, 1440, 1500), 1);
    EXPECT_EQ(searches(font, 600, 1440, 1500), 0);
    ForgetSampleSizes();
    EXPECT_GT(searches(font, 600, 1440, 1500), 1);

    // A later run measures a former run's size once, on the same fonts only.
    ForgetSampleSizes(false);
    EXPECT_EQ(searches(font, 600, 1440, 1500), 1);
    EXPECT_EQ(searches(font, 600, 1440, 1500), 0);
    ForgetSampleSizes(false);
    EXPECT_NEAR(KeptSampleSize(font, 600, 600, 1440, 1500, widthAt, noSearch), 15.0, 0.1);
    QSettings(SettingsFile("BWFontSizes"), QSettings::IniFormat)
        .setValue("Fonts/SetUp", "fonts of another machine");
    ForgetSampleSizes(false);
    EXPECT_GT(searches(font, 600, 1440, 1500), 1);
    // A size the sample no longer measures to its target at (the font's file changed) is
    // searched anew and replaced, for this run and the next.
    ForgetSampleSizes(false);
    perPoint = 130;
    EXPECT_GT(searches(font, 600, 1440, 1500), 1);
    EXPECT_NEAR(KeptSampleSize(font, 600, 600, 1440, 1500, widthAt, noSearch), 1500 / 130.0, 0.1);
    ForgetSampleSizes(false);
    EXPECT_EQ(searches(font, 600, 1440, 1500), 1);

    // What the search may end on, by the width measured there: within its last steps of the
    // target, at a size a printer takes (others are not even measured).
    const auto holds = [&measured](double size, double width, double target) {
        return SampleSizeHolds(size, target, [&measured, width](double) {
            ++measured;
            return width;
        });
    };
    EXPECT_TRUE(holds(12.3, 1231, 1234));
    EXPECT_TRUE(holds(12.4, 1240, 1234));
    EXPECT_FALSE(holds(12.34 * 1.3, 1234 * 1.3, 1234));
    EXPECT_FALSE(holds(12.0, 1200, 1234));
    EXPECT_FALSE(holds(12.34, qQNaN(), 1234));
    const int before = measured;
    for (const double size : {0.0, -12.34, 1e-308, 1e308, qInf(), qQNaN()})
        EXPECT_FALSE(holds(size, 1234, 1234)) << size;
    EXPECT_FALSE(holds(12.34, 1234, 0));
    EXPECT_EQ(measured, before);

    // The font files the sizes are kept for, as the thread that reads the font configuration
    // at the program's entry lists them and as a later reading does: the same key.
    StartReadingFontConfiguration();
    WaitForFontConfiguration();
    const std::vector<QByteArray> ahead = FontFileEntries();
    const std::vector<QByteArray> now = FontFileEntries();
    EXPECT_EQ(ahead, now);
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.front().count('\t'), 3) << now.front().constData();  // path, face, size, time
}

// The size found measuring only near the end of the search is the whole search's, and the
// lines told without the search are the lines the rule gives at that size, at widths round
// where a text stops being one line, for small and large fonts and papers.
TEST(PaperMeasure, LinesToldWithoutTheSearchAreTheRulesLines) {
    // Twelve glyphs each as wide as a share of the size, in whole pixels of 1200 dpi, against
    // targets from canvas widths of many sizes and papers: the quick search ends where the
    // whole one does, measuring fewer sizes.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> share(0.5, 1.0), design(2, 30), paperRatio(0.3, 3);
    int quickly = 0, wholly = 0, likely = 0, fullWidth = 0;
    for (int i = 0; i < 400; ++i) {
        double shares[12];
        for (double& s : shares) s = i % 2 ? share(random) : 1.0;
        const auto pixels = [&shares](double points, double dpi) {
            double w = 0;
            for (const double s : shares) w += std::round(s * points * dpi / 72);
            return w;
        };
        const double points = design(random), canvas = pixels(points, 96);
        const double target = canvas * 15 * paperRatio(random) * 1200 / 1440;
        const auto counted = [&](int& n) {
            return [&, n = &n](double size) {
                ++*n;
                return pixels(size, 1200);
            };
        };
        const double least = std::max(canvas - 12, 0.0) * 1200 / (96 * points),
                     most = (canvas + 12) * 1200 / (96 * points);
        const double size = FitSampleSize(target, counted(wholly));
        ASSERT_EQ(FitSampleSizeQuickly(target, counted(quickly), least, most, 6, 0.01), size)
            << points << " " << target;
        // Guessed as wide per whole pixel of the size as on the canvas: the same size, and
        // for full-width glyphs (a width the guess tells to the pixel) the two sizes the
        // search ends between measured, and rarely one it passes between them.
        const double perPixel = canvas / std::round(points * 96 / 72);
        int measured = 0;
        ASSERT_EQ(FitSampleSizeQuickly(
                      target, counted(measured), least, most, 6, 0.01,
                      [perPixel](double s) { return perPixel * std::round(s * 1200 / 72); }),
                  size)
            << points << " " << target;
        if (i % 2 == 0) {
            EXPECT_LE(measured, 3) << points << " " << target;
            fullWidth += measured;
        }
        likely += measured;
    }
    EXPECT_LT(quickly, wholly / 3);
    EXPECT_LT(likely, quickly);
    EXPECT_LE(fullWidth, 200 * 2 + 10);

    const QStringList texts = {"1037",
                               "壹仟零叁拾柒元整",
                               "Payment for the invoice No. 2026-0412,",
                               "iiiiiiiiiiiiiiiiiiii",
                               "WWWWWWWW",
                               "中华人民共和国 AVATAR 上海"};
    for (const char* family : {"WenQuanYi Micro Hei", "DejaVu Sans", "DejaVu Serif"}) {
        for (double points : {3.0, 9.0, 10.5, 22.0}) {
            for (double ratio : {0.0, 0.83, 1.0, 1.37}) {
                QFont design{QString::fromLatin1(family)};
                design.setPointSizeF(points);
                PaperMeasure told;
                told.SetFont(design, ratio);
                PaperMeasure searched;
                searched.SetFont(design, ratio);
                QImage paper(1, 1, QImage::Format_RGB32);
                paper.setDotsPerMeterX(int(std::lround(PaperMeasure::kDpi / 0.0254)));
                paper.setDotsPerMeterY(paper.dotsPerMeterX());
                // The size the printer's whole search finds, measuring every size it tries.
                if (ratio > 0) {
                    QImage canvas(1, 1, QImage::Format_RGB32);
                    canvas.setDotsPerMeterX(3780);
                    canvas.setDotsPerMeterY(3780);
                    const double target =
                        QFontMetrics(design, &canvas).horizontalAdvance(kFontSample) * 15 * ratio *
                        PaperMeasure::kDpi / 1440;
                    QFont f = design;
                    EXPECT_EQ(searched.FontSize(),
                              FitSampleSize(target,
                                            [&](double points) {
                                                f.setPointSizeF(points);
                                                return QFontMetricsF(f, &paper).horizontalAdvance(
                                                    kFontSample);
                                            }))
                        << family << " " << points << " " << ratio;
                }
                QFont at = design;
                at.setPointSizeF(searched.FontSize());
                const QFontMetricsF fm(at, &paper);
                const auto rule = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
                QImage screen(1, 1, QImage::Format_RGB32);
                screen.setDotsPerMeterX(3780);
                screen.setDotsPerMeterY(3780);
                for (const QString& text : texts) {
                    const double whole = fm.horizontalAdvance(text);
                    // On screens zoomed out, as they are and in: whatever the box's font makes
                    // of the text there.
                    for (double zoom : {0.75, 1.0, 1.3}) {
                        QFont shown = design;
                        shown.setPointSizeF(points * zoom);
                        const double onScreen =
                            QFontMetricsF(shown, &screen).horizontalAdvance(text);
                        SCOPED_TRACE(QString("%1 %2pt ratio %3 zoom %4: %5")
                                         .arg(family)
                                         .arg(points)
                                         .arg(ratio)
                                         .arg(zoom)
                                         .arg(text)
                                         .toStdString());
                        for (double share = 0.8; share < 1.2; share += 0.005) {
                            const double width = whole * share;
                            if (told.SurelyOneLine(text, onScreen, zoom, width)) {
                                ASSERT_EQ(BreakIntoLines(text, width, 0, rule).size(), 1) << share;
                            }
                        }
                        // Far from the edge a text of Chinese and digits at the sizes of a
                        // bill is told one line without the search (narrow Latin letters, and
                        // tiny sizes, leave more to the pixels of the screen).
                        if (points >= 9 && (text[0].isDigit() || text[0].unicode() >= 0x3000)) {
                            EXPECT_TRUE(told.SurelyOneLine(text, onScreen, zoom, whole * 1.5));
                        }
                    }
                    // The rule itself, whatever the search found.
                    PaperMeasure fresh;
                    fresh.SetFont(design, ratio);
                    EXPECT_EQ(fresh.Lines(text, whole * 0.9),
                              BreakIntoLines(text, whole * 0.9, 0, rule));
                }
            }
        }
    }
}
