// GUI tests wait for the event loop, never for a fixed time: events are
// processed until the condition holds or a bound of ten seconds has passed
// (generous, for a machine busy with other work).
#pragma once

#include <wx/app.h>
#include <wx/time.h>

template <class Done>
bool YieldUntil(Done done, int boundMs = 10000)
{
    const auto end = wxGetLocalTimeMillis() + boundMs;
    while (!done() && wxGetLocalTimeMillis() < end)
        wxYield();
    return done();
}
