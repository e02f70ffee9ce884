// The warning before one device or jack is written: which values another
// object already holds. Easy to get wrong: letter case does not count but
// blanks do, an empty value never matches, waiting devices count, jacks and
// markers do not count for devices, and only the first matching record
// (in array order) is reported, with every field in which it matches.
#include <vector>

#include <gtest/gtest.h>

#include "floorplan/duplicate_check.h"

namespace {

// Checks the duplicate search as a table: each row describes stored objects and typed values in
// plain strings, Records and Typed turn them into a record array and a form, and the labels
// returned are compared with the expected text. The jack search and the wording of the two
// questions are tested separately with the same helpers or with literal labels. An empty result
// means that there is nothing to ask.
struct Stored {
    int type;
    const char* name = "";
    const char* ip = "";
    const char* mac = "";
    const char* jack = "";
    bool selected = false;
};

// Builds the array in the order given, which matters because the first match decides. Ids count up
// from 1 so that no two records share one. The array owns its records and can be passed on as a
// temporary.
RecordArray Records(const std::vector<Stored>& stored)
{
    RecordArray records;
    int id = 1;
    for (const auto& s : stored) {
        auto record = std::make_unique<CHardware>();
        record->m_nType = s.type;
        record->m_nRecID = id++;
        record->m_strName = s.name;
        record->m_strIP = s.ip;
        record->m_strMAC = s.mac;
        record->m_strJack = s.jack;
        record->m_bSelected = s.selected;
        records.push_back(std::move(record));
    }
    return records;
}

// Fields left out stay empty, and an empty field matches nothing, so a case needs to name just the
// values it is about.
PropertiesForm Typed(const char* name, const char* ip, const char* mac = "", const char* jack = "")
{
    PropertiesForm form;
    form.m_strName = name;
    form.m_strIP = ip;
    form.m_strMAC = mac;
    form.m_strJack = jack;
    return form;
}

struct DeviceCase {
    const char* what;
    std::vector<Stored> records;
    PropertiesForm typed;
    // The expected labels, each in quotes and followed by a blank, in the order Name, IP Address,
    // MAC Addr, to Jack.
    const char* labels;
};

} // namespace

TEST(DuplicateCheck, DeviceRule)
{
    // In the case with two records the printer matches by address and MAC, so the search ends
    // there. The router that holds the name ws-01 comes later, and "Name" is therefore missing
    // from the result.
    const DeviceCase cases[] = {
        {"a trailing blank makes another address", {{HWTYPE_COMPUTER, "pc", "10.0.0.5"}},
         Typed("", "10.0.0.5 "), ""},
        {"letter case does not count", {{HWTYPE_COMPUTER, "Printer-1"}}, Typed("printer-1", ""), "\"Name\" "},
        {"an empty name never matches", {{HWTYPE_COMPUTER, ""}}, Typed("", ""), ""},
        {"a jack's Jack# is not a device's to Jack", {{HWTYPE_JACK, "", "", "", "J-12"}},
         Typed("", "", "", "J-12"), ""},
        {"another device's to Jack is", {{HWTYPE_PHONE, "", "", "", "j-12"}}, Typed("", "", "", "J-12"),
         "\"to Jack\" "},
        {"only the first matching record, every field of it",
         {{HWTYPE_PRINTER, "x", "10.0.0.5", "00:11"}, {HWTYPE_ROUTER, "ws-01"}},
         Typed("ws-01", "10.0.0.5", "00:11"), "\"IP Address\" \"MAC Addr\" "},
        {"all four labels in their order", {{HWTYPE_SWITCH, "sw", "10.1.1.1", "p1", "J1"}},
         Typed("SW", "10.1.1.1", "P1", "j1"), "\"Name\" \"IP Address\" \"MAC Addr\" \"to Jack\" "},
        {"a device waiting in Discovered/Misc counts",
         {{HWTYPE_UNKNOWN + HWTYPE_MISC_OFFSET, "", "10.0.0.9"}}, Typed("", "10.0.0.9"), "\"IP Address\" "},
        {"markers and jacks, on the floor or waiting, do not",
         {{HWTYPE_MARKER, "lab"}, {HWTYPE_JACK + HWTYPE_MISC_OFFSET, "lab"},
          {HWTYPE_MARKER + HWTYPE_MISC_OFFSET, "lab"}},
         Typed("lab", ""), ""},
        {"special records do not", {{HWTYPE_APPLICATION, "lab"}, {HWTYPE_LS_OWNER, "lab"}}, Typed("lab", ""),
         ""},
        {"the selected objects are not compared", {{HWTYPE_COMPUTER, "pc", "", "", "", true}},
         Typed("pc", ""), ""},
    };
    // The text in what is printed on a failure, since all the rows share this one check.
    for (const auto& c : cases)
        EXPECT_EQ(FindDeviceDuplicates(Records(c.records), c.typed), CString(c.labels)) << c.what;
}

TEST(DuplicateCheck, JackRule)
{
    LabelJackForm typed;
    typed.m_strJack = "a-7";
    EXPECT_EQ(FindJackDuplicates(Records({{HWTYPE_COMPUTER, "", "", "", "A-7"}, {HWTYPE_JACK, "", "", "", "A-7"}}),
                                 typed),
              "\"Jack#\" ")
        << "devices are not compared, jacks are";
    // The offset marks a jack that is waiting. It is compared like one on the floor.
    EXPECT_EQ(FindJackDuplicates(Records({{HWTYPE_JACK + HWTYPE_MISC_OFFSET, "", "", "", "A-7"}}), typed),
              "\"Jack#\" ");
    // The stored value ends in a blank and the typed one does not, so they differ, as with device
    // addresses.
    EXPECT_EQ(FindJackDuplicates(Records({{HWTYPE_JACK, "", "", "", "A-7 "}}), typed), "");
    // Now both sides are empty. Equal but empty values must not be reported, or every second
    // unlabelled jack would raise the question.
    typed.m_strJack.Empty();
    EXPECT_EQ(FindJackDuplicates(Records({{HWTYPE_JACK}}), typed), "");
}

TEST(DuplicateCheck, Questions)
{
    // The labels bring their own trailing blank, which separates them from the word that follows.
    // A device can match in several fields, hence value(s); a jack has just one.
    EXPECT_EQ(DeviceDuplicateQuestion("\"Name\" \"IP Address\" "),
              "Another device has the same \"Name\" \"IP Address\" value(s), do you want to continue?");
    EXPECT_EQ(JackDuplicateQuestion("\"Jack#\" "),
              "Another Jack has the same \"Jack#\" value, do you want to continue?");
}
