/*
 * Reads registry export files and answers lookups in them as the registry of a named computer.
 * RegistryStore::Connect picks the file for a name, and RegistryComputer::FromRegFile brings its
 * text to Windows-1252 and has RegFileParser build a Tree: a section line selects or creates a
 * key, and the value lines below it go into that key. The finished Tree is const and shared, so
 * lookups need no lock. ParsedFiles keeps the results with the file's status, so an unchanged file
 * can be answered without parsing it again.
 */
#include "platform/registry_store.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <mutex>
#include <unordered_map>

#include <sys/stat.h>

#include "platform/file_io.h"
#include "platform/user_folders.h"

namespace platform {

namespace {

// The registry's own limits on key names and depth; past the count limits a
// file is not a machine's registry but an attempt to fill memory.
constexpr std::size_t kMaxKeyNameBytes = 255;
// Counts the parts below the hive, not the hive itself.
constexpr std::size_t kMaxKeyDepth = 512;
// 1048576 keys, the five hives included.
constexpr std::size_t kMaxKeys = std::size_t(1) << 20;
constexpr std::size_t kMaxValues = std::size_t(1) << 20;
constexpr std::size_t kMaxComputerName = 253;

constexpr std::array<std::string_view, 5> kHiveNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
    "HKEY_CURRENT_CONFIG"};

// Windows-1252 bytes 0x80..0x9f as Unicode; the five unassigned bytes map to
// themselves, as the system's conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToCp1252(char32_t code)
{
    // These codes have the same number in both character sets. The rest is searched in the table:
    // 0x20AC stands at index 0 and gives byte 0x80. A character the code page lacks becomes '?'.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return char(code);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == code)
            return char(0x80 + i);
    return '?';
}

// UTF-16LE code units to Windows-1252; a trailing odd byte is dropped.
std::string Utf16ToCp1252(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: AC 20 is 0x20AC and ends as byte 0x80.
        const char32_t unit = char32_t(bytes[i] | (bytes[i + 1] << 8));
        // A surrogate pair is one character that the code page cannot hold, so it gives a single
        // '?'. The two added to i here and the two of the loop step pass all four bytes; the bound
        // on i + 3 keeps the second unit inside the data.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = char32_t(bytes[i + 2] | (bytes[i + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += '?';
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner becomes '?' on its own.
        out += (unit >= 0xD800 && unit <= 0xDFFF) ? '?' : ToCp1252(unit);
    }
    return out;
}

std::string Utf8ToCp1252(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        // The top bits of the first byte tell the length of the sequence. 0 marks a byte that
        // cannot start one, such as 0x80.
        const std::size_t length = lead < 0x80          ? 1
                                   : (lead >> 5) == 0x6 ? 2
                                   : (lead >> 4) == 0xE ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                        : 0;
        if (length == 0 || i + length > bytes.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. E2 82 AC gives 2, then 0x82, then 0x20AC, which becomes byte 0x80.
        char32_t code = length == 1 ? lead : char32_t(lead & (0x7F >> length));
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            valid = valid && (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Only the first byte is given up, so the ones after it are tried again by themselves: E2
        // 41 42 gives ?AB.
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += ToCp1252(code);
        i += length;
    }
    return out;
}

// Case folding of Windows-1252 text: ASCII and the accented letters.
char FoldChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return char(u + 32);
    // In this range the small letter lies 32 above the capital, as 0xE4 above 0xC4. 0xD7 is the
    // multiplication sign and has no other case.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return char(u + 32);
    // These letters have their small form at other distances and need a case each.
    switch (u) {
    case 0x8A: return char(0x9A);
    case 0x8C: return char(0x9C);
    case 0x8E: return char(0x9E);
    case 0x9F: return char(0xFF);
    default: return c;
    }
}

std::string Folded(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = FoldChar(c);
    return out;
}


bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

// 1 to 8 hex digits and nothing else.
std::optional<std::uint32_t> ParseHex32(std::string_view text)
{
    text = TrimBlanks(text);
    // Eight digits fill 32 bits, so the length limit keeps the shift below from pushing digits
    // out. 1f gives 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | std::uint32_t(digit);
    }
    return value;
}

// "aa,bb, cc" with an optional trailing comma.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    text = TrimBlanks(text);
    // An empty text passes straight through, so a value written as hex: is present with no bytes.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view token = TrimBlanks(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(comma + 1));
        if (token.empty() && comma != std::string_view::npos && text.empty())
            break;
        // A gap such as aa,,bb refuses the whole list; leaving it out would shift the bytes behind
        // it.
        if (token.empty() || token.size() > 2)
            return std::nullopt;
        const auto value = ParseHex32(token);
        if (!value)
            return std::nullopt;
        bytes.push_back(std::uint8_t(*value));
    }
    return bytes;
}

// A quoted text starting at text[0] == '"', with the export's two escapes
// \\ and \"; any other backslash stands for itself. Returns the text and the
// position after the closing quote.
std::optional<std::pair<std::string, std::size_t>> ParseQuoted(std::string_view text)
{
    std::string out;
    // Starts after the opening quote. In "a\"b" the escaped quote is added and stepped over
    // together with its backslash, and the closing quote at index 5 gives the text a"b and
    // position 6.
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            return std::pair{std::move(out), i + 1};
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
            out += text[++i];
        else
            out += c;
    }
    // The text ended before a closing quote was found.
    return std::nullopt;
}

} // namespace

// Keys and values are named by their position, since the vectors move their elements when they
// grow. Neither is ever removed, so a position holds for the life of the tree. The two maps serve
// lookup by name, and the vectors hold the order.
struct RegistryComputer::Tree {
    // Cannot be a real position, because AddChild stops at kMaxKeys.
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    struct Value {
        std::string name;
        RegistryValue value;
    };
    struct Key {
        std::string name;
        std::vector<std::uint32_t> children;
        std::vector<Value> values;
    };
    // The first five keys are the hives, in the order of RegistryHive.
    std::vector<Key> keys;
    std::unordered_map<std::string, std::uint32_t> childIndex; // parent + folded name -> key
    std::unordered_map<std::string, std::uint32_t> valueIndex; // key + folded name -> value
    // Counts the values of all keys together, for the kMaxValues limit.
    std::size_t valueCount = 0;

    Tree()
    {
        for (std::string_view hive : kHiveNames)
            keys.push_back(Key{std::string(hive), {}, {}});
    }

    static std::string IndexKey(std::uint32_t owner, std::string_view name)
    {
        // The owner takes a fixed number of bytes in front, so owner and name cannot run into each
        // other and the same name under two keys makes two entries. The text stays in memory, so
        // the byte order of the number does not matter.
        std::string key(reinterpret_cast<const char*>(&owner), sizeof owner);
        key += Folded(name);
        return key;
    }

    std::uint32_t Child(std::uint32_t parent, std::string_view name) const
    {
        auto it = childIndex.find(IndexKey(parent, name));
        return it == childIndex.end() ? kNone : it->second;
    }

    std::uint32_t AddChild(std::uint32_t parent, std::string_view name)
    {
        const std::uint32_t existing = Child(parent, name);
        // At the limit `existing` is kNone for a new name, so one test serves both cases: keys
        // already present are still found when no more can be added.
        if (existing != kNone || keys.size() >= kMaxKeys)
            return existing;
        const auto index = std::uint32_t(keys.size());
        keys.push_back(Key{std::string(name), {}, {}});
        // The parent is looked up by position after push_back, which may have moved all keys; a
        // reference taken earlier would be left dangling.
        keys[parent].children.push_back(index);
        childIndex.emplace(IndexKey(parent, name), index);
        return index;
    }

    // Later lines of the file override earlier ones, as an import would.
    void SetValue(std::uint32_t key, std::string name, RegistryValue value)
    {
        // The position stored is the one the value takes when it is appended below. When the name
        // is already there the new position is dropped and `it` leads to the old value, which
        // keeps its place and the first spelling of its name.
        auto [it, added] = valueIndex.emplace(IndexKey(key, name), std::uint32_t(keys[key].values.size()));
        if (!added) {
            keys[key].values[it->second].value = std::move(value);
            return;
        }
        if (valueCount >= kMaxValues) {
            // The map entry made above has to go again, or a lookup would use a position past the
            // end of the values. Replacing an existing value has already returned, so it still
            // works at the limit.
            valueIndex.erase(it);
            return;
        }
        ++valueCount;
        keys[key].values.push_back(Value{std::move(name), std::move(value)});
    }

    std::uint32_t Find(RegistryHive hive, std::string_view path) const
    {
        // The number of a hive is the position of its key, which is why the constructor adds the
        // hives first.
        std::uint32_t key = std::uint32_t(hive);
        while (key != kNone && !path.empty()) {
            const std::size_t slash = path.find('\\');
            const std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            // Empty parts from a leading, doubled or trailing backslash are passed over, and an
            // empty path gives the hive itself.
            if (!part.empty())
                key = Child(key, part);
        }
        return key;
    }

    void SortChildren()
    {
        // The case chosen affects the order, because '_' lies between the capitals and the small
        // letters: with capitals AB comes before A_, with small letters a_ would come before ab.
        auto upper = [](std::string_view name) {
            std::string out(name);
            for (char& c : out)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 32);
            return out;
        };
        for (Key& key : keys) {
            std::vector<std::pair<std::string, std::uint32_t>> named;
            named.reserve(key.children.size());
            for (std::uint32_t child : key.children)
                named.emplace_back(upper(keys[child].name), child);
            // Only the lists of children are put in order. The keys keep their positions, so
            // childIndex and valueIndex stay right.
            std::sort(named.begin(), named.end());
            for (std::size_t i = 0; i < named.size(); ++i)
                key.children[i] = named[i].second;
        }
    }
};

namespace {

using Tree = RegistryComputer::Tree;

// Reads the export line by line. `unicode` is set by the version 5 header:
// its hex(1), hex(2) and hex(7) data are UTF-16LE.
class RegFileParser {
public:
    RegFileParser(std::string_view text, Tree& tree) : m_text(text), m_tree(tree) {}

    bool Parse()
    {
        std::string_view header;
        // Blank lines before the header are passed over. In a file of nothing but blank lines the
        // header stays empty and is refused below.
        while (!AtEnd() && (header = TrimBlanks(NextLine())).empty()) {
        }
        if (AsciiEqualNoCase(header, "Windows Registry Editor Version 5.00"))
            m_unicode = true;
        else if (!AsciiEqualNoCase(header, "REGEDIT4"))
            return false;
        while (!AtEnd()) {
            const std::string_view line = TrimBlanks(NextLine());
            if (line.empty() || line.front() == ';')
                continue;
            // A section line that names no usable key sets m_key to kNone, so that its values do
            // not land in the key before it. Value lines ahead of the first section are passed
            // over in the same way.
            if (line.front() == '[')
                m_key = KeyOfLine(line);
            else if (m_key != Tree::kNone)
                ValueLine(line);
        }
        // AddChild appends in the order of the file, so the sorting waits until all keys are
        // there.
        m_tree.SortChildren();
        return true;
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }

    std::string_view NextLine()
    {
        // On the last line find gives npos, which min turns into the size of the text. m_pos may
        // then stand one past the end; AtEnd allows for that, but substr would throw, so this may
        // be called only while AtEnd is false.
        const std::size_t end = std::min(m_text.find('\n', m_pos), m_text.size());
        std::string_view line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    // The key a section line names, created with every key above it; none for
    // a deletion, an unknown hive or a path beyond the registry's limits, so
    // that the section's values are skipped.
    std::uint32_t KeyOfLine(std::string_view line)
    {
        // The last bracket closes the line, so a key name may itself contain one.
        const std::size_t close = line.rfind(']');
        if (close == std::string_view::npos)
            return Tree::kNone;
        std::string_view path = line.substr(1, close - 1);
        if (!path.empty() && path.front() == '-')
            return Tree::kNone;
        const std::size_t slash = path.find('\\');
        const std::string_view hiveName = path.substr(0, slash);
        auto hive = std::find_if(kHiveNames.begin(), kHiveNames.end(),
                                 [&](std::string_view name) { return AsciiEqualNoCase(name, hiveName); });
        if (hive == kHiveNames.end())
            return Tree::kNone;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // The parts are collected and checked before the first key is created, so a path refused
        // for its length or depth leaves no half-built branch behind.
        std::vector<std::string_view> parts;
        while (!path.empty()) {
            const std::size_t next = path.find('\\');
            const std::string_view part = path.substr(0, next);
            path = next == std::string_view::npos ? std::string_view() : path.substr(next + 1);
            if (part.empty())
                continue;
            if (part.size() > kMaxKeyNameBytes || parts.size() >= kMaxKeyDepth)
                return Tree::kNone;
            parts.push_back(part);
        }
        // For HKEY_LOCAL_MACHINE\Software\X this starts at 2 and then goes down through Software
        // to X, creating what is not there yet.
        auto key = std::uint32_t(hive - kHiveNames.begin());
        for (std::string_view part : parts)
            if ((key = m_tree.AddChild(key, part)) == Tree::kNone)
                return Tree::kNone;
        return key;
    }

    void ValueLine(std::string_view line)
    {
        std::string name;
        std::size_t pos = 0;
        // @ stands for the default value of the key, which is kept under an empty name.
        if (line.front() == '@') {
            pos = 1;
        } else if (line.front() == '"') {
            auto quoted = ParseQuoted(line);
            if (!quoted)
                return;
            name = std::move(quoted->first);
            pos = quoted->second;
        } else {
            return;
        }
        std::string_view rest = TrimBlanks(line.substr(pos));
        if (rest.empty() || rest.front() != '=')
            return;
        rest = TrimBlanks(rest.substr(1));
        // Owns the joined text that `rest` points to afterwards, so it has to last until ParseData
        // is done.
        std::string continued;
        // Only hex data runs over several lines; the other forms are read from this line alone.
        if (StartsWithNoCase(rest, "hex") && !rest.empty() && rest.back() == '\\') {
            continued = JoinContinuation(rest);
            rest = continued;
        }
        if (auto value = ParseData(rest))
            m_tree.SetValue(m_key, std::move(name), std::move(*value));
    }

    // Hex data goes on over the following lines while a line ends in "\".
    std::string JoinContinuation(std::string_view first)
    {
        std::string joined(first.substr(0, first.size() - 1));
        while (!AtEnd()) {
            const std::string_view next = TrimBlanks(NextLine());
            const bool more = !next.empty() && next.back() == '\\';
            joined += more ? next.substr(0, next.size() - 1) : next;
            if (!more)
                break;
        }
        return joined;
    }

    std::optional<RegistryValue> ParseData(std::string_view data) const
    {
        RegistryValue value;
        if (!data.empty() && data.front() == '"') {
            auto quoted = ParseQuoted(data);
            if (!quoted)
                return std::nullopt;
            value.type = RegistryValueType::String;
            value.data.assign(quoted->first.begin(), quoted->first.end());
            // The terminating zero is part of the data, so "abc" takes four bytes. ReadString
            // counts it when it compares with the caller's buffer.
            value.data.push_back(0);
            return value;
        }
        if (StartsWithNoCase(data, "dword:")) {
            const auto number = ParseHex32(data.substr(6));
            if (!number)
                return std::nullopt;
            value.type = RegistryValueType::Dword;
            // Stores the lowest byte first: dword:00000102 becomes 02 01 00 00.
            for (int shift = 0; shift < 32; shift += 8)
                value.data.push_back(std::uint8_t(*number >> shift));
            return value;
        }
        if (!StartsWithNoCase(data, "hex"))
            return std::nullopt;
        data.remove_prefix(3);
        // Plain hex: data is binary; a type number in parentheses replaces this below.
        value.type = RegistryValueType::Binary;
        if (!data.empty() && data.front() == '(') {
            const std::size_t close = data.find(')');
            if (close == std::string_view::npos)
                return std::nullopt;
            // The type number is hexadecimal, so hex(b) is type 11.
            const auto type = ParseHex32(data.substr(1, close - 1));
            if (!type)
                return std::nullopt;
            value.type = RegistryValueType(*type);
            data.remove_prefix(close + 1);
        }
        if (data.empty() || data.front() != ':')
            return std::nullopt;
        auto bytes = ParseHexBytes(data.substr(1));
        if (!bytes)
            return std::nullopt;
        const bool text = value.type == RegistryValueType::String ||
                          value.type == RegistryValueType::ExpandString ||
                          value.type == RegistryValueType::MultiString;
        // The pairs 41 00 00 00 become 41 00, so text from hex data has the same one-byte form and
        // single zero as quoted text. Without the version 5 header the bytes are stored as they
        // are.
        if (text && m_unicode) {
            const std::string converted = Utf16ToCp1252(*bytes);
            value.data.assign(converted.begin(), converted.end());
        } else {
            value.data = std::move(*bytes);
        }
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    Tree& m_tree;
    bool m_unicode = false;
    std::uint32_t m_key = Tree::kNone;
};

} // namespace

RegistryComputer::RegistryComputer(std::shared_ptr<const Tree> tree) : m_tree(std::move(tree)) {}

std::optional<RegistryComputer> RegistryComputer::FromRegFile(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // The byte order mark chooses the conversion and is cut off, since the header would not match
    // with it in front. Bytes without a mark are taken as Windows-1252 text already.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        text = Utf16ToCp1252(bytes.subspan(2));
    else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        text = Utf8ToCp1252(bytes.subspan(3));
    else
        text.assign(bytes.begin(), bytes.end());
    auto tree = std::make_shared<Tree>();
    // The parser keeps only a view of `text` and a reference to the tree, and both outlive it. The
    // names go into the tree as strings of their own, so `text` can be dropped afterwards.
    if (!RegFileParser(text, *tree).Parse())
        return std::nullopt;
    return RegistryComputer(std::move(tree));
}

std::optional<RegistryValue> RegistryComputer::ReadValue(RegistryHive hive, std::string_view keyPath,
                                                         std::string_view valueName) const
{
    const std::uint32_t key = m_tree->Find(hive, keyPath);
    if (key == Tree::kNone)
        return std::nullopt;
    auto it = m_tree->valueIndex.find(Tree::IndexKey(key, valueName));
    if (it == m_tree->valueIndex.end())
        return std::nullopt;
    // The stored position counts within this key's own values, not across the tree.
    return m_tree->keys[key].values[it->second].value;
}

std::optional<CString> RegistryComputer::ReadString(RegistryHive hive, std::string_view keyPath,
                                                    std::string_view valueName,
                                                    std::size_t bufferBytes) const
{
    const auto value = ReadValue(hive, keyPath, valueName);
    // The whole data must fit, the terminator included: "abc" needs a bufferBytes of at least 4. A
    // value that is too long gives nothing, not a shortened text.
    if (!value || value->data.size() > bufferBytes)
        return std::nullopt;
    const auto& data = value->data;
    // The text ends at the first zero byte, or with the data if there is none, so a list of
    // several strings gives its first one.
    const auto end = std::find(data.begin(), data.end(), std::uint8_t(0));
    return CString(std::string(data.begin(), end));
}

bool RegistryComputer::HasKey(RegistryHive hive, std::string_view keyPath) const
{
    return m_tree->Find(hive, keyPath) != Tree::kNone;
}

std::optional<std::vector<CString>> RegistryComputer::EnumerateSubkeys(RegistryHive hive,
                                                                       std::string_view keyPath) const
{
    // A key that does not exist gives nullopt, while a key without subkeys gives an empty list.
    // The names come in the order SortChildren left.
    const std::uint32_t key = m_tree->Find(hive, keyPath);
    if (key == Tree::kNone)
        return std::nullopt;
    std::vector<CString> names;
    for (std::uint32_t child : m_tree->keys[key].children)
        names.emplace_back(m_tree->keys[child].name);
    return names;
}

int RegistryComputer::MajorVersion() const
{
    const auto version = ReadString(RegistryHive::LocalMachine,
                                    "Software\\Microsoft\\Windows NT\\CurrentVersion", "CurrentVersion");
    // 0 stands for a version that could not be read.
    return version ? TextToInt(version->view()) : 0;
}

// The computers' files as last parsed, by path, with the status they had then.
struct RegistryStore::ParsedFiles {
    // What has to be equal for a parsed file to be used again. A file renamed into place shows by
    // its inode, one rewritten in place by its size or time.
    struct Status {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, modifiedNs = 0;
        bool operator==(const Status&) const = default;
    };
    struct Entry {
        Status status;
        std::optional<RegistryComputer> computer; // nullopt: not a registry export
    };

    static std::optional<Status> StatusOf(const std::filesystem::path& file)
    {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0)
            return std::nullopt;
        return Status{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
                      std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    }

    // Guards `entries`, which is the only part that changes after a file has been parsed.
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

// The cache sits behind a pointer, which lets Connect add to it although Connect is const.
RegistryStore::RegistryStore(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_parsed(std::make_shared<ParsedFiles>())
{
}

std::filesystem::path RegistryStore::DefaultFolder()
{
    // An empty variable counts as not set.
    if (const char* dir = std::getenv("TARVELLO_REGISTRY_DIR"); dir && *dir)
        return dir;
    return ProgramDataHome() / "registry";
}

bool RegistryStore::IsValidComputerName(std::string_view computer)
{
    // The characters allowed below include no slash, so a name that passes can only be that of an
    // entry directly in the folder.
    if (computer.empty() || computer.size() > kMaxComputerName || computer.front() == '.' ||
        computer.find("..") != std::string_view::npos)
        return false;
    return std::all_of(computer.begin(), computer.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
}

std::optional<RegistryComputer> RegistryStore::Connect(std::string_view computer) const
{
    if (!IsValidComputerName(computer))
        return std::nullopt;
    const std::string wanted = std::string(computer) + ".reg";
    // Several spellings of one name may lie side by side; the exact one wins,
    // else the first in byte order, so the choice never depends on the
    // order the folder lists them.
    std::optional<std::filesystem::path> chosen;
    std::error_code error;
    // With an error_code these calls do not throw: a folder that is missing or cannot be read ends
    // the loop, and with nothing chosen the result is nullopt.
    for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!AsciiEqualNoCase(name, wanted))
            continue;
        if (name == wanted) {
            chosen = it->path();
            break;
        }
        // Both paths lie in the same folder, so the file name decides. For the name pc1, PC1.reg
        // is taken before Pc1.reg because 'C' is 0x43 and 'c' is 0x63.
        if (!chosen || it->path() < *chosen)
            chosen = it->path();
    }
    if (!chosen)
        return std::nullopt;
    // Taken before the read, so that a change while it is read shows next time.
    const auto status = ParsedFiles::StatusOf(*chosen);
    if (!status)
        return std::nullopt;
    {
        std::lock_guard lock(m_parsed->mutex);
        auto it = m_parsed->entries.find(chosen->string());
        // The stored result may also be nullopt, so a file known not to be an export is refused
        // here without another read.
        if (it != m_parsed->entries.end() && it->second.status == *status)
            return it->second.computer;
    }
    // Parsed outside the lock: a large file must not hold up the checks that
    // connect to other computers meanwhile. The parsed keys never change, so
    // every caller shares them.
    // Only a regular file: a FIFO or a device named like a computer must not
    // block or flood the reader.
    const FileReadResult file = ReadWholeFile(*chosen, kMaxFileBytes);
    // A failed read is not stored, so the next call tries the file again.
    if (!file.ok)
        return std::nullopt;
    std::optional<RegistryComputer> parsed;
    // A file that was cut off is not parsed but is stored as nullopt below, so it is not read
    // again until its status changes.
    if (!file.truncated)
        parsed = RegistryComputer::FromRegFile(file.bytes);
    std::lock_guard lock(m_parsed->mutex);
    // Two threads may have parsed the same file at once, and the later one replaces the entry.
    // Each entry carries the status taken before its own read, so if an older result ends up here,
    // the next comparison fails and the file is read again.
    m_parsed->entries.insert_or_assign(chosen->string(), ParsedFiles::Entry{*status, parsed});
    return parsed;
}

} // namespace platform
