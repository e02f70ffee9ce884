// The List View's rows and what decides them: the sort column and direction,
// the kind and location filters, the full sort, the single-row upkeep after
// changes, and the export settings of the List View. No display: the window
// shows these rows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "floorplan/data_file.h"
#include "floorplan/list_export_settings.h"
#include "floorplan/list_view_rows.h"
#include "floorplan/view_peers.h"

// Told about every change of the rows, so that a window can keep its
// selection by record id and show the new rows.
class ListViewObserver {
public:
    virtual ~ListViewObserver() = default;
    // Before the first row of a change is touched.
    virtual void RowsChanging() = 0;
    // After the change; `rebuilt` after a full sort, which keeps no selection.
    virtual void RowsChanged(bool rebuilt) = 0;
};

class ListViewModel {
public:
    static constexpr std::uint32_t kAllKinds = 0xFFFFFFFFu;

    explicit ListViewModel(RecordArray& records) : m_records(records) {}
    ListViewModel(const ListViewModel&) = delete;
    ListViewModel& operator=(const ListViewModel&) = delete;

    // Lists every listed record in the order of `column` (0..16), after
    // flipping the direction; with no records at all the list is only
    // emptied and the direction kept.
    void SortByColumn(int column);
    // The row of m_records[index] after a change of that record, without a
    // full sort: removed, re-placed, or inserted at its place in the order.
    void UpdateDeviceRow(std::size_t index, ViewPeers::RowUpdate mode);
    // Re-places the rows whose record now gives other texts, inserts rows of
    // listed records that have none, and drops rows whose record is gone.
    void RefreshModifiedRows();

    // Kind 1..13 is listed; any other kind never is.
    bool IsTypeShown(int kind) const;
    // What a full sort lists: a shown kind, on the floor or in the
    // Discovered/Misc window as the two location filters say.
    bool IsListed(const CHardware& record) const;

    // The menu's commands: each changes a filter (or nothing, for Refresh)
    // and sorts again by the same column in the same direction.
    void ToggleKind(int kind);
    void ShowAllKinds();
    void HideAllKinds();
    void ToggleShowDiscovered();
    void ToggleShowMainFloor();
    void Refresh();

    // A double-click on a row: every object with the row's record id is
    // selected, every other object deselected.
    struct RowTarget {
        int recId = 0;
        bool found = false;   // an object holds the id
        bool onFloor = false; // the first such object stands on the floor
    };
    std::optional<RowTarget> SelectRowRecord(std::size_t row);

    std::size_t RowCount() const { return m_rows.size(); }
    const ListRow& Row(std::size_t row) const { return *m_rows[row]; }
    // The window that shows the rows; nullptr detaches it.
    void SetObserver(ListViewObserver* observer) { m_observer = observer; }

    // Where `device` belongs relative to a row whose cell in `column` is
    // `rowText`: +1 after it, -1 before it, 0 at its place, in `ascending`
    // order. Columns 1, 2 and 4 are not compared: +1 ascending, -1 descending.
    static int CompareDeviceToRow(int column, bool ascending, const ListRow& device,
                                  std::string_view rowText);

    bool m_bShowDiscovered = true;
    bool m_bShowMainFloor = true;
    // Bit (kind - 1) set: the kind is listed.
    std::uint32_t m_dwShownTypes = kAllKinds;
    int m_nSortColumn = LISTCOL_MODIFIED;
    bool m_bSortAscending = false;
    ListExportSettings m_export;

private:
    // Tells the observer once per outermost change, and only when a row moved.
    class ChangeScope {
    public:
        explicit ChangeScope(ListViewModel& model);
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;
        void Touch(bool rebuilt = false);

    private:
        ListViewModel& m_model;
    };

    void ResortKeepingOrder();
    std::optional<std::size_t> FindRow(int recId) const;
    std::size_t SortedPlace(const ListRow& row, std::size_t start) const;
    void InsertRow(std::unique_ptr<ListRow> row, std::size_t at, ChangeScope& scope);
    void RemoveRow(std::size_t at, ChangeScope& scope);

    RecordArray& m_records;
    std::vector<std::unique_ptr<ListRow>> m_rows;
    ListViewObserver* m_observer = nullptr;
    int m_changeDepth = 0;
    bool m_changeTouched = false;
    bool m_changeRebuilt = false;
};
