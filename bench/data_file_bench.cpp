// Load and save of data files of 1,000, 10,000 and 50,000 objects against
// reading and writing the same bytes with plain file I/O in the same run. The
// ratios printed at the end are the figures that matter; the absolute times
// depend on the machine and its disk.
#include <benchmark/benchmark.h>

#include "bench/timing_reporter.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "floorplan/data_file.h"

namespace fs = std::filesystem;

namespace {

// For each object count a fixture is built once, holding the same document as records, as encoded
// bytes and as a file on disk. Load reads and parses that file, while save encodes the records and
// writes them out; the plain benchmarks move the same bytes with bare system calls. All files go
// into one temporary folder, which main removes after the ratios are printed. The ratios find
// their times by the names made in Name, so registration and printing must build them alike.
constexpr int kObjectCounts[] = {1000, 10000, 50000};
constexpr int kCriteriaRecords = 156;

const char* const kDepartments[] = {"Accounting", "Sales", "Engineering", "Front desk", "Warehouse"};

CString Text(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// A document as a building of that size would hold it: header, owners,
// criteria, then devices and jacks with the texts users type.
RecordArray MakeDocument(int objects)
{
    RecordArray records;
    // The returned reference stays good while the array grows, because the array holds pointers
    // and the record itself does not move.
    auto add = [&records](int type) -> CHardware& {
        records.push_back(std::make_unique<CHardware>());
        records.back()->m_nType = type;
        records.back()->m_tModified = CTime(1229522709);
        return *records.back();
    };
    // The header comes first and carries the data version in m_nLiveStat.
    add(HWTYPE_HEADER).m_nLiveStat = DATA_VERSION;
    for (int type : {HWTYPE_LS_OWNER, HWTYPE_LD_OWNER}) {
        CHardware& owner = add(type);
        owner.m_nLiveStat = 1;
        owner.m_strName = "ADMIN-PC-01";
        owner.m_strUsername = "jsmith";
    }
    for (int i = 0; i < kCriteriaRecords; ++i) {
        // Criteria use negative types, here -100 down to -255.
        CHardware& criteria = add(-(100 + i));
        criteria.m_strName = "ping";
        criteria.m_strJack = "1,3000,2";
        // Every twelfth record has a longer text, 13 of the 156; the others leave it empty.
        criteria.m_strToDo = i % 12 == 11 ? "Check the UPS batteries every quarter" : "";
    }
    for (int i = 0; i < objects; ++i) {
        const int kind = 1 + i % HWTYPE_KIND_COUNT;
        // Every twentieth object gets its kind shifted by HWTYPE_MISC_OFFSET, so the file holds
        // both ranges of types.
        CHardware& r = add(i % 20 == 19 ? kind + HWTYPE_MISC_OFFSET : kind);
        r.m_nRecID = i + 1;
        r.m_nLiveStat = i % 3;
        r.m_nPriority = 1 + i % 5;
        // The remainders keep x within 40 to 3039 and y within 60 to 2059. For example, i = 100
        // gives 740 and 1360.
        r.m_ptPos = {40 + (i * 37) % 3000, 60 + (i * 53) % 2000};
        r.m_strJack = Text("%d-1", 100 + i % 400);
        r.m_strName = Text("PC-WORKSTN-%05d", i);
        r.m_strIP = Text("10.20.%d.", (i / 250) % 256) + Text("%d", 1 + i % 250);
        // Spreads i over the last three bytes, high byte first, so each object has its own
        // address: i = 49999 is hex C34F and ends in 00:C3:4F.
        r.m_strMAC = Text("00:1A:2B:%02X:", (i >> 16) & 0xFF) + Text("%02X:", (i >> 8) & 0xFF) +
                     Text("%02X", i & 0xFF);
        r.m_strUsername = Text("[user%04d]", i % 5000);
        r.m_strComment = CString(kDepartments[i % 5]) + Text(", room %d", 100 + i % 300);
        if (i % 4 == 0) {
            r.m_strSlashText = "Port 24";
            r.m_bDrawSlash = true;
        }
        if (i % 50 == 0) {
            r.m_strToDo = "Replace the patch cable before the audit";
            r.m_bReminder = true;
            // The value counts days, and the half stands for noon.
            r.m_dtReminder = COleDateTime(39799.5, COleDateTime::valid);
        }
    }
    return records;
}

// "load/1000": the name a run is reported under.
std::string Name(const char* operation, int objects)
{
    std::string name(operation);
    name += '/';
    name += std::to_string(objects);
    return name;
}

struct Fixture {
    fs::path path;
    RecordArray records;
    std::vector<std::uint8_t> bytes;
};

fs::path BenchFolder()
{
    // The lambda runs on the first call only, so the folder is created once. The process id in its
    // name keeps runs at the same time apart.
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / std::string("data-file-bench-").append(std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

Fixture& FixtureFor(int objects)
{
    // A std::map leaves its elements in place when others are added, so references handed out
    // earlier stay valid.
    static std::map<int, Fixture> fixtures;
    // Adds an empty fixture only if this count is new. The block below then fills it, and later
    // calls get the finished one.
    auto [it, inserted] = fixtures.try_emplace(objects);
    if (inserted) {
        Fixture& f = it->second;
        f.path = BenchFolder() / std::string("objects-").append(std::to_string(objects)).append(".tl");
        f.records = MakeDocument(objects);
        // Encoded once here; the plain writes use these bytes as they are, and their length gives
        // the throughput of every benchmark.
        f.bytes = WriteDataFile(f.records);
        std::string error;
        if (!WriteFileAtomically(f.path, f.bytes, error))
            std::fprintf(stderr, "cannot write the fixture: %s\n", error.c_str());
    }
    return it->second;
}

std::vector<std::uint8_t> PlainRead(const fs::path& path)
{
    std::vector<std::uint8_t> bytes;
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0) {
        bytes.resize(std::size_t(info.st_size));
        std::size_t used = 0;
        // read may return less than was asked for, so it is repeated from where the last call
        // stopped.
        while (used < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
            // Zero is the end of the file and a negative value an error. Either way the buffer is
            // then cut to what arrived, so a caller gets a shorter or empty result and no error.
            if (got <= 0)
                break;
            used += std::size_t(got);
        }
        bytes.resize(used);
    }
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

bool PlainWrite(const fs::path& path, const std::vector<std::uint8_t>& bytes, bool sync)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // One call has to take all the bytes; a partial write counts as a failure.
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // fsync and close stand first in their conditions so that they run even after a failed step,
    // and the descriptor is closed on every path.
    if (sync)
        ok = ::fsync(fd) == 0 && ok;
    return ::close(fd) == 0 && ok;
}

void PlainReadBench(benchmark::State& state, int objects)
{
    // Fetched before the loop, so building the document and writing its file on first use is not
    // timed.
    Fixture& f = FixtureFor(objects);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(f.path));
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.bytes.size()));
}

void LoadBench(benchmark::State& state, int objects)
{
    Fixture& f = FixtureFor(objects);
    for (auto _ : state) {
        FileReadResult file = ReadWholeFile(f.path);
        // If no version can be read from the bytes, the current one is assumed.
        DataFileReadResult loaded = ReadDataFile(file.bytes, PeekDataVersion(file.bytes).value_or(DATA_VERSION));
        // The record count must match the fixture, so a load that stops early is not reported as a
        // fast one.
        if (!loaded.ok || loaded.records.size() != f.records.size())
            state.SkipWithError(("load failed: " + loaded.error).c_str());
        benchmark::DoNotOptimize(loaded);
        // Freeing the records belongs to closing the document, not to loading it.
        state.PauseTiming();
        // Assigning empty values frees the memory here, while the clock is paused, and not at the
        // end of the loop body.
        loaded = {};
        file = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.bytes.size()));
}

void PlainWriteBench(benchmark::State& state, int objects, bool sync)
{
    Fixture& f = FixtureFor(objects);
    // Both plain variants use this one path, and each pass truncates and rewrites the file.
    const fs::path path = BenchFolder() / "plain.tl";
    for (auto _ : state)
        if (!PlainWrite(path, f.bytes, sync))
            state.SkipWithError("plain write failed");
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.bytes.size()));
}

void SaveBench(benchmark::State& state, int objects)
{
    Fixture& f = FixtureFor(objects);
    const fs::path path = BenchFolder() / "saved.tl";
    std::string error;
    for (auto _ : state)
        if (!WriteFileAtomically(path, WriteDataFile(f.records), error))
            state.SkipWithError(error.c_str());
    state.SetBytesProcessed(std::int64_t(state.iterations() * f.bytes.size()));
}

void PrintRatios(const TimingReporter& reporter)
{
    TimingReporter::PrintRatioHeading("objects, operation");
    for (int objects : kObjectCounts) {
        const std::string count = std::to_string(objects) + ", ";
        reporter.PrintRatio(count + "load", Name("load", objects), Name("plain_read", objects));
        reporter.PrintRatio(count + "save", Name("save", objects), Name("plain_write", objects));
        // Save is printed a second time against the variant that also waits for fsync, since
        // waiting for the disk can outweigh the writing itself.
        reporter.PrintRatio(count + "save", Name("save", objects), Name("plain_write_fsync", objects),
                            " (against write + fsync)");
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int objects : kObjectCounts) {
        // The arguments after the function are passed on to it on each run. Real time is used
        // because waiting for the disk does not show up as processor time.
        benchmark::RegisterBenchmark(Name("plain_read", objects).c_str(), PlainReadBench, objects)->UseRealTime();
        benchmark::RegisterBenchmark(Name("load", objects).c_str(), LoadBench, objects)->UseRealTime();
        benchmark::RegisterBenchmark(Name("plain_write", objects).c_str(), PlainWriteBench, objects, false)
            ->UseRealTime();
        benchmark::RegisterBenchmark(Name("plain_write_fsync", objects).c_str(), PlainWriteBench, objects, true)
            ->UseRealTime();
        benchmark::RegisterBenchmark(Name("save", objects).c_str(), SaveBench, objects)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    // Leaving here needs no cleanup, as the folder is first created when a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    // With an error code passed in, a folder that cannot be removed does not throw and the exit
    // status stays 0.
    fs::remove_all(BenchFolder(), ignored);
    return 0;
}
