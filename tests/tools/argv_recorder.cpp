// Stands in for an external application: writes the argv it was started
// with, every element followed by a NUL byte, to ARGV_RECORDER_DIR/<pid>.argv.
// The file appears whole (written aside, then renamed).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
    const char* dir = std::getenv("ARGV_RECORDER_DIR");
    if (!dir)
        return 2;
    const std::string base = std::string(dir) + "/" + std::to_string(getpid());
    const std::string aside = base + ".part";
    std::FILE* out = std::fopen(aside.c_str(), "wb");
    if (!out)
        return 3;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        std::fwrite(arg.data(), 1, arg.size() + 1, out);
    }
    if (std::fclose(out) != 0)
        return 4;
    return std::rename(aside.c_str(), (base + ".argv").c_str()) == 0 ? 0 : 5;
}
