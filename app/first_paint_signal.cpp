#include "app/first_paint_signal.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <wx/window.h>

namespace {

int AskedDescriptor()
{
    const char* text = std::getenv("TARVELLO_FIRST_PAINT_FD");
    if (!text)
        return -1;
    int fd = -1;
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, fd);
    // Standard input, output and error are never taken for it.
    if (error != std::errc() || stop != end || fd <= 2)
        return -1;
    return fd;
}

} // namespace

void SignalFirstPaintWhenAsked(wxWindow& floor)
{
    const int fd = AskedDescriptor();
    // The descriptor and its name stay out of the programs the menus and
    // Live Stat start: another instance would write to a descriptor of its own.
    ::unsetenv("TARVELLO_FIRST_PAINT_FD");
    if (fd < 0)
        return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    floor.Bind(wxEVT_PAINT, [&floor, fd, done = false](wxPaintEvent& event) mutable {
        event.Skip();
        if (done)
            return;
        done = true;
        // After the window's own paint handler has drawn the floor.
        floor.CallAfter([fd] {
            static constexpr char kLine[] = "painted\n";
            [[maybe_unused]] const auto written = ::write(fd, kLine, sizeof kLine - 1);
            ::close(fd);
        });
    });
}
