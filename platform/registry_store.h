// The registries of this and other computers, stood in for by one registry
// export file (.reg) per computer in one folder. The files come from outside
// (copied from other machines, edited by hand), so the parser takes any bytes
// and keeps within fixed bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/cstring.h"

namespace platform {

enum class RegistryHive { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// The value types of the export format: "text" is String, dword: is Dword,
// hex: is Binary, hex(n): is type n.
enum class RegistryValueType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    MultiString = 7,
    Qword = 11,
};

struct RegistryValue {
    RegistryValueType type = RegistryValueType::None;
    // As an 8-bit query returns it: text in Windows-1252 with its terminating
    // zero (a multi-string's list ends in two), a DWORD as 4 little-endian bytes.
    std::vector<std::uint8_t> data;
};

// One connected computer's registry (a parsed .reg file). Copies share the
// parsed keys, which never change after parsing.
class RegistryComputer {
public:
    // The buffer every registry read of the system offers.
    static constexpr std::size_t kQueryBufferBytes = 256;

    // Parses an export: UTF-16LE with its byte-order mark, UTF-8 with one, or
    // 8-bit text. Fails without one of the two header lines; lines it cannot
    // read after the header are skipped.
    static std::optional<RegistryComputer> FromRegFile(std::span<const std::uint8_t> bytes);

    // Key paths are relative to the hive ("" is the hive itself); empty parts
    // between backslashes are skipped. Key and value names compare without
    // regard to case; "" names a key's default value.
    std::optional<RegistryValue> ReadValue(RegistryHive hive, std::string_view keyPath,
                                           std::string_view valueName) const;
    // The value's data, whatever its type, as text up to its first zero byte,
    // as a query with a buffer of `bufferBytes` sees it: a value whose data
    // does not fit fails.
    std::optional<CString> ReadString(RegistryHive hive, std::string_view keyPath,
                                      std::string_view valueName,
                                      std::size_t bufferBytes = kQueryBufferBytes) const;
    bool HasKey(RegistryHive hive, std::string_view keyPath) const;
    // The names of the key's direct subkeys in enumeration order (sorted
    // without regard to case); nullopt when the key does not exist.
    std::optional<std::vector<CString>> EnumerateSubkeys(RegistryHive hive,
                                                         std::string_view keyPath) const;
    // The Windows major version the computer reports: the integer that begins
    // "CurrentVersion" of HKEY_LOCAL_MACHINE's key
    // Software\Microsoft\Windows NT\CurrentVersion (6 for "6.1"); 0 when it
    // cannot be read.
    int MajorVersion() const;

    // The parsed keys, shared by copies; defined with the parser.
    struct Tree;

private:
    explicit RegistryComputer(std::shared_ptr<const Tree> tree);
    std::shared_ptr<const Tree> m_tree;
};

class RegistryStore {
public:
    // Files larger than this are refused rather than parsed.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit RegistryStore(std::filesystem::path folder);
    // $TARVELLO_REGISTRY_DIR, else ${XDG_DATA_HOME:-$HOME/.local/share}/Tarvello Zozi!/registry
    static std::filesystem::path DefaultFolder();
    const std::filesystem::path& Folder() const { return m_folder; }

    // True for a host name (letters, digits, "-", "_" and ".", at most 253
    // characters, no "..") or a dotted address: the names that may become a
    // file name in the folder.
    static bool IsValidComputerName(std::string_view computer);

    // The computer's file COMPUTER.reg, its name matched without regard to
    // case. A name that is not valid, no file, or a file that is not a
    // registry export: nullopt, the failed connection.
    // A file is parsed once and kept while its status (time, size, inode)
    // stays the same; copies of a store and the threads that use it share
    // what was parsed.
    std::optional<RegistryComputer> Connect(std::string_view computer) const;

private:
    struct ParsedFiles;
    std::filesystem::path m_folder;
    std::shared_ptr<ParsedFiles> m_parsed;
};

} // namespace platform
