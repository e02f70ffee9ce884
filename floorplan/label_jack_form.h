// The Label Jack dialog without its window: what it shows for one jack or for
// several, its priority list, and what its OK writes into the jacks.
#pragma once

#include <optional>
#include <vector>

#include "floorplan/hardware.h"

class LabelJackForm {
public:
    static LabelJackForm ForJack(const CHardware& jack);
    // Several jacks: placeholders in Jack# and Comment, the blank priority.
    static LabelJackForm ForSeveral();

    // The priorities in the list's order (" " first for several jacks).
    std::vector<CString> PriorityEntries() const;
    std::optional<std::size_t> InitialPrioritySelection() const;
    // OK: a single jack needs a priority; without one nothing is taken and
    // false is returned.
    bool TakePriority(std::optional<std::size_t> index);

    // One jack is labelled anew: what it held besides its Jack#, Comment and
    // priority is emptied.
    void WriteJack(CHardware& jack, CTime now) const;
    // Several jacks: only the priority, Jack# and Comment that were touched.
    void WriteTouched(CHardware& jack, CTime now) const;

    CString m_strJack;
    CString m_strComment;
    CString m_strModified;
    CString m_strRecID;
    CString m_strLiveStat;
    bool m_bSeveral = false;
    // The chosen priority: 1 to 5, or 0 to keep it for several jacks.
    int m_nPriority = 0;
    CString m_strPriority;
};
