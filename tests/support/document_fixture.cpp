#include "support/document_fixture.h"

#include <algorithm>

namespace testing_support {

DocumentFixture::DocumentFixture()
    : profile(dir / "profile" / "Tarvello Zozi!.ini"), registry(dir / "registry"),
      pictureFolders{std::filesystem::path(TARVELLO_SOURCE_DIR) / "res"}
{
    std::filesystem::create_directories(dir / "registry");
}

CTarvelloDoc& DocumentFixture::MakeDocument()
{
    document = std::make_unique<CTarvelloDoc>(
        DocumentServices{profile, registry, clock, ui, host, pictureFolders});
    return *document;
}

std::vector<std::string> LogTexts(const CTarvelloDoc& doc)
{
    std::vector<std::string> texts;
    for (const auto& entry : doc.m_messageLog.Entries())
        texts.push_back(entry.Mid(entry.Find(" - ") + 3).str());
    return texts;
}

long CountLogged(const CTarvelloDoc& doc, std::string_view text)
{
    const auto texts = LogTexts(doc);
    return std::count(texts.begin(), texts.end(), text);
}

} // namespace testing_support
