// The SNMP client's error objects. Every failure is thrown as a newly
// allocated SNMPException by pointer; the catcher owns it and deletes it,
// which also deletes the cause it wraps.
#pragma once

#include <memory>

#include "platform/cstring.h"

inline constexpr const char* SNMP_CLIENT_VERSION = "1.0";

class SNMPExceptionBase {
public:
    // Builds the location "file(line) vVERSION DATE TIME" from the parts
    // given; with no file the location is empty.
    SNMPExceptionBase(const CString& message, std::unique_ptr<SNMPExceptionBase> cause,
                      const char* file, int line, const char* date, const char* time,
                      const char* version);
    virtual ~SNMPExceptionBase();
    SNMPExceptionBase(const SNMPExceptionBase&) = delete;
    SNMPExceptionBase& operator=(const SNMPExceptionBase&) = delete;

    // message + "." and, with a location, " [" + location + "]".
    virtual CString GetText() const;
    // This exception's text, then each cause's on a line of its own,
    // indented by four blanks.
    virtual CString GetFullText() const;

    const CString& GetMessage() const { return m_message; }
    const CString& GetLocation() const { return m_location; }
    const SNMPExceptionBase* GetCause() const { return m_cause.get(); }

private:
    CString m_message;
    CString m_location;
    std::unique_ptr<SNMPExceptionBase> m_cause;
};

class SNMPException : public SNMPExceptionBase {
public:
    SNMPException(int code, int severity, const CString& message,
                  std::unique_ptr<SNMPExceptionBase> cause, const char* file, int line,
                  const char* date, const char* time, const char* version);

    // "warning SNMP" for severity 1, else "error SNMP"; the code; ": "; the base line.
    CString GetText() const override;

    int GetCode() const { return m_code; }
    int GetSeverity() const { return m_severity; }

private:
    int m_severity;
    int m_code;
};

namespace snmp_client {

// Writes the exception's text to the trace log and throws it by pointer.
[[noreturn]] void ThrowSNMPException(int code, const char* message,
                                     std::unique_ptr<SNMPExceptionBase> cause, const char* file,
                                     int line, const char* date, const char* time);

} // namespace snmp_client

// Throw sites record where they are; the build date and time are those of
// the throwing source file.
#define SNMP_THROW(code, message) \
    ::snmp_client::ThrowSNMPException((code), (message), nullptr, __FILE__, __LINE__, __DATE__, __TIME__)
#define SNMP_THROW_WITH_CAUSE(code, message, cause) \
    ::snmp_client::ThrowSNMPException((code), (message), (cause), __FILE__, __LINE__, __DATE__, __TIME__)
