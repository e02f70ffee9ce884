/*
 * Brackets the process's use of the SNMP layer: Startup opens it and sets its modes, Cleanup
 * closes the remaining sessions and stops it. In between, sessions enter and leave a map of plain
 * pointers that owns none of them. The mutex guards that map only, so Startup and Cleanup must not
 * run at the same time.
 */
#include "snmp/snmp_manager.h"

#include "snmp/snmp_exception.h"
#include "snmp/snmp_session.h"

SNMPManager g_SNMPManager;

void SNMPManager::Startup()
{
    if (m_started)
        return;
    smiUINT32 translateMode = 0;
    smiUINT32 retransmitMode = 0;
    if (SnmpStartup(&m_majorVersion, &m_minorVersion, &m_level, &translateMode, &retransmitMode)
        != SNMPAPI_SUCCESS)
        SNMP_THROW(int(SnmpGetLastError(0)), "Could not start WinSNMP API");
    // The layer takes exactly these two; entity texts are literal addresses,
    // contexts SNMPv1 communities, and each message is sent once.
    SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V1);
    SnmpSetRetransmitMode(SNMPAPI_OFF);
    // Set last: a start that throws leaves the flag false, and a later call tries again.
    m_started = true;
}

void SNMPManager::Cleanup()
{
    if (!m_started)
        return;
    m_started = false;
    // Takes out one session per round and closes it with the lock released, so a Close that
    // reaches UnregisterSession cannot deadlock on the non-recursive mutex. Starting again from
    // begin() keeps the loop valid when other entries vanish meanwhile.
    for (;;) {
        SNMPSession* session = nullptr;
        {
            std::lock_guard lock(m_lock);
            if (m_sessions.empty())
                break;
            session = m_sessions.begin()->second;
            m_sessions.erase(m_sessions.begin());
        }
        session->Close();
    }
    // After the loop, so that no session is closed on a stopped layer.
    SnmpCleanup();
}

CString SNMPManager::ToString() const
{
    CString text;
    text.Format("WinSNMP API v%u.%u level %u", m_majorVersion, m_minorVersion, m_level);
    smiVENDORINFO vendor{};
    CString part;
    if (SnmpGetVendorInfo(&vendor) == SNMPAPI_SUCCESS) {
        part.Format(" - %s (%u) %s - API %s %s", vendor.vendorName, vendor.vendorEnterprise,
                    vendor.vendorContact, vendor.vendorVersionId, vendor.vendorVersionDate);
    } else {
        part = " - Vendor and API information not available";
    }
    text += part;
    smiUINT32 retransmit = 0;
    smiUINT32 translate = 0;
    // "n/a" stays when the query fails; "?" means the layer answered with a mode not listed here.
    const char* retransmitText = "n/a";
    if (SnmpGetRetransmitMode(&retransmit) == SNMPAPI_SUCCESS)
        retransmitText = retransmit == SNMPAPI_OFF ? "OFF" : retransmit == SNMPAPI_ON ? "ON" : "?";
    const char* translateText = "n/a";
    if (SnmpGetTranslateMode(&translate) == SNMPAPI_SUCCESS) {
        translateText = translate == SNMPAPI_TRANSLATED        ? "T"
                        : translate == SNMPAPI_UNTRANSLATED_V1 ? "UV1"
                        : translate == SNMPAPI_UNTRANSLATED_V2 ? "UV2"
                                                               : "?";
    }
    part.Format(" - (r=%s; t=%s)", retransmitText, translateText);
    return text + part;
}

void SNMPManager::RegisterSession(SNMPSession* session)
{
    std::lock_guard lock(m_lock);
    m_sessions[session->GetHandle()] = session;
}

void SNMPManager::UnregisterSession(SNMPSession* session)
{
    // By the pointer: a session that closed itself no longer has its handle.
    std::lock_guard lock(m_lock);
    // A session that Cleanup has already taken out is simply not found.
    std::erase_if(m_sessions, [session](const auto& entry) { return entry.second == session; });
}
