// Programs the code starts, stood in for: PATH pointed at a test's folder,
// and a script there that writes each argument it gets on a line of its own.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class PathOverride {
public:
    explicit PathOverride(const std::filesystem::path& folder);
    ~PathOverride();
    PathOverride(const PathOverride&) = delete;
    PathOverride& operator=(const PathOverride&) = delete;

private:
    std::string m_old;
};

class ArgumentRecorder {
public:
    // Writes `folder`/`name`; `folder` should be first on PATH.
    ArgumentRecorder(const std::filesystem::path& folder, const std::string& name);

    const std::filesystem::path& Program() const { return m_program; }
    // What the last start wrote so far: every argument followed by "\n".
    std::string Arguments() const;

private:
    std::filesystem::path m_program;
    std::filesystem::path m_record;
};

} // namespace testing_support
