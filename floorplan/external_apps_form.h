// What the External Applications dialog shows and does, without a screen:
// five rows onto the application records, written through as the user
// leaves each row; the command saves when the dialog closes.
#pragma once

#include "floorplan/record_rows_form.h"

struct ApplicationRow {
    bool onMenu = false;
    CString name;
    CString command;
};

class ExternalAppsForm final : public RecordRowsForm<ApplicationRow, 5> {
public:
    static constexpr int kRows = 5;
    // The dialog opens on the first five applications.
    explicit ExternalAppsForm(CTarvelloDoc& document);
};
