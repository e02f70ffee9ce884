#include "app/program_icon.h"

#include <wx/artprov.h>

#include "floorplan/device_pictures.h"
#include "floorplan/document_services.h"

wxBitmap ProgramIcon()
{
    for (const auto& folder : DefaultPictureFolders()) {
        wxImage image = LoadBitmapFile(folder / "LocationMarker.bmp");
        if (image.IsOk())
            return wxBitmap(image.Scale(48, 48, wxIMAGE_QUALITY_NEAREST));
    }
    return wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX);
}
