// Exception texts carry the layer's codes and chain down their causes; the
// trace log writes one stamped line per text, and nothing while disabled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>

#include "snmp/snmp_exception.h"
#include "snmp/snmp_trace_log.h"

namespace {

// Defaults leave out the cause and the location, so a test names just the parts it checks. The
// cause is taken over: after the call the caller's pointer is empty and the new exception owns it.
std::unique_ptr<SNMPException> Make(int code, int severity, const char* message,
                                    std::unique_ptr<SNMPExceptionBase> cause = nullptr,
                                    const char* file = nullptr, int line = 0,
                                    const char* date = nullptr, const char* time = nullptr,
                                    const char* version = nullptr)
{
    return std::make_unique<SNMPException>(code, severity, message, std::move(cause), file, line,
                                           date, time, version);
}

// Counts destructions in an int owned by the test, which must outlive the object because it is
// held by reference. Two objects can share one counter, so a link deleted twice or not at all
// changes the total.
class CountedException : public SNMPExceptionBase {
public:
    CountedException(int& destroyed, std::unique_ptr<SNMPExceptionBase> cause)
        : SNMPExceptionBase("counted", std::move(cause), nullptr, 0, nullptr, nullptr, nullptr),
          m_destroyed(destroyed)
    {
    }
    ~CountedException() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// A pipe whose read end never blocks: what the trace log wrote so far.
class Pipe {
public:
    Pipe()
    {
        // Non-blocking mode lets Drain stop at an empty pipe while the write end is still open; a
        // blocking read would hang there.
        if (::pipe2(m_fds, O_NONBLOCK | O_CLOEXEC) != 0)
            m_fds[0] = m_fds[1] = -1;
    }
    ~Pipe()
    {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    int WriteEnd() const { return m_fds[1]; }
    // Reads until nothing is waiting, when read returns -1, and removes what it returns, so a
    // second call would give just the newer text.
    std::string Drain() const
    {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_fds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(got));
        return text;
    }

private:
    int m_fds[2];
};

// Ties the enabled state of the global log to a scope, so it is switched off even when a failed
// assertion or an exception leaves the test early.
class TraceLogEnabled {
public:
    explicit TraceLogEnabled(int fd) { g_SNMPTraceLog.Enable(fd); }
    ~TraceLogEnabled() { g_SNMPTraceLog.Disable(); }
};

} // namespace

TEST(SnmpException, TextsAndLocations)
{
    EXPECT_EQ(Make(99, 0, "Not initialized")->GetText(), "error SNMP99: Not initialized.");
    EXPECT_EQ(Make(99, 0, "Wait failed", nullptr, "request.cpp", 81)->GetText(),
              "error SNMP99: Wait failed. [request.cpp(81)]");
    // Version, date and time appear in the location alone; the text above stops at file and line.
    EXPECT_EQ(Make(99, 0, "Wait failed", nullptr, "request.cpp", 81, "Aug 15 2013", "09:53:32", "1.0")
                  ->GetLocation(),
              "request.cpp(81) v1.0 Aug 15 2013 09:53:32");
    EXPECT_EQ(Make(7, 1, "Careful")->GetText(), "warning SNMP7: Careful.");
    // Severity 1 is the one shown as a warning; 0 and 2 both read as errors.
    EXPECT_EQ(Make(7, 2, "Careful")->GetText(), "error SNMP7: Careful.");
    EXPECT_EQ(Make(-5, 0, "Odd")->GetText(), "error SNMP-5: Odd.");
    // The qualified call bypasses the override and shows the base's share: the message and a full
    // stop, without severity or code.
    EXPECT_EQ(Make(18, 0, "x")->SNMPExceptionBase::GetText(), "x.");
}

TEST(SnmpException, ChainsCausesOneIndentedLineEach)
{
    // Built from the inside out, since each exception takes ownership of its cause when it is
    // created.
    auto innermost = Make(18, 0, "Could not create WinSNMP session", nullptr, "session.cpp", 10);
    auto middle = Make(99, 0, "Could not create WinSNMP session", std::move(innermost), "agent.cpp", 20);
    auto outer = Make(1, 1, "Top", std::move(middle));
    // Causes are indented by the same four spaces at any depth, and the last line has no newline
    // after it.
    EXPECT_EQ(outer->GetFullText(),
              "warning SNMP1: Top.\n"
              "    error SNMP99: Could not create WinSNMP session. [agent.cpp(20)]\n"
              "    error SNMP18: Could not create WinSNMP session. [session.cpp(10)]");
}

TEST(SnmpException, DeletingTheOuterDeletesTheWholeChainOnce)
{
    int destroyed = 0;
    {
        auto inner = std::make_unique<CountedException>(destroyed, nullptr);
        auto middle = std::make_unique<CountedException>(destroyed, std::move(inner));
        auto outer = Make(99, 0, "outer", std::move(middle));
        // Moving the pointers from link to link must not destroy anything; both deletions have to
        // happen when outer leaves the scope.
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(SnmpException, ThrowSitesRecordWhereTheyAre)
{
    std::unique_ptr<SNMPException> caught;
    // Counts down to the SNMP_THROW two lines below, so no line may be added or removed between
    // here and there.
    const int line = __LINE__ + 2;
    try {
        SNMP_THROW(99, "Not initialized");
    } catch (SNMPException* exception) {
        // The macro throws a pointer, so the handler owns the exception and must delete it; the
        // unique_ptr does so.
        caught.reset(exception);
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->GetCode(), 99);
    EXPECT_EQ(caught->GetSeverity(), 0);
    const std::string prefix = std::string(__FILE__) + "(" + std::to_string(line) + ") v1.0 ";
    // Compares up to the version alone, because the date and time that follow change with each
    // build.
    EXPECT_EQ(caught->GetLocation().Left(int(prefix.size())), prefix.c_str());
    EXPECT_EQ(caught->GetCause(), nullptr);
}

TEST(SnmpTraceLog, DisabledWritesNothing)
{
    Pipe pipe;
    g_SNMPTraceLog.Log("never");
    try {
        SNMP_THROW(99, "Not initialized");
    } catch (SNMPException* exception) {
        std::unique_ptr<SNMPException> owned(exception);
    }
    EXPECT_FALSE(g_SNMPTraceLog.IsEnabled());
    EXPECT_EQ(pipe.Drain(), "");
}

TEST(SnmpTraceLog, EnabledWritesOneStampedLinePerText)
{
    Pipe pipe;
    {
        // Declared after the pipe, so logging stops before the descriptor is closed.
        TraceLogEnabled enabled(pipe.WriteEnd());
        g_SNMPTraceLog.Log("tx > 127.0.0.1 GET(17, No error, 1.3.6.1.2.1.1.5.0)");
        try {
            // The handler logs nothing itself, so the second expected line has to come from the
            // throw.
            SNMP_THROW(99, "Not initialized");
        } catch (SNMPException* exception) {
            std::unique_ptr<SNMPException> owned(exception);
        }
    }
    // Logged once the scope has disabled the log; the line must not reach the pipe.
    g_SNMPTraceLog.Log("after");
    const std::string text = pipe.Drain();
    // The clock digits and the source path vary, so they are patterns. The dot does not match a
    // newline, and regex_match must cover the whole text, so an extra line such as "after" fails.
    const std::regex expected("\\d\\d:\\d\\d:\\d\\d,\\d{3}: tx > 127\\.0\\.0\\.1 GET\\(17, No error, "
                              "1\\.3\\.6\\.1\\.2\\.1\\.1\\.5\\.0\\)\n"
                              "\\d\\d:\\d\\d:\\d\\d,\\d{3}: error SNMP99: Not initialized\\. \\[.*\\]\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}
