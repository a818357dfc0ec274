/*
 * Checks that packing a data-type code with a count into one cash value and unpacking it gives
 * both back, and checks the default cash per code and the data kind chosen for a cash value.
 */
#include <gtest/gtest.h>

#include "store/DataTypeCodes.h"

using namespace bw;

TEST(DataTypeCash, PackingGivesBackWhatUnpackingShows) {
    EXPECT_DOUBLE_EQ(PackCash(211, 7), 207);
    EXPECT_DOUBLE_EQ(PackCash(121, 10), 121.10);
    EXPECT_DOUBLE_EQ(PackCash(103, 103), 103);
    // Each listed code is packed with every count from 1 to 99, and the unpacked code and count
    // must match.
    for (int code : {11, 211, 311, 114, 121})
        for (int n = 1; n <= 99; ++n) {
            UnpackedCash u = UnpackCash(PackCash(code, n));
            EXPECT_EQ(u.code, code);
            EXPECT_DOUBLE_EQ(u.count, n) << code << " " << n;
        }
    EXPECT_DOUBLE_EQ(DefaultCashForCode(114), 114.11);
    EXPECT_DOUBLE_EQ(DefaultCashForCode(211), 211);
    EXPECT_EQ(KindOfCash(0), DataKind::Text);
    EXPECT_EQ(KindOfCash(99), DataKind::AmountCells);
    EXPECT_EQ(KindOfCash(250), DataKind::DigitCells);
    EXPECT_EQ(KindOfCash(399), DataKind::AmountCellsNoSign);
}
