// The List View's filters, the upkeep of single rows after changes, and the
// double-click's selection.
#include "floorplan/list_view_model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

ListViewModel::ChangeScope::ChangeScope(ListViewModel& model) : m_model(model)
{
    ++m_model.m_changeDepth;
}

ListViewModel::ChangeScope::~ChangeScope()
{
    if (--m_model.m_changeDepth > 0 || !m_model.m_changeTouched)
        return;
    const bool rebuilt = m_model.m_changeRebuilt;
    m_model.m_changeTouched = false;
    m_model.m_changeRebuilt = false;
    if (m_model.m_observer)
        m_model.m_observer->RowsChanged(rebuilt);
}

void ListViewModel::ChangeScope::Touch(bool rebuilt)
{
    if (!m_model.m_changeTouched) {
        m_model.m_changeTouched = true;
        if (m_model.m_observer)
            m_model.m_observer->RowsChanging();
    }
    m_model.m_changeRebuilt = m_model.m_changeRebuilt || rebuilt;
}

bool ListViewModel::IsTypeShown(int kind) const
{
    // A kind from a foreign file must never shift by 32 or more.
    if (kind < 1 || kind > HWTYPE_KIND_COUNT)
        return false;
    return (m_dwShownTypes >> (kind - 1)) & 1u;
}

bool ListViewModel::IsListed(const CHardware& record) const
{
    if (!IsTypeShown(DeviceKind(record.m_nType)))
        return false;
    return (m_bShowMainFloor && IsOnFloor(record.m_nType)) || (m_bShowDiscovered && IsInMisc(record.m_nType));
}

std::optional<std::size_t> ListViewModel::FindRow(int recId) const
{
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [recId](const auto& row) { return row->recId == recId; });
    if (it == m_rows.end())
        return std::nullopt;
    return std::size_t(it - m_rows.begin());
}

void ListViewModel::InsertRow(std::unique_ptr<ListRow> row, std::size_t at, ChangeScope& scope)
{
    scope.Touch();
    m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), std::move(row));
}

void ListViewModel::RemoveRow(std::size_t at, ChangeScope& scope)
{
    scope.Touch();
    m_rows.erase(m_rows.begin() + std::ptrdiff_t(at));
}

int ListViewModel::CompareDeviceToRow(int column, bool ascending, const ListRow& device,
                                      std::string_view rowText)
{
    int difference = 0;
    switch (column) {
    case LISTCOL_ID: {
        const auto mine = unsigned(device.recId);
        const auto theirs = unsigned(TextToInt(rowText));
        difference = mine < theirs ? -1 : mine > theirs ? 1 : 0;
        break;
    }
    case LISTCOL_PRIORITY: {
        const int theirs = TextToInt(rowText);
        difference = device.priority < theirs ? -1 : device.priority > theirs ? 1 : 0;
        break;
    }
    case LISTCOL_MODIFIED:
    case LISTCOL_LIVESTAT:
    case LISTCOL_REMINDER:
        // Not compared: the row goes to the end of an ascending list and to
        // the top of a descending one, where a just-modified record belongs.
        return ascending ? 1 : -1;
    default:
        difference = CompareListTexts(device.Cell(column), rowText);
        break;
    }
    return ascending ? difference : -difference;
}

// The walk from `start` to the first place where the row belongs.
std::size_t ListViewModel::SortedPlace(const ListRow& row, std::size_t start) const
{
    const std::size_t count = m_rows.size();
    const std::size_t first = std::min(start, count - 1);
    auto compare = [&](std::size_t at) {
        return CompareDeviceToRow(m_nSortColumn, m_bSortAscending, row,
                                  m_rows[at]->Cell(m_nSortColumn));
    };
    const int atFirst = compare(first);
    if (atFirst == 0)
        return first;
    if (atFirst > 0) {
        std::size_t at = first;
        while (at < count && compare(at) > 0)
            ++at;
        return at;
    }
    std::ptrdiff_t at = std::ptrdiff_t(first);
    while (at >= 0 && compare(std::size_t(at)) < 0)
        --at;
    return std::size_t(at + 1);
}

void ListViewModel::UpdateDeviceRow(std::size_t index, ViewPeers::RowUpdate mode)
{
    if (index >= m_records.size())
        return;
    const CHardware& record = *m_records[index];
    ChangeScope scope(*this);
    // The old row goes before any filter is asked: a record whose kind has
    // just become a hidden one must not keep the row of its old kind.
    std::optional<std::size_t> old;
    if (mode != ViewPeers::RowUpdate::Insert) {
        old = FindRow(record.m_nRecID);
        if (old)
            RemoveRow(*old, scope);
    }
    if (mode == ViewPeers::RowUpdate::Remove || !IsTypeShown(DeviceKind(record.m_nType)))
        return;
    if (!m_bShowDiscovered && !m_bShowMainFloor)
        return;
    auto row = std::make_unique<ListRow>(MakeListRow(record));
    // A re-placed row starts its walk at its old place; a new one, or one
    // that had no row, in the middle.
    const std::size_t at = m_rows.empty() ? 0 : SortedPlace(*row, old.value_or(m_rows.size() / 2));
    InsertRow(std::move(row), at, scope);
}

void ListViewModel::RefreshModifiedRows()
{
    ChangeScope scope(*this);
    std::unordered_set<int> present;
    for (const auto& record : m_records)
        if (IsObject(record->m_nType))
            present.insert(record->m_nRecID);
    // Rows of records that another instance deleted go at once.
    auto gone = [&present](const std::unique_ptr<ListRow>& row) { return !present.contains(row->recId); };
    if (std::any_of(m_rows.begin(), m_rows.end(), gone)) {
        scope.Touch();
        std::erase_if(m_rows, gone);
    }

    std::unordered_map<int, const ListRow*> shown;
    for (const auto& row : m_rows)
        shown.emplace(row->recId, row.get());
    std::vector<std::size_t> stale;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const CHardware& record = *m_records[i];
        if (!IsObject(record.m_nType))
            continue;
        auto it = shown.find(record.m_nRecID);
        if (it == shown.end() ? IsListed(record) : !RowShowsRecord(*it->second, record))
            stale.push_back(i);
    }
    for (std::size_t index : stale)
        UpdateDeviceRow(index, ViewPeers::RowUpdate::Replace);
}

void ListViewModel::ResortKeepingOrder()
{
    // The sort flips the direction itself: flipping first keeps it.
    m_bSortAscending = !m_bSortAscending;
    SortByColumn(m_nSortColumn);
}

void ListViewModel::ToggleKind(int kind)
{
    if (kind >= 1 && kind <= HWTYPE_KIND_COUNT)
        m_dwShownTypes ^= 1u << (kind - 1);
    ResortKeepingOrder();
}

void ListViewModel::ShowAllKinds()
{
    m_dwShownTypes = kAllKinds;
    ResortKeepingOrder();
}

void ListViewModel::HideAllKinds()
{
    m_dwShownTypes = 0;
    ResortKeepingOrder();
}

void ListViewModel::ToggleShowDiscovered()
{
    m_bShowDiscovered = !m_bShowDiscovered;
    ResortKeepingOrder();
}

void ListViewModel::ToggleShowMainFloor()
{
    m_bShowMainFloor = !m_bShowMainFloor;
    ResortKeepingOrder();
}

void ListViewModel::Refresh()
{
    ResortKeepingOrder();
}

std::optional<ListViewModel::RowTarget> ListViewModel::SelectRowRecord(std::size_t row)
{
    if (row >= m_rows.size())
        return std::nullopt;
    RowTarget target;
    target.recId = m_rows[row]->recId;
    for (auto& record : m_records) {
        if (!IsObject(record->m_nType))
            continue;
        record->m_bSelected = record->m_nRecID == target.recId;
        if (record->m_bSelected && !target.found) {
            target.found = true;
            target.onFloor = IsOnFloor(record->m_nType);
        }
    }
    return target;
}
