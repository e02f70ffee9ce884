// "Registry" paths and "Who's Logon" lookups against a store of .reg files:
// this computer, a computer reporting Windows 6.1, one reporting 5.1 and one
// reporting 10.0. Paths come from criteria and fields, so each reading rule
// (empty parts, hive names, the remote current user) has its case.
#include <gtest/gtest.h>

#include <fstream>

#include "livestat/registry_probe.h"
#include "support/temp_dir.h"

using platform::RegistryStore;
using testing_support::TempDir;

namespace {

// Key order puts this user before the next one, so a search that takes the first match meets 1001
// first.
constexpr const char* kUser1001 = "S-1-5-21-1004336348-1177238915-682003330-1001";
constexpr const char* kUser1002 = "S-1-5-21-1004336348-1177238915-682003330-1002";

// Becomes MYPC.reg. The current user's values stand under their own hive and HKEY_USERS holds only
// .DEFAULT, so a test can tell whether a path was read as local or by searching the users. A dword
// is stored low byte first: 00414243 is the bytes 43 42 41 00 and reads as "CBA".
const char kThisComputer[] =
    "Windows Registry Editor Version 5.00\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello]\r\n"
    "@=\"default text\"\r\n"
    "\"Site\"=\"main office\"\r\n"
    "\"Letters\"=dword:00414243\r\n"
    "\"Zero\"=dword:00000000\r\n"
    "\"Blob\"=hex:41,42,00,43\r\n"
    "[HKEY_CURRENT_USER\\Software\\Tarvello]\r\n"
    "\"Theme\"=\"dark\"\r\n"
    "[HKEY_CLASSES_ROOT\\.tl]\r\n"
    "@=\"Tarvello.File\"\r\n"
    "[HKEY_USERS\\.DEFAULT\\Software]\r\n"
    "\"Kind\"=\"default user\"\r\n";

// The users of another computer, with keys that must be passed over. "Site" is also under
// .DEFAULT, so "north" proves that key is skipped. The two short keys are 16 and 17 characters
// long and mark the limit from which a key counts as a real user in a current user search.
// "ClassesOnly" stands only under a "_Classes" key, which that search must not use.
std::string Desk17()
{
    const std::string u1 = kUser1001;
    const std::string u2 = kUser1002;
    return "Windows Registry Editor Version 5.00\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n"
           "\"CurrentVersion\"=\"6.1\"\n"
           "[HKEY_USERS\\.DEFAULT\\Volatile Environment]\n"
           "\"USERNAME\"=\"SYSTEM\"\n"
           "[HKEY_USERS\\.DEFAULT\\Software\\Tarvello]\n"
           "\"Site\"=\"default\"\n"
           "[HKEY_USERS\\S-1-5-18\\Volatile Environment]\n"
           "\"USERNAME\"=\"system\"\n"
           "[HKEY_USERS\\S-1-5-21-9-9-9-1\\Software\\Tarvello]\n"
           "\"ShortKeyOnly\"=\"sixteen characters\"\n"
           "[HKEY_USERS\\S-1-5-21-99-9-9-1\\Software\\Tarvello]\n"
           "\"SeventeenOnly\"=\"seventeen\"\n"
           "[HKEY_USERS\\" + u1 + "\\Volatile Environment]\n"
           "\"USERNAME\"=\"jdoe\"\n"
           "[HKEY_USERS\\" + u1 + "\\Software\\Tarvello]\n"
           "\"Site\"=\"north\"\n"
           "[HKEY_USERS\\" + u1 + "_Classes\\Software\\Tarvello]\n"
           "\"ClassesOnly\"=\"classes\"\n"
           "[HKEY_USERS\\" + u2 + "\\Volatile Environment]\n"
           "\"USERNAME\"=\"asmith\"\n"
           "[HKEY_USERS\\" + u2 + "\\Software\\Tarvello]\n"
           "\"Site\"=\"south\"\n"
           "\"Only1002\"=\"south only\"\n";
}

// Before version 6 the user is found beside the "_Classes" key; the volatile
// environment written here must not be used.
std::string OldPc(const char* version)
{
    const std::string u1 = kUser1001;
    std::string text = "Windows Registry Editor Version 5.00\n";
    // With a null version the key is left out. NOVERSION expects the same user as 5.1, so an
    // unknown version follows the older rule.
    if (version)
        text += std::string("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n"
                            "\"CurrentVersion\"=\"") + version + "\"\n";
    return text + "[HKEY_USERS\\" + u1 + "\\Volatile Environment]\n"
                  "\"USERNAME\"=\"not used before 6\"\n"
                  "[HKEY_USERS\\" + u1 + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer]\n"
                  "\"Logon User Name\"=\"olduser\"\n"
                  "[HKEY_USERS\\" + u1 + "_Classes]\n";
}

// The three user keys are 25, 28 and 28 characters long. The expected answer is "kim" with a count
// of 2: the 25-character key is no logged-on user, and the key with an empty name is counted but
// does not supply the first user's name.
const char kWin10[] =
    "Windows Registry Editor Version 5.00\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n"
    "\"CurrentVersion\"=\"10.0\"\n"
    "[HKEY_USERS\\S-1-5-21-1-2-3-1000-00000\\Volatile Environment]\n"
    "\"USERNAME\"=\"twenty-five characters\"\n"
    "[HKEY_USERS\\S-1-5-21-1-2-3-1000-00000000\\Volatile Environment]\n"
    "\"USERNAME\"=\"\"\n"
    "[HKEY_USERS\\S-1-5-21-1-2-3-1000-00000001\\Volatile Environment]\n"
    "\"USERNAME\"=\"kim\"\n";

// A computer that can be reached but has nobody logged on: .DEFAULT has a USERNAME, yet the
// expected count is 0. That must stay distinct from a failed connection.
const char kNobody[] =
    "Windows Registry Editor Version 5.00\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\n"
    "\"CurrentVersion\"=\"6.3\"\n"
    "[HKEY_USERS\\.DEFAULT\\Volatile Environment]\n"
    "\"USERNAME\"=\"SYSTEM\"\n";

class RegistryProbe : public testing::Test {
protected:
    void SetUp() override
    {
        // File names and lookups differ in case on purpose, as with desk-17.REG and \\DESK-17.
        // BROKEN has no export header, so connecting to it fails although the file exists.
        Write("MYPC.reg", kThisComputer);
        Write("desk-17.REG", Desk17());
        Write("OLDPC.reg", OldPc("5.1"));
        Write("NOVERSION.reg", OldPc(nullptr));
        Write("WIN10.reg", kWin10);
        Write("NOBODY.reg", kNobody);
        Write("BROKEN.reg", "not a registry export\n");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test connects.
    void Write(const char* name, std::string_view text) { std::ofstream(dir / name, std::ios::binary) << text; }

    // Must stay above the store, which is built from its path; members are initialised in the
    // order they are declared.
    TempDir dir;
    RegistryStore store{dir.path()};
};

} // namespace

TEST(RegistryPathSplit, Table)
{
    struct Case {
        const char* path;
        bool valid;
        const char* computer;
        const char* hive;
        const char* key;
        const char* value;
    };
    // The last backslash divides the key from the value name, so a trailing one gives an empty
    // name, the key's default value. Two or more leading backslashes announce a computer, one is
    // dropped, and runs inside the path count as one. At least a hive and a value part must
    // follow: "\\PC\HiveOnlyIsAValue" has one part left and is refused. Known hive names come back
    // in capitals.
    const Case cases[] = {
        {"\\\\PC\\HKEY_LOCAL_MACHINE\\A\\B\\Val", true, "\\\\PC", "HKEY_LOCAL_MACHINE", "A\\B", "Val"},
        {"hkey_users\\A\\", true, "", "HKEY_USERS", "A", ""},
        {"HKEY_USERS\\Val", true, "", "HKEY_USERS", "", "Val"},
        {"\\HKEY_USERS\\Val", true, "", "HKEY_USERS", "", "Val"},
        {"\\\\\\PC\\\\H\\\\\\K\\V", true, "\\\\PC", "H", "K", "V"},
        {"H\\Key Name\\Value Name", true, "", "H", "Key Name", "Value Name"},
        {"NoBackslash", false, "", "", "", ""},
        {"", false, "", "", "", ""},
        {"\\\\PC", false, "", "", "", ""},
        {"\\\\PC\\HiveOnlyIsAValue", false, "", "", "", ""},
        {"\\\\", false, "", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto parts = SplitRegistryPath(c.path);
        // The assertion ends the test on a mismatch, so past the check below both the result and
        // the expected parts are valid.
        ASSERT_EQ(parts.has_value(), c.valid) << c.path;
        if (!parts)
            continue;
        EXPECT_EQ(parts->computer, c.computer) << c.path;
        EXPECT_EQ(parts->hive, c.hive) << c.path;
        EXPECT_EQ(parts->keyPath, c.key) << c.path;
        EXPECT_EQ(parts->valueName, c.value) << c.path;
    }
}

TEST_F(RegistryProbe, ReadRegistryValueTable)
{
    struct Case {
        const char* path;
        const char* expected;  // nullptr: the read fails
    };
    // Hives need their full names: "HKLM" fails. Data reads as text up to the first zero byte, so
    // Blob (41 42 00 43) gives "AB" and Zero gives an empty string, which is a successful read and
    // not a failure.
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Site", "main office"},
        {"hkey_local_machine\\software\\tarvello\\SITE", "main office"},
        {"HKLM\\SOFTWARE\\Tarvello\\Site", nullptr},
        {"HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\\\Tarvello\\Site", "main office"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\", "default text"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Letters", "CBA"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Zero", ""},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Blob", "AB"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Missing", nullptr},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Nothing\\Site", nullptr},
        {"HKEY_CURRENT_CONFIG\\Software\\Site", nullptr},
        {"HKEY_CURRENT_USER\\Software\\Tarvello\\Theme", "dark"},
        {"\\\\mypc\\HKEY_CURRENT_USER\\Software\\Tarvello\\Theme", "dark"},
        // Not exactly this computer's name: its users hive is searched, which
        // holds nobody here.
        {"\\\\MYPC\\HKEY_CURRENT_USER\\Software\\Tarvello\\Theme", nullptr},
        {"\\\\MYPC\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Site", "main office"},
        {"HKEY_CLASSES_ROOT\\.tl\\", "Tarvello.File"},
        {"HKEY_USERS\\.DEFAULT\\Software\\Kind", "default user"},
        {"\\\\DESK-17\\HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\CurrentVersion", "6.1"},
        // Another computer's current user: the first real user key holding it.
        {"\\\\desk-17\\HKEY_CURRENT_USER\\Software\\Tarvello\\Site", "north"},
        {"\\\\DESK-17\\HKEY_CURRENT_USER\\Software\\Tarvello\\Only1002", "south only"},
        {"\\\\DESK-17\\HKEY_CURRENT_USER\\Software\\Tarvello\\ClassesOnly", nullptr},
        {"\\\\DESK-17\\HKEY_CURRENT_USER\\Software\\Tarvello\\ShortKeyOnly", nullptr},
        {"\\\\DESK-17\\HKEY_CURRENT_USER\\Software\\Tarvello\\SeventeenOnly", "seventeen"},
        {"\\\\NOSUCH\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Site", nullptr},
        {"\\\\BROKEN\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Site", nullptr},
        {"\\\\..\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Site", nullptr},
        {"\\\\a/b\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Site", nullptr},
        {"Site", nullptr},
        {"\\\\DESK-17", nullptr},
    };
    for (const auto& c : cases) {
        // The host name is given in small letters. "\\mypc" matches it exactly and is local, while
        // "\\MYPC" goes the remote way, although both reach the same file.
        const auto value = ReadRegistryValue(c.path, "mypc", store);
        EXPECT_EQ(value.has_value(), c.expected != nullptr) << c.path;
        // An EXPECT does not stop the loop, so both sides are checked before either is
        // dereferenced.
        if (value && c.expected) {
            EXPECT_EQ(*value, c.expected) << c.path;
        }
    }
}

TEST_F(RegistryProbe, ValuesLongerThanTheQueryBufferFail)
{
    // The buffer holds 256 bytes with the closing zero: 255 characters fit exactly, while 256 need
    // 257 bytes. The longer value must fail and not come back shortened.
    Write("BIG.reg", "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\K]\n\"Fits\"=\"" +
                         std::string(255, 'x') + "\"\n\"TooLong\"=\"" + std::string(256, 'x') + "\"\n");
    EXPECT_EQ(ReadRegistryValue("\\\\BIG\\HKEY_LOCAL_MACHINE\\K\\Fits", "mypc", store), CString(std::string(255, 'x')));
    EXPECT_FALSE(ReadRegistryValue("\\\\BIG\\HKEY_LOCAL_MACHINE\\K\\TooLong", "mypc", store));
}

TEST_F(RegistryProbe, WithoutAHostNameThereIsNoLocalComputer)
{
    // A path without a computer is looked up under the host name, so with an empty one even a
    // value that exists in MYPC.reg cannot be read.
    EXPECT_FALSE(ReadRegistryValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvello\\Site", "", store));
}

TEST_F(RegistryProbe, LogonUsersTable)
{
    struct Case {
        const char* computer;
        bool reachable;
        const char* user;
        int count;
    };
    // The name must begin with two backslashes, so a bare "DESK-17" is not reachable. For
    // \\DESK-17 the count is 2 because the SYSTEM names under .DEFAULT and S-1-5-18 are left out.
    const Case cases[] = {
        {"\\\\DESK-17", true, "jdoe", 2},
        {"\\\\OLDPC", true, "olduser", 1},
        {"\\\\NOVERSION", true, "olduser", 1},
        {"\\\\WIN10", true, "kim", 2},
        {"\\\\NOBODY", true, "", 0},
        {"\\\\NOSUCH", false, "", 0},
        {"\\\\BROKEN", false, "", 0},
        {"DESK-17", false, "", 0},
        {"\\\\", false, "", 0},
        {"\\\\..", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto users = GetLogonUsers(c.computer, store);
        // An empty result means the computer could not be read; nobody logged on is a result with
        // count 0.
        ASSERT_EQ(users.has_value(), c.reachable) << c.computer;
        if (!users)
            continue;
        EXPECT_EQ(users->firstUser, c.user) << c.computer;
        EXPECT_EQ(users->count, c.count) << c.computer;
    }
}
