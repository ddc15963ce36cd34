/*
 * Holds the two screen profiles that the shared contractor kardex screen class reads. Each profile
 * is a positional initialisation of KardexScreenProfile, pairing a locked-field list with its
 * count and setting the behaviour flags the handlers test.
 */
#include "contractors/KardexScreenProfile.h"

#include <iterator>

namespace vemak::contractors {

namespace {

// Fields that an imported row keeps on the live screen. The count beside each list is taken with
// std::size, so a field added here needs no separate number kept in step.
const char *const kLiveLockedFields[] = {"PayTarakoneshID", "Date",        "ShomarehSanad", "shomarehMarja", "MeghdareVaredeh",
                                         "RialVaredeh",     "MeghdareSadereh", "RialSadereh", "VaznAzmayesh", "vaznStd"};
// The older screen also keeps the goods of an imported row.
const char *const kOlderLockedFields[] = {"PayTarakoneshID", "Date",        "ShomarehSanad",   "KalaCode",
                                          "KalaID",          "shomarehMarja", "MeghdareVaredeh", "RialVaredeh",
                                          "MeghdareSadereh", "RialSadereh", "VaznAzmayesh",    "vaznStd"};

}  // namespace

// Values are given by position, so they must stay in the order of KardexScreenProfile's members.
// The live screen uses the item view and turns on delete-by-right, all-contractor import, items
// without movement, removal memory, totals, tab entry and the help key. Its last three flags are
// off.
const KardexScreenProfile kLiveKardexScreen{
    "Frm_PayKardexNew",
    u"كاردكس پيمانكاران",
    "IsTabadol = 1",
    true,
    kLiveLockedFields,
    std::size(kLiveLockedFields),
    "PayTarakoneshSn in (Select PayTarakoneshSn From VW_PayTarakoneshSN)",
    true,
    true,
    true,
    true,
    true,
    true,
    true,
    false,
    false,
    false,
};

// The older screen is the reverse of the live one: no item view, and typing is limited to the
// transaction numbers listed in its filter. Every flag the live screen sets is off here, and the
// last three (report captions, headers ending first, frame colour fix) are on.
const KardexScreenProfile kOlderKardexScreen{
    "Frm_PayKardex",
    u"",
    "IsProjeh = 1",
    false,
    kOlderLockedFields,
    std::size(kOlderLockedFields),
    "PayTarakoneshSn in (Select PayTarakoneshSn From aPayTarakonesh Where PayTarakoneshSn in (3,5,6))",
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    true,
    true,
    true,
};

}  // namespace vemak::contractors
