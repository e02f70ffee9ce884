// Registry export files come from other machines and from hand edits: these
// tests feed the parser each value form of the export format, both headers and
// encodings, and broken files, and check what a registry read returns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include <fcntl.h>

#include <sys/stat.h>

#include "platform/registry_store.h"
#include "support/temp_dir.h"

using namespace std::string_literals;
using platform::RegistryComputer;
using platform::RegistryHive;
using platform::RegistryStore;
using platform::RegistryValue;
using platform::RegistryValueType;
using testing_support::TempDir;

namespace {

constexpr std::string_view kWinlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr std::string_view kUser1001 = "S-1-5-21-1004336348-1177238915-682003330-1001";

// Copies by the view's length, so zero bytes inside the text are kept when the caller gives the
// length explicitly.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Throws on a fixture that does not parse, which GoogleTest reports as a failure of that test;
// dereferencing the empty result would be undefined. Tests of refused input call FromRegFile
// themselves.
RegistryComputer Parse(std::string_view text)
{
    auto computer = RegistryComputer::FromRegFile(Bytes(text));
    if (!computer)
        throw std::runtime_error("fixture did not parse");
    return *computer;
}

// Truncates and rewrites an existing file in place, so its inode stays the same. The stream closes
// at the end of the statement, and the next Connect sees the full text.
void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// One value for each form the parser knows. AutoAdminLogon stands twice to show which line wins,
// List runs over two lines by its trailing backslash, and Odd has single backslashes where the
// format expects doubled ones. The minus in "Removed"=- and in the last key line asks for
// deletion, so neither may leave anything behind.
const char kVersion5[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; exported from DESK-17\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
    "\"CurrentVersion\"=\"6.1\"\r\n"
    "\"ProductName\"=\"Windows \\\"Pro\\\" in C:\\\\Windows\"\r\n"
    "\"Odd\"=\"C:\\Data\\x\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon]\r\n"
    "@=\"default text\"\r\n"
    "\"DefaultUserName\"=\"jdoe\"\r\n"
    "\"AutoAdminLogon\"=dword:0000002a\r\n"
    "\"Zero\"=dword:00000000\r\n"
    "\"Letters\"=DWORD:00414243\r\n"
    "\"Blob\"=hex:01,02,00,ff\r\n"
    "\"Empty\"=hex:\r\n"
    "\"Path\"=hex(2):25,00,53,00,79,00,73,00,25,00,5c,00,e9,00,ac,20,2d,4e,00,00\r\n"
    "\"List\"=hex(7):61,00,00,00,62,00,\\\r\n"
    "  63,00,00,00,00,00\r\n"
    "\"Big\"=hex(b):01,00,00,00,00,00,00,80\r\n"
    "\"Typed\"=hex(4):2a,00,00,00\r\n"
    "\"Removed\"=-\r\n"
    "\"AutoAdminLogon\"=dword:00000001\r\n"
    "\r\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\r\n"
    "\"Hidden\"=\"x\"\r\n";

// Both layouts the logged-on users are found by: the volatile environment
// (version 6 and later) and the Explorer key beside a "_Classes" key.
const char kUsers[] =
    "Windows Registry Editor Version 5.00\n"
    "[HKEY_USERS\\.DEFAULT\\Volatile Environment]\n"
    "\"USERNAME\"=\"SYSTEM\"\n"
    "[HKEY_USERS\\S-1-5-18]\n"
    "[HKEY_USERS\\S-1-5-21-1004336348-1177238915-682003330-1001\\Volatile Environment]\n"
    "\"USERNAME\"=\"jdoe\"\n"
    "[HKEY_USERS\\S-1-5-21-1004336348-1177238915-682003330-1001_Classes]\n"
    "[HKEY_USERS\\S-1-5-21-1004336348-1177238915-682003330-1001\\Software\\Microsoft\\Windows\\"
    "CurrentVersion\\Explorer]\n"
    "\"Logon User Name\"=\"jdoe\"\n"
    "[HKEY_USERS\\s-1-5-21-1004336348-1177238915-682003330-1000\\Volatile Environment]\n"
    "\"USERNAME\"=\"admin\"\n";

} // namespace

TEST(RegFile, EveryValueFormOfVersion5)
{
    const RegistryComputer pc = Parse(kVersion5);
    struct Case {
        const char* name;
        RegistryValueType type;
        std::vector<std::uint8_t> data;
    };
    // Text data includes its closing zero: "default text" is 12 characters and 13 bytes. The
    // expected lengths are written out because these literals contain zeros. Numbers are stored
    // low byte first, so 00414243 becomes 43 42 41 00. In Path, the units 00e9, 20ac and 4e2d
    // become e9, 80 and "?".
    const Case cases[] = {
        {"", RegistryValueType::String, Bytes(std::string_view("default text\0", 13))},
        {"DefaultUserName", RegistryValueType::String, Bytes(std::string_view("jdoe\0", 5))},
        {"AutoAdminLogon", RegistryValueType::Dword, {1, 0, 0, 0}}, // the later line wins
        {"Letters", RegistryValueType::Dword, {0x43, 0x42, 0x41, 0x00}},
        {"Blob", RegistryValueType::Binary, {1, 2, 0, 0xff}},
        {"Empty", RegistryValueType::Binary, {}},
        // UTF-16 text comes back as Windows-1252; what that cannot hold is "?".
        {"Path", RegistryValueType::ExpandString, Bytes(std::string_view("%Sys%\\\xe9\x80?\0", 10))},
        {"List", RegistryValueType::MultiString, Bytes(std::string_view("a\0bc\0\0", 6))},
        {"Big", RegistryValueType::Qword, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {"Typed", RegistryValueType::Dword, {0x2a, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto value = pc.ReadValue(RegistryHive::LocalMachine, kWinlogon, c.name);
        // Stops the test here, since the lines below dereference the value.
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->type, c.type) << c.name;
        EXPECT_EQ(value->data, c.data) << c.name;
    }
    // A deletion line stores no value, and a deleted key must not come into being through the
    // value line that follows it.
    EXPECT_FALSE(pc.ReadValue(RegistryHive::LocalMachine, kWinlogon, "Removed"));
    EXPECT_FALSE(pc.HasKey(RegistryHive::LocalMachine, "SOFTWARE\\Gone"));

    const std::string_view versionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    // Inside quotes, a backslash before a quote or another backslash is removed, so the file's
    // C:\\Windows reads as C:\Windows.
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine, versionKey, "ProductName"),
              CString("Windows \"Pro\" in C:\\Windows"));
    // A backslash that escapes nothing stands for itself.
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine, versionKey, "Odd"), CString("C:\\Data\\x"));
    EXPECT_EQ(pc.MajorVersion(), 6);
}

TEST(RegFile, ReadStringTakesTheDataAsTextUpToItsFirstZero)
{
    const RegistryComputer pc = Parse(kVersion5);
    // The type plays no part in this: the dword 1 is the bytes 01 00 00 00 and reads as one
    // character, Zero begins with a zero and reads as empty, and List gives only its first string.
    const std::pair<const char*, const char*> cases[] = {
        {"DefaultUserName", "jdoe"}, {"", "default text"}, {"AutoAdminLogon", "\x01"},
        {"Zero", ""},                {"Letters", "CBA"},  {"Blob", "\x01\x02"},
        {"Empty", ""},               {"List", "a"},       {"Path", "%Sys%\\\xe9\x80?"},
    };
    for (auto [name, text] : cases)
        EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine, kWinlogon, name), CString(text)) << name;
    // A missing value or key gives no result at all, unlike Zero and Empty above, which give an
    // empty string.
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine, kWinlogon, "Missing"), std::nullopt);
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine, "SOFTWARE\\Missing", "DefaultUserName"),
              std::nullopt);
}

TEST(RegFile, ValuesMustFitTheQueryBuffer)
{
    // With the closing zero, the two values take 256 and 257 bytes, one on each side of the
    // default limit.
    const std::string text = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Test]\n\"Fits\"=\"" +
                             std::string(255, 'a') + "\"\n\"TooLong\"=\"" + std::string(256, 'b') +
                             "\"\n";
    const RegistryComputer pc = Parse(text);
    EXPECT_EQ(pc.ReadString(RegistryHive::CurrentUser, "Software\\Test", "Fits"),
              CString(std::string(255, 'a')));
    EXPECT_EQ(pc.ReadString(RegistryHive::CurrentUser, "Software\\Test", "TooLong"), std::nullopt);
    // The optional last argument is the buffer size in bytes with the closing zero counted, so 257
    // is just enough for 256 characters.
    EXPECT_EQ(pc.ReadString(RegistryHive::CurrentUser, "Software\\Test", "TooLong", 257),
              CString(std::string(256, 'b')));
    // The limit belongs to ReadString; ReadValue returns the full data whatever its size.
    EXPECT_EQ(pc.ReadValue(RegistryHive::CurrentUser, "Software\\Test", "TooLong").value().data.size(), 257u);
}

TEST(RegFile, KeyAndValueNamesCompareWithoutRegardToCase)
{
    const RegistryComputer pc = Parse(kVersion5);
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine,
                            "software\\MICROSOFT\\windows nt\\currentversion\\WINLOGON",
                            "defaultusername"),
              CString("jdoe"));
    // Empty parts between backslashes are skipped.
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine,
                            "\\SOFTWARE\\\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\",
                            "DefaultUserName"),
              CString("jdoe"));
    // Another hive is another tree.
    EXPECT_FALSE(pc.HasKey(RegistryHive::CurrentUser, kWinlogon));
    // The empty path is the hive's root.
    EXPECT_TRUE(pc.HasKey(RegistryHive::LocalMachine, ""));
    // This key exists only as a parent of the keys in the file. It has no values, so reading its
    // default gives nothing.
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine, "SOFTWARE\\Microsoft", ""), std::nullopt);

    // Case folding goes beyond ASCII: in Windows-1252, dc and fc are the capital and small u with
    // diaeresis, c9 and e9 the capital and small e with acute.
    const RegistryComputer accented = Parse("REGEDIT4\n[HKEY_USERS\\M\xdcller]\n\"N\xc9\"=\"x\"\n");
    EXPECT_EQ(accented.ReadString(RegistryHive::Users, "m\xfcller", "n\xe9"), CString("x"));
}

TEST(RegFile, SubkeysEnumerateInOrderWithImpliedParents)
{
    const RegistryComputer pc = Parse(kUsers);
    const auto users = pc.EnumerateSubkeys(RegistryHive::Users, "");
    ASSERT_TRUE(users);
    // The order ignores case, while each name keeps the spelling of the file. The key with a small
    // "s" is written last but sorts before 1001; in plain byte order it would come after every key
    // with a capital "S". S-1-5-21-...-1001 itself appears only as part of longer paths, yet it is
    // listed.
    EXPECT_EQ(*users, (std::vector<CString>{".DEFAULT", "S-1-5-18",
                                            "s-1-5-21-1004336348-1177238915-682003330-1000",
                                            "S-1-5-21-1004336348-1177238915-682003330-1001",
                                            "S-1-5-21-1004336348-1177238915-682003330-1001_Classes"}));
    // A key without subkeys gives an empty list and a missing key gives no list, so callers can
    // tell the two apart.
    EXPECT_EQ(pc.EnumerateSubkeys(RegistryHive::Users, "S-1-5-18"), std::vector<CString>{});
    EXPECT_EQ(pc.EnumerateSubkeys(RegistryHive::Users, "S-1-5-19"), std::nullopt);
    // Only direct children are listed: Software is there because of the Explorer key far below it,
    // and nothing deeper shows. The result is sorted, although the file has Volatile Environment
    // first.
    EXPECT_EQ(pc.EnumerateSubkeys(RegistryHive::Users, kUser1001),
              (std::vector<CString>{"Software", "Volatile Environment"}));

    EXPECT_EQ(pc.ReadString(RegistryHive::Users, std::string(kUser1001) + "\\Volatile Environment",
                            "USERNAME"),
              CString("jdoe"));
    EXPECT_EQ(pc.ReadString(RegistryHive::Users,
                            std::string(kUser1001) +
                                "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer",
                            "Logon User Name"),
              CString("jdoe"));
    // The file spells this key with a small "s" and the lookup uses a capital one, so both the key
    // path and the value name must fold case.
    EXPECT_EQ(pc.ReadString(RegistryHive::Users,
                            "S-1-5-21-1004336348-1177238915-682003330-1000\\volatile environment",
                            "username"),
              CString("admin"));
}

TEST(RegFile, MajorVersionIsTheNumberThatBeginsCurrentVersion)
{
    // The leading digits are read as a number, so "10.0" gives 10 and not 1. Text that begins with
    // no digit and a missing value both give 0.
    const std::pair<const char*, int> cases[] = {
        {"\"CurrentVersion\"=\"6.1\"", 6},  {"\"CurrentVersion\"=\"10.0\"", 10},
        {"\"CurrentVersion\"=\"5.1\"", 5},  {"\"CurrentVersion\"=\"x\"", 0},
        {"\"Other\"=\"6.1\"", 0},
    };
    for (auto [line, major] : cases) {
        const std::string text = std::string("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\"
                                             "Windows NT\\CurrentVersion]\n") + line + "\n";
        EXPECT_EQ(Parse(text).MajorVersion(), major) << line;
    }
    // A file with a header and no keys is valid, and its version is 0, just as when the value is
    // missing.
    EXPECT_EQ(Parse("REGEDIT4\n").MajorVersion(), 0);
}

TEST(RegFile, HeadersAndEncodings)
{
    // Version 4 files hold 8-bit text in their hex(2) data.
    const RegistryComputer v4 = Parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\Environment]\n"
                                      "\"TEMP\"=hex(2):25,54,45,4d,50,25,00\n");
    // The seven bytes are taken one by one as characters. Read as UTF-16, as in version 5 files,
    // they would be paired into other characters with one byte left over.
    EXPECT_EQ(v4.ReadValue(RegistryHive::CurrentUser, "Environment", "TEMP").value().data,
              Bytes(std::string_view("%TEMP%\0", 7)));

    // A file exported on Windows: UTF-16LE with a byte-order mark.
    const std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon]\r\n"
        u"\"DefaultUserName\"=\"Jos\u00e9 \u20ac \u4e2d\"\r\n";
    // FF FE is the byte-order mark for low byte first, so each unit below is written in that
    // order: 20ac becomes ac 20.
    std::vector<std::uint8_t> utf16{0xFF, 0xFE};
    for (char16_t unit : text) {
        utf16.push_back(std::uint8_t(unit & 0xff));
        utf16.push_back(std::uint8_t(unit >> 8));
    }
    const auto exported = RegistryComputer::FromRegFile(utf16);
    ASSERT_TRUE(exported);
    // The euro sign has a place in Windows-1252, at 80; the Chinese character has none and becomes
    // "?".
    EXPECT_EQ(exported->ReadString(RegistryHive::LocalMachine, kWinlogon, "DefaultUserName"),
              CString("Jos\xe9 \x80 ?"));

    const RegistryComputer utf8 = Parse("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n"
                                        "[HKEY_CLASSES_ROOT\\.tl]\n@=\"Jos\xC3\xA9\xFF\"\n");
    // With a UTF-8 mark, the bytes c3 a9 join into one character, e9 in Windows-1252. The lone ff
    // is not valid UTF-8 and becomes "?" without spoiling the rest of the value.
    EXPECT_EQ(utf8.ReadString(RegistryHive::ClassesRoot, ".tl", ""), CString("Jos\xe9?"));

    // Refused are no text, blank lines only, an unknown header, keys without a header, and a
    // byte-order mark with nothing after it.
    for (const char* refused : {"", "\n\n", "REGEDIT5\n[HKEY_USERS\\x]\n",
                                "[HKEY_USERS\\x]\n\"a\"=\"b\"\n", "\xFF\xFE"}) {
        EXPECT_FALSE(RegistryComputer::FromRegFile(Bytes(refused))) << refused;
    }
}

TEST(RegFile, BrokenLinesAreSkippedAndTheRestIsRead)
{
    // The s suffix is needed: one line holds a zero byte, and a string built from a plain literal
    // would end there and drop every line after it.
    const std::string text =
        "Windows Registry Editor Version 5.00\n"
        "\"Orphan\"=\"before any key\"\n"
        "garbage line\n"
        "\x00\xff\xfe[\x01\n"
        "[HKEY_LOCAL_MACHINE\\Good]\n"
        "\"Ok\"=\"yes\"\n"
        "\"Unterminated\"=\"no end\n"
        "\"BadDword\"=dword:xyz\n"
        "\"LongDword\"=dword:123456789\n"
        "\"BadHex\"=hex:1,zz,3\n"
        "\"Gap\"=hex:01,,02\n"
        "\"BadType\"=hex(q):01\n"
        "\"NoEquals\" \"x\"\n"
        "\"Unknown\"=float:1.0\n"
        "=novalue\n"
        "\"Still\"=dword:7\n"
        "[HKEY_NOWHERE\\Key]\n"
        "\"Lost\"=\"x\"\n"
        "[HKLM\\Good]\n"
        "\"Abbreviated\"=\"x\"\n"
        "[HKEY_LOCAL_MACHINE\\Good\n"
        "\"AfterBrokenLine\"=\"x\"\n"
        "[HKEY_LOCAL_MACHINE\\Good2]\n"
        "\"Cut\"=hex:01,02,\\\n"s;
    const RegistryComputer pc = Parse(text);
    EXPECT_EQ(pc.ReadString(RegistryHive::LocalMachine, "Good", "Ok"), CString("yes"));
    // Fewer than eight digits are accepted for a dword, so 7 gives 07 00 00 00, while the nine
    // digits of LongDword are refused.
    EXPECT_EQ(pc.ReadValue(RegistryHive::LocalMachine, "Good", "Still").value().data,
              (std::vector<std::uint8_t>{7, 0, 0, 0}));
    // Every name is looked up under Good, because the danger is a value landing in the wrong key.
    // After a key line that cannot be used, such as HKEY_NOWHERE, HKLM or the one without its
    // closing bracket, the values that follow must be dropped and not added to the last good key.
    // The empty name stands for the "=novalue" line, which must not become the default value.
    for (const char* name : {"Orphan", "Unterminated", "BadDword", "LongDword", "BadHex", "Gap",
                             "BadType", "NoEquals", "Unknown", "", "Lost", "Abbreviated",
                             "AfterBrokenLine"})
        EXPECT_FALSE(pc.ReadValue(RegistryHive::LocalMachine, "Good", name)) << name;
    // None of the refused key lines has created a key in this hive either.
    EXPECT_EQ(pc.EnumerateSubkeys(RegistryHive::LocalMachine, ""),
              (std::vector<CString>{"Good", "Good2"}));
    // The continuation backslash is the last thing in the file. The bytes before it are kept,
    // whereas the empty place in the middle of Gap makes that value invalid.
    EXPECT_EQ(pc.ReadValue(RegistryHive::LocalMachine, "Good2", "Cut").value().data,
              (std::vector<std::uint8_t>{1, 2}));
}

TEST(RegFile, KeysBeyondTheRegistryLimitsAreSkipped)
{
    // Builds a path 513 keys deep, one more than the 512 levels the registry allows.
    std::string deep = "[HKEY_USERS";
    for (int i = 0; i < 513; ++i)
        deep += "\\k";
    // Names of 256 and 255 characters stand on either side of the limit for a key name. The last
    // key is an ordinary one and shows that reading goes on after the skipped keys.
    const std::string text = "REGEDIT4\n" + deep + "]\n\"v\"=\"x\"\n[HKEY_USERS\\" +
                             std::string(256, 'n') + "]\n[HKEY_USERS\\" + std::string(255, 'm') +
                             "]\n[HKEY_USERS\\after]\n\"v\"=\"y\"\n";
    const RegistryComputer pc = Parse(text);
    // No "k" is listed: a path that is too deep is skipped as a whole and leaves none of its upper
    // keys.
    EXPECT_EQ(pc.EnumerateSubkeys(RegistryHive::Users, ""),
              (std::vector<CString>{"after", CString(std::string(255, 'm'))}));
    EXPECT_EQ(pc.ReadString(RegistryHive::Users, "after", "v"), CString("y"));
}

class RegistryStoreTest : public testing::Test {
protected:
    // The body runs after the members are built, so the store is made before its folder exists,
    // and the folder is needed only at Connect.
    RegistryStoreTest() { std::filesystem::create_directories(folder); }
    // Must come first, since the folder's path is built from it and the store from the folder.
    TempDir dir;
    // One level below the temporary directory, which leaves room for files outside the store.
    std::filesystem::path folder = dir / "registry";
    RegistryStore store{folder};
};

TEST_F(RegistryStoreTest, ConnectFindsTheComputersFileWithoutRegardToCase)
{
    WriteFile(folder / "Desk-17.REG", kVersion5);
    EXPECT_EQ(store.Folder(), folder);
    for (const char* name : {"DESK-17", "desk-17", "Desk-17"}) {
        const auto pc = store.Connect(name);
        ASSERT_TRUE(pc) << name;
        EXPECT_EQ(pc->ReadString(RegistryHive::LocalMachine, kWinlogon, "DefaultUserName"),
                  CString("jdoe"));
    }
    EXPECT_FALSE(store.Connect("DESK-18"));
    // The name is the computer's alone and the extension is added to it, so giving the extension
    // as well finds nothing.
    EXPECT_FALSE(store.Connect("DESK-17.REG"));

    // The file is read at each connection, so an edit shows at the next one.
    WriteFile(folder / "Desk-17.REG", "REGEDIT4\n");
    // The new text has another size, so the earlier parse cannot be used for it.
    EXPECT_FALSE(store.Connect("desk-17").value().HasKey(RegistryHive::LocalMachine, kWinlogon));

    // Two spellings side by side: the exact one, else the first in byte order.
    WriteFile(folder / "pc.reg", "REGEDIT4\n[HKEY_USERS\\lower]\n");
    // This relies on a file system that tells case apart; otherwise the second write would replace
    // the first file.
    WriteFile(folder / "PC.reg", "REGEDIT4\n[HKEY_USERS\\upper]\n");
    EXPECT_TRUE(store.Connect("pc").value().HasKey(RegistryHive::Users, "lower"));
    EXPECT_TRUE(store.Connect("PC").value().HasKey(RegistryHive::Users, "upper"));
    // Neither spelling matches "Pc", and "P" (50 hex) comes before "p" (70 hex), so PC.reg is
    // taken.
    EXPECT_TRUE(store.Connect("Pc").value().HasKey(RegistryHive::Users, "upper"));

    // A folder that does not exist makes the connection fail like a missing file, without an
    // exception.
    EXPECT_TRUE(RegistryStore(dir / "missing").Connect("pc") == std::nullopt);
}

TEST_F(RegistryStoreTest, ConnectRefusesNamesThatAreNotHostNamesOrAddresses)
{
    // Files the refused names would reach if they were made into paths.
    WriteFile(dir / "outside.reg", kVersion5);
    // This is what "." becomes once ".reg" is added. The files below likewise match names in the
    // list, so those names must be refused for their form and not for want of a file.
    WriteFile(folder / "..reg", kVersion5);
    WriteFile(folder / ".hidden.reg", kVersion5);
    WriteFile(folder / "x y.reg", kVersion5);
    WriteFile(folder / "a..b.reg", kVersion5);
    WriteFile(folder / "pc:1.reg", kVersion5);
    for (const char* name : {"", ".", "..", "../outside", "registry/../outside", "a\\b", "\\\\pc",
                             ".hidden", "x y", "a..b", "pc:1", "*", "p?"})
        EXPECT_FALSE(store.Connect(name)) << name;
    // The explicit length keeps the zero and the "x" in the name; passed as a C string it would
    // end at "pc".
    EXPECT_FALSE(store.Connect(std::string_view("pc\0x", 4)));
    // A host name in text form has at most 253 characters; the check at the end of the test
    // accepts exactly that many.
    EXPECT_FALSE(RegistryStore::IsValidComputerName(std::string(254, 'a')));

    // Digits with dots and names with an underscore must pass.
    WriteFile(folder / "10.0.0.1.reg", kVersion5);
    WriteFile(folder / "host_name.example.com.reg", kVersion5);
    EXPECT_TRUE(store.Connect("10.0.0.1"));
    EXPECT_TRUE(store.Connect("HOST_NAME.example.com"));
    EXPECT_TRUE(RegistryStore::IsValidComputerName(std::string(253, 'a')));
}

TEST_F(RegistryStoreTest, OnlyRegularFilesOfBoundedSizeConnect)
{
    std::filesystem::create_directories(folder / "dir.reg");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a store
    // that opened it that way would hang this test.
    ASSERT_EQ(::mkfifo((folder / "fifo.reg").c_str(), 0600), 0);
    WriteFile(folder / "big.reg", "REGEDIT4\n");
    // The file keeps its valid header and grows by zero bytes to one byte over the limit, so its
    // size alone is the reason to refuse it.
    std::filesystem::resize_file(folder / "big.reg", RegistryStore::kMaxFileBytes + 1);
    WriteFile(folder / "broken.reg", "not a registry export\n");
    for (const char* name : {"dir", "fifo", "big", "broken"})
        EXPECT_FALSE(store.Connect(name)) << name;
}

// "Registry" and "Who's Logon" connect at every check: a computer's file is
// parsed once and kept for as long as its status (time, size, inode) stays.
TEST_F(RegistryStoreTest, AParsedFileIsKeptUntilItsStatusChanges)
{
    const auto file = folder / "pc.reg";
    // Connects anew on each call, so each answer shows whether the store read the file again or
    // used what it had.
    auto value = [&] {
        const auto pc = store.Connect("pc");
        return pc ? pc->ReadString(RegistryHive::Users, "k", "v") : std::nullopt;
    };
    WriteFile(file, "REGEDIT4\n[HKEY_USERS\\k]\n\"v\"=\"one\"\n");
    EXPECT_EQ(value(), CString("one"));

    // Rewritten in place to the same size with its time put back: the store
    // has no reason to read it, and answers from what it parsed.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    {
        // Opening for both reading and writing keeps the contents, so the seek can replace a few
        // bytes. The block closes the stream before the times are set; a later flush would move
        // the modification time again.
        std::fstream edit(file, std::ios::in | std::ios::out | std::ios::binary);
        // The file ends in five bytes, one"\n with the newline as the last, and the same number is
        // written over them, so the size does not change.
        edit.seekp(std::streamoff(before.st_size - 5));
        edit << "two\"\n";
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // This cannot put back the inode's change time, so the answer below relies on the store
    // leaving that time out of its comparison.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(value(), CString("one"));

    // A new time, or a new file in its place, is read again.
    const struct timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, 0}};
    // Size and inode are as before, so the modification time, one second later, is the only sign
    // of the edit.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    EXPECT_EQ(value(), CString("two"));
    const auto replacement = folder / "new.tmp";
    // Same length as the text it replaces, and below it gets the same times. Both files exist at
    // once, so their inodes differ, and after the rename that is the only sign of a change.
    WriteFile(replacement, "REGEDIT4\n[HKEY_USERS\\k]\n\"v\"=\"six\"\n");
    const struct timespec same[2] = {later[0], later[1]};
    ASSERT_EQ(::utimensat(AT_FDCWD, replacement.c_str(), same, 0), 0);
    std::filesystem::rename(replacement, file);
    EXPECT_EQ(value(), CString("six"));
    // Removing the file must end the kept answer too: a computer without its file is not
    // reachable, even if it was parsed before.
    std::filesystem::remove(file);
    EXPECT_EQ(value(), std::nullopt) << "no file: the connection fails";
}

// Live Stat workers connect from several threads at once while the file changes.
TEST(RegistryStoreThreads, WorkersShareTheParsedFiles)
{
    TempDir dir;
    const auto file = dir / "pc.reg";
    WriteFile(file, "REGEDIT4\n[HKEY_USERS\\k]\n\"v\"=\"a\"\n");
    const RegistryStore store(dir.path());
    // Workers count failures in an atomic and leave the check to the main thread, after they have
    // ended.
    std::atomic<int> failures = 0;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&] {
            for (int check = 0; check < 300; ++check) {
                const auto pc = store.Connect("pc");
                const auto value = pc ? pc->ReadString(RegistryHive::Users, "k", "v") : std::nullopt;
                // Either text is right at any moment. An empty result or a mixture of the two
                // would mean that a worker saw a half-written file or a parse still being changed.
                if (!value || (*value != "a" && *value != "bb"))
                    ++failures;
            }
        });
    }
    for (int round = 0; round < 50; ++round) {
        // Written beside the file and renamed over it, so a worker finds the old file or the new
        // one, each complete. Writing in place would let it read an empty or partial file and
        // count a failure. The two texts differ in length, so each round changes the size as well.
        const auto next = dir / "next.tmp";
        WriteFile(next, round % 2 ? "REGEDIT4\n[HKEY_USERS\\k]\n\"v\"=\"a\"\n"
                                  : "REGEDIT4\n[HKEY_USERS\\k]\n\"v\"=\"bb\"\n");
        std::filesystem::rename(next, file);
    }
    // The workers use the store and the counter by reference, so they must end before the result
    // is read and before those objects go away.
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(failures, 0);
}

TEST(RegistryStoreDefaultFolder, FollowsTheEnvironment)
{
    const char* names[] = {"TARVELLO_REGISTRY_DIR", "XDG_DATA_HOME", "HOME"};
    // An optional keeps an unset variable apart from an empty one. The text is copied because the
    // pointer from getenv may not survive the setenv calls below.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
        saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);

    ::setenv("HOME", "/home/jdoe", 1);
    ::unsetenv("TARVELLO_REGISTRY_DIR");
    ::unsetenv("XDG_DATA_HOME");
    // With neither of the other variables set, the folder is built from the home directory.
    EXPECT_EQ(RegistryStore::DefaultFolder(), "/home/jdoe/.local/share/Tarvello Zozi!/registry");
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // The data directory takes precedence over HOME, which is still set.
    EXPECT_EQ(RegistryStore::DefaultFolder(), "/xdg/data/Tarvello Zozi!/registry");
    ::setenv("TARVELLO_REGISTRY_DIR", "/srv/registry", 1);
    // The program's own variable wins over both and is used as it is, with no subfolder added.
    EXPECT_EQ(RegistryStore::DefaultFolder(), "/srv/registry");

    // Restores the environment for tests that run later in this process. The checks above are
    // EXPECTs, so a mismatch does not skip this loop.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (saved[i])
            ::setenv(names[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}
