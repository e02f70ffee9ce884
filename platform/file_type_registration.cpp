/*
 * Registers the document type for one user by writing a MIME definition and a desktop entry, then
 * having the MIME database rebuilt. The user's data folder and the system data folders are
 * searched first, and a definition found in one of them ends the call before anything is written.
 * Failures come back in the result's error text.
 */
#include "platform/file_type_registration.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/spawn.h"

namespace platform {

namespace {

constexpr const char* kMimeFile = "tarvello.xml";
constexpr const char* kDesktopFile = "tarvello.desktop";

const char kMimeXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-tarvello-document\">\n"
    "    <comment>Tarvello Document</comment>\n"
    "    <glob pattern=\"*.tl\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

std::vector<std::filesystem::path> SystemDataDirs()
{
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::string dirs = env && *env ? env : "/usr/local/share:/usr/share";
    std::vector<std::filesystem::path> result;
    std::size_t start = 0;
    // Empty parts are skipped: "/a::/b" gives "/a" at 0, nothing at 3 and "/b" at 4. The last part
    // ends at the string's length, 6, so start becomes 7 and the loop stops.
    while (start <= dirs.size()) {
        auto end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        if (end > start)
            result.emplace_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    std::error_code ec;
    // A failure here is not tested by itself: without the folder the file cannot be opened, and
    // the stream check below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the check must come after it to catch a write that
    // fails only then.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// A desktop entry's Exec field: quoted, with the characters it reserves escaped.
std::string QuoteExec(const std::string& program)
{
    std::string quoted = "\"";
    for (char c : program) {
        // A program path /opt/a$b comes out as "/opt/a\$b", with the quotes included.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

FileTypeRegistration RegisterFileTypeForUser(const std::filesystem::path& dataHome,
                                             const std::filesystem::path& program)
{
    FileTypeRegistration result;
    std::vector<std::filesystem::path> places{dataHome};
    for (auto& dir : SystemDataDirs())
        places.push_back(dir);
    std::error_code ec;
    for (const auto& place : places) {
        // Only the MIME file decides; the desktop entry is not looked for. With ec passed, a
        // folder that cannot be examined counts as having no definition instead of throwing.
        if (std::filesystem::exists(place / "mime" / "packages" / kMimeFile, ec)) {
            result.alreadyRegistered = true;
            return result;
        }
    }
    std::string desktop = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tarvello Zozi!\n"
                          "Comment=Tarvello Document\n"
                          "Exec=" + QuoteExec(program.string()) + " %f\n"
                          "Icon=tarvello\n"
                          "MimeType=application/x-tarvello-document;\n"
                          "Categories=Network;Monitor;\n"
                          "Terminal=false\n";
    // The desktop entry is tried only once the MIME file is written, so error describes the first
    // write that failed.
    if (!WriteText(dataHome / "mime" / "packages" / kMimeFile, kMimeXml, result.error) ||
        !WriteText(dataHome / "applications" / kDesktopFile, desktop, result.error)) {
        result.ok = false;
        return result;
    }
    // The tool takes the mime folder, not packages below it. Its outcome is not used, so the
    // result stays ok without it.
    RunAndWait({"update-mime-database", (dataHome / "mime").string()});
    return result;
}

} // namespace platform
