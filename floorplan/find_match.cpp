/*
 * Tests records against one search text, prepared once in the constructor. A nonempty text without
 * a line break is looked for in each chosen field separately, with memchr jumping to likely
 * places. Other texts go the slower way: ObjectText joins the chosen fields and TextMatches
 * searches the result. Both ways must agree on case and word limits, so a change to one needs the
 * same change in the other.
 */
#include "floorplan/find_match.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// The upper case of every byte as CString::MakeUpper gives it.
const std::array<char, 256>& UpperTable()
{
    // Filled on the first call, so the C locale in force at that moment decides the upper case
    // from then on.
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

// Room enough for a 32-bit id, which takes at most 11 characters with its sign.
constexpr std::size_t kIdDigits = 16;

// The view points into the caller's buffer and has no closing null, so it is good only as long as
// that buffer.
std::string_view RecordIdText(const CHardware& record, char (&digits)[kIdDigits])
{
    const auto end = std::to_chars(digits, digits + kIdDigits, record.m_nRecID).ptr;
    return {digits, std::size_t(end - digits)};
}

// The texts after the record id in the order they are searched, each with
// whether the options choose it.
std::array<std::pair<bool, const CString*>, 11> SearchedTexts(const CHardware& r, const FindOptions& o)
{
    // Holds pointers into the record, so the array must not outlive it. The order also sets where
    // each field stands in the joined text.
    return {{
        {o.m_bFindName, &r.m_strName},
        {o.m_bFindIP, &r.m_strIP},
        {o.m_bFindUsername, &r.m_strUsername},
        {o.m_bFindMAC, &r.m_strMAC},
        // A marker's jack field holds its marked area.
        {o.m_bFindJack && r.m_nType != HWTYPE_MARKER, &r.m_strJack},
        {o.m_bFindComment, &r.m_strComment},
        {o.m_bFindSlashText, &r.m_strSlashText},
        {o.m_bFindBackslashText, &r.m_strBackslashText},
        {o.m_bFindDashText, &r.m_strDashText},
        {o.m_bFindPipeText, &r.m_strPipeText},
        {o.m_bFindToDo, &r.m_strToDo},
    }};
}

bool StartsWord(char c)
{
    return c == ' ' || c == '\n';
}

bool EndsWord(char c)
{
    // Unlike StartsWord this accepts '\r': in a text with "\r\n" line ends, a line's last word is
    // followed by '\r', while the next line's first word comes after '\n'.
    return c == ' ' || c == '\n' || c == '\r';
}

bool IsAsciiUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

FindMatcher::FindMatcher(const FindOptions& options, std::string_view searchText)
    : m_options(options), m_search(searchText)
{
    // Upper-cased once here; the record's side is upper-cased during each comparison.
    if (!m_options.m_bFindMatchCase)
        MakeUpper(m_search);
    // A text with a line break may run from one field into the next, which only the joined text
    // can show.
    m_bByFields = !m_search.empty() && m_search.find('\n') == std::string::npos;
    if (!m_bByFields)
        return;
    m_anchor = m_anchorOtherCase = m_search[0];
    if (m_options.m_bFindMatchCase)
        return;
    // Looks for a character that isn't a letter A to Z, so that one memchr scan will do. "PC-12"
    // gives '-' with m_anchorAt 2; "ROOM" has none, so both 'R' and 'r' are looked for at place 0.
    const auto caseless = std::find_if(m_search.begin(), m_search.end(), [](char c) { return !IsAsciiUpper(c); });
    if (caseless != m_search.end()) {
        m_anchorAt = std::size_t(caseless - m_search.begin());
        m_anchor = m_anchorOtherCase = *caseless;
    } else {
        m_anchorOtherCase = char(m_anchor - 'A' + 'a');
    }
}

void FindMatcher::ObjectText(const CHardware& record, const FindOptions& options, std::string& text)
{
    text.clear();
    // The blank gives the first field a word start in front of it, as the line break does for
    // later ones. For the name "pc1" alone the text is a blank, "pc1" and a line break.
    text += ' ';
    if (options.m_bFindRecID) {
        char digits[kIdDigits];
        text += RecordIdText(record, digits);
        text += '\n';
    }
    for (const auto& [chosen, field] : SearchedTexts(record, options)) {
        if (!chosen)
            continue;
        text += field->view();
        text += '\n';
    }
}

bool FindMatcher::TextMatches(std::string_view objectText, std::string_view searchText, bool wholeWord)
{
    // Signed: a search text longer than the object's text has no start at all.
    const std::ptrdiff_t lastStart = std::ptrdiff_t(objectText.size()) - std::ptrdiff_t(searchText.size());
    // Place 0 is the added blank and can't start a match, so the last possible start must be at
    // least 1. An empty search text passes, and without whole word it matches every record.
    if (lastStart < 1)
        return false;
    const std::size_t length = searchText.size();
    // Goes on one place after a rejected hit, not a whole length, so overlapping hits are tried as
    // well.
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

bool FindMatcher::MatchesAt(std::string_view field, std::size_t at) const
{
    const std::size_t length = m_search.size();
    if (m_options.m_bFindMatchCase) {
        if (field.compare(at, length, m_search) != 0)
            return false;
    } else {
        const auto& upper = UpperTable();
        // No bounds check here: the caller must make sure that the whole search length fits into
        // the field from `at`.
        for (std::size_t i = 0; i < length; ++i)
            if (upper[static_cast<unsigned char>(field[at + i])] != m_search[i])
                return false;
    }
    if (!m_options.m_bFindWholeWord)
        return true;
    const std::size_t after = at + length;
    // The field's own ends count as word limits, as the blank and line breaks around it do in the
    // joined text.
    return (at == 0 || StartsWord(field[at - 1])) && (after == field.size() || EndsWord(field[after]));
}

bool FindMatcher::FieldMatches(std::string_view field) const
{
    const std::size_t length = m_search.size();
    // Must come before the subtraction below, which is unsigned and would wrap for a short field.
    if (field.size() < length)
        return false;
    const char* data = field.data();
    // One past the last place the anchor can stand in a match.
    const std::size_t end = field.size() - length + m_anchorAt + 1;
    auto next = [&](char c, std::size_t from) {
        if (from >= end)
            return std::string_view::npos;
        const void* found = std::memchr(data + from, c, end - from);
        return found ? std::size_t(static_cast<const char*>(found) - data) : std::string_view::npos;
    };
    const bool bothCases = m_anchorOtherCase != m_anchor;
    // For "PC-12" in "old pc-12", end is 9 - 5 + 2 + 1 = 7, so '-' is sought from 2 to 6. It is
    // found at 6, and the comparison starts at 6 - 2 = 4.
    std::size_t one = next(m_anchor, m_anchorAt);
    std::size_t other = bothCases ? next(m_anchorOtherCase, m_anchorAt) : std::string_view::npos;
    for (;;) {
        // Takes the nearer of the two hits and then moves only that scan on, so places are tried
        // from left to right and none twice. With a single anchor form, `other` stays npos.
        const std::size_t at = std::min(one, other);
        if (at == std::string_view::npos)
            return false;
        if (MatchesAt(field, at - m_anchorAt))
            return true;
        if (at == one)
            one = next(m_anchor, at + 1);
        else
            other = next(m_anchorOtherCase, at + 1);
    }
}

bool FindMatcher::Matches(const CHardware& record)
{
    // m_text is kept between calls to reuse its memory, which is why this method isn't const and
    // one matcher can't serve two threads at once.
    if (!m_bByFields) {
        ObjectText(record, m_options, m_text);
        if (!m_options.m_bFindMatchCase)
            MakeUpper(m_text);
        return TextMatches(m_text, m_search, m_options.m_bFindWholeWord);
    }
    if (m_options.m_bFindRecID) {
        char digits[kIdDigits];
        if (FieldMatches(RecordIdText(record, digits)))
            return true;
    }
    // Separate fields give the same answer as the joined text, since a search text without a line
    // break can't cross from one to the next.
    for (const auto& [chosen, field] : SearchedTexts(record, m_options))
        if (chosen && FieldMatches(field->view()))
            return true;
    return false;
}

bool IsFindEligible(int type, bool includeDiscovered)
{
    // Types without a device kind are ruled out even when discovered ones are included.
    if (DeviceKind(type) == 0)
        return false;
    return includeDiscovered || IsOnFloor(type);
}
