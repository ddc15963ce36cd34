#pragma once
// What tells the finished-goods cost window and its older form apart. One class
// (Frm_RptBahayTamamShodeh1) serves both, made with one of the profiles below; every
// difference is a member here, and the handlers ask the profile, never the class name.

namespace vemak::reports {

struct CostWindowProfile {
    // The registry's class name, also the window's object name.
    const char *className;
    // The caption of the computation button.
    const char16_t *computeCaption;
    // The five methods and the fixed-price import: the computation names the user and the
    // chosen method. Otherwise it sends the year's two digits and the month number alone.
    bool methods;
    // The result area (the views of a version, the warehouse list, the per-unit switch, the
    // materials and receipts views, Excel and a product's detail): the cost and
    // manufactured-goods buttons show views, printed by the view's print command. Otherwise
    // the three buttons print straight from the version's rows.
    bool resultArea;
    // The report buttons follow their own rights (the computation frame always needs
    // "Frm_Mohasebe").
    bool buttonRights;
    // The versions list: its options, its order, and whether it lists only the versions
    // flagged to show, with their amount, date and method.
    int versionsOptions;
    const char *versionsOrder;
    bool versionDetails;
    // The titles of the manufactured-goods and profit-and-loss printouts note a cumulative
    // report ("سرجمع از اول سال").
    bool cumulativeNote;
    // Where the window opens: at the top of the main window's client area, centred across
    // it; otherwise centred.
    bool atTop;
};

inline constexpr CostWindowProfile kLiveCostWindow{"Frm_RptBahayTamamShodeh1", u"محاسبه بهاي تمام شده", true, true, true, 220,
                                                   "Sal desc, Mah desc, Version desc", true, true, true};
inline constexpr CostWindowProfile kOlderCostWindow{"Frm_RptBahayTamamShodeh",
                                                    u"محاسبه بهاي تمام شده _ كالاهاي ساخته شده - سود و زيان",
                                                    false,
                                                    false,
                                                    false,
                                                    216,
                                                    "Sal , Mah , Version",
                                                    false,
                                                    false,
                                                    false};

}  // namespace vemak::reports
