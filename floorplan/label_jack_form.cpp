/*
 * Carries the dialog's values from jack records to text and back. ForJack or ForSeveral fills a
 * form, TakePriority stores the chosen priority as a number, and then WriteJack or WriteTouched
 * copies the form into a jack. m_bSeveral, set by the factory, goes into both the priority list
 * and the judging of a choice.
 */
#include "floorplan/label_jack_form.h"

#include "floorplan/properties_form.h"
#include "floorplan/sorted_list.h"

LabelJackForm LabelJackForm::ForJack(const CHardware& jack)
{
    LabelJackForm form;
    form.m_bSeveral = false;
    form.m_strRecID.Format("%d", jack.m_nRecID);
    form.m_strJack = jack.m_strJack;
    form.m_strComment = jack.m_strComment;
    form.m_strModified = ModifiedText(jack.m_tModified);
    form.m_strLiveStat = LiveStatText(jack.m_nLiveStat);
    form.m_strPriority.Format("%d", jack.m_nPriority);
    return form;
}

LabelJackForm LabelJackForm::ForSeveral()
{
    LabelJackForm form;
    form.m_bSeveral = true;
    form.m_strPriority = kKeepPriority;
    form.m_strJack = kEditPlaceholder;
    form.m_strComment = kEditPlaceholder;
    return form;
}

std::vector<CString> LabelJackForm::PriorityEntries() const
{
    return PriorityListEntries(m_bSeveral);
}

std::optional<std::size_t> LabelJackForm::InitialPrioritySelection() const
{
    return FindEntryWithPrefix(PriorityEntries(), m_strPriority);
}

bool LabelJackForm::TakePriority(std::optional<std::size_t> index)
{
    // A refused choice leaves m_nPriority as it was.
    const auto priority = ChosenPriority(index, m_bSeveral);
    if (!priority)
        return false;
    m_nPriority = *priority;
    return true;
}

void LabelJackForm::WriteJack(CHardware& jack, CTime now) const
{
    // Copied unchecked: without a successful TakePriority this would write the default 0.
    jack.m_nPriority = m_nPriority;
    jack.m_strJack = m_strJack;
    jack.m_strComment = m_strComment;
    for (CString* field : {&jack.m_strName, &jack.m_strIP, &jack.m_strMAC, &jack.m_strUsername,
                           &jack.m_strSlashText, &jack.m_strBackslashText, &jack.m_strDashText,
                           &jack.m_strPipeText})
        field->Empty();
    jack.m_tModified = now;
}

void LabelJackForm::WriteTouched(CHardware& jack, CTime now) const
{
    if (m_nPriority > 0)
        jack.m_nPriority = m_nPriority;
    // Text equal to the placeholder counts as untouched, even if it was typed.
    if (m_strJack != kEditPlaceholder)
        jack.m_strJack = m_strJack;
    if (m_strComment != kEditPlaceholder)
        jack.m_strComment = m_strComment;
    // The time is stamped even when no field changed.
    jack.m_tModified = now;
}
