#pragma once
// What tells the materials' ordering-parameter screen and its older per-warehouse form apart.
// One class (frmVemakSefaresh_WithoutVemak) serves both, made with one of the profiles below;
// every difference is a member here, and the handlers ask the profile, never the class name.

namespace vemak::planning {

struct OrderingScreenProfile {
    // The registry's class name, also the window's object name.
    const char *className;
    // The goods kinds offered: raw and packaging materials only, or every kind.
    bool materialKindsOnly;
    // The warehouses the user keeps parameters for (aUserVemakForparameter) are listed, the
    // goods are those assigned to the chosen one (V_VemakSefaresh), and the parameter rows
    // are that warehouse's. Otherwise the goods of the chosen kind, and rows per goods item.
    bool perWarehouse;
    // LeadTime is shown and written.
    bool leadTime;
    // Where the "reorder point below the minimum" message is keyed.
    const char *pointBelowMinimumField;
    // The help topic of F1; nullptr: none.
    const char *helpTopic;
};

inline constexpr OrderingScreenProfile kLiveOrderingScreen{"frmVemakSefaresh_WithoutVemak", true, false, true, "SefareshPoint",
                                                           "Html\\Parametrhay Sefareshdehi1.htm"};
inline constexpr OrderingScreenProfile kOlderOrderingScreen{"frmVemakSefaresh", false, true, false, "MojoodiMax", nullptr};

}  // namespace vemak::planning
