/*
 * Holds the per-channel tables of the controller line and converts between the hex fields of
 * exchanges and stored values. Four-digit hex item codes become integers through CodeNumber, so
 * ItemIndex, FormOfItem and IsCoolingItem compare numbers, and TableOfItem turns an item's index
 * into one member table. StoreReply decodes one block of a reply into that table, scaling each
 * channel through RawToStored, and EncodeBlock builds outgoing data through the inverse
 * StoredToRaw. Scaling reads ChInputType and the scaling limits as they are when a value is
 * stored, so StoreInputTypes must run before replies of scaled items. ComputeBlockCooling reads
 * the ChOption values that StoreInputTypes writes.
 */
#include "exchange/RDX_INC.h"

#include "protocol/Framing.h"
#include "protocol/HexCodec.h"
#include "protocol/ItemCodes.h"

#include <array>
#include <cmath>
#include <string>
#include <limits>

namespace {

constexpr const auto& kItemCodes = ItemCodes::All;
// Ties the code list to ItemCount, so that kItemNumbers, the table list in TableOfItem and
// ItemCode all share one index per item.
static_assert(ItemCodes::All.size() == ItemCount);

// Rounds ties to even (the default floating-point mode) and saturates to 16 bits.
qint16 RoundTo16(double value) {
    const double r = std::nearbyint(value);
    // Only NaN fails r == r, and it gives 0 rather than an undefined conversion.
    if (!(r == r)) return 0;
    // Out-of-range results clamp instead of wrapping: 32767.6 rounds to 32768 and is returned as
    // 32767.
    if (r > std::numeric_limits<qint16>::max()) return std::numeric_limits<qint16>::max();
    if (r < std::numeric_limits<qint16>::min()) return std::numeric_limits<qint16>::min();
    return qint16(r);
}

// An item code's number when it is four upper-case hex digits, as every code of the line
// is; -1 for any other text. Looked up after every exchange, a number is compared in one
// step where a text took a call.
template <typename Char>
constexpr int CodeNumber(const Char* chars, qsizetype size) {
    // Lower-case hex digits are rejected, so "00a0" gives -1 and matches no item.
    if (size != 4) return -1;
    int number = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // The char16_t cast lets the same loop read Latin-1 code literals and the UTF-16 units of
        // a QStringView.
        const auto c = char16_t(chars[i]);
        int digit;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        else return -1;
        // For example, "001C" gives ((0*16+0)*16+1)*16+12 = 28.
        number = number * 16 + digit;
    }
    return number;
}

int CodeNumber(QStringView code) { return CodeNumber(code.utf16(), code.size()); }

// Built at compile time from the code list. A code that was not four upper-case hex digits would
// be stored as -1 and never match, because ItemIndex returns before it searches for a negative
// number.
constexpr std::array<int, ItemCount> kItemNumbers = [] {
    std::array<int, ItemCount> numbers{};
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = CodeNumber(kItemCodes[i], qsizetype(std::char_traits<char>::length(kItemCodes[i])));
    return numbers;
}();

}  // namespace

// Types 0..9 are temperature inputs and 10 and above are linear. The channel must be a valid table
// index, because this function does not check it.
bool IsLinearInput(const RDX_INC& d, int channel) { return d.ChInputType[channel] >= 10; }

RDX_INC::RDX_INC() { ChUnitText.fill(QString()); }

void RDX_INC::FillItemCodes() {
    // ItemCode[i] is the text of the code whose table sits at position i in TableOfItem.
    for (int i = 0; i < ItemCount; ++i) ItemCode[i] = QString::fromLatin1(kItemCodes[i]);
}

int RDX_INC::ItemIndex(QStringView code) const {
    // A malformed code gives -1 without any search. Otherwise the search is linear over the
    // ItemCount numbers and returns the first match.
    const int number = CodeNumber(code);
    if (number < 0) return -1;
    for (int i = 0; i < ItemCount; ++i)
        if (kItemNumbers[size_t(i)] == number) return i;
    return -1;
}

const ChannelTable* RDX_INC::TableOfItem(QStringView code) const {
    // The non-const overload only looks up a pointer and changes nothing, so casting away const
    // here does not write to a const object.
    return const_cast<RDX_INC*>(this)->TableOfItem(code);
}

ChannelTable* RDX_INC::TableOfItem(QStringView code) {
    // The order must match ItemCodes::All. Entry 1 has no table, so StoreReply ignores that item
    // and EncodeBlock sends a zero for each of its channels.
    ChannelTable* const tables[ItemCount] = {
        &ChPresent,     nullptr,        &ChPV,          &ChHeatMV,      &ChHeaterCurrent,
        &ChStatus,      &ChSV,          &ChPBand,       &ChITime,       &ChDTime,
        &ChAlarm1,      &ChAlarm2,      &ChPCycle,      &ChHBAlarm,     &ChOutputSwitch,
        &ChATSwitch,    &ChAlarm1Hys,   &ChAlarm2Hys,   &ChOutputHys,   &ChOutHigh,
        &ChOutLow,      &ChInputFilter, &ChTempUnit,    &ChAction,      &ChAlarm1Type,
        &ChAlarm2Type,  &ChLoopSpan,    &ChLoopTime,    &ChARW,         &ChManualReset,
        &ChSensorCorr,  &ChLoop2Span,   &ChLoop2Time,   &ChCoolPBand,   &ChCoolPCycle,
        &ChOverlapBand, &ChCoolMode,    &ChCoolHys};
    const int i = ItemIndex(code);
    return i < 0 ? nullptr : tables[i];
}

ItemForm RDX_INC::FormOfItem(QStringView code) {
    // A code that is not valid hex gives -1 and falls to Raw. Abs values are points on the scale,
    // Span values are differences without the low limit, and Alarm1/Alarm2 depend on each
    // channel's alarm type.
    switch (CodeNumber(code)) {
    case 0x00A1: return ItemForm::Pairs;
    case 0x0080:
    case 0x0001: return ItemForm::Abs;
    case 0x0005: return ItemForm::Alarm1;
    case 0x0006: return ItemForm::Alarm2;
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0015:
    case 0x0018:
    case 0x0019:
    case 0x001A:
    case 0x001E:
    case 0x0020: return ItemForm::Span;
    default: return ItemForm::Raw;
    }
}

bool RDX_INC::IsCoolingItem(QStringView code) {
    const int number = CodeNumber(code);
    // The range is inclusive, so codes 001C through 0020 count as cooling items.
    return number >= 0x001C && number <= 0x0020;
}

qint16 RDX_INC::RawToScaled(int ch, qint16 raw) const {
    // A raw value of a linear input is in ten-thousandths of the span. With low -100, high 400 and
    // raw 5000 the result is 500*5000/10000 + (-100) = 150. Temperature inputs pass through
    // unchanged.
    if (!IsLinearInput(*this, ch)) return raw;
    // The 32-bit product span * raw stays within qint32 for any 16-bit limits and raw value (at
    // most 65535 * 32768).
    const qint32 span = qint32(ChScaleHigh[ch]) - ChScaleLow[ch];
    return RoundTo16(double(span * qint32(raw)) / 10000.0 + ChScaleLow[ch]);
}

qint16 RDX_INC::RawToScaledSpan(int ch, qint16 raw) const {
    if (!IsLinearInput(*this, ch)) return raw;
    const qint32 span = qint32(ChScaleHigh[ch]) - ChScaleLow[ch];
    // Differences leave out the low limit. With span 500, raw 300 gives 15.
    return RoundTo16(double(span * qint32(raw)) / 10000.0);
}

// Equal limits have no inverse: the value is left as it is rather than divided by zero.
qint16 RDX_INC::ScaledToRaw(int ch, qint16 value) const {
    if (!IsLinearInput(*this, ch)) return value;
    const qint32 span = qint32(ChScaleHigh[ch]) - ChScaleLow[ch];
    if (span == 0) return value;
    // Inverse of RawToScaled. With low -100, high 400 and value 150 the result is (250*10000)/500
    // = 5000.
    return RoundTo16(double((qint32(value) - ChScaleLow[ch]) * 10000) / double(span));
}

qint16 RDX_INC::ScaledSpanToRaw(int ch, qint16 value) const {
    if (!IsLinearInput(*this, ch)) return value;
    const qint32 span = qint32(ChScaleHigh[ch]) - ChScaleLow[ch];
    if (span == 0) return value;
    // With span 500, value 15 gives 15*10000/500 = 300.
    return RoundTo16(double(qint32(value) * 10000) / double(span));
}

qint16 RDX_INC::RawToStored(ItemForm form, int ch, qint16 raw) const {
    switch (form) {
    case ItemForm::Abs: return RawToScaled(ch, raw);
    case ItemForm::Span: return RawToScaledSpan(ch, raw);
    case ItemForm::Alarm1:
        // Alarm types below 9 are scaled as spans, and types 9 and above as absolute values. So
        // the channel's alarm type must be stored before its alarm value is.
        return ChAlarm1Type[ch] < 9 ? RawToScaledSpan(ch, raw) : RawToScaled(ch, raw);
    case ItemForm::Alarm2:
        return ChAlarm2Type[ch] < 9 ? RawToScaledSpan(ch, raw) : RawToScaled(ch, raw);
    // Raw and Pairs values are stored exactly as decoded.
    default: return raw;
    }
}

qint16 RDX_INC::StoredToRaw(ItemForm form, int ch, qint16 value) const {
    // Mirrors RawToStored case by case. A round trip can differ by one count because both
    // directions round.
    switch (form) {
    case ItemForm::Abs: return ScaledToRaw(ch, value);
    case ItemForm::Span: return ScaledSpanToRaw(ch, value);
    case ItemForm::Alarm1:
        return ChAlarm1Type[ch] < 9 ? ScaledSpanToRaw(ch, value) : ScaledToRaw(ch, value);
    case ItemForm::Alarm2:
        return ChAlarm2Type[ch] < 9 ? ScaledSpanToRaw(ch, value) : ScaledToRaw(ch, value);
    default: return value;
    }
}

RDX_INC::ReplyFields RDX_INC::FieldsOf(QStringView reply) {
    ReplyFields fields;
    // Field 0 is not taken: channel n of the block comes from field n+1.
    for (int n = 0; n < ChannelsPerBlock; ++n) fields[n] = Framing::FieldView(reply, n + 1);
    return fields;
}

RDX_INC::ReplyFields RDX_INC::FieldsOf(const std::array<QString, ChannelsPerBlock>& fields) {
    ReplyFields views;
    // Places ready-made field texts in the layout that StoreReply and StoreInputTypes read.
    for (int n = 0; n < ChannelsPerBlock; ++n) views[n] = fields[n];
    return views;
}

void RDX_INC::StoreReply(int block, QStringView code, const ReplyFields& fields) {
    // A block outside the line, or a code with no table, leaves every table untouched.
    if (block < 0 || block >= BlockCount) return;
    ChannelTable* table = TableOfItem(code);
    if (!table) return;
    const int base = block * ChannelsPerBlock;
    // An 00A0 reply carries one value per channel pair. Only the even fields are read, each value
    // goes to both channels of its pair, and no scaling is applied.
    if (code == u"00A0") {
        for (int j = 0; j < ChannelsPerBlock / 2; ++j) {
            const qint16 v = HexCodec::Decode(fields[2 * j]);
            (*table)[base + 2 * j] = v;
            (*table)[base + 2 * j + 1] = v;
        }
        return;
    }
    const ItemForm form = FormOfItem(code);
    for (int n = 0; n < ChannelsPerBlock; ++n)
        (*table)[base + n] = RawToStored(form, base + n, HexCodec::Decode(fields[n]));
    // After 0011 each pair shows the unit of its even channel, so both channels of a pair always
    // display the same unit.
    if (code == u"0011") {
        for (int j = 0; j < ChannelsPerBlock / 2; ++j) {
            ChUnitShown[base + 2 * j] = ChTempUnit[base + 2 * j];
            ChUnitShown[base + 2 * j + 1] = ChTempUnit[base + 2 * j];
        }
    }
    // The hook runs once per channel of the block, only after the whole block is stored, and only
    // when it is set.
    if (code == u"0083" && AlarmCheckHook)
        for (int n = 0; n < ChannelsPerBlock; ++n) AlarmCheckHook(base + n);
}

void RDX_INC::StoreInputTypes(int block, const ReplyFields& fields) {
    if (block < 0 || block >= BlockCount) return;
    const int base = block * ChannelsPerBlock;
    // Fields alternate type and option, one pair per two channels, and both channels of a pair get
    // the same values.
    for (int j = 0; j < ChannelsPerBlock / 2; ++j) {
        const qint16 type = HexCodec::Decode(fields[2 * j]);
        const qint16 option = HexCodec::Decode(fields[2 * j + 1]);
        ChInputType[base + 2 * j] = ChInputType[base + 2 * j + 1] = type;
        ChOption[base + 2 * j] = ChOption[base + 2 * j + 1] = option;
    }
}

QString RDX_INC::EncodeBlock(QStringView code, int block) const {
    QString data;
    // A block outside the line gives empty data. An unknown code still encodes a zero for each
    // channel.
    if (block < 0 || block >= BlockCount) return data;
    const ChannelTable* table = TableOfItem(code);
    data.reserve(4 * ChannelsPerBlock);
    const int base = block * ChannelsPerBlock;
    const ItemForm form = FormOfItem(code);
    for (int k = 0; k < ChannelsPerBlock; ++k)
        data += HexCodec::Encode(table ? StoredToRaw(form, base + k, (*table)[base + k]) : 0);
    return data;
}

void RDX_INC::ComputeBlockCooling() {
    for (int b = 0; b < BlockCount; ++b) {
        bool cooling = false;
        for (int k = 0; k < ChannelsPerBlock; ++k)
            if (quint16(ChOption[b * ChannelsPerBlock + k]) & OptionBit::Cooling) cooling = true;
        BlockHasCooling[b] = cooling;
    }
}

QString BlockSuffix(int blockIndex) {
    // Gives two digits, counted from 1: block 0 → 101 → "01", and block 15 → "16".
    return QString::number(blockIndex + 1 + 100).right(2);
}

QString ChannelSuffix(int channelIndex) {
    // Gives three digits, counted from 1: channel 45 → 10046 → "046", which is the suffix of the
    // setting key Chname046.
    return QString::number(channelIndex + 1 + 10000).right(3);
}
