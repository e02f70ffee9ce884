/*
 * Looks for values typed into a form among the stored records. Both public searches hand one
 * template a type test and a table pairing each label with a typed value and a record member. The
 * labels it returns are then built into the question for the user.
 */
#include "floorplan/duplicate_check.h"

#include <initializer_list>

namespace {

struct ComparedField {
    const char* label;
    // A reference, not a copy: the form must outlive the table, which here lasts for one call.
    const CString& typed;
    CString CHardware::*field;
};

bool SameValue(const CString& typed, const CString& stored)
{
    // Works on copies because MakeUpper changes the string it is called on.
    CString a = typed;
    CString b = stored;
    return a.MakeUpper() == b.MakeUpper();
}

template <class Compared>
CString FindDuplicates(const RecordArray& records, Compared compared, std::initializer_list<ComparedField> fields)
{
    for (const auto& record : records) {
        if (record->m_bSelected || !compared(record->m_nType))
            continue;
        CString labels;
        // Typed "pc1" against stored "PC1", with the IP equal too, yields "Name" "IP Address" and
        // a closing blank. An empty typed value is skipped, or it would match every record lacking
        // that value.
        for (const auto& field : fields)
            if (!field.typed.IsEmpty() && SameValue(field.typed, (*record).*field.field))
                labels += CString("\"") + field.label + "\" ";
        if (!labels.IsEmpty())
            return labels;
    }
    return {};
}

bool ComparedWithDevices(int type)
{
    // Misc types are the floor type plus HWTYPE_MISC_OFFSET, so a marker has to be excluded in
    // both forms.
    return type >= HWTYPE_COMPUTER && type != HWTYPE_MARKER && type != HWTYPE_JACK + HWTYPE_MISC_OFFSET &&
           type != HWTYPE_MARKER + HWTYPE_MISC_OFFSET;
}

bool ComparedWithJacks(int type)
{
    return type == HWTYPE_JACK || type == HWTYPE_JACK + HWTYPE_MISC_OFFSET;
}

} // namespace

CString FindDeviceDuplicates(const RecordArray& records, const PropertiesForm& form)
{
    return FindDuplicates(records, ComparedWithDevices,
                          {{"Name", form.m_strName, &CHardware::m_strName},
                           {"IP Address", form.m_strIP, &CHardware::m_strIP},
                           {"MAC Addr", form.m_strMAC, &CHardware::m_strMAC},
                           {"to Jack", form.m_strJack, &CHardware::m_strJack}});
}

CString FindJackDuplicates(const RecordArray& records, const LabelJackForm& form)
{
    return FindDuplicates(records, ComparedWithJacks, {{"Jack#", form.m_strJack, &CHardware::m_strJack}});
}

CString DeviceDuplicateQuestion(const CString& labels)
{
    return "Another device has the same " + labels + "value(s), do you want to continue?";
}

CString JackDuplicateQuestion(const CString& labels)
{
    return "Another Jack has the same " + labels + "value, do you want to continue?";
}
