// Before one device or jack is written: does another object already hold one
// of the values typed into its dialog? Both sides are compared upper-cased,
// blanks included; an empty value never counts.
#pragma once

#include "floorplan/data_file.h"
#include "floorplan/label_jack_form.h"
#include "floorplan/properties_form.h"

// The labels of every field in which the first matching record (in array
// order) matches, each in double quotes and followed by one blank; empty
// when no record matches. Compared are the records that are not selected:
// devices on the floor and in the Discovered/Misc window, for Name, IP
// Address, MAC/Port and to Jack.
CString FindDeviceDuplicates(const RecordArray& records, const PropertiesForm& form);
// The same over the jacks, for Jack#.
CString FindJackDuplicates(const RecordArray& records, const LabelJackForm& form);

// The questions asked when something was found.
CString DeviceDuplicateQuestion(const CString& labels);
CString JackDuplicateQuestion(const CString& labels);
