// The List View's full sort. Its order is that of a selection sort that takes,
// again and again, the first record whose key no later record beats strictly:
// equal keys keep array order in both directions. A stable sort on keys built
// once gives that order in n log n.
#include <algorithm>
#include <numeric>
#include <string>

#include "floorplan/list_view_model.h"

namespace {

using Listed = std::vector<const CHardware*>;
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
void SortByNumber(Order& order, const Listed& listed, bool ascending, KeyOf keyOf)
{
    std::vector<std::int64_t> keys;
    keys.reserve(listed.size());
    for (const CHardware* record : listed)
        keys.push_back(keyOf(*record));
    SortByKeys(order, keys, ascending);
}

void SortByText(Order& order, const Listed& listed, int column, bool ascending)
{
    std::vector<std::string> keys;
    keys.reserve(listed.size());
    for (const CHardware* record : listed) {
        std::string key = ListTextCell(*record, column);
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
void SortByReminder(Order& order, const Listed& listed, bool ascending)
{
    auto flagged = [&](std::size_t i) { return listed[i]->m_bReminder; };
    auto date = [&](std::size_t i) -> const COleDateTime& { return listed[i]->m_dtReminder; };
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

Order SortedOrder(const Listed& listed, int column, bool ascending)
{
    Order order(listed.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    switch (column) {
    case LISTCOL_ID:
        SortByNumber(order, listed, ascending, [](const CHardware& r) { return std::int64_t(unsigned(r.m_nRecID)); });
        break;
    case LISTCOL_MODIFIED:
        SortByNumber(order, listed, ascending, [](const CHardware& r) { return std::int64_t(r.m_tModified.GetTime()); });
        break;
    case LISTCOL_LIVESTAT:
        SortByNumber(order, listed, ascending, [](const CHardware& r) { return std::int64_t(r.m_nLiveStat); });
        break;
    case LISTCOL_PRIORITY:
        SortByNumber(order, listed, ascending, [](const CHardware& r) { return std::int64_t(r.m_nPriority); });
        break;
    case LISTCOL_REMINDER:
        SortByReminder(order, listed, ascending);
        break;
    default:
        SortByText(order, listed, column, ascending);
        break;
    }
    return order;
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
    Listed listed;
    for (const auto& record : m_records)
        if (IsListed(*record))
            listed.push_back(record.get());
    // The rows are made in the order shown, so that the export and every
    // walk over them go through memory in order.
    m_rows.reserve(listed.size());
    for (std::size_t i : SortedOrder(listed, column, m_bSortAscending))
        m_rows.push_back(std::make_unique<ListRow>(MakeListRow(*listed[i])));
}
