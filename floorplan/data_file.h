// The data file: the document's record array in the archive layout that every
// instance sharing the file reads and writes. The reader treats the bytes as
// untrusted: other instances and other computers write them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "floorplan/hardware.h"
#include "platform/file_io.h" // ReadWholeFile and WriteFileAtomically, which its callers use

using RecordArray = std::vector<std::unique_ptr<CHardware>>;

// The versions a reader understands; only DATA_VERSION is written.
bool IsKnownDataVersion(int version);

// The version peek: the 4-byte integer behind the count and the first class
// tag (offset 17, or 21 when the count takes 6 bytes). Empty when the bytes are
// too short to hold it.
std::optional<int> PeekDataVersion(std::span<const std::uint8_t> bytes);

struct DataFileReadResult {
    bool ok = false;
    RecordArray records;
    std::string error; // why the bytes were refused, for the log
};

// Reads every record with the layout of `version`. Fails on an unknown
// version, a damaged or short file, a foreign class tag, or lengths that
// reach past the end.
DataFileReadResult ReadDataFile(std::span<const std::uint8_t> bytes, int version);

// The bytes of version 2008 for the records in array order (no entry null).
// From 65535 records on the count takes 6 bytes and the version moves to
// offset 21.
std::vector<std::uint8_t> WriteDataFile(const RecordArray& records);
