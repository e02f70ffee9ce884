/*
 * Keeps the popup's rows and the entries of m_markers in step, so that one index means the same
 * entry in both. Each change goes to m_markers first, and the position it reports is then applied
 * to the rows.
 */
#include "app/marker_combo.h"

#include <wx/arrstr.h>

#include "platform/screen_text.h"

MarkerCombo::MarkerCombo(wxWindow* parent, wxWindowID id, int width)
    : wxOwnerDrawnComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1), wxArrayString(),
                           wxCB_READONLY)
{
}

void MarkerCombo::Fill(std::vector<CString> entries)
{
    m_markers.Fill(std::move(entries));
    wxArrayString texts;
    texts.reserve(m_markers.Entries().size());
    // Read back from m_markers, because the rows must follow its sorted order.
    for (const CString& entry : m_markers.Entries())
        texts.push_back(platform::ToWx(entry));
    Clear();
    if (!texts.empty())
        Append(texts);
}

void MarkerCombo::AddEntry(const CString& entry)
{
    const std::size_t at = m_markers.Add(entry);
    Insert(platform::ToWx(entry), unsigned(at));
}

void MarkerCombo::RemoveEntry(const CString& entry)
{
    if (auto at = m_markers.Remove(entry))
        Delete(unsigned(*at));
}

void MarkerCombo::SelectPrefix(const CString& prefix)
{
    if (auto at = m_markers.FindPrefix(prefix))
        SetSelection(int(*at));
}

const CString* MarkerCombo::EntryAt(int index) const
{
    const auto& entries = m_markers.Entries();
    if (index < 0 || std::size_t(index) >= entries.size())
        return nullptr;
    // Points into the list, so the next Fill, AddEntry or RemoveEntry can leave it dangling.
    return &entries[std::size_t(index)];
}
