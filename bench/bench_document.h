// A document for a benchmark: a folder of its own for its profile, registry
// and data file, a real clock, a screen that answers nothing, a fixed host.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "floorplan/document.h"
#include "floorplan/startup_settings.h"

// A record text made with one number, as the benchmarks fill their floors.
inline CString BenchText(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

class BenchDocument {
public:
    // A new document, before the view.
    explicit BenchDocument(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
          m_profile(m_folder / "profile.ini"), m_registry(m_folder / "registry")
    {
        std::filesystem::create_directories(m_folder / "registry");
        WriteMissingDefaults(m_profile);
        document = std::make_unique<CTarvelloDoc>(DocumentServices{m_profile, m_registry, m_clock, ui, m_host, {}});
        document->OnNewDocument();
    }
    ~BenchDocument()
    {
        document.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    BenchDocument(const BenchDocument&) = delete;
    BenchDocument& operator=(const BenchDocument&) = delete;

    platform::NullUiServices ui;
    std::unique_ptr<CTarvelloDoc> document;

private:
    class Host final : public HostInfo {
    public:
        CString HostName() const override { return "BENCH"; }
        CString LoginName() const override { return "bench"; }
    };

    std::filesystem::path m_folder;
    platform::ProfileStore m_profile;
    platform::RegistryStore m_registry;
    platform::SystemClock m_clock;
    Host m_host;
};
