/*
 * Wraps Net-SNMP's single-session calls so that a caller needs only strings and a long. Initialize
 * sets the process-wide options, a Getter opens its session in the constructor and closes it in
 * the destructor, and GetInteger sends one request and blocks for the answer. A session that did
 * not open stays null, and each get on it then fails.
 */
#include "netsnmp_getter.h"

#include <cstdlib>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace netsnmp_bench {

void Initialize()
{
    // The environment variable and the flags have to be in place before init_snmp, which acts on
    // them.
    setenv("MIBS", "", 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    init_snmp("tarvello-bench");
}

Getter::Getter(const std::string& peer, const std::string& community)
{
    netsnmp_session settings;
    snmp_sess_init(&settings);
    settings.version = SNMP_VERSION_1;
    settings.peername = const_cast<char*>(peer.c_str());
    settings.community = reinterpret_cast<u_char*>(const_cast<char*>(community.c_str()));
    settings.community_len = community.size();
    // In microseconds, so one second; with no retries a lost packet fails the get after that
    // second.
    settings.timeout = 1000000;
    settings.retries = 0;
    m_session = snmp_sess_open(&settings);
}

Getter::~Getter()
{
    if (m_session)
        snmp_sess_close(m_session);
}

bool Getter::GetInteger(const std::string& oidText, long& value)
{
    oid name[MAX_OID_LEN];
    size_t length = MAX_OID_LEN;
    if (!m_session || !read_objid(oidText.c_str(), name, &length))
        return false;
    netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
    snmp_add_null_var(request, name, length);
    netsnmp_pdu* response = nullptr;
    // The library takes over the request here, even when sending fails; the response is ours to
    // free, whatever its error status.
    const int status = snmp_sess_synch_response(m_session, request, &response);
    bool ok = false;
    // The type is checked before the union is read as an integer; on any failure the caller's
    // value stays untouched.
    if (status == STAT_SUCCESS && response && response->errstat == SNMP_ERR_NOERROR
        && response->variables && response->variables->type == ASN_INTEGER) {
        value = *response->variables->val.integer;
        ok = true;
    }
    if (response)
        snmp_free_pdu(response);
    return ok;
}

} // namespace netsnmp_bench
