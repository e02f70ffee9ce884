// The criteria dialog opened and shown, then each of the twelve device kinds
// chosen in turn, as a user looks through them; against a bare dialog with
// the same controls and items, shown and refilled twelve times with the same
// values, in the same run: the toolkit's own cost of that many controls.
// Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/criteria_dialog/criteria_dialog_bench
#include <benchmark/benchmark.h>

#include "bench/bench_document.h"
#include "bench/timing_reporter.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "dialogs/live_stat_criteria_dlg.h"
#include "platform/wx/wx_ui_services.h"

namespace {

void Settle(wxWindow& window)
{
    while (!window.IsShownOnScreen())
        wxYield();
    wxYield();
}

void Choose(wxChoice& choice, int index)
{
    choice.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(index);
    choice.ProcessWindowEvent(event);
}

wxArrayString Items(const std::vector<CString>& items)
{
    wxArrayString shown;
    for (const CString& item : items)
        shown.Add(platform::ToWx(item));
    return shown;
}

void CriteriaDialogBench(benchmark::State& state)
{
    BenchDocument fixture("criteria-dialog-bench");
    for (auto _ : state) {
        auto* dialog = new CLiveStatCriteriaDlg(nullptr, *fixture.document); // destroyed below by wx
        dialog->Show();
        Settle(*dialog);
        auto* kinds = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("kinds", dialog));
        for (unsigned i = 0; i < kinds->GetCount(); ++i)
            Choose(*kinds, int(i));
        wxYield();
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }
}

// The same number of lists, edits and boxes with the same items, refilled
// from values taken beforehand: no criteria logic at all.
class BareDialog final : public wxDialog {
public:
    explicit BareDialog(const std::vector<std::vector<CString>>& kindValues) : wxDialog(nullptr, wxID_ANY, "bare")
    {
        auto* grid = new wxFlexGridSizer(7, 4, 4); // owned by the dialog, its controls by wx
        CriteriaEditor editor(m_records);
        for (int row = 0; row < CRITERIA_ROWS; ++row) {
            m_choices.push_back(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                             Items(editor.CommandItems(row))));
            grid->Add(m_choices.back());
            for (int edit = 0; edit < 4; ++edit) {
                m_edits.push_back(new wxTextCtrl(this, wxID_ANY));
                grid->Add(m_edits.back());
            }
            m_checks.push_back(new wxCheckBox(this, wxID_ANY, "x"));
            grid->Add(m_checks.back());
            m_conditions.push_back(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                Items(CriteriaEditor::ConditionItems(row))));
            grid->Add(m_conditions.back());
        }
        SetSizerAndFit(grid);
        m_values = kindValues;
    }
    void ShowKind(std::size_t kind)
    {
        const auto& values = m_values[kind];
        for (std::size_t i = 0; i < m_edits.size(); ++i)
            m_edits[i]->ChangeValue(platform::ToWx(values[i % values.size()]));
        for (std::size_t row = 0; row < m_choices.size(); ++row) {
            m_choices[row]->SetSelection(int(kind % m_choices[row]->GetCount()));
            m_choices[row]->Enable(kind % 2 == 0);
            m_conditions[row]->SetSelection(1);
            m_checks[row]->SetValue(kind % 2 == 1);
        }
    }

private:
    RecordArray m_records;
    std::vector<wxChoice*> m_choices;
    std::vector<wxChoice*> m_conditions;
    std::vector<wxTextCtrl*> m_edits;
    std::vector<wxCheckBox*> m_checks;
    std::vector<std::vector<CString>> m_values;
};

void BareDialogBench(benchmark::State& state)
{
    BenchDocument fixture("criteria-dialog-bench");
    std::vector<std::vector<CString>> kindValues;
    CriteriaEditor editor(fixture.document->m_arrDevices);
    for (int kind = HWTYPE_JACK; kind <= HWTYPE_WIRELESS; ++kind) {
        editor.SelectKind(kind);
        std::vector<CString> values;
        for (int row = 0; row < CRITERIA_ROWS; ++row)
            for (const CString& text : {editor.Row(row).argument, editor.Row(row).delimiter,
                                        editor.Row(row).fieldPosition, editor.Row(row).search})
                values.push_back(text);
        kindValues.push_back(std::move(values));
    }
    for (auto _ : state) {
        auto* dialog = new BareDialog(kindValues); // destroyed below by wx
        dialog->Show();
        Settle(*dialog);
        for (std::size_t kind = 0; kind < kindValues.size(); ++kind)
            dialog->ShowKind(kind);
        wxYield();
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp); // wx owns the application object
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "criteria_dialog_bench needs an X display: run it under xvfb-run\n");
        return 1;
    }
    std::optional<BaselineTimes> times;
    const bool understood = RunWithBaseline(argc, argv, "bare_dialog_12_kinds", BareDialogBench,
                                            "criteria_dialog_12_kinds", CriteriaDialogBench, times);
    if (times)
        std::printf("\nopen and show all 12 kinds: %.1f ms, bare dialog with the same controls: %.1f ms, "
                    "ratio %.2fx;\non the processor: %.1f ms against %.1f ms, ratio %.2fx\n",
                    times->measured * 1e3, times->baseline * 1e3, times->Ratio(), times->measuredCpu * 1e3,
                    times->baselineCpu * 1e3, times->CpuRatio());
    wxEntryCleanup();
    return understood ? 0 : 1;
}
