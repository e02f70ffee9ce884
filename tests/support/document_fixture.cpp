#include "support/document_fixture.h"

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

} // namespace testing_support
