// One Live Stat slot: a unit of worker capacity. It holds the device being
// checked and the criteria row last handed to a worker for it.
#pragma once

// Written into m_nRow when the device is found gone; the slot is freed at its
// next turn without touching any record.
constexpr int LS_ROW_VANISHED = 9999;

struct CLiveStatSlot {
    int m_nRecID = -1;  // record id of the device held; -1 when free
    int m_nIndex = -1;  // where that record stood: a hint, always checked against the id
    int m_nRow = -1;    // -1 none yet, 0 the live state, 1..11 a field row
    // A check of this slot was handed to a worker and its outcome has not been
    // applied yet. Only the user-interface thread reads or writes it.
    bool m_bBusy = false;

    bool IsFree() const { return m_nRecID <= 0; }
    // The busy mark stays: only the applied outcome, creation and resizing clear it.
    void Free()
    {
        m_nRecID = -1;
        m_nIndex = -1;
        m_nRow = -1;
    }
};
