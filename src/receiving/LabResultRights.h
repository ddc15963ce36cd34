#pragma once
// Who may enter laboratory results: the rights policy of the laboratory screen, in one place.
//
// The chemical result ("Az_Shimi": the result, its date and the sample fields) and the
// microbiological result ("Az_Mic": the result and its date) are open to a user whose rights
// mask on the name is exactly view (8); no right at all, or any mask that also carries insert,
// update or delete, locks them. That exact-mask rule is the system's as it stands (an
// administrator with every right is locked out of results); correct it here, in
// resultFieldsLocked, and every screen that asks follows.

#include "session/Rights.h"

#include <QString>
#include <QtGlobal>

namespace vemak::receiving {

// True when the fields of a result right stay closed to a user with this mask.
constexpr bool resultFieldsLocked(qint32 mask)
{
    return mask != session::RightView;
}

// One step of the lock: the fields of an access name and the lock they get (on a new row, or
// on a row being changed).
struct LabResultLock {
    const char *accessName;
    bool onInsert;  // LockInsert, else LockUpdate
    const char *const *fields;
    int fieldCount;
};

inline constexpr const char *kChemicalResultFields[] = {"Natijeh", "NatijehDate"};
inline constexpr const char *kMicrobialResultFields[] = {"Natijeh_Mic", "NatijehDate_Mic"};
inline constexpr const char *kSampleFields[] = {"ErsalDate", "MeghdareErsal", "VazneTaghribi",
                                                "MoshakhaseGhaleb", "Darajeh", "EnghezaDate"};

// The steps in the order the laboratory view applies them; the note, the key, the link and
// the audit fields are never locked here.
inline constexpr LabResultLock kLabResultLocks[] = {
    {"Az_Shimi", true, kChemicalResultFields, 2},  {"Az_Shimi", false, kChemicalResultFields, 2},
    {"Az_Mic", true, kMicrobialResultFields, 2},   {"Az_Mic", false, kMicrobialResultFields, 2},
    {"Az_Shimi", false, kSampleFields, 6},         {"Az_Shimi", true, kSampleFields, 6},
};

}  // namespace vemak::receiving
