// Who and where this instance runs: the names other instances see in the
// owner records of the shared data file.
#pragma once

#include "platform/cstring.h"

namespace platform {

// This computer's host name, in full; empty only when the system call fails.
CString GetLocalHostName();

// The account the program runs as (effective user); works without a login
// terminal. Empty when the account has no entry.
CString GetLoginName();

} // namespace platform
