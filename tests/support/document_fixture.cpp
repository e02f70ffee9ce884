/*
 * Builds documents on the fixture's own stores and fakes, and gives tests short ways to append
 * records and to read the message log back as plain texts.
 */
#include "support/document_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "floorplan/startup_settings.h"

namespace testing_support {

DocumentFixture::DocumentFixture()
    : profile(dir / "profile" / "Tarvello Zozi!.ini"), registry(dir / "registry"),
      pictureFolders{std::filesystem::path(TARVELLO_SOURCE_DIR) / "res"}
{
    std::filesystem::create_directories(dir / "registry");
}

CTarvelloDoc& DocumentFixture::MakeDocument()
{
    // Replaces an earlier document, so references to that one or to its records must not be used
    // afterwards.
    document = std::make_unique<CTarvelloDoc>(
        DocumentServices{profile, registry, clock, ui, host, pictureFolders});
    return *document;
}

CTarvelloDoc& DocumentFixture::MakeNewDocument()
{
    // The defaults have to be in the profile before MakeDocument hands it to the new document.
    WriteMissingDefaults(profile);
    CTarvelloDoc& doc = MakeDocument();
    EXPECT_TRUE(doc.OnNewDocument());
    return doc;
}

CHardware& AddObject(CTarvelloDoc& doc, int type, FloorPoint at, int liveStat)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_ptPos = at;
    record->m_nLiveStat = liveStat;
    record->m_nRecID = IsObject(type) ? doc.GetFreeRecordID() : 0;
    doc.m_arrDevices.push_back(std::move(record));
    // Refers to the record itself and not to its slot, so it stays valid when the array grows,
    // until the record is removed.
    return *doc.m_arrDevices.back();
}

std::vector<std::string> LogTexts(const CTarvelloDoc& doc)
{
    std::vector<std::string> texts;
    for (const auto& entry : doc.m_messageLog.Entries()) {
        const std::string& line = entry.Utf8();
        // The text starts after the first separator: in "10:00 - Saved - ok" that is found at 5,
        // so "Saved - ok" is left.
        texts.push_back(line.substr(std::min(line.find(" - ") + 3, line.size())));
    }
    return texts;
}

long CountLogged(const CTarvelloDoc& doc, std::string_view text)
{
    const auto texts = LogTexts(doc);
    // Whole texts are compared; a text that merely contains the wanted one is not counted.
    return std::count(texts.begin(), texts.end(), text);
}

} // namespace testing_support
