// External applications: records of type HWTYPE_APPLICATION holding a menu
// text (m_strName), a command line (m_strJack) and the "On Menu" flag
// (m_nLiveStat), started per selected device with its field values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "floorplan/data_file.h"
#include "floorplan/dynamic_menu.h"

class CTarvelloDoc;

// The one test of "on the menu" for the menu, its command and the counts: a
// flag other than 0 (a file written elsewhere may hold any number).
bool IsApplicationOnMenu(const CHardware& record);

// The macros of a command line: the field macros without "$TLM", and "$TLW",
// the text the user inserts.
bool IsApplicationMacro(std::string_view code);
std::optional<CString> ApplicationMacroValue(std::string_view code, const CHardware& device,
                                             const CString& insertedText);

// One item per application on the menu, in the order of the records.
void FillApplicationsMenu(const RecordArray& records, CDynamicMenu& menu);
// The application an item was made from, while it still stands where it
// stood, unchanged and on the menu; nullptr otherwise.
const CHardware* FindMenuApplication(const RecordArray& records, const CDynamicMenuItem& item);

// An argv for the log: each element in double quotes, with '"' and '\'
// escaped by a backslash and control characters as \xHH, so one entry stays
// one unambiguous line.
CString ArgvForLog(const std::vector<std::string>& argv);

// Tools > Add Applications..: edits the application records in place.
class ExternalAppsDialog {
public:
    virtual ~ExternalAppsDialog() = default;
    virtual void Run(CTarvelloDoc& document) = 0;
};

// "Insert text to Command": the text for "$TLW", starting from the text
// entered last time; nullopt when the user cancels.
class InsertTextPrompt {
public:
    virtual ~InsertTextPrompt() = default;
    virtual std::optional<CString> Ask(const CString& command, const CString& lastText) = 0;
};
