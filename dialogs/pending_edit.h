// The write-through of a dialog's edits: each edit's text is written when it
// loses the focus. GTK does not promise that loss when a dialog closes by
// Escape or by its close box, so every close path, and every command of the
// dialog that reads the records, first flushes the edit that holds the focus
// as its loss of focus would.
#pragma once

#include <functional>
#include <vector>

class wxTextCtrl;

class PendingEdit {
public:
    using Action = std::function<void()>;

    // `enter` runs when the edit gets the focus, `leave` when it loses it or
    // is flushed while it holds it.
    void Watch(wxTextCtrl* edit, Action enter, Action leave);
    // Runs the `leave` of the edit that holds the focus, once.
    void Flush();
    // After the last flush at close: nothing runs any more.
    void Stop() { m_stopped = true; }

private:
    struct Watched {
        wxTextCtrl* edit;
        Action enter;
        Action leave;
    };
    Watched* Find(const void* window);
    void Leave(Watched& watched);

    std::vector<Watched> m_edits;
    wxTextCtrl* m_active = nullptr;
    bool m_stopped = false;
};
