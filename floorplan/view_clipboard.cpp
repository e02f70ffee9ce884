// Edit > Copy, Cut, Paste and Undo: objects to and from the clipboard as
// text, and the one level of undo kept in the document.
#include <new>
#include <unordered_map>
#include <vector>

#include "floorplan/clipboard_text.h"
#include "floorplan/view_core.h"

namespace {

constexpr const char* kOutOfMemory = "Out of memory";

} // namespace

std::string CTarvelloView::SelectedObjectsText() const
{
    std::string text;
    for (const auto& record : m_document.m_arrDevices) {
        if (!IsObject(record->m_nType) || !record->m_bSelected)
            continue;
        if (!text.empty())
            text += "\r\n";
        clipboard_text::AppendObjectLine(*record, text);
    }
    return text;
}

void CTarvelloView::OnEditCopy()
{
    std::string text = SelectedObjectsText();
    if (!text.empty())
        m_ui.SetClipboardText(CString(std::move(text)));
}

void CTarvelloView::OnEditCut()
{
    if (IsWaitingForLiveStat())
        return;
    OnEditCopy();
    const bool confirm = m_delete.m_bConfirmDelete;
    m_delete.m_bConfirmDelete = false;
    OnEditDelete();
    m_delete.m_bConfirmDelete = confirm;
}

void CTarvelloView::OnEditPaste()
{
    if (IsWaitingForLiveStat())
        return;
    // No reload may replace the records while they are added.
    m_ui.KillTimer(TIMER_DATAFILE);
    for (auto& record : m_document.m_arrDevices)
        if (IsObject(record->m_nType))
            record->m_bSelected = false;
    const platform::ClipboardText clipboard = m_ui.GetClipboardText();
    if (clipboard.refusedSize) {
        CString text;
        text.Format("Paste ignored: the clipboard holds %zu bytes of text, more than %zu", *clipboard.refusedSize,
                    platform::kClipboardTextLimit);
        LogMessage(text, true);
    } else if (clipboard_text::IsPasteable(clipboard.text.view())) {
        PasteText(clipboard.text);
    }
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
    m_ui.RequestRedraw();
}

// The objects stay in memory only: the next save writes them.
void CTarvelloView::PasteText(const CString& text)
{
    const FloorPoint place = NewObjectPosition();
    FreeRecordIds ids(m_document.m_arrDevices);
    bool going = true;
    clipboard_text::ForEachLine(text.view(), [&](std::string_view line) {
        going = going && AppendPastedLine(line, place, ids);
    });
}

bool CTarvelloView::AppendPastedLine(std::string_view line, FloorPoint place, FreeRecordIds& ids)
{
    try {
        auto record = std::make_unique<CHardware>();
        clipboard_text::ReadObjectLine(line, *record);
        record->m_bSelected = true;
        record->m_tModified = m_document.Services().clock.Now();
        record->m_nRecID = IsObject(record->m_nType) ? ids.Next() : ids.Peek();
        record->m_ptPos = place;
        // The text carries no priority: the kind's default lets Live Stat serve it.
        record->m_nPriority = AddPriority(record->m_nType);
        m_document.m_arrDevices.push_back(std::move(record));
        return true;
    } catch (const std::bad_alloc&) {
        m_ui.ShowMessage(kOutOfMemory, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
        return false;
    }
}

void CTarvelloView::OnEditUndo()
{
    if (IsWaitingForLiveStat() || m_document.m_arrUndo.empty())
        return;
    RestoreUndoCopies();
    SaveUndo(true);
    SaveChanges();
    m_document.RecountObjects();
    // A marker put back, or renamed back, shows in the list as it now is.
    m_peers->RefillMarkerList();
    m_ui.RequestRedraw();
}

// A move or an edit is undone onto the objects holding the copies' ids; a
// delete is undone by making the objects again, under a new id where another
// object has taken the old one meanwhile.
void CTarvelloView::RestoreUndoCopies()
{
    auto& doc = m_document;
    auto& records = doc.m_arrDevices;
    const bool deleted = m_undo.reason == UndoReason::Delete;
    std::unordered_map<int, std::size_t> objectById;
    for (std::size_t i = records.size(); i-- > 0;)
        if (IsObject(records[i]->m_nType))
            objectById[records[i]->m_nRecID] = i;

    const std::size_t firstMade = records.size();
    std::vector<CHardware*> idTaken;
    for (const auto& copy : doc.m_arrUndo) {
        const auto existing = objectById.find(copy->m_nRecID);
        if (existing != objectById.end() && !deleted) {
            CHardware& record = *records[existing->second];
            const bool listPending = record.m_bListPending;
            const FloorPoint misc = record.m_ptMisc;
            record = *copy;
            record.m_bListPending = listPending;
            record.m_ptMisc = misc;
            record.m_bSelected = true;
            m_peers->UpdateDeviceRow(existing->second, ViewPeers::RowUpdate::Replace);
            continue;
        }
        try {
            auto made = std::make_unique<CHardware>(*copy);
            made->m_bSelected = true;
            if (existing != objectById.end())
                idTaken.push_back(made.get());
            records.push_back(std::move(made));
        } catch (const std::bad_alloc&) {
            m_ui.ShowMessage(kOutOfMemory, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
            break;
        }
    }
    // New ids only once every old id that is still free has been taken back.
    FreeRecordIds ids(records);
    for (CHardware* record : idTaken)
        record->m_nRecID = ids.Next();
    for (std::size_t i = firstMade; i < records.size(); ++i)
        m_peers->UpdateDeviceRow(i, ViewPeers::RowUpdate::Insert);
    doc.NoteFloorChanged();
}
