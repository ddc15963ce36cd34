/*
 * Registers the six stage screens of permits and requests with the core screen registry, each
 * under a string spelling its class name, so the menus can build them by that string. A class
 * renamed without its string stays registered under the old name.
 */
#include "permits/Screens.h"

#include "core/ui/ScreenRegistry.h"
#include "permits/Frm_MojavezHa_Taeeid.h"
#include "permits/Frm_MojavezHa_Tanzim.h"
#include "permits/Frm_MojavezHa_Tasvib.h"
#include "permits/Frm_ORRequests_Taeed.h"
#include "permits/Frm_ORRequests_Tasvib.h"
#include "permits/Frm_ORRequests_Tanzim.h"

namespace vemak::permits {

void registerPermitScreens()
{
    core::registerScreen<Frm_MojavezHa_Taeeid>(QStringLiteral("Frm_MojavezHa_Taeeid"));
    core::registerScreen<Frm_MojavezHa_Tanzim>(QStringLiteral("Frm_MojavezHa_Tanzim"));
    core::registerScreen<Frm_ORRequests_Tanzim>(QStringLiteral("Frm_ORRequests_Tanzim"));
    core::registerScreen<Frm_MojavezHa_Tasvib>(QStringLiteral("Frm_MojavezHa_Tasvib"));
    core::registerScreen<Frm_ORRequests_Taeed>(QStringLiteral("Frm_ORRequests_Taeed"));
    core::registerScreen<Frm_ORRequests_Tasvib>(QStringLiteral("Frm_ORRequests_Tasvib"));
}

}  // namespace vemak::permits
