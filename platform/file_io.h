// Whole-file reads and atomic replaces for the files that other instances
// share: the data file, its pictures, the settings and the registry exports.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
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

// The file `path` names with every symbolic link followed, also when the
// last one names a file that does not exist yet; nullopt with the reason on
// a loop or a link that cannot be read.
std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path, std::string& error);

// Writes to a temporary file in the folder of the file `path` names (links
// followed: a link stays a link), fsyncs it, renames it over that file and
// fsyncs the folder; keeps the target's mode and, where the system allows,
// its owner and group (when it does not, *notice says what was not kept and
// the write still succeeds). On any failure the target is untouched, no
// temporary file is left, and the reason is returned; *failedStep then says
// whether the new file could not be made (Create), or writing, flushing or
// putting it in place failed (Write).
enum class AtomicWriteStep { Create, Write };
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, std::string* notice = nullptr,
                         AtomicWriteStep* failedStep = nullptr);

// Removes the temporary files that saves of `path` (links followed) left
// behind when they were cut short: only names such a save gives, only
// regular files, and only those unchanged for longer than `olderThan`, since
// another instance may be writing one now. Returns how many went.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path, std::chrono::seconds olderThan);

// Writes every byte, retrying short writes and EINTR; false with errno set.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);
