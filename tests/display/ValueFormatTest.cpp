/*
 * Checks FormatScaled for every decimal picture, FormatItemValue for each item class and input
 * type, the fallbacks for unknown items and out-of-line channels, MakeRange texts,
 * ListIndexOrZero, and that ItemValueSourceOf changes whenever a text changes. The fixture builds
 * a fresh RDX_INC for each test and formats channel 47 unless another channel is given.
 */
#include "format/ValueFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

namespace {

class FormatItemValueTest : public ::testing::Test {
protected:
    std::unique_ptr<RDX_INC> inc = std::make_unique<RDX_INC>();
    static constexpr int c = 47;  // block 2, position 7

    QString Item(int item, int channel = c) const { return FormatItemValue(*inc, item, channel); }
};

TEST(FormatScaledTest, EachDecimalPictureGivesItsDecimals) {
    // The divisor sets the number of places: 12345 with 100 gives "123.45".
    EXPECT_EQ(FormatScaled(12345, 1), "12345");
    EXPECT_EQ(FormatScaled(12345, 10), "1234.5");
    EXPECT_EQ(FormatScaled(12345, 100), "123.45");
    EXPECT_EQ(FormatScaled(12345, 1000), "12.345");
    EXPECT_EQ(FormatScaled(12345, 10000), "1.2345");
}

TEST(FormatScaledTest, SmallAndNegativeValuesKeepLeadingZeroAndSign) {
    EXPECT_EQ(FormatScaled(-5, 100), "-0.05");
    EXPECT_EQ(FormatScaled(0, 10000), "0.0000");
    EXPECT_EQ(FormatScaled(7, 1000), "0.007");
    // The most negative 16-bit value keeps its sign and all five digits.
    EXPECT_EQ(FormatScaled(-32768, 1000), "-32.768");
    EXPECT_EQ(FormatScaled(-1, 1), "-1");
    EXPECT_EQ(FormatTenths(-3), "-0.3");
    EXPECT_EQ(FormatTenths(0), "0.0");
    EXPECT_EQ(FormatTenths(125), "12.5");
}

TEST(FormatScaledTest, UnlistedDivisorGivesEmptyText) {
    // Only 1, 10, 100, 1000 and 10000 are pictures. Zero, negative and other divisors give empty
    // text.
    for (int divisor : {0, -10, 7, 5, 50, 100000}) EXPECT_EQ(FormatScaled(1234, divisor), "") << divisor;
}

TEST_F(FormatItemValueTest, InputClassFollowsResolutionOfInputType) {
    inc->ChPV[c] = 1234;
    inc->ChOutputHys[c] = 15;
    inc->ChInputType[c] = 0;
    // Type 0 shows whole degrees, so 1234 is "1234", while item 13 (span class) shows 15 as "1.5".
    EXPECT_EQ(Item(0), "1234");
    EXPECT_EQ(Item(13), "1.5");  // span class shows tenths even for whole-degree sensors

    inc->ChInputType[c] = 5;
    inc->ChPV[c] = -5;
    EXPECT_EQ(Item(0), "-5");

    inc->ChInputType[c] = 8;
    // Types 6..9 show tenths, so -50 gives "-5.0" and 5 gives "0.5".
    inc->ChPV[c] = -50;
    EXPECT_EQ(Item(0), "-5.0");
    inc->ChInputType[c] = 6;
    inc->ChPV[c] = 5;
    EXPECT_EQ(Item(0), "0.5");
    inc->ChInputType[c] = 9;
    EXPECT_EQ(Item(0), "0.5");
}

TEST_F(FormatItemValueTest, LinearInputUsesChannelDivisor) {
    inc->ChInputType[c] = 12;
    inc->ChPV[c] = 2550;
    inc->ChDecimal[c] = 100;
    EXPECT_EQ(Item(0), "25.50");
    inc->ChDecimal[c] = 1;
    EXPECT_EQ(Item(0), "2550");
    inc->ChDecimal[c] = 10000;
    EXPECT_EQ(Item(0), "0.2550");
    inc->ChPV[c] = -2550;
    inc->ChDecimal[c] = 1000;
    EXPECT_EQ(Item(0), "-2.550");
    // Divisor 7 is no picture, so the PV text is empty.
    inc->ChDecimal[c] = 7;
    EXPECT_EQ(Item(0), "");

    // Span items of a linear input take the same divisor, not tenths.
    inc->ChDecimal[c] = 1000;
    inc->ChAlarm1Hys[c] = 1500;
    // The hysteresis 1500 with divisor 1000 gives "1.500".
    EXPECT_EQ(Item(14), "1.500");
    // Other channels are not affected by this channel's divisor.
    inc->ChInputType[c + 1] = 12;
    inc->ChDecimal[c + 1] = 10;
    inc->ChPV[c + 1] = 2550;
    EXPECT_EQ(Item(0, c + 1), "255.0");
}

TEST_F(FormatItemValueTest, SpanItemsOfTheLastTemperatureInputShowDegreesNotTheScaling) {
    // Type 9 is the last temperature input: its spans are tenths of a degree, whatever
    // decimal setting the channel keeps; type 10 is the first linear input.
    inc->ChDecimal[c] = 1000;
    inc->ChOutputHys[c] = 15;
    inc->ChLoopSpan[c] = 2500;
    inc->ChInputType[c] = 9;
    // Type 9 shows tenths (15 → "1.5"). Type 10 uses the divisor (15/1000 → "0.015").
    EXPECT_EQ(Item(13), "1.5");
    EXPECT_EQ(Item(25), "250.0");
    inc->ChInputType[c] = 10;
    EXPECT_EQ(Item(13), "0.015");
    EXPECT_EQ(Item(25), "2.500");
}

TEST_F(FormatItemValueTest, EachItemReadsItsOwnTableWithItsClass) {
    // Temperature input with tenths resolution, a distinct value in every table.
    inc->ChInputType[c] = 7;
    inc->ChPV[c] = 1001;
    inc->ChHeatMV[c] = 1002;
    inc->ChHeaterCurrent[c] = 1003;
    inc->ChSV[c] = 1004;
    inc->ChAlarm1[c] = 1005;
    inc->ChAlarm2[c] = 1006;
    inc->ChHBAlarm[c] = 1007;
    inc->ChPBand[c] = 1008;
    inc->ChITime[c] = 1009;
    inc->ChDTime[c] = 1010;
    inc->ChARW[c] = 1011;
    inc->ChPCycle[c] = 1012;
    inc->ChManualReset[c] = 1013;
    inc->ChOutputHys[c] = 1014;
    inc->ChAlarm1Hys[c] = 1015;
    inc->ChAlarm2Hys[c] = 1016;
    inc->ChAlarm1Type[c] = 2;
    inc->ChAlarm2Type[c] = 12;
    inc->ChOutHigh[c] = 1019;
    inc->ChOutLow[c] = 1020;
    inc->ChInputFilter[c] = 1021;
    inc->ChSensorCorr[c] = 1022;
    inc->ChAction[c] = 1;
    inc->ChTempUnit[c] = 1;
    inc->ChLoopTime[c] = 1025;
    inc->ChLoopSpan[c] = 1026;
    inc->ChCoolPBand[c] = 1027;
    inc->ChCoolPCycle[c] = 1028;
    inc->ChOverlapBand[c] = 1029;
    inc->ChCoolMode[c] = 2;
    inc->ChCoolHys[c] = 1031;
    inc->ChScaleHigh[c] = 1032;
    inc->ChScaleLow[c] = 1033;
    inc->ChDecimal[c] = 1000;
    inc->ChUnitText[c] = QStringLiteral("kPa");
    inc->ChLoop2Time[c] = 1036;
    inc->ChLoop2Span[c] = 1037;

    // expected[n] is the text of item n. Integer items are whole numbers, and code items are
    // names: alarm types 2 and 12, action 1, unit 1, cool mode 2 and decimal picture 1000.
    const char* const expected[DisplayItemCount] = {
        "100.1", "100.2", "100.3", "100.4", "100.5", "100.6", "100.7", "100.8", "1009",
        "1010",  "1011",  "1012",  "101.3", "101.4", "101.5", "101.6", "H  W",  "PL W",
        "1019",  "1020",  "102.1", "102.2", "冷却",  "ﾟF",    "1025",  "102.6", "102.7",
        "1028",  "102.9", "水冷",  "103.1", "103.2", "103.3", "X . XXX", "kPa", "1036",
        "103.7"};
    for (int n = 0; n < DisplayItemCount; ++n) EXPECT_EQ(Item(n), QString::fromUtf8(expected[n])) << "item " << n;
}

TEST_F(FormatItemValueTest, CodeItemsShowTheirNames) {
    inc->ChAction[c] = 0;
    EXPECT_EQ(Item(22), "加熱");
    // Action -1 has the same name as 1.
    inc->ChAction[c] = -1;
    EXPECT_EQ(Item(22), "冷却");
    inc->ChTempUnit[c] = 0;
    EXPECT_EQ(Item(23), "ﾟC");
    inc->ChTempUnit[c] = 2;
    EXPECT_EQ(Item(23), "ﾟF");
    inc->ChCoolMode[c] = 0;
    EXPECT_EQ(Item(29), "空冷");
    inc->ChCoolMode[c] = 1;
    EXPECT_EQ(Item(29), "油冷");
    // Cool modes 3 and -1 have no name, so the text is empty.
    inc->ChCoolMode[c] = 3;
    EXPECT_EQ(Item(29), "");
    inc->ChCoolMode[c] = -1;
    EXPECT_EQ(Item(29), "");
    inc->ChAlarm1Type[c] = 13;
    EXPECT_EQ(Item(16), "");
    inc->ChAlarm1Type[c] = 0;
    EXPECT_EQ(Item(16), "None");
    inc->ChAlarm2Type[c] = 1;
    EXPECT_EQ(Item(17), "H   ");
    inc->ChDecimal[c] = 10000;
    EXPECT_EQ(Item(33), ". XXXX");
    // Decimal 3 is no picture, so item 33 is empty.
    inc->ChDecimal[c] = 3;
    EXPECT_EQ(Item(33), "");
    // The unit text is shown as stored, whatever the input type.
    inc->ChInputType[c] = 0;
    inc->ChUnitText[c] = QStringLiteral("m³/h");
    EXPECT_EQ(Item(34), "m³/h");
}

TEST_F(FormatItemValueTest, UnknownItemNumbersShowThePV) {
    inc->ChInputType[c] = 6;
    inc->ChPV[c] = 123;
    inc->ChSV[c] = 999;
    // Items outside 0..36 show the PV with the PV's format: type 6 gives "12.3".
    for (int n : {37, 100, -1, -32768}) EXPECT_EQ(Item(n), "12.3") << n;
    inc->ChInputType[c] = 13;
    inc->ChDecimal[c] = 100;
    // Type 13 with divisor 100 gives "1.23".
    EXPECT_EQ(Item(-1), "1.23");
}

TEST_F(FormatItemValueTest, ChannelOutsideTheLineGivesEmptyText) {
    inc->ChPV.fill(5);
    inc->ChUnitText.fill(QStringLiteral("%"));
    for (int channel : {-1, ChannelCount, 100000}) {
        EXPECT_EQ(Item(0, channel), "") << channel;
        EXPECT_EQ(Item(34, channel), "") << channel;
        EXPECT_EQ(MakeRange(*inc, channel), "") << channel;
    }
    // The last channel, ChannelCount - 1, still formats.
    EXPECT_EQ(Item(0, ChannelCount - 1), "5");
}

// Reuses the fixture's channel 47.
class MakeRangeTest : public FormatItemValueTest {};

TEST_F(MakeRangeTest, TemperatureInputsTakeTheColumnOfTheUnitShown) {
    inc->ChInputType[c] = 0;
    // ChUnitShown 0 selects the °C range and 1 the °F range.
    EXPECT_EQ(MakeRange(*inc, c), "-200 ～ 1370ﾟC K");
    inc->ChUnitShown[c] = 1;
    EXPECT_EQ(MakeRange(*inc, c), "-320 ～ 2500ﾟF K");
    inc->ChInputType[c] = 4;
    EXPECT_EQ(MakeRange(*inc, c), "0 ～ 2500ﾟF PL-Ⅱ");
    inc->ChInputType[c] = 9;
    inc->ChUnitShown[c] = 0;
    EXPECT_EQ(MakeRange(*inc, c), "-199.9 ～ 500.0ﾟC JPt100");
}

TEST_F(MakeRangeTest, TenthsThermocouplesHoldAnIdeographicSpace) {
    inc->ChInputType[c] = 6;
    const QString text = MakeRange(*inc, c);
    // The range text holds one U+3000 after "～" and two plain spaces.
    EXPECT_EQ(text, QString::fromUtf8("0.0 ～\u3000600.0ﾟC K"));
    EXPECT_EQ(text.count(QChar(0x3000)), 1);
    EXPECT_EQ(text.count(QLatin1Char(' ')), 2);
    inc->ChInputType[c] = 7;
    inc->ChUnitShown[c] = 1;
    EXPECT_EQ(MakeRange(*inc, c), QString::fromUtf8("0.0 ～\u3000999.9ﾟF J"));
    // Only codes 6 and 7 have it.
    inc->ChInputType[c] = 8;
    EXPECT_FALSE(MakeRange(*inc, c).contains(QChar(0x3000)));
}

TEST_F(MakeRangeTest, LinearInputsShowScalingLimitsAndIgnoreTheUnit) {
    inc->ChInputType[c] = 11;
    inc->ChScaleLow[c] = 0;
    inc->ChScaleHigh[c] = 10000;
    inc->ChDecimal[c] = 100;
    // The limits 0 and 10000 with divisor 100 give "0.00～100.00". The unit shown does not change a
    // linear range.
    EXPECT_EQ(MakeRange(*inc, c), "0.00～100.00 DC mA");
    inc->ChUnitShown[c] = 1;
    EXPECT_EQ(MakeRange(*inc, c), "0.00～100.00 DC mA");

    inc->ChInputType[c] = 10;
    inc->ChScaleLow[c] = -100;
    inc->ChScaleHigh[c] = 400;
    inc->ChDecimal[c] = 10;
    EXPECT_EQ(MakeRange(*inc, c), "-10.0～40.0 DC V");
    inc->ChInputType[c] = 12;
    // Types 10 and 12 both end in " DC V", and types 11 and 13 in " DC mA".
    EXPECT_EQ(MakeRange(*inc, c), "-10.0～40.0 DC V");
    inc->ChInputType[c] = 13;
    inc->ChDecimal[c] = 1;
    EXPECT_EQ(MakeRange(*inc, c), "-100～400 DC mA");
}

TEST_F(MakeRangeTest, UnknownCodesGiveEmptyText) {
    inc->ChScaleHigh[c] = 10000;
    inc->ChDecimal[c] = 100;
    // These codes have neither a temperature range nor a linear suffix.
    for (int code : {14, 255, -1}) {
        inc->ChInputType[c] = qint16(code);
        EXPECT_EQ(MakeRange(*inc, c), "") << code;
    }
}

// The views skip a value whose source is unchanged: whatever changes of a channel's tables
// change a value's text must change its source, or the screen keeps an old value.
TEST_F(FormatItemValueTest, EveryChangeOfTextChangesTheSource) {
    // The member tables that are varied one at a time for the chosen channel.
    const std::array tables{
        &RDX_INC::ChPresent, &RDX_INC::ChInputType, &RDX_INC::ChOption, &RDX_INC::ChPV, &RDX_INC::ChHeatMV,
        &RDX_INC::ChHeaterCurrent, &RDX_INC::ChStatus, &RDX_INC::ChSV, &RDX_INC::ChPBand, &RDX_INC::ChITime,
        &RDX_INC::ChDTime, &RDX_INC::ChAlarm1, &RDX_INC::ChAlarm2, &RDX_INC::ChPCycle, &RDX_INC::ChHBAlarm,
        &RDX_INC::ChOutputSwitch, &RDX_INC::ChATSwitch, &RDX_INC::ChAlarm1Hys, &RDX_INC::ChAlarm2Hys,
        &RDX_INC::ChOutputHys, &RDX_INC::ChOutHigh, &RDX_INC::ChOutLow, &RDX_INC::ChInputFilter,
        &RDX_INC::ChTempUnit, &RDX_INC::ChAction, &RDX_INC::ChAlarm1Type, &RDX_INC::ChAlarm2Type,
        &RDX_INC::ChLoopSpan, &RDX_INC::ChLoopTime, &RDX_INC::ChARW, &RDX_INC::ChManualReset,
        &RDX_INC::ChSensorCorr, &RDX_INC::ChLoop2Span, &RDX_INC::ChLoop2Time, &RDX_INC::ChCoolPBand,
        &RDX_INC::ChCoolPCycle, &RDX_INC::ChOverlapBand, &RDX_INC::ChCoolMode, &RDX_INC::ChCoolHys,
        &RDX_INC::ChUnitShown, &RDX_INC::SavedAlarm1, &RDX_INC::SavedAlarm2, &RDX_INC::ChScaleHigh,
        &RDX_INC::ChScaleLow, &RDX_INC::ChDecimal};
    // A thermocouple in degrees, one in tenths, and a linear input with two decimals.
    for (const auto& [type, decimal] : {std::pair{0, 1}, std::pair{7, 1}, std::pair{10, 100}}) {
        // The loop runs to DisplayItemCount inclusive, so item 37, which falls back to the PV, is
        // checked too.
        for (int item = 0; item <= DisplayItemCount; ++item) {
            for (const auto table : tables) {
                for (const qint16 value : {qint16(1), qint16(2), qint16(-35), qint16(10), qint16(1000)}) {
                    RDX_INC& d = *inc;
                    d.ChInputType[c] = qint16(type);
                    d.ChDecimal[c] = qint16(decimal);
                    // Every table is reset to 1 except the input type and decimal, which keep the
                    // case's values, so each round starts from the same baseline.
                    for (const auto t : tables) (d.*t)[c] = t == &RDX_INC::ChInputType || t == &RDX_INC::ChDecimal ? (d.*t)[c] : qint16(1);
                    const QString before = Item(item);
                    const ItemValueSource source = ItemValueSourceOf(d, item, c);
                    (d.*table)[c] = value;
                    // Only a changed text requires a changed source. Two equal sources behind
                    // different texts would leave the screen showing an old value.
                    if (Item(item) != before) {
                        EXPECT_FALSE(ItemValueSourceOf(d, item, c) == source) << item << " " << type << " " << value;
                    }
                }
            }
        }
    }
    // The unit text is a string and never the same source: its box is always set.
    inc->ChUnitText[c] = QStringLiteral("kPa");
    // The unit text and a channel outside the line give sources that are not equal even to
    // themselves.
    EXPECT_FALSE(ItemValueSourceOf(*inc, 34, c) == ItemValueSourceOf(*inc, 34, c));
    EXPECT_FALSE(ItemValueSourceOf(*inc, 0, -1) == ItemValueSourceOf(*inc, 0, -1));
}

TEST(ListIndexOrZeroTest, NoSelectionCountsAsFirstEntry) {
    // Any negative index counts as the first entry.
    EXPECT_EQ(ListIndexOrZero(-1), 0);
    EXPECT_EQ(ListIndexOrZero(-32768), 0);
    EXPECT_EQ(ListIndexOrZero(0), 0);
    EXPECT_EQ(ListIndexOrZero(15), 15);
    // With the list's length: past its end counts as the first entry too.
    EXPECT_EQ(ListIndexOrZero(-1, 16), 0);
    EXPECT_EQ(ListIndexOrZero(0, 16), 0);
    EXPECT_EQ(ListIndexOrZero(15, 16), 15);
    // With a count, an index equal to the count is past the end and also gives 0.
    EXPECT_EQ(ListIndexOrZero(16, 16), 0);
    EXPECT_EQ(ListIndexOrZero(319, 320), 319);
    EXPECT_EQ(ListIndexOrZero(320, 320), 0);
    EXPECT_EQ(ListIndexOrZero(319), 319);
}

}  // namespace
