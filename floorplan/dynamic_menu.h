// The "&Applications" menu as a model: one item per external application on
// the menu, in the order of the records. The main frame shows it; the
// command of an item finds its application through the item.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/cstring.h"

// Command numbers of the items: ID_APPLICATION_FIRST + m_nID.
constexpr int ID_APPLICATION_FIRST = 48000;
constexpr int ID_APPLICATION_LAST = 49000;

class CDynamicMenuItem {
public:
    CString m_strName = "NONE";
    int m_nID = 0;
    // The application record the item was made from: its place among the
    // application records and its command line at the time, so that an item
    // never runs another record than the one it shows.
    std::size_t m_nApplication = 0;
    CString m_strCommand;
};

class CDynamicMenu {
public:
    // Appends an item with the next id; false (nothing added) once the ids
    // of the command range are used up.
    bool AddItem(const CString& name, std::size_t application, const CString& command);
    void RemoveAllItems();
    // The item with command number `command`, or nullptr.
    const CDynamicMenuItem* FindItem(int command) const;

    std::vector<CDynamicMenuItem> m_items;
    int m_nNextID = -1;
};
