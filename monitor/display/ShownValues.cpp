/*
 * Formats a box's text only when its source differs from the one recorded for entry i, and sets
 * its mark only when the mark differs. at() throws for an index past the set.
 */
#include "display/ShownValues.h"

#include <QLabel>

void ShownValues::Show(size_t i, QLabel* label, const RDX_INC& d, int item, int channel, ValueMark mark) {
    Shown& shown = shown_.at(i);
    const ItemValueSource source = ItemValueSourceOf(d, item, channel);
    if (!(source == shown.source)) {
        const QString text = FormatItemValue(d, item, channel);
        if (label->text() != text) label->setText(text);
        shown.source = source;
    }
    if (shown.mark != mark) {
        SetValueMark(label, mark);
        shown.mark = mark;
    }
}
