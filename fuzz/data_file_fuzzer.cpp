// The data-file reader on arbitrary bytes, as a damaged or hostile file on a
// share would present them. Whatever loads must save and load again to the same
// bytes, and the reader may allocate only in proportion to the bytes it was
// given, never to the counts and lengths written inside them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sanitizer/allocator_interface.h>

#include "floorplan/data_file.h"

namespace {

// The smallest record, of version 2002 with empty texts, and its class tag.
constexpr std::size_t kSmallestRecordBytes = 115 + 2;

thread_local bool t_counting = false;
thread_local std::size_t t_allocated = 0;
thread_local std::size_t t_largest = 0;

void CountAllocation(const volatile void*, std::size_t size)
{
    if (!t_counting)
        return;
    t_allocated += size;
    if (size > t_largest)
        t_largest = size;
}

void IgnoreFree(const volatile void*) {}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const int version = PeekDataVersion(bytes).value_or(DATA_VERSION);

    t_allocated = t_largest = 0;
    t_counting = true;
    DataFileReadResult loaded = ReadDataFile(bytes, version);
    t_counting = false;

    // Each record takes a record object and at most twice its text bytes; the
    // constant covers the error text.
    const std::size_t records = size / kSmallestRecordBytes;
    Check(t_allocated <= records * (sizeof(CHardware) + 64) + 2 * size + 4096);
    Check(t_largest <= std::max(size, sizeof(CHardware)) + 64);

    Check(loaded.ok == loaded.error.empty());
    if (!IsKnownDataVersion(version)) {
        Check(!loaded.ok);
        return 0;
    }
    if (!loaded.ok)
        return 0;
    Check(loaded.records.size() <= records);

    const std::vector<std::uint8_t> saved = WriteDataFile(loaded.records);
    DataFileReadResult reloaded = ReadDataFile(saved, DATA_VERSION);
    Check(reloaded.ok);
    Check(reloaded.records.size() == loaded.records.size());
    Check(WriteDataFile(reloaded.records) == saved);
    return 0;
}
