#include <gtest/gtest.h>

#include "barcode/BarcodeStandard.h"
#include "barcode/Code39.h"
#include "barcode/EAN13.h"

namespace bw {
namespace {

TEST(Code39, Geometry) {
    EXPECT_EQ(Code39Text("abc"), "*ABC*");
    EXPECT_EQ(Code39Text("*ABC*"), "*ABC*");
    EXPECT_EQ(Code39Text("A*B"), "*A*B*");
    // 16 modules a character, the gap after the last one included.
    EXPECT_EQ(Code39Width("0", 10), 480);
    EXPECT_EQ(Code39Width("abc", 10), Code39Width("*ABC*", 10));
    EXPECT_EQ(Code39Width("$%", 1), 64);

    const Code39Layout l = LayoutCode39("0", 10);
    ASSERT_EQ(l.bars.size(), 15u);
    EXPECT_EQ(l.charLeft, (std::vector<double>{0, 160, 320}));
    // "*": narrow bar, wide space, narrow bar, narrow space, wide bar, ...
    EXPECT_EQ(l.bars[0].left, 0);
    EXPECT_EQ(l.bars[0].width, 10);
    EXPECT_EQ(l.bars[1].left, 40);
    EXPECT_EQ(l.bars[2].left, 60);
    EXPECT_EQ(l.bars[2].width, 30);

    // An invalid character ends the measurement silently.
    const Code39Layout bad = LayoutCode39("12.5", 10);
    EXPECT_EQ(bad.invalidAt, 3);
    EXPECT_EQ(bad.width, 480);
}

TEST(Code39, FitModule) {
    // "*0*" is 48 modules wide.
    // The count-down starts below the first module that reaches the width.
    EXPECT_EQ(FitCode39Module("0", 480), 9);
    EXPECT_EQ(FitCode39Module("0", 479), 9);
    EXPECT_EQ(FitCode39Module("0", 1000), 20);
    EXPECT_EQ(FitCode39Module("0", 47), 0);
    EXPECT_EQ(FitCode39Module("", 1000), 0);
    EXPECT_EQ(FitCode39Module("0", 1e9), 5119);
}

TEST(EAN13, Normalize) {
    const char* cases[][2] = {{"6901234567890", "6901234567892"},
                              {"123", "0000000001236"},
                              {"978-7-111-12345-6", "9787111123453"},
                              {"abc", "0000000000000"},
                              {"12345678901234567", "1234567890128"}};
    for (const auto& c : cases) EXPECT_EQ(EAN13Normalize(c[0]), c[1]) << c[0];
}

// What each standard would print otherwise than it was typed is named; what it prints as
// typed (a short run of digits padded, twelve digits given their check digit, small letters
// in Code 39) is not.
TEST(BarcodeTextFault, NamesWhatTheSymbolWouldChange) {
    for (const char* text : {"6901234567892", "690123456789", "123", "0000000000000", ""})
        EXPECT_EQ(BarcodeTextFault(kEAN13, text), "") << text;
    EXPECT_EQ(BarcodeTextFault(kEAN13, "6901234567890"), "的校验位不对，校验位应为2");
    EXPECT_EQ(BarcodeTextFault(kEAN13, "69012345678921"), "有14位数字，EAN-13码最多13位");
    for (const char* text : {"BW-2026-0001", "978-7-111-12345-6", " 6901234567892", "６9"})
        EXPECT_EQ(BarcodeTextFault(kEAN13, text), "含有数字以外的字符，EAN-13码只能印数字") << text;

    for (const char* text : {"bw-2026-0001", "*SN$100%*", "A*B", ""})
        EXPECT_EQ(BarcodeTextFault(kCode39, text), "") << text;
    const QString only = "，39码只能印数字、英文字母和- % $ *";
    EXPECT_EQ(BarcodeTextFault(kCode39, "12.5"), "含有39码不能印的字符“.”" + only);
    EXPECT_EQ(BarcodeTextFault(kCode39, "AB C"), "含有39码不能印的字符“ ”" + only);
    // Letters that only upper-casing turns into the set's are not carried as typed.
    EXPECT_EQ(BarcodeTextFault(kCode39, "fıle"), "含有39码不能印的字符“ı”" + only);
    EXPECT_EQ(BarcodeTextFault(kCode39, "编号1"), "含有39码不能印的字符“编”" + only);

    // The largest QR symbol holds 2953 bytes of text that is no digits or capitals.
    EXPECT_EQ(BarcodeTextFault(kQRCode, QString(984, QChar(0x4E2D))), "");
    EXPECT_EQ(BarcodeTextFault(kQRCode, QString(985, QChar(0x4E2D))),
              "太长（2955个字节），二维码容纳不下");
    EXPECT_EQ(BarcodeTextFault(kQRCode, QString(7089, u'7')), "");
    EXPECT_NE(BarcodeTextFault(kQRCode, QString(7090, u'7')), "");

    EXPECT_EQ(BarcodeTextFault(5, "BW-2026-0001"), "");  // a standard that draws nothing
}

}  // namespace
}  // namespace bw
