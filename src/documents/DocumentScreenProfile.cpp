/*
 * Defines the two screen profiles as constant designated-initializer tables, each pointing at its
 * own family table, plus a lookup of a family by code. Each family row starts with the code that
 * profileFamily matches. Both tables list the same five codes in the same order. The live profile
 * turns on every live-only step and leaves fixedLayout null. The older profile sets the older
 * flags and supplies olderTypeLayout and olderTypeCaptions.
 */
#include "documents/DocumentScreenProfile.h"

#include "documents/frmAsnad_New.h"

#include <iterator>

namespace vemak::documents {

namespace {

// The live table gives each family a help page under Html\\. It leaves the card-button caption
// null where a family offers no card button, which here is opening stock only.
constexpr DocumentFamily kLiveFamilies[] = {
    {kReceipts, "mnuResid", u"رسيد", u"Html\\Resid.htm", u"درج کارت", true, "PrintResid"},
    {kIssues, "mnuHavaleh", u"حواله", u"Html\\Havale.htm", u"تخصيص کارت", true, "PrintHavaleh"},
    {kOpeningStock, "mnuMojoodieAvaleDoreh", u"موجودي اول دوره", u"Html\\Mojodi Aval Dore.htm", nullptr, false,
     "PrintMojoodieAvaleDoreh"},
    {kIssueCorrections, "mnuEslahiehHavaleh", u"اصلاحيه حواله", u"Html\\Eslahie Havale.htm", u"تخصيص کارت", false,
     "PrintEslahiehHavaleh"},
    {kReceiptCorrections, "mnuEslahiehResid", u"اصلاحيه رسيد", u"Html\\Eslahie Resid.htm", u"درج کارت", false,
     "PrintEslahiehResid"},
};

// The older screen has no help topics and offers its card button, with the caption its form
// gives it (Arabic Kaf), in receipts and issues only.
constexpr DocumentFamily kOlderFamilies[] = {
    {kReceipts, "mnuResid", u"رسيد", u"", u"درج كارت", true, "PrintResid"},
    {kIssues, "mnuHavaleh", u"حواله", u"", u"درج كارت", true, "PrintHavaleh"},
    {kOpeningStock, "mnuMojoodieAvaleDoreh", u"موجودي اول دوره", u"", nullptr, false, "PrintMojoodieAvaleDoreh"},
    {kIssueCorrections, "mnuEslahiehHavaleh", u"اصلاحيه حواله", u"", nullptr, false, "PrintEslahiehHavaleh"},
    {kReceiptCorrections, "mnuEslahiehResid", u"اصلاحيه رسيد", u"", nullptr, false, "PrintEslahiehResid"},
};

}  // namespace

// The live screen has no design caption, uses the live layout (fixedLayout is nullptr) and
// switches on every step listed under "live screen only".
const DocumentScreenProfile kLiveDocumentScreen = {
    .className = "frmAsnad_New",
    .designCaption = nullptr,
    .families = kLiveFamilies,
    .familyCount = std::size(kLiveFamilies),
    .anyTypeAsFamily = false,
    .permitView = "v_MojavezAll",
    .permitPartyView = "v_Mojavez_New",
    .goodsCodeField = "KalaID->{akala.KalaCode} as KalaID1",
    .listsAtLoad = false,
    .referencesFirst = false,
    .liveRowFields = true,
    .financeUser = false,
    .fixedLayout = nullptr,
    .captions = typeCaptions,
    .insertFromReference = "x_aSanad_Insert5_New",
    .requestConditionAtNew = false,
    .olderValidation = false,
    .olderDisplay = false,
    .permitFreeze = true,
    .guardLogsRowsState = false,
    .olderLookups = false,
    .olderRows = false,
    .cardWindowButton = false,
    .olderPanel = false,
    .siteSwitches = true,
    .senderNumberCheck = true,
    .checkSaveRadif = true,
    .openingStockRepeat = true,
    .requestQuantityChecks = true,
    .cardAllocation = true,
    .cardPrint = true,
    .finalisingFollowUps = true,
    .masterDataColumn = true,
    .saleGoodsList = true,
    .rowMaxValue = true,
    .liveSideButtons = true,
    .helpKey = true,
};

// The older screen has fixed layouts and captions, loads its lists at load time and puts the
// reference fields first. Every live-only step is off.
const DocumentScreenProfile kOlderDocumentScreen = {
    .className = "frmAsnad",
    .designCaption = u"سند",
    .families = kOlderFamilies,
    .familyCount = std::size(kOlderFamilies),
    .anyTypeAsFamily = true,
    .permitView = "v_Mojavez",
    .permitPartyView = "v_Mojavez",
    .goodsCodeField = "KalaID->KalaCode as KalaID1",
    .listsAtLoad = true,
    .referencesFirst = true,
    .liveRowFields = false,
    .financeUser = true,
    .fixedLayout = olderTypeLayout,
    .captions = olderTypeCaptions,
    .insertFromReference = "x_aSanad_Insert5",
    .requestConditionAtNew = true,
    .olderValidation = true,
    .olderDisplay = true,
    .permitFreeze = false,
    .guardLogsRowsState = true,
    .olderLookups = true,
    .olderRows = true,
    .cardWindowButton = true,
    .olderPanel = true,
    .siteSwitches = false,
    .senderNumberCheck = false,
    .checkSaveRadif = false,
    .openingStockRepeat = false,
    .requestQuantityChecks = false,
    .cardAllocation = false,
    .cardPrint = false,
    .finalisingFollowUps = false,
    .masterDataColumn = false,
    .saleGoodsList = false,
    .rowMaxValue = false,
    .liveSideButtons = false,
    .helpKey = false,
};

// A linear scan in table order: with duplicate codes the first match wins, and a familyCount of 0
// always gives nullptr.
const DocumentFamily *profileFamily(const DocumentScreenProfile &profile, qint32 code)
{
    for (std::size_t i = 0; i < profile.familyCount; ++i) {
        if (profile.families[i].code == code)
            return &profile.families[i];
    }
    return nullptr;
}

}  // namespace vemak::documents
