// Find Next over 50,000 objects with every field ticked, for a text that only
// the last object holds, against a plain substring scan of the same texts in
// the same run. The ratio printed at the end is the figure that matters; the
// absolute times depend on the machine.
//
// plain_scan: std::string_view::find of the text in each of the twelve
// searched texts of every object (the record id as its decimal text), letter
// case as it stands, no word boundaries.
// find_next: the view's Find Next as F3 runs it: every object deselected and
// counted, the hit found, selected and hovered; no window, no dialog.
#include <benchmark/benchmark.h>

#include "bench/bench_document.h"
#include "bench/timing_reporter.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "floorplan/view_core.h"

namespace {

constexpr int kObjects = 50000;
constexpr const char* kOnlyInTheLast = "Q-7731 spare";

// A floor of 50,000 objects with the texts users type, a twentieth of them
// waiting in the Discovered/Misc window, after the records of a new document.
struct Instance {
    Instance()
    {
        auto& doc = *bench.document;
        doc.m_bLSAutoPerform = false;
        for (int i = 0; i < kObjects; ++i) {
            auto r = std::make_unique<CHardware>();
            const int kind = 1 + i % HWTYPE_KIND_COUNT;
            r->m_nType = i % 20 == 19 ? kind + HWTYPE_MISC_OFFSET : kind;
            r->m_nRecID = i + 1;
            r->m_ptPos = {40 + (i * 37) % 3000, 60 + (i * 53) % 2000};
            r->m_strName = BenchText("PC-WORKSTN-%05d", i);
            r->m_strIP = BenchText("10.20.%d.", (i / 250) % 256) + BenchText("%d", 1 + i % 250);
            r->m_strMAC = BenchText("00:1A:2B:00:%02X:00", i & 0xFF);
            r->m_strUsername = BenchText("[user%04d]", i % 5000);
            r->m_strJack = kind == HWTYPE_MARKER ? CString() : BenchText("%d-1", 100 + i % 400);
            r->m_strComment = BenchText("Accounting, room %d", 100 + i % 300);
            r->m_strSlashText = i % 4 == 0 ? "Port 24" : "";
            r->m_strToDo = i % 50 == 0 ? "Replace the patch cable" : "";
            doc.m_arrDevices.push_back(std::move(r));
        }
        // The last object is the one hit; the hit is on the floor.
        doc.m_arrDevices.back()->m_nType = HWTYPE_COMPUTER;
        doc.m_arrDevices.back()->m_strPipeText = CString("rack ") + kOnlyInTheLast;
        view.OnInitialUpdate();
        view.m_dlgFind.m_strFindText = kOnlyInTheLast;
    }

    BenchDocument bench{"find-bench"};
    CTarvelloView view{*bench.document, bench.ui};
};

Instance& Shared()
{
    static Instance instance;
    return instance;
}

void PlainScanBench(benchmark::State& state)
{
    const auto& records = Shared().bench.document->m_arrDevices;
    const std::string_view needle = kOnlyInTheLast;
    for (auto _ : state) {
        int found = 0;
        for (const auto& p : records) {
            const CHardware& r = *p;
            if (r.m_nType <= 0)
                continue;
            char digits[16];
            const std::string_view id(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, r.m_nRecID).ptr - digits));
            const std::string_view texts[] = {id, r.m_strName.view(), r.m_strIP.view(), r.m_strUsername.view(),
                                              r.m_strMAC.view(), r.m_strJack.view(), r.m_strComment.view(),
                                              r.m_strSlashText.view(), r.m_strBackslashText.view(), r.m_strDashText.view(),
                                              r.m_strPipeText.view(), r.m_strToDo.view()};
            for (std::string_view text : texts)
                if (text.find(needle) != std::string_view::npos) {
                    ++found;
                    break;
                }
        }
        if (found != 1)
            state.SkipWithError("the plain scan found another count");
        benchmark::DoNotOptimize(found);
    }
}

void FindNextBench(benchmark::State& state)
{
    Instance& instance = Shared();
    const auto& last = *instance.bench.document->m_arrDevices.back();
    for (auto _ : state) {
        instance.view.OnEditFindNext();
        if (!last.m_bSelected || instance.view.m_nFoundCount != 1)
            state.SkipWithError("Find Next did not find the last object alone");
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<BaselineTimes> times;
    if (!RunWithBaseline(argc, argv, "plain_scan", PlainScanBench, "find_next", FindNextBench, times))
        return 1;
    if (times)
        std::printf("\nFind Next over %d objects: %.2f ms against %.2f ms for the plain scan, %.2fx "
                    "(processor time %.2fx)\n",
                    kObjects, times->measured * 1e3, times->baseline * 1e3, times->Ratio(), times->CpuRatio());
    return 0;
}
