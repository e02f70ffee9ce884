/*
 * Forks, gives up root in the child if it has it, and brings the body's result back as a process
 * exit status, so only its low eight bits reach the caller.
 */
#include "support/as_ordinary_user.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

int ExitStatusAsOrdinaryUser(const std::function<int()>& body)
{
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The group goes first, since setgid would be refused once setuid has given up root.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace testing_support
