// Objects as clipboard text: one line per object of 19 columns separated by
// TABs, lines joined by CR LF with none after the last. Other instances and
// spreadsheets read and write this text, so its form is fixed.
#pragma once

#include <string>
#include <string_view>

#include "floorplan/hardware.h"

namespace clipboard_text {

inline constexpr int kColumns = 19;

// Appends the object's line, without a line break. Every TAB, CR and LF
// inside a text becomes one blank, so the line keeps its columns.
void AppendObjectLine(const CHardware& record, std::string& text);

// A text pastes only when every line holds exactly 18 TABs: each line ended
// by LF and the last one after it. A text that ends with a line break, or an
// empty text, therefore never pastes.
bool IsPasteable(std::string_view text);

// Calls `take` with each line of the text, without its LF.
template <class Take>
void ForEachLine(std::string_view text, Take take)
{
    for (;;) {
        const auto end = text.find('\n');
        take(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

// Sets columns 2 to 19 of one line into the record; column 1 (the time it
// was last changed) is not taken back, and every CR is dropped.
void ReadObjectLine(std::string_view line, CHardware& record);

} // namespace clipboard_text
