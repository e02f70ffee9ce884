#include "floorplan/find_match.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>

namespace {

// The upper case of every byte as CString::MakeUpper gives it.
const std::array<char, 256>& UpperTable()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> upper{};
        for (int c = 0; c < 256; ++c)
            upper[std::size_t(c)] = char(std::toupper(c));
        return upper;
    }();
    return table;
}

void MakeUpper(std::string& text)
{
    const auto& upper = UpperTable();
    for (char& c : text)
        c = upper[static_cast<unsigned char>(c)];
}

void AppendField(std::string& text, const CString& field)
{
    text += field.view();
    text += '\n';
}

bool StartsWord(char c)
{
    return c == ' ' || c == '\n';
}

bool EndsWord(char c)
{
    return c == ' ' || c == '\n' || c == '\r';
}

} // namespace

FindMatcher::FindMatcher(const FindOptions& options, std::string_view searchText)
    : m_options(options), m_search(searchText)
{
    if (!m_options.m_bFindMatchCase)
        MakeUpper(m_search);
}

void FindMatcher::ObjectText(const CHardware& record, const FindOptions& options, std::string& text)
{
    text.clear();
    text += ' ';
    if (options.m_bFindRecID) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, record.m_nRecID).ptr;
        text.append(digits, end);
        text += '\n';
    }
    if (options.m_bFindName)
        AppendField(text, record.m_strName);
    if (options.m_bFindIP)
        AppendField(text, record.m_strIP);
    if (options.m_bFindUsername)
        AppendField(text, record.m_strUsername);
    if (options.m_bFindMAC)
        AppendField(text, record.m_strMAC);
    // A marker's jack field holds its marked area.
    if (options.m_bFindJack && record.m_nType != HWTYPE_MARKER)
        AppendField(text, record.m_strJack);
    if (options.m_bFindComment)
        AppendField(text, record.m_strComment);
    if (options.m_bFindSlashText)
        AppendField(text, record.m_strSlashText);
    if (options.m_bFindBackslashText)
        AppendField(text, record.m_strBackslashText);
    if (options.m_bFindDashText)
        AppendField(text, record.m_strDashText);
    if (options.m_bFindPipeText)
        AppendField(text, record.m_strPipeText);
    if (options.m_bFindToDo)
        AppendField(text, record.m_strToDo);
}

bool FindMatcher::TextMatches(std::string_view objectText, std::string_view searchText, bool wholeWord)
{
    // Signed: a search text longer than the object's text has no start at all.
    const std::ptrdiff_t lastStart = std::ptrdiff_t(objectText.size()) - std::ptrdiff_t(searchText.size());
    if (lastStart < 1)
        return false;
    const std::size_t length = searchText.size();
    for (std::size_t at = objectText.find(searchText, 1); at != std::string_view::npos;
         at = objectText.find(searchText, at + 1)) {
        if (!wholeWord)
            return true;
        const std::size_t after = at + length;
        if (StartsWord(objectText[at - 1]) && after < objectText.size() && EndsWord(objectText[after]))
            return true;
    }
    return false;
}

bool FindMatcher::Matches(const CHardware& record)
{
    ObjectText(record, m_options, m_text);
    if (!m_options.m_bFindMatchCase)
        MakeUpper(m_text);
    return TextMatches(m_text, m_search, m_options.m_bFindWholeWord);
}

bool IsFindEligible(int type, bool includeDiscovered)
{
    if (DeviceKind(type) == 0)
        return false;
    return includeDiscovered || IsOnFloor(type);
}
