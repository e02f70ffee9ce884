#include "app/program_icon.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "floorplan/document_services.h"
#include "platform/file_io.h"

wxBitmap ProgramIcon()
{
    // Looked for where the device pictures are: the working folder, then the
    // program's own folders.
    for (const auto& folder : DefaultPictureFolders()) {
        auto file = ReadWholeFile(folder / "tarvello.png");
        if (!file.ok || file.bytes.empty())
            continue;
        wxLogNull quiet;
        wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
        wxImage image;
        if (image.LoadFile(stream, wxBITMAP_TYPE_PNG) && image.IsOk())
            return wxBitmap(image);
    }
    return wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX);
}
