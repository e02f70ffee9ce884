/*
 * Builds the client's error texts and throws them. The constructor fixes the location text once,
 * while GetText and GetFullText put the rest together on demand, the latter by following the chain
 * of causes. ThrowSNMPException joins these steps: it creates the exception, logs it and throws
 * it.
 */
#include "snmp/snmp_exception.h"

#include "snmp/snmp_trace_log.h"

SNMPExceptionBase::SNMPExceptionBase(const CString& message,
                                     std::unique_ptr<SNMPExceptionBase> cause, const char* file,
                                     int line, const char* date, const char* time,
                                     const char* version)
    : m_message(message), m_cause(std::move(cause))
{
    if (!file)
        return;
    m_location.Format("%s(%d)", file, line);
    if (version)
        m_location += CString(" v") + version;
    if (date)
        m_location += CString(" ") + date;
    if (time)
        m_location += CString(" ") + time;
}

SNMPExceptionBase::~SNMPExceptionBase() = default;

CString SNMPExceptionBase::GetText() const
{
    CString text = m_message + ".";
    if (!m_location.IsEmpty())
        text += " [" + m_location + "]";
    return text;
}

CString SNMPExceptionBase::GetFullText() const
{
    // The virtual call brings in the derived class's prefix. Each level of the recursion adds one
    // break, so a cause of a cause is indented no deeper than the first.
    CString text = GetText();
    if (m_cause)
        text += "\n    " + m_cause->GetFullText();
    return text;
}

SNMPException::SNMPException(int code, int severity, const CString& message,
                             std::unique_ptr<SNMPExceptionBase> cause, const char* file, int line,
                             const char* date, const char* time, const char* version)
    : SNMPExceptionBase(message, std::move(cause), file, line, date, time, version),
      m_severity(severity), m_code(code)
{
}

CString SNMPException::GetText() const
{
    CString prefix;
    prefix.Format("%s SNMP%d: ", m_severity == 1 ? "warning" : "error", m_code);
    return prefix + SNMPExceptionBase::GetText();
}

namespace snmp_client {

void ThrowSNMPException(int code, const char* message, std::unique_ptr<SNMPExceptionBase> cause,
                        const char* file, int line, const char* date, const char* time)
{
    auto exception = std::make_unique<SNMPException>(code, 0, message, std::move(cause), file, line,
                                                     date, time, SNMP_CLIENT_VERSION);
    // Logged while the unique_ptr still owns the object, so a throw from here would not leak it.
    // The causes are not in this text.
    g_SNMPTraceLog.Log(exception->GetText());
    throw exception.release();
}

} // namespace snmp_client
