// Text files that criteria name: read line by line, only when they are
// regular files, so that a FIFO or a device can never block a worker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "livestat/regex.h"
#include "livestat/search_outcome.h"
#include "platform/cstring.h"
#include "platform/ctime.h"
#include "platform/unique_fd.h"

// The modification time of a regular file (links followed); nullopt for a
// missing file and for anything that is not a regular file.
std::optional<CTime> RegularFileModifiedTime(const CString& path);

class TextFileLines {
public:
    // A line is kept up to this length; the rest of it is skipped, so that a
    // file without line breaks costs no more memory than this.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    // Opens without blocking and without locking the file against other
    // programs; nullopt unless path names a regular file.
    static std::optional<TextFileLines> Open(const CString& path);

    enum class Next { Line, End, Error, Stopped };
    // The next line without its line end and without a final CR (files
    // written on Windows), at most its first kMaxLineBytes. A last line
    // without a line end still counts. keepGoing is asked before each further
    // read inside a line, so that a long line can be stopped part-way.
    Next ReadLine(std::string& line, const SearchContinues& keepGoing);
    // The line last read was longer than kMaxLineBytes.
    bool LastLineCut() const { return m_lastLineCut; }

private:
    explicit TextFileLines(UniqueFd fd);

    UniqueFd m_fd;
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_filled = 0;
    bool m_atEnd = false;
    bool m_lastLineCut = false;
};

// The first line whose lower-cased copy regex matches goes into *matchedLine,
// as read. Stops with Stopped as soon as keepGoing says so. *lineCut tells
// whether some line was matched by its first kMaxLineBytes only.
SearchEnd SearchTextLines(const CString& path, CompiledRegex& regex, const SearchContinues& keepGoing,
                          std::string* matchedLine, bool* lineCut = nullptr);
