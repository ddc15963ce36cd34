#pragma once
// The screens of the permit and request workflow, registered with the screen registry under
// the names the menus open them by.

namespace vemak::permits {

// Frm_ORRequests_Tanzim (OR_Requests_Tanzim).
void registerPermitScreens();

}  // namespace vemak::permits
