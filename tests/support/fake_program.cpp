/*
 * Points the process-wide PATH elsewhere for a scope, and writes an executable shell script whose
 * record of its arguments can be read back.
 */
#include "support/fake_program.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace testing_support {

PathOverride::PathOverride(const std::filesystem::path& folder)
    : m_old(std::getenv("PATH") ? std::getenv("PATH") : "")
{
    // The old value is already copied into m_old, as setenv may invalidate the pointer getenv
    // returned.
    setenv("PATH", folder.c_str(), 1);
}

PathOverride::~PathOverride()
{
    // Nested overrides must end innermost first for the outer values to come back.
    setenv("PATH", m_old.c_str(), 1);
}

ArgumentRecorder::ArgumentRecorder(const std::filesystem::path& folder, const std::string& name)
    : m_program(folder / name), m_record(folder / (name + ".argv"))
{
    // Only shell built-ins: PATH may name nothing but the test's folder.
    std::ofstream(m_program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                             << m_record.string() << "'\n";
    ::chmod(m_program.c_str(), 0755);
}

std::string ArgumentRecorder::Arguments() const
{
    // Before the script's first start there is no record file, and the result is empty.
    std::ifstream in(m_record, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testing_support
