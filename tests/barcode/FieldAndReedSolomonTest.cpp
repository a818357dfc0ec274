#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "barcode/FiniteField.h"
#include "barcode/ReedSolomon.h"

namespace bw {
namespace {

clsFiniteField Gf256() {
    clsFiniteField f;
    EXPECT_TRUE(f.Init(256, 285, 2));
    return f;
}

// The QR field: known values, and the tables against arithmetic done directly.
TEST(FiniteField, QrFieldTablesAgreeWithDirectArithmetic) {
    const clsFiniteField f = Gf256();
    EXPECT_EQ(f.Multiply(2, 128), 29);
    EXPECT_EQ(f.Exp(255), 1);
    EXPECT_EQ(f.Exp(-1), 142);
    EXPECT_EQ(f.Divide(5, 0), 0);
    EXPECT_EQ(f.Add(0x53, 0xCA), 0x53 ^ 0xCA);
    for (long a = 0; a < 256; ++a) {
        for (long b = 0; b < 256; ++b)
            ASSERT_EQ(f.Multiply(a, b), f.MultiplyDirect(a, b)) << a << "*" << b;
        if (a != 0) {
            EXPECT_EQ(f.Multiply(a, f.Inverse(a)), 1) << a;
            EXPECT_EQ(f.Exp(f.Log(a)), a);
            EXPECT_EQ(f.Divide(f.Multiply(a, 77), 77), a);
        }
    }
}

// The worked examples of the QR standard's literature: "01234567" at 1-M and
// "HELLO WORLD" at 1-Q.
TEST(ReedSolomon, KnownQrBlocks) {
    const clsFiniteField f = Gf256();
    clsReedSolomon rs;
    const std::vector<std::uint8_t> d1 = {16,  32, 12,  86, 97,  128, 236, 17,
                                          236, 17, 236, 17, 236, 17,  236, 17};
    const std::vector<std::uint8_t> e1 = {165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
    ASSERT_TRUE(rs.Init(16, 10, &f, 0, 0));
    std::uint8_t check[32];
    rs.EncodeBytes(d1.data(), 16, check);
    EXPECT_EQ(std::vector<std::uint8_t>(check, check + 10), e1);

    const std::vector<std::uint8_t> d2 = {32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236};
    const std::vector<std::uint8_t> e2 = {168, 72, 22, 82, 217, 54, 156, 0, 46, 15, 180, 122, 16};
    ASSERT_TRUE(rs.Init(13, 13, &f, 0, 0));
    rs.EncodeBytes(d2.data(), 13, check);
    EXPECT_EQ(std::vector<std::uint8_t>(check, check + 13), e2);
}

// Both encoders give the same check symbols, and data plus check symbols form a code word:
// the polynomial vanishes at every root of the generator.
TEST(ReedSolomon, CodeWordsVanishAtTheRoots) {
    const clsFiniteField f = Gf256();
    std::mt19937 rng(7);
    for (int ec : {7, 18, 30}) {
        for (int data : {1, 19, 118}) {
            clsReedSolomon rs;
            ASSERT_TRUE(rs.Init(data, ec, &f, 0, 0));
            std::vector<std::uint8_t> bytes(data);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
            std::vector<long> symbols(data + ec, 0);
            for (int i = 0; i < data; ++i) symbols[ec + i] = bytes[data - 1 - i];
            rs.Encode(symbols.data());
            std::uint8_t check[64];
            rs.EncodeBytes(bytes.data(), data, check);
            for (int k = 0; k < ec; ++k) ASSERT_EQ(symbols[ec - 1 - k], check[k]);
            for (int root = 0; root < ec; ++root) {
                const long x = f.Exp(root);
                long value = 0;  // Horner from the highest degree
                for (int i = data + ec - 1; i >= 0; --i)
                    value = f.Add(f.Multiply(value, x), symbols[i]);
                EXPECT_EQ(value, 0) << "ec " << ec << " data " << data << " root " << root;
            }
        }
    }
}

}  // namespace
}  // namespace bw
