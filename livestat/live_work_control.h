// What the document asks of whoever runs the live checks before it replaces,
// releases or closes its records: workers must not be running on them.
#pragma once

class LiveWorkControl {
public:
    virtual ~LiveWorkControl() = default;
    // Stops the Live Stat and Live Discover timers and returns once no Live
    // Stat worker runs and every outcome has been applied.
    virtual void StopLiveWork() = 0;
    // Re-arms what StopLiveWork stopped, for a close the user cancelled.
    virtual void ResumeLiveWork() = 0;
};
