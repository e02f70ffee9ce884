#include "platform/host_identity.h"

#include <cerrno>
#include <climits>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace platform {

CString GetLocalHostName()
{
    // A name that fills the buffer is not terminated by the call.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name) != 0)
        return {};
    name[HOST_NAME_MAX] = '\0';
    return CString(name);
}

CString GetLoginName()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(suggested > 0 ? std::size_t(suggested) : 1024, '\0');
    // Entries from a directory service can be larger than the suggestion.
    constexpr std::size_t kLargestBuffer = 1 << 20;
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == 0)
            return found && found->pw_name ? CString(found->pw_name) : CString();
        if (error == EINTR)
            continue;
        if (error != ERANGE || buffer.size() >= kLargestBuffer)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
