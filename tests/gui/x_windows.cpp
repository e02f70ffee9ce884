/*
 * Walks the X display's window tree depth first from the root window, looking for an exact title
 * match and stopping at the first hit. Each search opens a connection of its own, closed by the
 * unique_ptr; a display that cannot be opened counts as no match.
 */
#include "x_windows.h"

#include <memory>

#include <X11/Xlib.h>

namespace testing_support {

namespace {

bool WindowTitled(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) && name && title == name;
    if (name)
        XFree(name);
    if (named)
        return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = WindowTitled(display, children[i], title);
    // XQueryTree allocates this list for the caller to free, and leaves it null for a window
    // without children.
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool AnyWindowTitled(const std::string& title)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    return display && WindowTitled(display.get(), DefaultRootWindow(display.get()), title);
}

} // namespace testing_support
