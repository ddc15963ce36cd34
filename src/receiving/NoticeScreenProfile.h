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
    // The header's internal request, external order, permit and warehouse type, with what
    // follows from them: their look-ups, goods rows typed only on a temporary notice without a
    // source, the entry time taken from the clock at New and the preference that locks the
    // date and entry time. Without them the entry time starts as ":".
    bool sourceLinks;
    // The access name of the header's rights; nullptr: the fixed mask 15 (the menu right is
    // the gate).
    const char *noticeAccess;
    // The access name of the sample rows' rights.
    const char *sampleAccess;
    // The sample commands are closed on a final notice only (a cancelled notice's samples
    // follow the rights); otherwise on a final and on a cancelled one.
    bool samplesClosedOnlyWhenFinal;
    // The Persian keyboard in the driver, licence, carrier and notes boxes.
    bool persianTextBoxes;
    // The samples' microbiological result and its date shown beside the chemical ones.
    bool microbiologyShown;
    // The goods grid and the sample grid beside each other under "مشاهده"; otherwise the
    // sample grid under the goods grid.
    bool gridsSideBySide;
    // The captions of the state buttons and of the licence box, as each form has them.
    const char16_t *finaliseCaption;
    const char16_t *cancelCaption;
    const char16_t *licenceCaption;
    // The carrier typed as text (txtBongaheBarbari) shown and open beside the carrier list.
    bool carrierTextShown;
    // F1 opens the notice's help topic.
    bool helpKey;
};

inline constexpr NoticeScreenProfile kLiveNoticeScreen{
    .className = "frmBarnameh_New",
    .dockDocument = true,
    .vehicleNumberCheck = true,
    .permitForceCheck = true,
    .rowWritersAfterSave = true,
    .goodsByNoticeTypes = true,
    .liveGoodsFields = true,
    .sourceLinks = true,
    .noticeAccess = nullptr,
    .sampleAccess = "aAzmayesh",
    .samplesClosedOnlyWhenFinal = false,
    .persianTextBoxes = false,
    .microbiologyShown = false,
    .gridsSideBySide = false,
    .finaliseCaption = u"نهايي ",
    .cancelCaption = u"باطل",
    .licenceCaption = u"شماره بارنامه",
    .carrierTextShown = false,
    .helpKey = true,
};
inline constexpr NoticeScreenProfile kOlderNoticeScreen{
    .className = "frmBarnameh",
    .dockDocument = false,
    .vehicleNumberCheck = false,
    .permitForceCheck = false,
    .rowWritersAfterSave = false,
    .goodsByNoticeTypes = false,
    .liveGoodsFields = false,
    .sourceLinks = false,
    .noticeAccess = "aBarnameh",
    .sampleAccess = "aRadifeBarnameh",
    .samplesClosedOnlyWhenFinal = true,
    .persianTextBoxes = true,
    .microbiologyShown = true,
    .gridsSideBySide = true,
    .finaliseCaption = u"نهايي كردن",
    .cancelCaption = u"ابطال",
    .licenceCaption = u"شماره گواهينامه",
    .carrierTextShown = true,
    .helpKey = false,
};

}  // namespace vemak::receiving
