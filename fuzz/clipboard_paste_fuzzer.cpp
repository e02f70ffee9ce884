// Clipboard text comes from any program. Whatever the text, a paste must not
// crash, and it adds one object for every line or nothing at all: a line of
// the wrong shape would shift every later column into the wrong field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "floorplan/view_core.h"

namespace {

class ClipboardOnlyUi final : public platform::NullUiServices {
public:
    platform::ClipboardText GetClipboardText() override { return {text, std::nullopt}; }
    CString text;
};

class FixedHost final : public HostInfo {
public:
    CString HostName() const override { return "FUZZ"; }
    CString LoginName() const override { return "fuzz"; }
};

// One instance for the whole run: no profile, no registry, no pictures.
struct Instance {
    platform::ProfileStore profile{"/nonexistent/Tarvello Zozi!.ini"};
    platform::RegistryStore registry{"/nonexistent/registry"};
    platform::SystemClock clock;
    ClipboardOnlyUi ui;
    FixedHost host;
    CTarvelloDoc doc{DocumentServices{profile, registry, clock, ui, host, {}}};
    CTarvelloView view{doc, ui};
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The rule, counted here on its own: every line holds exactly 18 TABs.
bool EveryLineHas18Tabs(std::string_view text, std::size_t& lines)
{
    lines = 0;
    bool whole = true;
    std::size_t tabs = 0;
    for (char ch : text) {
        if (ch == '\t')
            ++tabs;
        if (ch == '\n') {
            whole = whole && tabs == 18;
            tabs = 0;
            ++lines;
        }
    }
    ++lines;
    return whole && tabs == 18;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Instance instance;
    auto& records = instance.doc.m_arrDevices;
    records.clear();
    for (int id : {1, 2, 4}) {
        auto record = std::make_unique<CHardware>();
        record->m_nType = HWTYPE_COMPUTER;
        record->m_nRecID = id;
        record->m_bSelected = id == 2;
        records.push_back(std::move(record));
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    instance.ui.text = CString(text);

    instance.view.OnEditPaste();

    std::size_t lines = 0;
    const bool whole = EveryLineHas18Tabs(text, lines);
    Check(records.size() == 3 + (whole ? lines : 0));
    std::set<int> ids;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CHardware& r = *records[i];
        const bool pasted = i >= 3;
        Check(r.m_bSelected == pasted);
        if (IsObject(r.m_nType))
            Check(ids.insert(r.m_nRecID).second);
        if (!pasted)
            continue;
        Check(r.m_nType >= 0 && r.m_nType <= HWTYPE_KIND_COUNT);
        Check(r.m_nLiveStat >= LIVESTAT_UNKNOWN && r.m_nLiveStat <= LIVESTAT_OFF);
        Check(r.m_nPriority == CTarvelloView::AddPriority(r.m_nType));
    }
    return 0;
}
