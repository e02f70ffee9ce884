// Lists of the client's objects in its texts: "a, b, c".
#pragma once

#include "platform/cstring.h"

// Appends textOf(member) for each member, separated by ", ".
template <typename Members, typename TextOf>
void AppendJoined(CString& text, const Members& members, TextOf textOf)
{
    bool first = true;
    for (const auto& member : members) {
        if (!first)
            text += ", ";
        first = false;
        text += textOf(*member);
    }
}
