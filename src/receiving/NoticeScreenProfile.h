#pragma once
// What tells the two arrival-notice screens apart. One class serves both the notice screen
// frmBarnameh_New and its older form frmBarnameh; it is made with one of the profiles below and
// every difference is a member here: the handlers ask the profile, never the class name.

namespace vemak::receiving {

struct NoticeScreenProfile {
    // The registry's class name, also the window's object name.
    const char *className;
    // "ايجاد سند در بارانداز" and its right; without it no dock document is made or removed.
    bool dockDocument;
    // A new notice needs a vehicle number.
    bool vehicleNumberCheck;
    // The warehouse's "notice only with a permit" rule at Save.
    bool permitForceCheck;
    // The goods rows written by the database after Save from a permit, request or order.
    bool rowWritersAfterSave;
    // The goods offered: those of the warehouse types on which the warehouse requires notices;
    // otherwise only those of the raw-materials type (1.101).
    bool goodsByNoticeTypes;
    // The goods rows' request, order and permit links, serial, expiry (typed in either
    // calendar) and the laboratory's send and result columns.
    bool liveGoodsFields;
};

inline constexpr NoticeScreenProfile kLiveNoticeScreen{"frmBarnameh_New", true, true, true, true, true, true};
inline constexpr NoticeScreenProfile kOlderNoticeScreen{"frmBarnameh", false, false, false, false, false, false};

}  // namespace vemak::receiving
