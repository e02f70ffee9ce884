// "Live Stat/Discover options": the run period, the devices per run and three
// switches, exchanged on Close (OK) only; the Live Discover address ranges,
// written into their records as the user leaves a row; and the way to the
// criteria dialog. Controls are named ("runSeconds", "from0", "delete2",
// "add", "ranges", "criteria", ...).
#pragma once

#include <array>

#include <wx/dialog.h>

#include "dialogs/pending_edit.h"
#include "livestat/live_stat_options_form.h"

class wxButton;
class wxScrollBar;
class wxScrollEvent;
class wxStaticText;
class wxTextCtrl;

class CLiveStatOptionsDlg final : public wxDialog {
public:
    CLiveStatOptionsDlg(wxWindow* parent, CTarvelloDoc& document, const LiveStatOptionValues& values);
    ~CLiveStatOptionsDlg() override;

    void InitDialog() override;
    void EndModal(int retCode) override;
    // After the dialog: OK hands the numbers and switches back.
    void GiveBackValues(bool accepted, LiveStatOptionValues& values) const { m_form.Close(accepted, values); }

private:
    struct RangeControls {
        wxTextCtrl* first = nullptr;
        wxStaticText* separator = nullptr;
        wxTextCtrl* last = nullptr;
        wxButton* remove = nullptr;
    };

    wxSizer* CreateLiveStatGroup();
    wxSizer* CreateDiscoverGroup();
    void ShowRanges();
    void WriteRange(int row);
    void OnScroll(wxScrollEvent& event);
    void OnAdd();
    void OnDelete(int row);
    void OnCriteria();

    CTarvelloDoc& m_document;
    LiveStatOptionsForm m_form;
    std::array<RangeControls, LiveStatOptionsForm::kRangeRows> m_rows{};
    wxScrollBar* m_scroll = nullptr;
    PendingEdit m_edits;
};

// The options command's dialog, shown modally over `parent`.
class LiveStatOptionsRunner final : public LiveStatOptionsDialog {
public:
    explicit LiveStatOptionsRunner(wxWindow* parent) : m_parent(parent) {}
    void Run(LiveStatOptionValues& values, CTarvelloDoc& document) override;

private:
    wxWindow* m_parent;
};
