// What the commands that edit records by hand act on and report to: a saved
// document and its view with Live Stat wired to hand-run checks, the windows
// around the floor recorded, and a canvas that reports a scroll position.
#pragma once

#include <cstdint>
#include <vector>

#include "support/fake_view_window.h"
#include "support/live_stat_fixture.h"
#include "support/recording_peers.h"

namespace testing_support {

class EditingFixture : public LiveStatFixture {
public:
    explicit EditingFixture(int slots = 1) : LiveStatFixture(slots)
    {
        view->AttachPeers(&peers);
        view->AttachWindow(&window);
    }
    ~EditingFixture()
    {
        view->AttachPeers(nullptr);
        view->AttachWindow(nullptr);
    }
    EditingFixture(const EditingFixture&) = delete;
    EditingFixture& operator=(const EditingFixture&) = delete;

    CHardware& Object(int type, int id, bool selected = false, FloorPoint pos = {})
    {
        CHardware& record = Add(type, id, 3);
        record.m_bSelected = selected;
        record.m_ptPos = pos;
        return record;
    }
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (const auto& record : f.document->m_arrDevices)
            if (record->m_bSelected)
                ids.push_back(record->m_nRecID);
        return ids;
    }
    // The ids of the objects in array order.
    std::vector<int> ObjectIds() const
    {
        std::vector<int> ids;
        for (const auto& record : f.document->m_arrDevices)
            if (IsObject(record->m_nType))
                ids.push_back(record->m_nRecID);
        return ids;
    }
    std::vector<std::uint8_t> FileBytes() const { return ReadWholeFile(file).bytes; }

    RecordingPeers peers;
    FakeViewWindow window;
};

} // namespace testing_support
