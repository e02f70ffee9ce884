// The Live Stat settings that the options dialog edits, and the dialog as the
// options command sees it: something that runs modally on those values.
#pragma once

class CTarvelloDoc;

struct LiveStatOptionValues {
    int runSeconds = 0;     // "LSRunSec"
    int devicesPerRun = 0;  // "LSNumPerRun"
    bool autoStart = false;    // "LSAutoStart"
    bool autoPerform = false;  // "LSAutoPerform"
    bool includeMisc = false;  // "LSIncludeMisc"
};

class LiveStatOptionsDialog {
public:
    virtual ~LiveStatOptionsDialog() = default;
    // Runs the dialog modally. It edits the document's IP range records at
    // once and warns first when the document's m_bIPRangesValid is clear;
    // after Cancel the values are those it was opened with.
    virtual void Run(LiveStatOptionValues& values, CTarvelloDoc& document) = 0;
};
