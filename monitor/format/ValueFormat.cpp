/*
 * Turns stored channel values into display text. kItems maps each display item number to a member
 * table and a class. FormatItemValue picks the entry, falling back to item 0, reads the channel's
 * value and dispatches on the class: fixed tenths, whole numbers, input-type formats, or name
 * lookups from DisplayTables. FormatScaled produces all decimal text. ItemValueSourceOf returns
 * the same inputs FormatItemValue reads, so callers can tell when a text cannot have changed.
 * ValueDecimals, ChannelUnitText and MakeRange derive a channel's decimals, unit and range text
 * from its input type.
 */
#include "format/ValueFormat.h"

#include "format/DisplayTables.h"

namespace {

// Chooses how FormatItemValue turns one table value into text.
enum class ItemClass {
    Input,      // by input type: whole degrees, tenths, or linear
    Tenths,     // always one decimal
    Integer,    // always whole numbers
    Span,       // tenths for temperature inputs, linear otherwise
    AlarmShort, // short code of the alarm type held in the table
    Action,
    TempUnit,
    CoolMode,
    Picture,    // decimal-point picture text of ChDecimal
    UnitText,   // ChUnitText as stored
};

// FormatItemValue reads the value as (inc.*table)[channel].
struct ItemEntry {
    const ChannelTable RDX_INC::* table;  // nullptr only for the unit text
    ItemClass cls;
};

// The array position is the display item number. MakeRange reads items 31 and 32 by number, so
// reordering entries changes what those numbers show.
constexpr ItemEntry kItems[DisplayItemCount] = {
    {&RDX_INC::ChPV, ItemClass::Input},               // 0
    {&RDX_INC::ChHeatMV, ItemClass::Tenths},          // 1
    {&RDX_INC::ChHeaterCurrent, ItemClass::Tenths},   // 2
    {&RDX_INC::ChSV, ItemClass::Input},               // 3
    {&RDX_INC::ChAlarm1, ItemClass::Input},           // 4
    {&RDX_INC::ChAlarm2, ItemClass::Input},           // 5
    {&RDX_INC::ChHBAlarm, ItemClass::Tenths},         // 6
    {&RDX_INC::ChPBand, ItemClass::Tenths},           // 7
    {&RDX_INC::ChITime, ItemClass::Integer},          // 8
    {&RDX_INC::ChDTime, ItemClass::Integer},          // 9
    {&RDX_INC::ChARW, ItemClass::Integer},            // 10
    {&RDX_INC::ChPCycle, ItemClass::Integer},         // 11
    {&RDX_INC::ChManualReset, ItemClass::Span},       // 12
    {&RDX_INC::ChOutputHys, ItemClass::Span},         // 13
    {&RDX_INC::ChAlarm1Hys, ItemClass::Span},         // 14
    {&RDX_INC::ChAlarm2Hys, ItemClass::Span},         // 15
    {&RDX_INC::ChAlarm1Type, ItemClass::AlarmShort},  // 16
    {&RDX_INC::ChAlarm2Type, ItemClass::AlarmShort},  // 17
    {&RDX_INC::ChOutHigh, ItemClass::Integer},        // 18
    {&RDX_INC::ChOutLow, ItemClass::Integer},         // 19
    {&RDX_INC::ChInputFilter, ItemClass::Tenths},     // 20
    {&RDX_INC::ChSensorCorr, ItemClass::Span},        // 21
    {&RDX_INC::ChAction, ItemClass::Action},          // 22
    {&RDX_INC::ChTempUnit, ItemClass::TempUnit},      // 23
    {&RDX_INC::ChLoopTime, ItemClass::Integer},       // 24
    {&RDX_INC::ChLoopSpan, ItemClass::Span},          // 25
    {&RDX_INC::ChCoolPBand, ItemClass::Tenths},       // 26
    {&RDX_INC::ChCoolPCycle, ItemClass::Integer},     // 27
    {&RDX_INC::ChOverlapBand, ItemClass::Span},       // 28
    {&RDX_INC::ChCoolMode, ItemClass::CoolMode},      // 29
    {&RDX_INC::ChCoolHys, ItemClass::Span},           // 30
    {&RDX_INC::ChScaleHigh, ItemClass::Span},         // 31
    {&RDX_INC::ChScaleLow, ItemClass::Span},          // 32
    {&RDX_INC::ChDecimal, ItemClass::Picture},        // 33
    {nullptr, ItemClass::UnitText},                   // 34
    {&RDX_INC::ChLoop2Time, ItemClass::Integer},      // 35
    {&RDX_INC::ChLoop2Span, ItemClass::Span},         // 36
};

QString FormatLinear(const RDX_INC& inc, int channel, qint16 v) {
    // ChDecimal holds the divisor itself (1, 10, 100, 1000 or 10000), not the count of places. Any
    // other value gives empty text.
    return FormatScaled(v, inc.ChDecimal[channel]);
}

// PV and SV: as many decimals as ValueDecimals says, so the documents' "decimals" and the
// Modbus map always match the text.
QString FormatInput(const RDX_INC& inc, int channel, qint16 v) {
    int divisor = 1;
    // Places become a divisor: 2 places give 100, so FormatScaled(2550, 100) gives "25.50". -1
    // gives empty text.
    const int places = ValueDecimals(inc, channel);
    if (places < 0) return QString();
    for (int i = 0; i < places; ++i) divisor *= 10;
    return FormatScaled(v, divisor);
}

QString FormatSpan(const RDX_INC& inc, int channel, qint16 v) {
    const int t = inc.ChInputType[channel];
    // Temperature types show spans in tenths even for whole-degree sensors, so 15 gives "1.5". Any
    // other type, including negative ones, uses the linear divisor.
    if (t >= 0 && t <= 9) return FormatTenths(v);
    return FormatLinear(inc, channel, v);
}

}  // namespace

QString FormatScaled(qint64 value, int divisor) {
    const int places = DecimalPlaces(divisor);
    if (places < 0) return QString();
    // Written backwards into one buffer: every value shown goes through here, and a string
    // per part cost more than the rest of a redraw.
    char text[32];
    char* const end = text + sizeof text;
    char* p = end;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the most negative qint64.
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    int digits = 0;
    // Trace of -5 with divisor 100 (2 places): '5', then '0' and the '.', then '0', giving "0.05"
    // and finally "-0.05". With 0 places the point is never written, because digits is never 0
    // after the increment.
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
        if (++digits == places) *--p = '.';
    } while (magnitude != 0 || digits <= places);
    if (negative) *--p = '-';
    return QString::fromLatin1(p, end - p);
}

QString FormatTenths(qint64 value) { return FormatScaled(value, 10); }

QString FormatItemValue(const RDX_INC& inc, int item, int channel) {
    if (channel < 0 || channel >= ChannelCount) return QString();
    // Any unknown item number shows the PV, exactly like item 0.
    const ItemEntry& e = (item >= 0 && item < DisplayItemCount) ? kItems[item] : kItems[0];
    // Checked before the table is read, because the unit-text entry has no table.
    if (e.cls == ItemClass::UnitText) return inc.ChUnitText[channel];
    const qint16 v = (inc.*e.table)[channel];
    switch (e.cls) {
    case ItemClass::Input: return FormatInput(inc, channel, v);
    case ItemClass::Tenths: return FormatTenths(v);
    case ItemClass::Integer: return QString::number(v);
    case ItemClass::Span: return FormatSpan(inc, channel, v);
    case ItemClass::AlarmShort: return AlarmTypeShortName(v);
    case ItemClass::Action: return ControlActionName(v);
    case ItemClass::TempUnit: return TempUnitName(v);
    case ItemClass::CoolMode: return CoolModeName(v);
    case ItemClass::Picture: return DecimalPictureText(v);
    // Never reached, because unit text returns before the switch.
    case ItemClass::UnitText: break;
    }
    return QString();
}

ItemValueSource ItemValueSourceOf(const RDX_INC& inc, int item, int channel) {
    // A channel outside the line and the unit text give item -1. operator== never accepts that, so
    // such sources never compare equal.
    if (channel < 0 || channel >= ChannelCount) return {};
    // Uses the same fallback to item 0 as FormatItemValue, so the source matches the text actually
    // shown.
    const int index = (item >= 0 && item < DisplayItemCount) ? item : 0;
    const ItemEntry& e = kItems[index];
    if (e.cls == ItemClass::UnitText) return {};
    return {index, channel, (inc.*e.table)[channel], inc.ChInputType[channel], inc.ChDecimal[channel]};
}

int ValueDecimals(const RDX_INC& inc, int channel) {
    if (channel < 0 || channel >= ChannelCount) return -1;
    const int t = inc.ChInputType[channel];
    // Types 0..5 show whole degrees and 6..9 show tenths. Linear inputs take the places of their
    // divisor, so 1000 gives 3.
    if (t >= 0 && t <= 5) return 0;
    if (t >= 6 && t <= 9) return 1;
    return DecimalPlaces(inc.ChDecimal[channel]);
}

QString ChannelUnitText(const RDX_INC& inc, int channel) {
    if (channel < 0 || channel >= ChannelCount) return QString();
    // The linear unit text is returned as stored. Temperature inputs name ChUnitShown rather than
    // ChTempUnit.
    if (IsLinearInput(inc, channel)) return inc.ChUnitText[channel];
    return TempUnitName(inc.ChUnitShown[channel]);
}

QString MakeRange(const RDX_INC& inc, int channel) {
    if (channel < 0 || channel >= ChannelCount) return QString();
    const int t = inc.ChInputType[channel];
    // The table is looked up by input type and by the unit shown, so °C and °F give different
    // ranges.
    if (const InputRangeEntry* r = TemperatureInputRange(t, inc.ChUnitShown[channel]))
        return QString::fromUtf8(r->text);
    const QString suffix = LinearInputSuffix(t);
    // A type with neither a temperature range nor a linear suffix has no range text.
    if (suffix.isEmpty()) return QString();
    // Scaling low limit (item 32) first, then the high limit (item 31).
    return FormatItemValue(inc, 32, channel) + QStringLiteral("～") + FormatItemValue(inc, 31, channel) +
           suffix;
}

int ListIndexOrZero(int listIndex) { return listIndex < 0 ? 0 : listIndex; }

// Any index at or past count, as well as any negative index, gives 0.
int ListIndexOrZero(int listIndex, int count) { return listIndex < count ? ListIndexOrZero(listIndex) : 0; }
