// One Live Stat slot: the record a worker is checking and the criteria row it
// is on. The drawing's ring and the reload read the record id.
#pragma once

struct CLiveStatSlot {
    int m_nRecID = -1;
    int m_nRow = -1;
    int m_nIndex = -1;
};
