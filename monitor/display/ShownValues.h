// The value boxes of a view that is redrawn after every exchange. Reading each box's text
// back to see whether it changed touches every label's own data, which the wait for the
// line has pushed out of the caches, and cost more than the exchange itself. This keeps,
// beside the view, what each box was last given (what its text is made from, and its mark)
// and sets only what differs. The boxes' texts and marks are set through this alone.
#pragma once

#include "display/ViewLabels.h"
#include "format/ValueFormat.h"

#include <optional>
#include <vector>

class QLabel;

class ShownValues {
public:
    explicit ShownValues(size_t boxes) : shown_(boxes) {}

    // Box `i` of the set (`label`) shows display item `item` of `channel`, marked `mark`.
    void Show(size_t i, QLabel* label, const RDX_INC& d, int item, int channel, ValueMark mark);

private:
    struct Shown {
        ItemValueSource source;  // never equal until the first text is set
        std::optional<ValueMark> mark;
    };
    std::vector<Shown> shown_;
};
