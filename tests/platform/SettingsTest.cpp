#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/Settings.h"

using namespace bw;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SettingsFolder();
        SetSettingsFolder(dir_.path());
    }
    void TearDown() override { SetSettingsFolder(previous_); }
    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(SettingsTest, ChineseKeysRoundTripEmptyGivesTheDefaultApplicationsAreSeparate) {
    ASSERT_TRUE(WriteSetting("BWF", QStringLiteral("位置"), QStringLiteral("统计_分界线"),
                             QStringLiteral("财务室 3200")));
    EXPECT_EQ(ReadSetting("BWF", QStringLiteral("位置"), QStringLiteral("统计_分界线"), "-1-1"),
              QStringLiteral("财务室 3200"));

    EXPECT_EQ(ReadSetting("BWF", "Para", "CrlfChr", "//"), "//");
    WriteSetting("BWF", "Para", "CrlfChr", "");
    EXPECT_EQ(ReadSetting("BWF", "Para", "CrlfChr", "//"), "//");

    WriteSetting("BWL1", "TagPrintSet", "Index0", "5");
    WriteSetting("BWF", "Marvenset", "T(0)", "2");
    EXPECT_EQ(ReadSetting("BWF", "TagPrintSet", "Index0", "none"), "none");
    EXPECT_EQ(ReadSetting("BWL1", "TagPrintSet", "Index0", ""), "5");
    EXPECT_EQ(ReadSetting("BWF", "Marvenset", "T(1)", ""), "");

    // The keys read while missing are made empty once the event loop turns; one written
    // meanwhile keeps its value.
    EXPECT_EQ(ReadSetting("BWF", "Validate", "PdfFolder", "none"), "none");
    EXPECT_EQ(ReadSetting("BWF", "Validate", "ExportFolder", "none"), "none");
    WriteSetting("BWF", "Validate", "ExportFolder", "/home/财务");
    QCoreApplication::processEvents();
    const QSettings file(SettingsFile("BWF"), QSettings::IniFormat);
    for (const char* key : {"Validate/PdfFolder", "TagPrintSet/Index0", "Marvenset/T(1)"})
        EXPECT_EQ(file.value(key), QString()) << key;
    EXPECT_EQ(file.value("Validate/ExportFolder"), QStringLiteral("/home/财务"));
}
