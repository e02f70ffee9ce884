// The List View's full sort. Its order is that of a selection sort that takes,
// again and again, the first record whose key no later record beats strictly:
// equal keys keep array order in both directions. A stable sort on keys built
// once gives that order in n log n.
#include <algorithm>
#include <numeric>
#include <string>

#include "floorplan/list_view_model.h"

namespace {

using Rows = std::vector<std::unique_ptr<ListRow>>;
using Order = std::vector<std::size_t>;

template <class Key>
void SortByKeys(Order& order, const std::vector<Key>& keys, bool ascending)
{
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return keys[b] < keys[a]; });
}

template <class KeyOf>
void SortByNumber(Order& order, const Rows& rows, bool ascending, KeyOf keyOf)
{
    std::vector<std::int64_t> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows)
        keys.push_back(keyOf(*row));
    SortByKeys(order, keys, ascending);
}

void SortByText(Order& order, const Rows& rows, int column, bool ascending)
{
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) {
        std::string key(row->Cell(column));
        for (char& c : key)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        keys.push_back(std::move(key));
    }
    // std::string compares its bytes as unsigned values, a prefix first.
    SortByKeys(order, keys, ascending);
}

// Ascending: every record without a reminder first, in array order, then the
// others by date. Descending: those with a reminder by date, latest first,
// then the others in reverse array order, because there a record without a
// reminder loses to whatever comes after it.
void SortByReminder(Order& order, const Rows& rows, bool ascending)
{
    auto flagged = [&](std::size_t i) { return rows[i]->reminder; };
    auto date = [&](std::size_t i) -> const COleDateTime& { return rows[i]->reminderDate; };
    if (ascending) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (!flagged(a) || !flagged(b))
                return !flagged(a) && flagged(b);
            return date(a) < date(b);
        });
        return;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (flagged(a) != flagged(b))
            return flagged(a);
        if (flagged(a))
            return date(b) < date(a);
        return a > b;
    });
}

void SortRows(Rows& rows, int column, bool ascending)
{
    Order order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    switch (column) {
    case LISTCOL_ID:
        SortByNumber(order, rows, ascending, [](const ListRow& row) { return std::int64_t(unsigned(row.recId)); });
        break;
    case LISTCOL_MODIFIED:
        SortByNumber(order, rows, ascending, [](const ListRow& row) { return std::int64_t(row.modified.GetTime()); });
        break;
    case LISTCOL_LIVESTAT:
        SortByNumber(order, rows, ascending, [](const ListRow& row) { return std::int64_t(row.liveStat); });
        break;
    case LISTCOL_PRIORITY:
        SortByNumber(order, rows, ascending, [](const ListRow& row) { return std::int64_t(row.priority); });
        break;
    case LISTCOL_REMINDER:
        SortByReminder(order, rows, ascending);
        break;
    default:
        SortByText(order, rows, column, ascending);
        break;
    }
    Rows sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

} // namespace

void ListViewModel::SortByColumn(int column)
{
    if (column < 0 || column >= kListColumnCount)
        return;
    ChangeScope scope(*this);
    scope.Touch(true);
    m_rows.clear();
    m_nSortColumn = column;
    if (m_records.empty())
        return;
    m_bSortAscending = !m_bSortAscending;
    Rows rows;
    for (const auto& record : m_records)
        if (IsListed(*record))
            rows.push_back(std::make_unique<ListRow>(MakeListRow(*record)));
    SortRows(rows, column, m_bSortAscending);
    m_rows = std::move(rows);
}
