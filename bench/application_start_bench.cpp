// An external application started for 100 selected devices: the menu command
// (template split once, macros replaced per device, one start and one log
// line each, children reaped by the starter's thread) against posix_spawnp
// of the very same 100 argv lists, measured in the same run. Both start
// /bin/true; the waits for the children to end lie outside the timing.
#include <benchmark/benchmark.h>

#include "bench/bench_document.h"
#include "bench/timing_reporter.h"

#include <cstdio>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "floorplan/view_core.h"
#include "livestat/command_template.h"

// POSIX leaves this declaration to the program; passing it on gives the spawned children this
// process's environment.
extern char** environ;

namespace {

// Sets both the number of computers made and the starts counted per iteration. The benchmark names
// in main carry the same 100 as text, so they have to change with it.
constexpr int kDevices = 100;
constexpr const char* kTemplate = "/bin/true --name=$TLN \"$TLI\" --user $TLU --note=$TLC";

class NoPrompt final : public InsertTextPrompt {
public:
    std::optional<CString> Ask(const CString&, const CString&) override { return std::nullopt; }
};

// The format must take exactly one int: Text("PC-%03d", 7) gives "PC-007".
CString Text(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// A document with one application on the menu and 100 selected computers.
class Instance {
public:
    Instance() : m_bench("application-start-bench"), document(*m_bench.document)
    {
        auto application = std::make_unique<CHardware>();
        application->m_nType = HWTYPE_APPLICATION;
        application->m_nLiveStat = 1;
        application->m_strName = "bench";
        application->m_strJack = kTemplate;
        document.m_arrDevices.push_back(std::move(application));
        for (int i = 0; i < kDevices; ++i) {
            auto device = std::make_unique<CHardware>();
            device->m_nType = HWTYPE_COMPUTER;
            device->m_nRecID = i + 1;
            device->m_strName = Text("PC-%03d", i);
            device->m_strIP = Text("10.0.%d.1", i);
            device->m_strUsername = Text("[user%d]", i);
            device->m_strComment = Text("desk %d; \"window\" side", i);
            device->m_bSelected = true;
            document.m_arrDevices.push_back(std::move(device));
        }
        view = std::make_unique<CTarvelloView>(document, m_bench.ui);
        view->OnInitialUpdate();
        // Only a pointer is handed over; the starter stays a member of this object, where the
        // benchmark can ask it for children not yet reaped.
        view->AttachProgramStarter(&starter);
    }

    // The argv lists the command builds, made the same way outside the timing.
    std::vector<std::vector<std::string>> ArgvLists() const
    {
        // One split serves all the devices, as in the menu command. The application's own record
        // is passed over below, which leaves one list for each of the 100 computers.
        const auto words = SplitCommandTemplate(kTemplate, IsApplicationMacro);
        std::vector<std::vector<std::string>> lists;
        for (const auto& record : document.m_arrDevices)
            if (record->m_nType == HWTYPE_COMPUTER)
                lists.push_back(BuildCommandArgv(words, [&](std::string_view code) {
                                    return ApplicationMacroValue(code, *record, CString());
                                }).argv);
        return lists;
    }

private:
    // The order of the members matters: m_bench comes first because document refers to what it
    // holds, and view comes last so that it is destroyed before the starter and the document it
    // uses.
    BenchDocument m_bench;

public:
    CTarvelloDoc& document;
    platform::ReapingProgramStarter starter;
    std::unique_ptr<CTarvelloView> view;
};

void ApplicationCommandBench(benchmark::State& state)
{
    Instance instance;
    NoPrompt prompt;
    for (auto _ : state) {
        instance.view->OnApplicationCommand(ID_APPLICATION_FIRST, prompt);
        state.PauseTiming();
        // Waits with the clock stopped until the starter has reaped all its children, so that no
        // iteration begins with those of the one before still running.
        while (instance.starter.Unreaped() > 0)
            std::this_thread::yield();
        state.ResumeTiming();
    }
    // Counts single starts, not commands: 5 iterations make 500 items.
    state.SetItemsProcessed(state.iterations() * kDevices);
}

void PosixSpawnBench(benchmark::State& state)
{
    const Instance instance;
    // Must outlive pointers, which holds addresses inside these strings and no copies of them.
    const auto lists = instance.ArgvLists();
    std::vector<std::vector<char*>> pointers;
    for (const auto& argv : lists) {
        std::vector<char*> args;
        // Taken by reference, since a copy would die at the end of each pass and leave its pointer
        // dangling. The cast is there for posix_spawnp's parameter type.
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        // posix_spawnp finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        pointers.push_back(std::move(args));
    }
    std::vector<pid_t> children;
    for (auto _ : state) {
        for (auto& args : pointers) {
            pid_t pid = 0;
            // Zero means started; otherwise pid is not to be relied on, so only real children are
            // kept for the wait below.
            if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0)
                children.push_back(pid);
        }
        state.PauseTiming();
        for (pid_t pid : children)
            waitpid(pid, nullptr, 0);
        // The ids are used up once waited for; kept, they would be waited for again in the next
        // iteration.
        children.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDevices);
}

} // namespace

int main(int argc, char** argv)
{
    // Stays empty unless the run yields both timings; the summary is then left out and the program
    // still returns 0.
    std::optional<BaselineTimes> times;
    if (!RunWithBaseline(argc, argv, "posix_spawnp_100", PosixSpawnBench, "application_command_100",
                         ApplicationCommandBench, times))
        return 1;
    // The factor 1e3 turns seconds into milliseconds: 0.012 is printed as 12.00 ms.
    if (times)
        std::printf("\nstarting for %d devices: %.2f ms, posix_spawnp of the same argv lists: %.2f ms, ratio %.2fx;\n"
                    "on the processor (the calling thread): %.2f ms against %.2f ms, ratio %.2fx\n",
                    kDevices, times->measured * 1e3, times->baseline * 1e3, times->Ratio(), times->measuredCpu * 1e3,
                    times->baselineCpu * 1e3, times->CpuRatio());
    return 0;
}
