// What the Live Stat/Discover options dialog shows and does, without a
// screen. The address ranges are records, written through as the user leaves
// a row; the numbers and switches are the dialog's own copy, handed back
// only when the dialog is closed with OK, so any other close keeps them.
#pragma once

#include "floorplan/record_rows_form.h"
#include "livestat/live_stat_options.h"

struct RangeRow {
    CString first;
    CString last;
};

class LiveStatOptionsForm {
public:
    static constexpr int kRangeRows = 3;
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 65000;
    static constexpr int kMaxAddressLength = 15;
    static constexpr const char* kInvalidRanges = "Invalid IP Address/Range or entry cannot be blank";

    LiveStatOptionsForm(CTarvelloDoc& document, const LiveStatOptionValues& values);

    // The numbers and switches as the dialog's fields hold them.
    LiveStatOptionValues& Values() { return m_values; }
    // The ranges failed their check when the dialog was closed last.
    bool WarnsOfInvalidRanges() const { return !m_document.m_bIPRangesValid; }
    RecordRowsForm<RangeRow, kRangeRows>& Ranges() { return m_ranges; }

    // OK hands the numbers and switches back; any other close does not.
    void Close(bool accepted, LiveStatOptionValues& values) const;

private:
    CTarvelloDoc& m_document;
    LiveStatOptionValues m_values;
    RecordRowsForm<RangeRow, kRangeRows> m_ranges;
};
