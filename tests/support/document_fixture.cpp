#include "support/document_fixture.h"

#include <algorithm>

namespace testing_support {

DocumentFixture::DocumentFixture()
    : profile(dir / "profile" / "Tarvello Zozi!.ini"), registry(dir / "registry")
{
    std::filesystem::create_directories(dir / "registry");
}

CTarvelloDoc& DocumentFixture::MakeDocument()
{
    std::vector<std::filesystem::path> pictures{std::filesystem::path(TARVELLO_SOURCE_DIR) / "res"};
    document = std::make_unique<CTarvelloDoc>(
        DocumentServices{profile, registry, clock, ui, host, pictures});
    return *document;
}

std::vector<std::string> LogTexts(const CTarvelloDoc& doc)
{
    std::vector<std::string> texts;
    for (const auto& entry : doc.m_messageLog.Entries()) {
        const std::string& line = entry.Utf8();
        texts.push_back(line.substr(std::min(line.find(" - ") + 3, line.size())));
    }
    return texts;
}

long CountLogged(const CTarvelloDoc& doc, std::string_view text)
{
    const auto texts = LogTexts(doc);
    return std::count(texts.begin(), texts.end(), text);
}

} // namespace testing_support
