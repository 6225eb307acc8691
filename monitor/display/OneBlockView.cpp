/*
 * Builds and drives the tab that shows one block's 20 channel rows in a grid under a row of
 * selectors. The block selector's handler stores the choice and rewrites names, output captions,
 * units and the greyed or hidden rows. Refresh runs after each exchange, reads every selector
 * afresh, and rewrites only values, marks and lamps through values_. Item selectors only store
 * their index. The start-up setters set an index and then call the matching handler. Output
 * buttons only emit a channel number.
 */
#include "display/OneBlockView.h"

#include "display/NameLists.h"
#include "services/SettingsStore.h"
#include "display/Lamp.h"
#include "format/ValueFormat.h"
#include "display/ContactMark.h"
#include "display/ViewLabels.h"
#include "display/ViewParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Grid columns in placing order. The loops rely on PvCol to Para3Col being adjacent, so PvCol + v
// puts PV, SV and Data1..Data3 in columns 1 to 5, and the seven lamps take columns 8 to 14.
enum Column { NameCol, PvCol, SvCol, Para1Col, Para2Col, Para3Col, OutCol, UnitCol, FirstLampCol };
}

OneBlockView::OneBlockView(RDX_INC& data, QWidget* parent) : TabView(parent), d(data) {
    auto* selectors = new QHBoxLayout;
    tb2_BName = NewBlockSelector(this);
    selectors->addWidget(tb2_BName, 2);
    tb2_Contact = new ContactMark(this);
    selectors->addWidget(tb2_Contact);
    for (int p = 0; p < 3; ++p) {
        tb2_Block_P[p] = NewItemSelector(this);
        selectors->addWidget(tb2_Block_P[p], 3);
    }

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    // Each heading stands over its own column: "PV", "SV", "Data1".."Data3" and the lamps
    // "CON A1  A2  HB  LP   SB  AT".
    const char* const valueHeadings[5] = {"PV", "SV", "Data1", "Data2", "Data3"};
    for (int v = 0; v < 5; ++v) {
        ValueHeading[v] = NewColumnHeading(QString::fromLatin1(valueHeadings[v]), this);
        grid->addWidget(ValueHeading[v], 0, PvCol + v);
    }
    const char* const lampHeadings[7] = {"CON", "A1", "A2", "HB", "LP", "SB", "AT"};
    for (int l = 0; l < 7; ++l) {
        LampHeading[l] = NewColumnHeading(QString::fromLatin1(lampHeadings[l]), this);
        grid->addWidget(LampHeading[l], 0, FirstLampCol + l, Qt::AlignHCenter);
    }
    for (int k = 0; k < Rows; ++k) {
        const int row = k + 1;
        tb2_label[k] = NewNameLabel(this);
        tb2_label[k]->setFixedHeight(BlockRowHeight);
        grid->addWidget(tb2_label[k], row, NameCol);
        // Pointers to the five value arrays in column order, so one loop fills PV, SV and the
        // three item boxes of row k.
        Labels* values[] = {&tb2_PV, &tb2_SV, &tb2_Para1, &tb2_Para2, &tb2_Para3};
        for (int v = 0; v < 5; ++v) {
            QLabel* value = NewValueLabel(this);
            value->setFixedHeight(BlockRowHeight);
            value->setMinimumWidth(64);
            (*values[v])[k] = value;
            grid->addWidget(value, row, PvCol + v);
        }
        tb2_OUT[k] = NewOutputButton(this);
        grid->addWidget(tb2_OUT[k], row, OutCol);
        Tab2_Label_CF[k] = NewNameLabel(this);
        Tab2_Label_CF[k]->setMinimumWidth(24);
        grid->addWidget(Tab2_Label_CF[k], row, UnitCol);
        Lamps* lamps[] = {&tb2_staCONT, &tb2_staA1, &tb2_staA2, &tb2_staHB, &tb2_staLP, &tb2_staSB, &tb2_staAT};
        for (int l = 0; l < 7; ++l) {
            (*lamps[l])[k] = new Lamp(this);
            grid->addWidget((*lamps[l])[k], row, FirstLampCol + l, Qt::AlignHCenter);
        }
        // The channel is worked out when the button is pressed, from the block chosen at that
        // moment: with block 3 chosen, row 5 emits 20 * 3 + 5 = 65.
        connect(tb2_OUT[k], &QPushButton::clicked, this,
                [this, k] { emit outputSwitchRequested(ChannelsPerBlock * Block() + k); });
    }
    grid->setColumnStretch(NameCol, 3);
    for (int col = PvCol; col <= Para3Col; ++col) grid->setColumnStretch(col, 2);
    grid->setColumnStretch(UnitCol, 1);
    for (int l = 0; l < 7; ++l) grid->setColumnMinimumWidth(FirstLampCol + l, 24);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(selectors);
    layout->addLayout(grid);
    // Rows stay together under their headings; spare height goes below them.
    layout->addStretch(1);

    connect(tb2_BName, &QComboBox::currentIndexChanged, this, [this] { tb2_BName_Click(); });
    for (int p = 0; p < 3; ++p)
        connect(tb2_Block_P[p], &QComboBox::currentIndexChanged, this, [this, p] { tb2_Block_P_Click(p); });
}

int OneBlockView::Block() const {
    return ListIndexOrZero(tb2_BName->currentIndex(), BlockCount);
}

void OneBlockView::Refresh() {
    // All selectors are read on every call, so a newly chosen block or item shows at the next
    // refresh with no other state to update.
    const int first = ChannelsPerBlock * Block();
    const int item1 = ListIndexOrZero(tb2_Block_P[0]->currentIndex());
    const int item2 = ListIndexOrZero(tb2_Block_P[1]->currentIndex());
    const int item3 = ListIndexOrZero(tb2_Block_P[2]->currentIndex());
    // A silent block keeps its last values, drawn with the out-of-contact mark. Its lamps are
    // still set from the frozen status words and are then marked stale.
    const bool silent = d.BlockOutOfContact[size_t(Block())];
    tb2_Contact->setOutOfContact(silent);
    const ValueMark mark = silent ? ValueMark::OutOfContact : ValueMark::None;
    for (int k = 0; k < Rows; ++k) {
        const int c = first + k;
        // PV and SV always show display items 0 and 3; only the three Data boxes follow the item
        // selectors. Box n of row k is values_ entry 5k + n, so row 2's SV box is entry 11.
        const std::array<std::pair<QLabel*, int>, 5> boxes{
            {{tb2_PV[k], 0}, {tb2_SV[k], 3}, {tb2_Para1[k], item1}, {tb2_Para2[k], item2}, {tb2_Para3[k], item3}}};
        for (size_t n = 0; n < boxes.size(); ++n)
            values_.Show(5 * size_t(k) + n, boxes[n].first, d, boxes[n].second, c, mark);
        tb2_staCONT[k]->setColor(StatusHas(d, c, StatusBit::Control) ? Lamp::Green() : Lamp::White());
        tb2_staA1[k]->setAlarm(StatusHas(d, c, StatusBit::Alarm1));
        tb2_staA2[k]->setAlarm(StatusHas(d, c, StatusBit::Alarm2));
        // SB lights for either over-scale or under-scale, because ScaleOutMask holds both bits.
        tb2_staSB[k]->setAlarm(StatusHas(d, c, ScaleOutMask));
        tb2_staLP[k]->setAlarm(StatusHas(d, c, StatusBit::LoopBreak));
        tb2_staHB[k]->setAlarm(StatusHas(d, c, StatusBit::HeaterBreak));
        tb2_staAT[k]->setColor(StatusHas(d, c, StatusBit::AutoTuning) ? Lamp::Yellow() : Lamp::White());
        for (Lamp* lamp : {tb2_staCONT[k], tb2_staA1[k], tb2_staA2[k], tb2_staHB[k], tb2_staLP[k], tb2_staSB[k],
                           tb2_staAT[k]})
            lamp->setStale(silent);
    }
}

void OneBlockView::tb2_BName_Click() {
    SaveSetting(QStringLiteral("tab2name"), QString::number(tb2_BName->currentIndex()));
    const int first = ChannelsPerBlock * Block();
    // Names, output captions and units are set only here, not in Refresh, so they change only when
    // a block is chosen or loaded.
    for (int k = 0; k < Rows; ++k) {
        const int c = first + k;
        SetTextIfChanged(tb2_label[k], ChannelName(c));
        SetTextIfChanged(tb2_OUT[k], OutputButtonCaption(d, c));
        SetTextIfChanged(Tab2_Label_CF[k], UnitLabelText(d, c));
    }
    // Both rows of a pair grey out together when the pair is absent. Only the second row's boxes,
    // button, unit and lamps are hidden when it is a cooling second, and the name label is in
    // neither list. Example: rows 0 and 1 of block 2 follow channel 41.
    ForEachChannelPair(d, first, Rows, [this](int k, bool present, bool hidden) {
        for (int j : {k - 1, k}) {
            for (QWidget* w : std::initializer_list<QWidget*>{tb2_PV[j], tb2_SV[j], tb2_Para1[j], tb2_Para2[j],
                                                              tb2_Para3[j], tb2_OUT[j], Tab2_Label_CF[j]})
                SetEnabledIfChanged(w, present);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{
                 tb2_PV[k], tb2_SV[k], tb2_Para1[k], tb2_Para2[k], tb2_Para3[k], tb2_OUT[k], Tab2_Label_CF[k],
                 tb2_staCONT[k], tb2_staA1[k], tb2_staA2[k], tb2_staHB[k], tb2_staLP[k], tb2_staSB[k],
                 tb2_staAT[k]})
            SetHiddenIfChanged(w, hidden);
    });
}

void OneBlockView::tb2_Block_P_Click(int p) {
    // The column comes in as a plain int, so it is checked before it indexes the array.
    if (p < 0 || p > 2) return;
    SaveSetting(QStringLiteral("tab2block%1").arg(p), QString::number(tb2_Block_P[p]->currentIndex()));
}

void OneBlockView::SetBNameIndex(int index) {
    // The handler is called directly after the index is set, so the names, the row states and the
    // stored setting all follow the new block.
    SetListIndexQuietly(tb2_BName, index);
    tb2_BName_Click();
}

void OneBlockView::SetBlockPIndex(int p, int index) {
    if (p < 0 || p > 2) return;
    SetListIndexQuietly(tb2_Block_P[p], index);
    tb2_Block_P_Click(p);
}
