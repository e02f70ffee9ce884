// A document wired to fakes: its own profile and registry folder, a fake
// clock, a scripted screen and a fixed identity.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "floorplan/document.h"
#include "support/fake_ui.h"
#include "support/temp_dir.h"

namespace testing_support {

class FakeHost final : public HostInfo {
public:
    CString HostName() const override { return hostName; }
    CString LoginName() const override { return loginName; }
    CString hostName = "DESK-17";
    CString loginName = "jdoe";
};

class DocumentFixture {
public:
    DocumentFixture();

    // A document built now, so a test can first arrange the profile.
    CTarvelloDoc& MakeDocument();
    // As a first start makes it: the settings' defaults written, then a new
    // document built and made empty.
    CTarvelloDoc& MakeNewDocument();
    CTarvelloDoc& doc() { return *document; }
    std::filesystem::path registryDir() const { return dir / "registry"; }

    TempDir dir;
    platform::ProfileStore profile;
    platform::RegistryStore registry;
    FakeClock clock;
    FakeUi ui;
    FakeHost host;
    // Where the document looks for its device pictures; a test may change it
    // before MakeDocument.
    std::vector<std::filesystem::path> pictureFolders;
    std::unique_ptr<CTarvelloDoc> document;
};

// A record of `type` at floor point `at` appended to the document; an object
// gets the next free record id, a special record none.
CHardware& AddObject(CTarvelloDoc& doc, int type, FloorPoint at, int liveStat = 0);

// The Message logs window's texts without their time stamps, oldest first.
std::vector<std::string> LogTexts(const CTarvelloDoc& doc);
long CountLogged(const CTarvelloDoc& doc, std::string_view text);

} // namespace testing_support
