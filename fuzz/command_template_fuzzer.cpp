// An application's command line and the field values it is filled with both
// come from the shared data file and from what devices report: any template
// and any values must build without a crash, no argument may hold a NUL,
// and the words never depend on what the fields hold, only on whether each
// is empty. Input: the template, then the values of the macros in the order
// of kCodes, each part ended by the byte 0x1E.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "floorplan/external_apps.h"
#include "livestat/command_template.h"

namespace {

constexpr std::array<std::string_view, 11> kCodes{"$TLN", "$TLI", "$TLU", "$TLJ", "$TLC", "$TL/",
                                                  "$TL\\", "$TL-", "$TL|", "$TLT", "$TLW"};

CommandArgv Build(const std::vector<CommandWord>& words, const std::array<std::string, 11>& values)
{
    return BuildCommandArgv(words, [&values](std::string_view code) -> std::optional<CString> {
        for (std::size_t i = 0; i < kCodes.size(); ++i)
            if (kCodes[i] == code)
                return CString(values[i]);
        return std::nullopt;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::array<std::string, 12> parts;
    std::size_t part = 0;
    for (char ch : input) {
        if (ch == '\x1E' && part + 1 < parts.size())
            ++part;
        else
            parts[part] += ch;
    }
    std::array<std::string, 11> values;
    std::array<std::string, 11> shapes;
    bool valueHoldsNul = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = parts[i + 1];
        shapes[i] = values[i].empty() ? "" : "x";
        valueHoldsNul |= values[i].find('\0') != std::string::npos;
    }

    const auto words = SplitCommandTemplate(parts[0], IsApplicationMacro);
    const CommandArgv built = Build(words, values);
    for (const std::string& arg : built.argv)
        if (arg.find('\0') != std::string::npos)
            __builtin_trap();
    if (built.refusal == CommandRefusal::None && built.argv.empty())
        __builtin_trap();
    if (valueHoldsNul)
        return 0;
    const CommandArgv shaped = Build(words, shapes);
    if (shaped.refusal != built.refusal || shaped.argv.size() != built.argv.size())
        __builtin_trap();
    // The program word never comes from a value.
    if (!built.argv.empty() && built.argv.front() != shaped.argv.front())
        __builtin_trap();
    (void)ArgvForLog(built.argv);
    return 0;
}
