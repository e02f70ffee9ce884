/*
 * Ties application records to menu items and back, fills in command line macros and formats an
 * argument list for the log. FillApplicationsMenu stores each item's place among the application
 * records, and FindMenuApplication counts the same way to get back to the record, so the two loops
 * must stay in step.
 */
#include "floorplan/external_apps.h"

#include <cstdio>

#include "livestat/field_macros.h"

bool IsApplicationOnMenu(const CHardware& record)
{
    return record.m_nType == HWTYPE_APPLICATION && record.m_nLiveStat != 0;
}

bool IsApplicationMacro(std::string_view code)
{
    return code.size() == 4 && code.substr(0, 3) == "$TL" &&
           std::string_view("NIUJC/\\-|TW").find(code[3]) != std::string_view::npos;
}

std::optional<CString> ApplicationMacroValue(std::string_view code, const CHardware& device,
                                             const CString& insertedText)
{
    if (!IsApplicationMacro(code))
        return std::nullopt;
    // Handled first because its value comes from the user, not from the device.
    if (code == "$TLW")
        return insertedText;
    return FieldMacroValue(code, device);
}

void FillApplicationsMenu(const RecordArray& records, CDynamicMenu& menu)
{
    std::size_t application = 0;
    for (const auto& record : records) {
        if (record->m_nType != HWTYPE_APPLICATION)
            continue;
        if (IsApplicationOnMenu(*record))
            menu.AddItem(record->m_strName, application, record->m_strJack);
        // Counts applications off the menu too: with A on, B off and C on, C's item holds place 2.
        ++application;
    }
}

const CHardware* FindMenuApplication(const RecordArray& records, const CDynamicMenuItem& item)
{
    std::size_t application = 0;
    for (const auto& record : records) {
        if (record->m_nType != HWTYPE_APPLICATION)
            continue;
        if (application++ != item.m_nApplication)
            continue;
        // The place alone isn't enough: after a deletion another record may stand there. Name and
        // command must still agree, or the command finds nothing.
        const bool same = IsApplicationOnMenu(*record) && record->m_strName == item.m_strName &&
                          record->m_strJack == item.m_strCommand;
        return same ? record.get() : nullptr;
    }
    return nullptr;
}

CString ArgvForLog(const std::vector<std::string>& argv)
{
    std::string text;
    for (const std::string& arg : argv) {
        // Even an empty argument writes two quotes, so the text is empty only before the first
        // one.
        if (!text.empty())
            text += ' ';
        text += '"';
        for (char ch : arg) {
            // Where char is signed, bytes from 0x80 up would be negative and be taken for control
            // characters; unsigned, they pass through unchanged.
            const auto byte = static_cast<unsigned char>(ch);
            if (ch == '"' || ch == '\\') {
                text += '\\';
                text += ch;
            } else if (byte < 0x20 || byte == 0x7F) {
                // Backslash, x, two digits and the closing null.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                text += hex;
            } else {
                text += ch;
            }
        }
        text += '"';
    }
    return CString(std::move(text));
}
