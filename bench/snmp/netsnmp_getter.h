// The baseline: one SNMPv1 GET at a time through Net-SNMP's library, on a
// session of its own per getter (the library's thread-safe single-session
// calls). Kept apart so that no header of the library meets ours.
#pragma once

#include <cstdint>
#include <string>

namespace netsnmp_bench {

// Once per process, before any getter: no configuration files, no MIBs.
void Initialize();

class Getter {
public:
    Getter(const std::string& peer, const std::string& community);
    ~Getter();
    Getter(const Getter&) = delete;
    Getter& operator=(const Getter&) = delete;

    bool IsOpen() const { return m_session != nullptr; }
    // GET of the integer at oidText (dotted); false on any failure.
    bool GetInteger(const std::string& oidText, long& value);

private:
    void* m_session = nullptr;
};

} // namespace netsnmp_bench
