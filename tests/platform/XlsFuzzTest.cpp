/*
 * Fuzzes the .xls reader from the fixture files. One test mutates whole files, which breaks the
 * compound container and what it holds. The other mutates only the workbook stream and wraps it in
 * a fresh container with WriteCompoundFile, so the damage reaches the BIFF records. Both take
 * inputs in name order and use fixed random seeds, so every run repeats the same 1500 cases each.
 * Exercise decides each case: either a failure code with no sheets left, or cells that all read
 * without error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "TestSupport.h"
#include "platform/BiffCodec.h"
#include "platform/CompoundFile.h"
#include "platform/XlsReader.h"
#include "platform/XlsWriter.h"

using namespace bw;

namespace {

QList<QByteArray> SeedFiles() {
    // Files that fail to open are skipped, and each test asserts that some seed remains.
    QList<QByteArray> seeds;
    const QString dir = QStringLiteral(BW_TEST_SOURCE_DIR "/fixtures/xls/");
    for (const QString& f :
         QDir(dir).entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name)) {
        QFile file(dir + f);
        if (file.open(QIODevice::ReadOnly)) seeds << file.readAll();
    }
    return seeds;
}

// Opens the file and, when it opens, reads every sheet a little: must not crash, and a
// failure must leave nothing behind.
void Exercise(const QString& path, std::mt19937& rng) {
    // A fresh workbook per call, so an empty sheet list after a failure reflects this open alone.
    XlsWorkbook book;
    const int err = book.open(path);
    if (err != 0) {
        EXPECT_TRUE(err == kXlsCannotOpen || err == kXlsWrongType) << err;
        EXPECT_TRUE(book.sheetNames().isEmpty());
        return;
    }
    const QStringList names = book.sheetNames();
    for (const QString& n : names) {
        const int s = book.worksheetIndex(n);
        if (s < 0) continue;
        QString t;
        // The top-left 8 by 8 block and one random cell must all read with code 0, however damaged
        // the records.
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c) EXPECT_EQ(book.cellText(s, r, c, &t), 0);
        // rng() % 65536 + 1 and rng() % 256 + 1 span rows 1 to 65536 and columns 1 to 256, the
        // whole range the reader accepts.
        EXPECT_EQ(book.cellText(s, 1 + static_cast<int>(rng() % 65536),
                                1 + static_cast<int>(rng() % 256), &t),
                  0);
    }
}

// Mutations of raw bytes: flipped bytes, planted 32-bit values (sector numbers, lengths,
// counts), cut tails and copied blocks.
QByteArray Mutate(QByteArray b, std::mt19937& rng) {
    static const std::uint32_t kValues[] = {
        0, 1, 2, 3, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0x7FFFFFFF, 0x10000, 0xFFFF, 8224, 8225};
    // One to four mutations per copy. The loop stops once a cut empties the buffer, since rng() %
    // b.size() would then divide by zero.
    const int n = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < n && !b.isEmpty(); ++k) {
        const auto at = static_cast<qsizetype>(rng() % b.size());
        switch (rng() % 5) {
            case 0:
                b[at] = static_cast<char>(rng());
                break;
            case 1:
                if (at + 4 <= b.size()) {
                    std::uint32_t v = kValues[rng() % std::size(kValues)];
                    // at / 512 is the number of the 512-byte block the value lands in, so a chain
                    // can point back into itself.
                    if (rng() % 3 == 0) v = static_cast<std::uint32_t>(at / 512);  // a loop
                    // Written low byte first.
                    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
                }
                break;
            case 2:
                // at is below the size, so at least one byte goes; at 0 the buffer empties.
                b.truncate(at);
                break;
            case 3: {
                const auto from = static_cast<qsizetype>(rng() % b.size());
                // The length is clipped so that neither the source nor the target runs past the
                // end, and the buffer keeps its size.
                const qsizetype len =
                    std::min<qsizetype>(1 + rng() % 600, b.size() - std::max(from, at));
                if (len > 0) b.replace(at, len, b.mid(from, len));
                break;
            }
            default:
                // Case 4 flips one bit.
                b[at] = static_cast<char>(b[at] ^ (1 << (rng() % 8)));
                break;
        }
    }
    return b;
}

}  // namespace

// Damaged containers: the compound-file layer and everything above it.
TEST(XlsFuzz, MutatedFilesFailCleanly) {
    const QList<QByteArray> seeds = SeedFiles();
    ASSERT_FALSE(seeds.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.xls"));
    std::mt19937 rng(20240611);
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(
            test::WriteFile(path, Mutate(seeds[static_cast<int>(rng() % seeds.size())], rng)));
        Exercise(path, rng);
    }
}

// Damaged workbook streams in sound containers: the BIFF records themselves (lengths,
// string counts and lengths, sheet offsets, dimensions).
TEST(XlsFuzz, MutatedWorkbookStreamsFailCleanly) {
    QList<QByteArray> streams;
    const QString dirName = QStringLiteral(BW_TEST_SOURCE_DIR "/fixtures/xls/");
    for (const QString& f :
         QDir(dirName).entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name)) {
        QByteArray s;
        if (ReadCompoundStream(dirName + f, {QStringLiteral("Workbook"), QStringLiteral("Book")},
                               &s) == CompoundStatus::Ok)
            streams << s.left(60000);
    }
    ASSERT_FALSE(streams.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.xls"));
    std::mt19937 rng(77);
    for (int i = 0; i < 1500; ++i) {
        const int pick = static_cast<int>(rng() % streams.size());
        // The 16-bit value at byte 4 is read before mutation and picks the stream name, so the
        // container matches the stream's format.
        const bool biff8 = biff::Get16(streams[pick], 4) == 0x0600;
        WriteCompoundFile(path, biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book"),
                          Mutate(streams[pick], rng));
        Exercise(path, rng);
    }
}
