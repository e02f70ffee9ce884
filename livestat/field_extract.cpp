/*
 * Cuts a field out in one pass over the line, collecting characters until the wanted delimiter is
 * reached. ExtractField first decodes the delimiter through DelimiterText, then tracks whether it
 * stands inside quotes.
 */
#include "livestat/field_extract.h"

CString DelimiterText(std::string_view delimiter)
{
    CString text;
    for (std::size_t i = 0; i < delimiter.size(); ++i) {
        // A backslash at the very end, or before any character but a lower-case t, is copied as it
        // is.
        if (delimiter[i] == '\\' && i + 1 < delimiter.size() && delimiter[i + 1] == 't') {
            text += '\t';
            ++i;
        } else {
            text += delimiter[i];
        }
    }
    return text;
}

void ExtractField(std::string_view line, std::string_view delimiter, int fieldNo, int row, CString& result)
{
    if (row == 0)
        return;
    if (fieldNo <= 0) {
        result = CString(line);
        return;
    }
    if (delimiter.empty())
        return;
    const CString separator = DelimiterText(delimiter);
    const std::string_view sep = separator.view();
    std::string field;
    bool quoted = false;
    int count = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char ch = line[i];
        if (quoted) {
            // The closing quote ends the quoted part and stays in the field.
            if (ch == '"')
                quoted = false;
            field += ch;
            ++i;
        } else if (ch == '"') {
            // Quotes are tested before the delimiter, so a delimiter that begins with a quote
            // never splits.
            quoted = true;
            field += ch;
            ++i;
        } else if (line.substr(i).starts_with(sep)) {
            // For field 2 of "a;b;c", the first ";" makes count 1 and drops "a"; the second makes
            // it 2 and returns "b".
            ++count;
            i += sep.size();
            if (count == fieldNo) {
                result = CString(std::move(field));
                return;
            }
            field.clear();
        } else {
            field += ch;
            ++i;
        }
    }
    // What follows the last delimiter is the last field.
    result = count > 0 && fieldNo == count + 1 ? CString(std::move(field)) : CString();
}
