// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/receive/line_marks.h"

#include <algorithm>

// Keeps a line's marks in step with its bytes when the line is cut, joined to another or stripped
// of colour. Cutting at one offset with keepBefore on one copy and keepFrom on another gives the
// marks of both halves, and append joins them again, except that an item the cut went through is
// lost from both. The cuts, append and revealLast rely on hidden spans and style runs being in
// order.
void LineMarks::keepBefore(int end) {
    std::erase_if(
        loneLeads, [end](int offset) { return offset >= end; });
    std::erase_if(
        items, [end](const ItemSpan& item) { return item.end > end; });
    std::erase_if(hidden, [end](const HiddenSpan& span) { return span.start >= end; });
    // Spans starting at or after end are gone by now, so clipping leaves none empty or reversed: 3
    // to 9 cut at 5 becomes 3 to 5.
    for (HiddenSpan& span : hidden)
        span.end = std::min(span.end, end);
    std::erase_if(styles, [end](const StyleRun& run) { return run.start >= end; });
}

void LineMarks::keepFrom(int start) {
    std::erase_if(
        loneLeads, [start](int offset) { return offset < start; });
    std::erase_if(
        items, [start](const ItemSpan& item) { return item.start < start; });
    std::erase_if(hidden, [start](const HiddenSpan& span) { return span.end <= start; });
    for (HiddenSpan& span : hidden)
        span.start = std::max(span.start, start);
    TextStyle look;
    // The last run at or before start holds the look in force there.
    for (const StyleRun& run : styles)
        if (run.start <= start)
            look = run.style;
    std::erase_if(styles, [start](const StyleRun& run) { return run.start <= start; });
    // Runs at 0 (red) and 10 (blue) cut at 4 become red at 4 and blue at 10, then 0 and 6 after
    // the shift. A run is put in even for the default look.
    styles.insert(styles.begin(), {start, look});
    shift(-start);
}

void LineMarks::shift(int offset) {
    for (int& lone : loneLeads)
        lone += offset;
    for (ItemSpan& item : items) {
        item.start += offset;
        item.end += offset;
    }
    for (HiddenSpan& span : hidden) {
        span.start += offset;
        span.end += offset;
    }
    for (StyleRun& run : styles)
        run.start += offset;
}

void LineMarks::append(const LineMarks& marks, int at) {
    for (int offset : marks.loneLeads)
        loneLeads.push_back(at + offset);
    for (const ItemSpan& item : marks.items)
        items.push_back({at + item.start, at + item.end, item.width});
    for (const HiddenSpan& span : marks.hidden)
        hidden.push_back({at + span.start, at + span.end});
    TextStyle look = styles.empty() ? TextStyle() : styles.back().style;
    // Without this run the look that ends the existing text would spread over the appended bytes.
    if ((marks.styles.empty() || marks.styles.front().start > 0) && !look.isDefault()) {
        look = TextStyle();
        styles.push_back({at, look});
    }
    for (const StyleRun& run : marks.styles) {
        // A run repeating the look already in force is skipped, so joining cut halves adds no
        // needless change.
        if (run.style != look) {
            look = run.style;
            styles.push_back({at + run.start, look});
        }
    }
}

// The hidden bytes are in order: the last ones are at the end of the last spans.
int LineMarks::revealLast(int count) {
    // With spans 2 to 5 and 8 to 10, a count of 3 removes the second and shortens the first to 2
    // to 4, giving 0.
    while (!hidden.empty() && count > 0) {
        HiddenSpan& span = hidden.back();
        const int shown = std::min(count, span.end - span.start);
        span.end -= shown;
        count -= shown;
        if (span.end == span.start)
            hidden.pop_back();
    }
    return count;
}

bool LineMarks::dropColours() {
    const bool any = !hidden.empty() || !styles.empty();
    hidden.clear();
    styles.clear();
    return any;
}

void LineMarks::clear() {
    loneLeads.clear();
    items.clear();
    hidden.clear();
    styles.clear();
}
