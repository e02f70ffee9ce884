// The text export's settings as the List View keeps them between exports.
// Each export reads them again from the profile, where every value's name is
// the option followed by the data file's full path.
#pragma once

#include "platform/cstring.h"

struct ListExportSettings {
    bool m_bExportAuto = false;
    bool m_bExportTab = true;
    bool m_bExportQuoteAll = false;
    bool m_bExportQuoteComment = false;
    bool m_bExportIncludeHeader = false;
    // The data file's full path; empty for a document never saved.
    CString m_strSettingsSuffix;
    CString m_strExportFileName;
    CString m_strCustomDelimiter;
};
