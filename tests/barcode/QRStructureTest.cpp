/*
 * Tests the QR encoder's internals: the bit counts of the segment encoding and the modes
 * `ChooseSegments` picks, and the smallest version `ChooseVersion` finds. It also checks how
 * `Encode` treats version, level and mask arguments out of range, and the format and version bits
 * as placed in the matrix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barcode/QRCode.h"
#include "barcode/QRMatrix.h"
#include "barcode/QRSegments.h"
#include "barcode/QRTables.h"

namespace bw {
namespace {

using namespace qr;

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}
long Count(const std::string& s, int version = 1) {
    // The count helper passes no output buffer, and the tests read its result as a number of bits.
    return EncodeData(nullptr, Bytes(s), static_cast<int>(s.size()), version, true);
}

TEST(QRSegments, CheapestModes) {
    // Ten digits at version 1 take 4 mode bits, 10 count bits and three groups of 10 bits plus 4
    // for the last digit, which is 48. The remaining 4 bits are what the empty string alone costs.
    // "AB12" is 4 + 9 + 2×11 + 4 = 39.
    EXPECT_EQ(Count("0123456789"), 52);
    EXPECT_EQ(Count("AB12"), 39);
    EXPECT_EQ(Count("7"), 22);
    EXPECT_EQ(Count(""), 4);
    auto modes = [](const std::string& s) {
        std::string out;
        for (const Segment& seg : ChooseSegments(Bytes(s), static_cast<int>(s.size()), 1))
            out += "BNA"[static_cast<int>(seg.mode)] + std::to_string(seg.count) + " ";
        return out;
    };
    EXPECT_EQ(modes("abc"), "B3 ");
    EXPECT_EQ(modes("ABC"), "A3 ");
    EXPECT_EQ(modes("ab12345cd"), "B9 ");
    // Six digits in the middle are worth two mode switches; five are not.
    EXPECT_EQ(modes("ab123456cd"), "B2 N6 B2 ");
    EXPECT_EQ(modes("HELLO 2024 www"), "A11 B3 ");
    // A byte segment holds at most 255 bytes in versions 1 to 9, 65535 after.
    const std::string many(300, 'x');
    EXPECT_EQ(modes(many), "B255 B45 ");
    EXPECT_EQ(ChooseSegments(Bytes(many), 300, 10).size(), 1u);
    // Two byte segments of 4 mode and 8 count bits each, 8 bits a byte, and the trailing 4 bits.
    EXPECT_EQ(Count(many, 1), 2 * 12 + 300 * 8 + 4);
}

TEST(QRCodeEncoder, VersionChoice) {
    clsQRCode qr;
    auto version = [&](const std::string& s, int level = LevelL) {
        return qr.ChooseVersion(Bytes(s), static_cast<int>(s.size()), level);
    };
    EXPECT_EQ(version(std::string(41, '5')), 1);
    EXPECT_EQ(version(std::string(42, '5')), 2);
    EXPECT_EQ(version(std::string(17, 'x')), 1);
    EXPECT_EQ(version(std::string(18, 'x')), 2);
    EXPECT_EQ(version(""), 1);
    EXPECT_EQ(version(std::string(2953, 'x')), 40);
    EXPECT_EQ(version(std::string(2954, 'x')), 0);
    EXPECT_EQ(version(std::string(7089, '1')), 40);
    EXPECT_EQ(version(std::string(7090, '1')), 0);
    EXPECT_EQ(version(std::string(1273, 'x'), LevelH), 40);

    const std::string text = "Bellweft";
    // Version 41 is treated as "choose", giving 1, while -1 fails. The version is forced to 1 for
    // 18 bytes, one more than version 1 holds, so that call fails. Levels 0 and 5 fall back to M.
    EXPECT_EQ(qr.Encode(Bytes(text), 8, 41, LevelL, -1)->version, 1);
    EXPECT_FALSE(qr.Encode(Bytes(text), 8, -1, LevelL, -1));
    EXPECT_FALSE(qr.Encode(Bytes(std::string(18, 'x')), 18, 1, LevelL, -1));
    EXPECT_EQ(qr.Encode(Bytes(text), 8, 0, 0, -1)->level, LevelM);
    EXPECT_EQ(qr.Encode(Bytes(text), 8, 0, 5, -1)->level, LevelM);
    EXPECT_EQ(qr.Encode(nullptr, 0, 0, LevelL, 3)->size, 21);
    // The side is 17 + 4 × version modules: 21 at version 1 and 177 at version 40.
    EXPECT_EQ(qr.Encode(Bytes(text), 8, 40, LevelL, 3)->size, 177);
}

TEST(QRMatrix, FormatAndVersionInformation) {
    EXPECT_EQ(FormatBits(LevelL, 0), 0x77C4);
    EXPECT_EQ(FormatBits(LevelM, 0), 0x5412);
    EXPECT_EQ(FormatBits(LevelH, 7), 0x083B);
    EXPECT_EQ(VersionBits(7), 0x07C94);
    EXPECT_EQ(VersionBits(40), 0x28C69);
    EXPECT_EQ(BCHRemainder(8, 0x537, 0x400, 10), 0x77C4 ^ 0x5412 ^ (8 << 10));

    clsQRCode qr;
    const std::optional<QRSymbol> s = qr.Encode(Bytes("Bellweft"), 8, 1, LevelL, 0);
    ASSERT_TRUE(s);
    const int n = s->size;
    EXPECT_TRUE(s->Dark(8, n - 8));
    int bits = 0, copy = 0;
    // The first copy is read around the top-left finder. It skips column and row 6, the timing
    // patterns, so it reads row 8 left to right and then column 8 upward.
    for (int x = 0; x <= 5; ++x) bits = bits * 2 + s->Dark(x, 8);
    bits = bits * 2 + s->Dark(7, 8);
    bits = bits * 2 + s->Dark(8, 8);
    bits = bits * 2 + s->Dark(8, 7);
    for (int y = 5; y >= 0; --y) bits = bits * 2 + s->Dark(8, y);
    // The second copy runs up column 8 by the bottom-left finder, then across row 8 by the
    // top-right finder.
    for (int y = n - 1; y >= n - 7; --y) copy = copy * 2 + s->Dark(8, y);
    for (int x = n - 8; x <= n - 1; ++x) copy = copy * 2 + s->Dark(x, 8);
    EXPECT_EQ(bits, 0x77C4);
    EXPECT_EQ(copy, 0x77C4);

    // Version 7 carries its version bits in both corners; bit k = 3i + j at (i, n-11+j).
    const std::optional<QRSymbol> v7 = qr.Encode(Bytes("Bellweft"), 8, 7, LevelL, 2);
    ASSERT_TRUE(v7);
    // Bit k sits at row k / 3 and column n - 11 + k % 3 in the bottom-left block, and transposed
    // in the top-right block.
    for (int k = 0; k < 18; ++k) {
        const bool bit = (0x07C94 >> k) & 1;
        EXPECT_EQ(v7->Dark(k / 3, v7->size - 11 + k % 3), bit) << k;
        EXPECT_EQ(v7->Dark(v7->size - 11 + k % 3, k / 3), bit) << k;
    }
}

}  // namespace
}  // namespace bw
