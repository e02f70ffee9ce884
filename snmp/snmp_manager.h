// Starts and stops the SNMP layer once for the process and lists the open
// sessions. Clean-up is explicit, on the program's exit path after every
// SNMP user has stopped; the manager's destructor does nothing.
#pragma once

#include <map>
#include <mutex>

#include "platform/cstring.h"
#include "platform/snmp/snmp_api.h"

class SNMPSession;

class SNMPManager {
public:
    // Throws SNMPException* when the layer cannot start; a second call after
    // a successful one does nothing.
    void Startup();
    // Closes the sessions still open (their owners still free them) and stops
    // the layer; does nothing when not started.
    void Cleanup();
    CString ToString() const;
    bool IsStarted() const { return m_started; }

    void RegisterSession(SNMPSession* session);
    void UnregisterSession(SNMPSession* session);

private:
    bool m_started = false;
    smiUINT32 m_majorVersion = 0;
    smiUINT32 m_minorVersion = 0;
    smiUINT32 m_level = 0;
    std::map<HSNMP_SESSION, SNMPSession*> m_sessions;
    mutable std::mutex m_lock;
};

extern SNMPManager g_SNMPManager;
