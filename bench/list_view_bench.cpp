// The List View of 10,000 and 50,000 objects: the full sort by every column
// (re-reading the records into rows, then ordering them as the List View
// must) against std::stable_sort of the same rows by the same keys; the
// refresh after a few records changed against a full sort of the same list;
// and the text export of 50,000 rows against writing the same bytes plainly.
// The ratios printed at the end are the figures that matter.
#include <benchmark/benchmark.h>

#include "bench/timing_reporter.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "floorplan/list_export.h"
#include "floorplan/list_export_file.h"

namespace fs = std::filesystem;

namespace {

// The benchmarks are registered and the ratios printed from these same counts. The export count
// equals the larger one, so the export uses the fixture that the 50,000-object sorts built.
constexpr int kObjectCounts[] = {10000, 50000};
constexpr int kExportObjects = 50000;

CString Numbered(const char* prefix, int value)
{
    CString text;
    text.Format("%s%d", prefix, value);
    return text;
}

// Objects as a large building holds them: repeated kinds, priorities and
// comments, unique names and addresses, a reminder now and then.
RecordArray MakeObjects(int count)
{
    const char* const rooms[] = {"Server room", "reception", "Lab 2", "warehouse", "Office 114"};
    RecordArray records;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CHardware>();
        const int kind = 1 + i % HWTYPE_KIND_COUNT;
        record->m_nType = i % 25 == 24 ? kind + HWTYPE_MISC_OFFSET : kind;
        // 7919 shares no factor with 10,000 or 50,000, so the ids are 1 to count, each once, in
        // scattered order: for 10,000 objects they start 1, 7920, 5839. The product is an int and
        // would overflow beyond about 271,000 objects.
        record->m_nRecID = 1 + (i * 7919) % count;
        record->m_tModified = CTime(1229522709 + (i * 37) % 86400);
        record->m_nLiveStat = i % 3;
        record->m_nPriority = 1 + i % 5;
        // 31 shares no factor with either count, so the numbers don't repeat and the names stay
        // unique even where letter case is ignored.
        record->m_strName = Numbered(i % 2 ? "pc-" : "PC-", 100000 + (i * 31) % count);
        // Object 1234 gets 10.1.4.234. The addresses repeat only after 256 * 250 = 64,000 objects.
        record->m_strIP = Numbered("10.1.", i / 250 % 256) + Numbered(".", i % 250);
        record->m_strUsername = Numbered("user", i % 3000);
        record->m_strJack = Numbered("J", i % 700);
        record->m_strComment = CString(rooms[i % 5]) + Numbered(", desk ", i % 40);
        record->m_strToDo = i % 30 == 0 ? "check the cabling" : "";
        record->m_bReminder = i % 30 == 0;
        // The date is set even where the reminder is off. Objects with a reminder have i divisible
        // by 30, so i % 90 is 0, 30 or 60 and they share just three dates. That leaves many ties
        // for the sort to keep in order.
        record->m_dtReminder = COleDateTime(39800 + i % 90 + 0.5, COleDateTime::valid);
        records.push_back(std::move(record));
    }
    return records;
}

struct Fixture {
    RecordArray records;
    std::unique_ptr<ListViewModel> list;
    // The rows the full sort makes, in array order, for the baseline.
    std::vector<ListRow> rows;
};

// Builds the fixture on the first request for a size and returns the same one afterwards. Map
// nodes don't move, so a returned reference stays valid when another size is added. The rows are
// made once and don't follow later changes to the records.
Fixture& FixtureFor(int objects)
{
    static std::map<int, Fixture> fixtures;
    auto [it, inserted] = fixtures.try_emplace(objects);
    Fixture& f = it->second;
    if (inserted) {
        f.records = MakeObjects(objects);
        f.list = std::make_unique<ListViewModel>(f.records);
        for (const auto& record : f.records)
            if (f.list->IsListed(*record))
                f.rows.push_back(MakeListRow(*record));
    }
    return f;
}

// Builds names such as "sort/10000/col3". Registration and PrintRatios both use it, so a change of
// format reaches both sides of the lookup.
std::string Name(const char* operation, int objects, int column = -1)
{
    std::string name = std::string(operation) + '/' + std::to_string(objects);
    if (column >= 0)
        name += "/col" + std::to_string(column);
    return name;
}

// The same order with the library's stable sort, on rows already made.
void StableSortRows(std::vector<const ListRow*>& rows, int column, bool ascending)
{
    auto less = [column](const ListRow* a, const ListRow* b) {
        switch (column) {
        // Ids compare as unsigned, so a negative id would come after all positive ones.
        case LISTCOL_ID: return unsigned(a->recId) < unsigned(b->recId);
        case LISTCOL_MODIFIED: return a->modified < b->modified;
        case LISTCOL_LIVESTAT: return a->liveStat < b->liveStat;
        case LISTCOL_PRIORITY: return a->priority < b->priority;
        case LISTCOL_REMINDER:
            // Ascending, rows without a reminder come first. Two such rows compare as equal
            // whatever their dates, so they keep their array order.
            return a->reminder != b->reminder ? b->reminder : a->reminder && a->reminderDate < b->reminderDate;
        default:
            return CompareListTexts(a->Cell(column), b->Cell(column)) < 0;
        }
    };
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), less);
    else if (column != LISTCOL_REMINDER)
        std::stable_sort(rows.begin(), rows.end(), [&](const ListRow* a, const ListRow* b) { return less(b, a); });
    else
        // Descending, the rows without a reminder come in reverse array
        // order; the rows lie in array order in memory.
        std::stable_sort(rows.begin(), rows.end(), [](const ListRow* a, const ListRow* b) {
            if (a->reminder != b->reminder)
                return a->reminder;
            // Comparing the addresses is valid because both pointers point into the one vector of
            // rows. A later row counts as smaller, which gives the reverse array order.
            return a->reminder ? b->reminderDate < a->reminderDate : a > b;
        });
}

void BaselineSortBench(benchmark::State& state, int objects, int column)
{
    Fixture& f = FixtureFor(objects);
    std::vector<const ListRow*> inArrayOrder;
    for (const auto& row : f.rows)
        inArrayOrder.push_back(&row);
    bool ascending = false;
    for (auto _ : state) {
        // Each iteration starts again from array order; otherwise it would be given rows that the
        // previous one had already sorted. The copy is timed but moves only pointers.
        auto rows = inArrayOrder;
        ascending = !ascending;
        StableSortRows(rows, column, ascending);
        benchmark::DoNotOptimize(rows.data());
    }
}

// The list is shared by the benchmarks of one size, so the column and direction left here are what
// the next one finds.
void SortBench(benchmark::State& state, int objects, int column)
{
    Fixture& f = FixtureFor(objects);
    for (auto _ : state) {
        f.list->SortByColumn(column);
        benchmark::DoNotOptimize(f.list->RowCount());
    }
}

// A Live Stat run changed one record in a hundred.
void RefreshBench(benchmark::State& state, int objects)
{
    Fixture& f = FixtureFor(objects);
    // Set before the sort so that the starting direction doesn't depend on which benchmarks ran
    // earlier.
    f.list->m_bSortAscending = false;
    f.list->SortByColumn(7);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Round 1 changes records 1, 101, 201 and so on: 100 of 10,000 or 500 of 50,000. Adding 1
        // modulo 3 gives a different value each time, so no touched record stays the same. The
        // timer is paused meanwhile.
        for (std::size_t i = std::size_t(round % 100); i < f.records.size(); i += 100)
            f.records[i]->m_nLiveStat = (f.records[i]->m_nLiveStat + 1) % 3;
        state.ResumeTiming();
        f.list->RefreshModifiedRows();
    }
}

// The divisor of the refresh ratio. It picks no column itself and works on the list as earlier
// benchmarks left it.
void ResortBench(benchmark::State& state, int objects)
{
    Fixture& f = FixtureFor(objects);
    for (auto _ : state)
        f.list->Refresh();
}

// Creates the folder on first use; the process id in its name keeps simultaneous runs apart.
fs::path BenchFolder()
{
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("list-view-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

// Sorts and exports once, then returns the same bytes. Callers ask for them before their timed
// loop, so this work isn't measured.
const std::string& ExportedBytes()
{
    static const std::string bytes = [] {
        Fixture& f = FixtureFor(kExportObjects);
        f.list->SortByColumn(LISTCOL_MODIFIED);
        return ListExportBytes(*f.list, ListExportSettings{});
    }();
    return bytes;
}

void PlainWriteBench(benchmark::State& state, bool sync)
{
    const std::string& bytes = ExportedBytes();
    const fs::path path = BenchFolder() / "plain.txt";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // One write call must take all the bytes; a short write counts as a failure.
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        if (sync && ok)
            ok = ::fsync(fd) == 0;
        // The close comes before the test of ok, so the descriptor is released after a failed
        // write too. A failed open skips the close.
        if (fd < 0 || ::close(fd) != 0 || !ok)
            state.SkipWithError("plain write failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}

void ExportBench(benchmark::State& state)
{
    Fixture& f = FixtureFor(kExportObjects);
    const std::size_t size = ExportedBytes().size();
    const fs::path path = BenchFolder() / "export.txt";
    for (auto _ : state) {
        // Both making the text from the list and writing the file are timed, whereas the plain
        // write starts from finished bytes.
        auto written = WriteExportFile(path, ListExportBytes(*f.list, ListExportSettings{}), fs::path());
        if (!written.ok)
            state.SkipWithError(written.reason.c_str());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

void PrintRatios(const TimingReporter& reporter)
{
    TimingReporter::PrintRatioHeading("objects, operation");
    for (int objects : kObjectCounts) {
        const std::string count = std::to_string(objects) + ", ";
        for (int column = 0; column < kListColumnCount; ++column)
            reporter.PrintRatio(count + "sort by column " + std::to_string(column), Name("sort", objects, column),
                                Name("stable_sort", objects, column));
        reporter.PrintRatio(count + "refresh, 1% changed", Name("refresh", objects), Name("resort", objects),
                            " (against a full sort)");
    }
    const std::string count = std::to_string(kExportObjects) + ", ";
    // The same export time is set against both plain writes, without and with the fsync.
    reporter.PrintRatio(count + "export", "export", "plain_write");
    reporter.PrintRatio(count + "export", "export", "plain_write_fsync", " (against write + fsync)");
}

} // namespace

int main(int argc, char** argv)
{
    for (int objects : kObjectCounts) {
        for (int column = 0; column < kListColumnCount; ++column) {
            benchmark::RegisterBenchmark(Name("stable_sort", objects, column).c_str(), BaselineSortBench, objects,
                                         column)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("sort", objects, column).c_str(), SortBench, objects, column)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(Name("resort", objects).c_str(), ResortBench, objects)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        // Registered after the sorts and the full refresh of the same size, because it changes the
        // shared records.
        benchmark::RegisterBenchmark(Name("refresh", objects).c_str(), RefreshBench, objects)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("plain_write", PlainWriteBench, false)->UseRealTime()->Unit(benchmark::kMillisecond);
    // Real time matters here: waiting for the disk in fsync uses little processor time.
    benchmark::RegisterBenchmark("plain_write_fsync", PlainWriteBench, true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("export", ExportBench)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    std::error_code ignored;
    // The error code overload doesn't throw, so a failed removal leaves the exit status alone.
    fs::remove_all(BenchFolder(), ignored);
    return 0;
}
