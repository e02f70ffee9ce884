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
    // Opens without blocking and without locking the file against other
    // programs; nullopt unless path names a regular file.
    static std::optional<TextFileLines> Open(const CString& path);

    enum class Next { Line, End, Error };
    // The next line without its line end and without a final CR (files
    // written on Windows). A last line without a line end still counts.
    Next ReadLine(std::string& line);

private:
    explicit TextFileLines(UniqueFd fd);

    UniqueFd m_fd;
    std::vector<char> m_buffer;
    std::size_t m_position = 0;
    std::size_t m_filled = 0;
    bool m_atEnd = false;
};

// The first line whose lower-cased copy regex matches goes into *matchedLine,
// as read. Stops with Stopped as soon as keepGoing says so.
SearchEnd SearchTextLines(const CString& path, CompiledRegex& regex, const SearchContinues& keepGoing,
                          std::string* matchedLine);
