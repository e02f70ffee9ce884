// Whole-file reads and atomic replaces for the files that other instances
// share: the data file, its pictures, the settings and the registry exports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

struct FileReadResult {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    // The file holds more than the cap: `bytes` has only its first maxBytes.
    bool truncated = false;
    std::string error;
};

// Reads a whole regular file (never a FIFO or device: those are refused), or
// its first `maxBytes` when it holds more.
FileReadResult ReadWholeFile(const std::filesystem::path& path,
                             std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Writes to a temporary file in the same folder, fsyncs it, renames it over
// `path` and fsyncs the folder; keeps the target's mode. On any failure the
// target is untouched, no temporary file is left, and the reason is returned.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error);
// The same, telling which step failed: the new file could not be made
// (Create), or writing, flushing or putting it in place failed (Write).
enum class AtomicWriteStep { Create, Write };
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, AtomicWriteStep& failedStep);

// Writes every byte, retrying short writes and EINTR; false with errno set.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);
