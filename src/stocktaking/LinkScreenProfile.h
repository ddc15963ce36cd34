#pragma once
// What tells the distribution link screen and its older bare grid apart. One class
// (Frm_VemakOr) serves both, made with one of the profiles below; every difference is a
// member here, and the handlers ask the profile, never the class name.

namespace vemak::stocktaking {

struct LinkScreenProfile {
    // The registry's class name, also the window's object name.
    const char *className;
    const char16_t *caption;
    // The options of the link view.
    int options;
    // The production side's working parts: the list from a date of the warehouse's permits,
    // the voucher's number through the voucher, the required fields at Save, the voucher and
    // permit lists by focus, finalising and sending, and the distribution side's transport
    // data. Otherwise every row of the table, the voucher by its document number and the
    // permit from every permit and request.
    bool productionSide;
    // Centred, with Tahoma fonts and the frame fix.
    bool formTuning;
};

inline constexpr LinkScreenProfile kLiveLinkScreen{"Frm_VemakOr", u"فرم ارتباطي وماک توليدي و شرکت پخش", 223, true, true};
inline constexpr LinkScreenProfile kOlderLinkScreen{"Frm_VemakOr2", u"Form1", 15, false, false};

}  // namespace vemak::stocktaking
