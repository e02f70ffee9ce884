/*
 * Numbers menu items upward from 0 and finds them again by command number. Removing the items
 * restarts the numbering, so an old command number can then find a different item.
 */
#include "floorplan/dynamic_menu.h"

bool CDynamicMenu::AddItem(const CString& name, std::size_t application, const CString& command)
{
    // Checked before the id is taken: id 1000 gives 49000 and still fits, 1001 is refused.
    if (ID_APPLICATION_FIRST + m_nNextID + 1 > ID_APPLICATION_LAST)
        return false;
    ++m_nNextID;
    CDynamicMenuItem item;
    item.m_strName = name;
    item.m_nID = m_nNextID;
    item.m_nApplication = application;
    item.m_strCommand = command;
    m_items.push_back(std::move(item));
    return true;
}

void CDynamicMenu::RemoveAllItems()
{
    m_items.clear();
    m_nNextID = -1;
}

const CDynamicMenuItem* CDynamicMenu::FindItem(int command) const
{
    for (const auto& item : m_items)
        if (ID_APPLICATION_FIRST + item.m_nID == command)
            return &item;
    return nullptr;
}
