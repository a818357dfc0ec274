/*
 * Checks the shared helpers: conversion between canvas units and millimetres for a paper format,
 * money parsing that depends on the global CurrencySign, and folder creation inside a temporary
 * data folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "TestSupport.h"
#include "common/Common.h"
#include "common/Globals.h"
#include "platform/AppFolder.h"

using namespace bw;

TEST(Common, CanvasAndMillimetres) {
    // On paper 210 mm wide and 11907 canvas units wide, 10 mm is 10 × 11907 / 210 = 567 units, and
    // 567 converts back to exactly 10.0. For 100 units, 100 × 210 / 11907 is about 1.7637, which
    // rounds to 1.764.
    EXPECT_EQ(MmToCanvas(10, 11907, 210), 567);
    EXPECT_DOUBLE_EQ(CanvasToMm(567, 11907, 210), 10.0);
    EXPECT_DOUBLE_EQ(CanvasToMm(100, 11907, 210), 1.764);  // three decimals
    // A format without a paper width must not bring the program down.
    EXPECT_EQ(MmToCanvas(10, 11907, 0), 0);
    EXPECT_DOUBLE_EQ(CanvasToMm(567, 11907, 0), 0.0);
    // A zero canvas width also gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(CanvasToMm(567, 0, 210), 0.0);
}

TEST(Common, ParseMoneyRemovesSignsAndGroups) {
    // CurrencySign is global, so it is saved here and restored at the end. EXPECT_* failures do
    // not leave the test, so the restore always runs.
    const QString saved = CurrencySign;
    CurrencySign = QStringLiteral("￥");
    EXPECT_DOUBLE_EQ(ParseMoney("￥1,234.50"), 1234.5);
    // A trailing percent sign divides by 100, text with no number gives 0, and "$" is stripped
    // even though it is not the current sign.
    EXPECT_DOUBLE_EQ(ParseMoney("12.5%"), 0.125);
    EXPECT_DOUBLE_EQ(ParseMoney("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseMoney("$-3.25"), -3.25);
    // The open format's own sign, of any length, is removed too.
    CurrencySign = QStringLiteral("HK$");
    EXPECT_DOUBLE_EQ(ParseMoney("HK$1,000.00"), 1000.0);
    // The second argument names the sign to strip explicitly.
    EXPECT_DOUBLE_EQ(ParseMoney("€2,500.10", QStringLiteral("€")), 2500.1);
    CurrencySign = saved;
}

TEST(Common, EnsureAppFolderRefusesBlankNames) {
    test::TempDataFolder folder;
    // A name that is blank after trimming is refused, and nothing is created.
    EXPECT_FALSE(EnsureAppFolder("   "));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    // Surrounding spaces are trimmed, and asking again for an existing folder still succeeds.
    EXPECT_TRUE(EnsureAppFolder(" Temp "));
    EXPECT_TRUE(QFileInfo(folder.file("Temp")).isDir());
    EXPECT_TRUE(EnsureAppFolder("Temp"));
}
