/*
 * Carries the name and pictures of markers between their records and an editable form. ForMarker
 * or ForSeveral fills the form, FillPictureList splits the picture text into entries, and
 * TakePictureList joins the edited entries back. Of the two writers, WriteMarker replaces the
 * texts outright, while WriteTouched leaves those still equal to their placeholder.
 */
#include "floorplan/location_marker_form.h"

#include "floorplan/properties_form.h"
#include "floorplan/sorted_list.h"

LocationMarkerForm LocationMarkerForm::ForMarker(const CHardware& marker)
{
    LocationMarkerForm form;
    form.m_bEnableMarkArea = true;
    form.m_bMarkArea = false;
    form.m_strRecID.Format("%d", marker.m_nRecID);
    form.m_strName = marker.m_strComment;
    form.m_strModified = ModifiedText(marker.m_tModified);
    form.m_strPictures = marker.m_strPipeText;
    return form;
}

LocationMarkerForm LocationMarkerForm::ForSeveral()
{
    LocationMarkerForm form;
    form.m_bEnableMarkArea = false;
    form.m_strName = kEditPlaceholder;
    form.m_strPictures = kPicturesPlaceholder;
    return form;
}

std::vector<CString> LocationMarkerForm::FillPictureList() const
{
    std::vector<CString> entries;
    std::string gathered;
    // "b,,a" yields "b", an empty entry and "a"; the last has no comma after it and is added below
    // the loop.
    for (char ch : m_strPictures.view()) {
        if (ch == ',') {
            InsertSorted(entries, CString(gathered));
            gathered.clear();
        } else {
            gathered += ch;
        }
    }
    if (!gathered.empty())
        InsertSorted(entries, CString(gathered));
    return entries;
}

void LocationMarkerForm::TakePictureList(const std::vector<CString>& entries)
{
    m_strPictures.Empty();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Commas go only between entries, so the text has no trailing one.
        if (i > 0)
            m_strPictures += ',';
        m_strPictures += entries[i];
    }
}

CString LocationMarkerForm::RefusePicturePath(const CString& path)
{
    if (path.Find(',') >= 0)
        return "A picture's path cannot hold a comma: " + path;
    return {};
}

void LocationMarkerForm::WriteMarker(CHardware& marker, CTime now) const
{
    marker.m_strComment = m_strName;
    // The jack text is left out of this list because it holds the marked area.
    for (CString* field : {&marker.m_strName, &marker.m_strIP, &marker.m_strMAC, &marker.m_strUsername,
                           &marker.m_strSlashText, &marker.m_strBackslashText, &marker.m_strDashText})
        field->Empty();
    marker.m_strPipeText = m_strPictures;
    marker.m_tModified = now;
}

void LocationMarkerForm::WriteTouched(CHardware& marker, CTime now) const
{
    if (m_strName != kEditPlaceholder)
        marker.m_strComment = m_strName;
    // The time is stamped even when both placeholders were left in place.
    marker.m_tModified = now;
    if (m_strPictures != kPicturesPlaceholder)
        marker.m_strPipeText = m_strPictures;
}
