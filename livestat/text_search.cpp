/*
 * Pulls a regular file through one fixed buffer, cuts it into lines and tries a lower-cased copy
 * of each against a regex until one matches, the file ends, a read fails or the run check says
 * stop. Open hands the descriptor it has checked to a reader object, whose ReadLine keeps its
 * place in the buffer between calls. So one chunk can serve many lines, and one line can span many
 * chunks.
 */
#include "livestat/text_search.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

// A zero byte would cut the path short at the system call and name another file.
bool UsablePath(const CString& path) { return !path.IsEmpty() && path.view().find('\0') == std::string_view::npos; }

CTime ClampedTime(time_t seconds)
{
    // A file time may lie outside the 32 bits used here; clamping turns a second count of
    // 3000000000 into 2147483647 instead of letting it wrap to a negative time.
    constexpr time_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr time_t highest = std::numeric_limits<std::int32_t>::max();
    return CTime(std::int32_t(std::clamp(seconds, lowest, highest)));
}

} // namespace

std::optional<CTime> RegularFileModifiedTime(const CString& path)
{
    struct stat status{};
    if (!UsablePath(path) || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return ClampedTime(status.st_mtim.tv_sec);
}

TextFileLines::TextFileLines(UniqueFd fd) : m_fd(std::move(fd)), m_buffer(kReadChunkBytes) {}

std::optional<TextFileLines> TextFileLines::Open(const CString& path)
{
    if (!UsablePath(path))
        return std::nullopt;
    // O_NONBLOCK is needed because the type is not known yet: opening a FIFO for reading would
    // otherwise wait for a writer. The type is then taken from the open descriptor, so the file
    // that was checked is the file that gets read, even if path is renamed meanwhile.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status{};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return TextFileLines(std::move(fd));
}

TextFileLines::Next TextFileLines::ReadLine(std::string& line, const SearchContinues& keepGoing)
{
    line.clear();
    m_lastLineCut = false;
    bool anyByte = false;
    for (;;) {
        if (m_position < m_filled) {
            const char* begin = m_buffer.data() + m_position;
            const std::size_t available = m_filled - m_position;
            const void* newline = std::memchr(begin, '\n', available);
            const std::size_t take = newline ? std::size_t(static_cast<const char*>(newline) - begin) : available;
            // The line never grows past kMaxLineBytes, so this cannot wrap. Once the line is full,
            // room is 0 and later bytes are consumed without being kept, which leaves the next
            // call at the start of the next line.
            const std::size_t room = kMaxLineBytes - line.size();
            line.append(begin, std::min(take, room));
            m_lastLineCut = m_lastLineCut || take > room;
            anyByte = true;
            m_position += take;
            if (newline) {
                ++m_position;
                break;
            }
        }
        // A read of 0 bytes brings the loop back here. A last "abc" without a line end is thus
        // returned as a line first, and only the following call reports End.
        if (m_atEnd) {
            if (!anyByte)
                return Next::End;
            break;
        }
        if (anyByte && !keepGoing())
            return Next::Stopped;
        const ssize_t got = ::read(m_fd.Get(), m_buffer.data(), m_buffer.size());
        if (got < 0) {
            // The buffer is used up at this point, so the retry passes through the same checks,
            // and a stop request is noticed after an interrupted read too.
            if (errno == EINTR)
                continue;
            return Next::Error;
        }
        m_position = 0;
        m_filled = std::size_t(got);
        m_atEnd = got == 0;
    }
    // A CR that ends a cut line is not the line's end but somewhere inside it.
    if (!m_lastLineCut && !line.empty() && line.back() == '\r')
        line.pop_back();
    return Next::Line;
}

SearchEnd SearchTextLines(const CString& path, CompiledRegex& regex, const SearchContinues& keepGoing,
                          std::string* matchedLine, bool* lineCut)
{
    auto file = TextFileLines::Open(path);
    if (!file)
        return SearchEnd::NotReadable;
    std::string line;
    for (;;) {
        switch (file->ReadLine(line, keepGoing)) {
        case TextFileLines::Next::End:
            return SearchEnd::NotFound;
        case TextFileLines::Next::Error:
            return SearchEnd::ReadError;
        case TextFileLines::Next::Stopped:
            return SearchEnd::Stopped;
        case TextFileLines::Next::Line:
            break;
        }
        // Only ever set to true, so one cut line marks the whole search; the caller must
        // initialise the flag.
        if (lineCut && file->LastLineCut())
            *lineCut = true;
        if (!keepGoing())
            return SearchEnd::Stopped;
        // The lower-cased temporary lives until Search returns, and line itself keeps its case for
        // matchedLine.
        switch (regex.Search(AsciiLower(line).view())) {
        case RegexSearch::Match:
            if (matchedLine)
                *matchedLine = std::move(line);
            return SearchEnd::Found;
        case RegexSearch::Failed:
            // A line that runs into a matching limit does not match; the
            // failure stays in regex.Failure() for the one log line.
            if (!regex.HitLimit())
                return SearchEnd::PatternFailed;
            break;
        case RegexSearch::NoMatch:
            break;
        }
    }
}
