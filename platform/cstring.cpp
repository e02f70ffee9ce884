/*
 * Implements a text class with int positions on top of std::string. Positions and counts out of
 * range are clamped, ignored or answered with 0 or -1 rather than raising an error. Left, Right
 * and Mid return copies, while the editing functions change the text in place. Trimming and
 * TextToInt share one idea of a blank, which includes line ends.
 */
#include "platform/cstring.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace {
// The cast is needed because toupper and tolower are undefined for negative values, which bytes
// above 127 can be in a plain char.
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}

char CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        return 0;
    return m_text[std::size_t(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_text[std::size_t(index)] = ch;
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, std::size_t(count)));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(m_text.size() - std::size_t(count)));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // Relies on first being clamped already: for "hello", Mid(3, 10) gives "lo" and Mid(9, 2)
    // gives an empty text.
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(std::size_t(first), std::size_t(count)));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    auto pos = m_text.find(ch, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(std::string_view sub, int start) const
{
    // Unlike the search for one character, a start at the very end is allowed, where an empty sub
    // is still found.
    if (start < 0 || start > GetLength())
        return -1;
    auto pos = m_text.find(sub, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const
{
    auto pos = m_text.rfind(ch);
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Replace(std::string_view from, std::string_view to)
{
    // An empty from would be found again at the same place for ever.
    if (from.empty())
        return 0;
    int count = 0;
    std::string result;
    std::size_t pos = 0;
    for (;;) {
        auto hit = m_text.find(from, pos);
        if (hit == std::string::npos)
            break;
        result.append(m_text, pos, hit - pos);
        result.append(to);
        // The scan goes on behind the match in the old text, so inserted text is not searched
        // again: replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
        pos = hit + from.size();
        ++count;
    }
    if (count) {
        result.append(m_text, pos, std::string::npos);
        m_text = std::move(result);
    }
    return count;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_text)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

int CString::Remove(char ch)
{
    auto before = m_text.size();
    std::erase(m_text, ch);
    return int(before - m_text.size());
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), upper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), lower);
    return *this;
}

CString& CString::TrimLeft()
{
    auto it = std::find_if_not(m_text.begin(), m_text.end(), blank);
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_text.empty() && blank(m_text.back()))
        m_text.pop_back();
    return *this;
}

int CString::Compare(std::string_view other) const
{
    int r = std::string_view(m_text).compare(other);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(std::string_view other) const
{
    std::size_t n = std::min(m_text.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII. If one text is the start of
        // the other, the shorter comes first.
        auto a = static_cast<unsigned char>(lower(m_text[i]));
        auto b = static_cast<unsigned char>(lower(other[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_text.size() == other.size())
        return 0;
    return m_text.size() < other.size() ? -1 : 1;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        m_text.clear();
    } else {
        // One byte more for the terminating zero, cut off again below. Formatting into a separate
        // buffer lets an argument point into this object's own text.
        std::string buffer(std::size_t(needed) + 1, '\0');
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        buffer.resize(std::size_t(needed));
        m_text = std::move(buffer);
    }
    va_end(args);
}

int TextToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at each digit keeps long digit runs from overflowing. The cap is one above
        // INT_MAX so that "-2147483648" stays exact, while "2147483648" is clamped to 2147483647
        // at the end. Text without leading digits gives 0, and "12ab" gives 12.
        if (value > 1LL + INT_MAX)
            value = 1LL + INT_MAX;
    }
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
