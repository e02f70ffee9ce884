// Copy and Paste of 10,000 objects, against building the same clipboard text
// with plain string appends in the same run. The ratios printed at the end
// are the figures that matter; the absolute times depend on the machine.
//
// copy: the clipboard text of 10,000 selected objects on a floor of 10,000.
// paste: 10,000 lines pasted onto that floor (ids 10,001 and up), the new
// records dropped again outside the timing.
// free_ids_each_sorted / free_ids_in_a_row: the record ids for those 10,000
// new objects, one GetFreeRecordID (sorting every id) per object against one
// FreeRecordIds for all of them; the paste uses the second.
#include <benchmark/benchmark.h>

#include "bench/bench_document.h"
#include "bench/timing_reporter.h"

#include <cstdio>
#include <string>

#include "floorplan/view_core.h"

namespace {

// The benchmarks share one document of 10,000 selected records, built on first use, and those that
// add records take them off again after each pass so the next starts from the same floor. Copy
// turns the records into tab-separated lines, paste feeds those lines back through a clipboard
// held in memory, and the id benchmarks append bare records that only need a number. Copy, paste
// and the id runs compare their result with what is expected and report an error if it differs.
// The reporter collects the times under the registered names, and the ratios are looked up by
// those same names once everything has run.
constexpr int kObjects = 10000;

// Keeps the clipboard in a plain string, so no desktop clipboard is needed or timed. The string is
// public because the paste benchmark fills it directly.
class ClipboardUi final : public platform::NullUiServices {
public:
    platform::ClipboardText GetClipboardText() override { return {text, std::nullopt}; }
    void SetClipboardText(const CString& t) override { text = t; }
    CString text;
};

class BenchHost final : public HostInfo {
public:
    CString HostName() const override { return "BENCH"; }
    CString LoginName() const override { return "bench"; }
};

// A floor of 10,000 selected objects with the texts users type, after the
// header, owners and criteria of a new document.
struct Instance {
    Instance()
    {
        document.OnNewDocument();
        for (int i = 0; i < kObjects; ++i) {
            auto r = std::make_unique<CHardware>();
            // Types run from 1 upwards, so none of these records falls under the "type <= 0" test
            // that leaves out the header, owners and criteria.
            r->m_nType = 1 + i % HWTYPE_KIND_COUNT;
            r->m_nRecID = i + 1;
            r->m_bSelected = true;
            r->m_nLiveStat = i % 3;
            r->m_tModified = CTime(1229522709 + i);
            r->m_strName = BenchText("PC-WORKSTN-%05d", i);
            r->m_strIP = BenchText("10.20.%d.", (i / 250) % 256) + BenchText("%d", 1 + i % 250);
            r->m_strMAC = BenchText("00:1A:2B:00:%02X:00", i & 0xFF);
            r->m_strUsername = BenchText("[user%04d]", i % 5000);
            r->m_strJack = r->m_nType == HWTYPE_MARKER ? CString() : BenchText("%d-1", 100 + i % 400);
            r->m_strComment = BenchText("Accounting, room %d", 100 + i % 300);
            if (i % 4 == 0) {
                r->m_bDrawSlash = true;
                r->m_strSlashText = "Port 24";
            }
            if (i % 50 == 0) {
                r->m_bReminder = true;
                r->m_dtReminder = COleDateTime(2009, 1, 15, 12, 0, 0);
                r->m_strToDo = "Replace the patch cable";
            }
            document.m_arrDevices.push_back(std::move(r));
        }
    }

    // Members are built in the order they are declared and destroyed in reverse. The document is
    // made from the five above it and the view from the document and ui, so this order has to
    // stay.
    platform::ProfileStore profile{"/nonexistent/Tarvello Zozi!.ini"};
    platform::RegistryStore registry{"/nonexistent/registry"};
    platform::SystemClock clock;
    ClipboardUi ui;
    BenchHost host;
    CTarvelloDoc document{DocumentServices{profile, registry, clock, ui, host, {}}};
    CTarvelloView view{document, ui};
};

Instance& Shared()
{
    // Built on the first call, which each benchmark makes before its timed loop, so filling the
    // floor is not measured.
    static Instance instance;
    return instance;
}

// The same text by plain appends: no blanking of line breaks, no name table.
std::string PlainText(const RecordArray& records)
{
    // Indexed by m_nType, so the order must follow the type numbers: 1 is Jack, 13 is Location
    // Marker. A new kind needs its name added here. Entry 0 only fills the gap, as type 0 is
    // skipped below.
    static const char* const kinds[] = {"",      "Jack",     "Computer",    "Printer",  "Laptop",
                                        "Switch", "Router",  "Phone",       "Camera",   "Unknown",
                                        "UPS",   "Card Module", "Wireless", "Location Marker"};
    std::string text;
    for (const auto& p : records) {
        const CHardware& r = *p;
        if (r.m_nType <= 0 || !r.m_bSelected)
            continue;
        // The line break goes before every line but the first, so the text does not end with one.
        if (!text.empty())
            text += "\r\n";
        text += FormatLogTime(r.m_tModified).str();
        text += '\t';
        text += r.m_nLiveStat == 1 ? "Active" : r.m_nLiveStat == 2 ? "Inactive" : "";
        text += '\t';
        // Without a reminder the column stays empty, but its tab is still written, so later
        // columns keep their places.
        if (r.m_bReminder)
            text += r.m_dtReminder.Format("%c").str();
        text += '\t';
        text += r.m_strToDo.str();
        text += '\t';
        text += kinds[r.m_nType];
        for (const CString* s :
             {&r.m_strName, &r.m_strIP, &r.m_strUsername, &r.m_strMAC, &r.m_strJack, &r.m_strComment}) {
            text += '\t';
            text += s->str();
        }
        const std::pair<bool, const CString*> drawn[] = {{r.m_bDrawSlash, &r.m_strSlashText},
                                                         {r.m_bDrawBackslash, &r.m_strBackslashText},
                                                         {r.m_bDrawDash, &r.m_strDashText},
                                                         {r.m_bDrawPipe, &r.m_strPipeText}};
        for (const auto& [on, s] : drawn) {
            // Both branches add two tabs, so each line has 19 columns whatever is drawn: five up
            // to the kind, six texts, then four pairs of mark and text. The text is written even
            // when its mark is off.
            text += on ? "\tCheck\t" : "\t\t";
            text += s->str();
        }
    }
    return text;
}

void PlainTextBench(benchmark::State& state)
{
    Instance& instance = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainText(instance.document.m_arrDevices));
}

void CopyBench(benchmark::State& state)
{
    Instance& instance = Shared();
    // The ratio only means something if both sides build the same text, so this is compared once,
    // before timing starts.
    if (instance.view.SelectedObjectsText() != PlainText(instance.document.m_arrDevices))
        state.SkipWithError("the plain text differs from the copied one");
    for (auto _ : state)
        benchmark::DoNotOptimize(instance.view.SelectedObjectsText());
}

void PasteBench(benchmark::State& state)
{
    Instance& instance = Shared();
    auto& records = instance.document.m_arrDevices;
    const std::size_t floor = records.size();
    // Taken before the loop, so making the text is not part of the paste time. It relies on all
    // the objects being selected at this point.
    const CString text(instance.view.SelectedObjectsText());
    for (auto _ : state) {
        // Set again on each pass so that every paste starts from the same text; this assignment is
        // inside the timed part.
        instance.ui.text = text;
        instance.view.OnEditPaste();
        state.PauseTiming();
        if (records.size() != floor + kObjects)
            state.SkipWithError("the paste did not add every line");
        // The pasted records sit behind the original ones, so cutting the array back to its old
        // length frees just those.
        records.resize(floor);
        // The library may call this function several times, and each call copies the selected
        // objects first. Selecting the originals again keeps that text at 10,000 lines, whatever
        // the paste did to the selection.
        for (std::size_t i = 0; i < floor; ++i)
            records[i]->m_bSelected = true;
        state.ResumeTiming();
    }
}

// Record ids for 10,000 new objects appended one by one.
template <class NextId>
void FreeIdsBench(benchmark::State& state, NextId nextId)
{
    Instance& instance = Shared();
    auto& records = instance.document.m_arrDevices;
    const std::size_t floor = records.size();
    for (auto _ : state) {
        // Made afresh on each pass, from the floor before anything is added. Both variants pay for
        // this one construction, though only one of them draws its ids from it.
        FreeRecordIds ids(records);
        for (int i = 0; i < kObjects; ++i) {
            auto record = std::make_unique<CHardware>();
            record->m_nType = HWTYPE_JACK;
            // The id is asked for before the record joins the array, but the records of earlier
            // turns are already in it, so a search through the document sees their ids as taken.
            record->m_nRecID = nextId(instance.document, ids);
            records.push_back(std::move(record));
        }
        state.PauseTiming();
        // Ids 1 to 10,000 are in use, so 10,000 new ones without gaps must end at 20,000.
        if (records.back()->m_nRecID != 2 * kObjects)
            state.SkipWithError("the ids differ from the smallest free ones");
        records.resize(floor);
        state.ResumeTiming();
    }
}

class RatioReporter : public TimingReporter {
public:
    void PrintRatios() const
    {
        std::printf("\n%-22s %10s %10s %8s\n", "10,000 objects", "ours ms", "plain ms", "ratio");
        PrintRatio("copy", "copy", "plain_text");
        PrintRatio("paste", "paste", "plain_text");
        PrintRatio("ids, sorted per object", "free_ids_each_sorted", "free_ids_in_a_row");
    }

private:
    void PrintRatio(const char* what, const std::string& ours, const std::string& plain) const
    {
        auto a = Seconds(ours);
        auto b = Seconds(plain);
        // A time can be missing, for instance when a filter on the command line left that
        // benchmark out. The row is then dropped, which also avoids dividing by zero.
        if (!a || !b || *b <= 0)
            return;
        std::printf("%-22s %10.3f %10.3f %7.2fx\n", what, *a * 1e3, *b * 1e3, *a / *b);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The names given here are the keys PrintRatios looks up; renaming one only here makes its row
    // disappear.
    benchmark::RegisterBenchmark("plain_text", PlainTextBench)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("copy", CopyBench)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("paste", PasteBench)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("free_ids_in_a_row",
                                 [](benchmark::State& state) {
                                     // Takes the next id from the shared FreeRecordIds and ignores
                                     // the document; the variant below does the opposite.
                                     FreeIdsBench(state, [](CTarvelloDoc&, FreeRecordIds& ids) { return ids.Next(); });
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("free_ids_each_sorted",
                                 [](benchmark::State& state) {
                                     FreeIdsBench(state, [](CTarvelloDoc& doc, FreeRecordIds&) {
                                         return doc.GetFreeRecordID();
                                     });
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // Takes the library's own options out of argv, so what is left afterwards is unknown and ends
    // the program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
