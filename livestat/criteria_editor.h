// What the Live Stat criteria dialog shows and does, without a screen: the
// twelve rows of one device kind, which controls each row's command enables,
// the worked example of the command chosen last, and every change written
// into the kind's criteria record at once. Records are looked up by type at
// each write; the editor keeps no record pointers.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "livestat/criteria.h"

// Which of a row's controls a command uses. The delimiter and the field
// position go together.
struct CriteriaRowEnabling {
    bool argument = false;
    bool delimiter = false;
    bool search = false;
    bool check = false;
    bool condition = false;
    friend bool operator==(const CriteriaRowEnabling&, const CriteriaRowEnabling&) = default;
};

// nullopt for a text that is no command: the row's controls stay as they are.
std::optional<CriteriaRowEnabling> CriteriaEnablingFor(std::string_view command);

// The cells of an example line: command, argument, delimiter, field
// position, search, condition and the explanation under them.
using CriteriaExampleLine = std::array<CString, 7>;

struct CriteriaExample {
    CString hint; // the argument syntax
    CriteriaExampleLine liveState; // the command as the live-state command
    CriteriaExampleLine field;     // the command as a field command
};

// nullopt for a text that is no command: the example area stays as it is.
std::optional<CriteriaExample> CriteriaExampleFor(std::string_view command);

// Items in the order a sorted list shows them: ASCII letters compared
// without regard to case, so "Unknown" comes before "UPS".
void SortAsListShows(std::vector<CString>& items);

// The edits of a row, numbered as the fields of the criteria record they write.
enum class CriteriaEdit { Argument = 1, Delimiter = 2, FieldPosition = 3, Search = 4 };

struct CriteriaRow {
    CString command;
    int commandItem = -1; // the item the command list selects, -1 for none
    CString argument;
    CString delimiter;
    CString fieldPosition;
    CString search;
    CString condition;
    int conditionItem = -1;
    bool check = false;
    bool commandListEnabled = true;
    CriteriaRowEnabling enabled;
    // The kind has a record for the row; without one nothing can be written.
    bool hasRecord = false;
};

class CriteriaEditor {
public:
    static constexpr const char* kResetQuestion =
        "Are you sure you want to reset all the Devices' Criteria settings?";
    static constexpr const char* kWhosLogonArgument = "$tlN $tlI";

    // Opens on "Computer".
    explicit CriteriaEditor(RecordArray& records);

    // The device-kind list: each kind's name, blanks and its type number as
    // the last characters; sorted.
    static const std::vector<CString>& KindItems();
    // The type number at the end of a kind item; 0 when it holds none.
    static int KindOfItem(const CString& item);
    // The command list of a row for the selected kind, sorted.
    std::vector<CString> CommandItems(int row) const;
    static std::vector<CString> ConditionItems(int row);

    // Loads the twelve rows of kind 1..12.
    void SelectKind(int kind);
    int Kind() const { return m_kind; }

    const CriteriaRow& Row(int row) const { return m_rows.at(std::size_t(row)); }
    const CriteriaExample& Example() const { return m_example; }

    void ChooseCommand(int row, const CString& command);
    void ChooseCondition(int row, const CString& condition);
    void SetCheck(int row, bool checked);
    // An edit got the focus holding `text`; when it loses it, the field is
    // written only if the text changed meanwhile.
    void EnterEdit(int row, CriteriaEdit edit, const CString& text);
    void LeaveEdit(int row, CriteriaEdit edit, const CString& text);
    // The defaults of every kind, after the user confirmed kResetQuestion.
    void ResetAll();

    // Field 0 command, 1 argument, 2 delimiter, 3 field position, 4 search
    // pattern, 5 flag ("T" set), 6 condition of the selected kind's record of
    // `row`. The text-file times of the kind's floor objects are cleared, so
    // their next text search runs whatever the file's time.
    void SetCriteriaField(int row, int field, const CString& text);

private:
    void LoadRows();
    CString& EditText(CriteriaRow& row, CriteriaEdit edit);
    CString& FocusText(int row, CriteriaEdit edit);

    RecordArray& m_records;
    int m_kind = HWTYPE_COMPUTER;
    std::array<CriteriaRow, CRITERIA_ROWS> m_rows{};
    std::array<std::array<CString, 4>, CRITERIA_ROWS> m_focusText{};
    CriteriaExample m_example;
};
