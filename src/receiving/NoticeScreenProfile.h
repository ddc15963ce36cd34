#pragma once
// What tells the two arrival-notice screens apart. One class serves both the notice screen
// frmBarnameh_New and its older form frmBarnameh; it is made with one of the profiles below.
// The handlers are the live screen's; where the older form does otherwise they ask `older`
// once and hand over to its own small functions (frmBarnameh.cpp), never to the class name.

namespace vemak::receiving {

struct NoticeScreenProfile {
    // The registry's class name, also the window's object name.
    const char *className;
    // The access name of the header's rights; nullptr: the fixed mask 15 (the menu right is
    // the gate).
    const char *noticeAccess;
    // The access name of the sample rows' rights.
    const char *sampleAccess;
    // The captions of the state buttons and of the licence box, as each form has them.
    const char16_t *finaliseCaption;
    const char16_t *cancelCaption;
    const char16_t *licenceCaption;
    // The older form: no internal request, external order, permit or warehouse type on the
    // header, so no goods rows written from them, no entry time from the clock and no
    // preference locking date and time; no dock document; no vehicle-number or permit check at
    // Save; goods of the raw-materials type only, without the rows' links, serial, expiry or
    // laboratory columns; samples closed on a final notice only, their microbiological result
    // shown; the carrier typed as text, the Persian keyboard in the text boxes, the grids side
    // by side and no help key.
    bool older;
};

inline constexpr NoticeScreenProfile kLiveNoticeScreen{
    .className = "frmBarnameh_New",
    .noticeAccess = nullptr,
    .sampleAccess = "aAzmayesh",
    .finaliseCaption = u"نهايي ",
    .cancelCaption = u"باطل",
    .licenceCaption = u"شماره بارنامه",
    .older = false,
};
inline constexpr NoticeScreenProfile kOlderNoticeScreen{
    .className = "frmBarnameh",
    .noticeAccess = "aBarnameh",
    .sampleAccess = "aRadifeBarnameh",
    .finaliseCaption = u"نهايي كردن",
    .cancelCaption = u"ابطال",
    .licenceCaption = u"شماره گواهينامه",
    .older = true,
};

}  // namespace vemak::receiving
