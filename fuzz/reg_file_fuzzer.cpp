// Registry export files arrive from other machines and from hand edits: any
// bytes must parse without a crash, a leak or unbounded memory, and every key
// the parser made must be reachable by the reads the probes use.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry_store.h"

using platform::RegistryComputer;
using platform::RegistryHive;

namespace {

// Walks the tree breadth-first, reading a few value names on every key.
void Walk(const RegistryComputer& computer, RegistryHive hive)
{
    std::vector<std::string> pending{""};
    std::size_t visited = 0;
    while (!pending.empty() && visited++ < 4096) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        for (const char* name : {"", "USERNAME", "Logon User Name", "DefaultUserName", "a"})
            (void)computer.ReadString(hive, path, name);
        if (!computer.HasKey(hive, path))
            __builtin_trap();
        const auto children = computer.EnumerateSubkeys(hive, path);
        if (!children)
            __builtin_trap();
        for (const CString& child : *children)
            pending.push_back(path.empty() ? child.str() : path + "\\" + child.str());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto computer = RegistryComputer::FromRegFile(std::span<const std::uint8_t>(data, size));
    if (!computer)
        return 0;
    for (RegistryHive hive : {RegistryHive::ClassesRoot, RegistryHive::CurrentUser,
                              RegistryHive::LocalMachine, RegistryHive::Users,
                              RegistryHive::CurrentConfig})
        Walk(*computer, hive);
    (void)computer->MajorVersion();
    return 0;
}
