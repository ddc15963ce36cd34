#pragma once
// The program's report windows and how a user brings each to show its rows: the buttons
// pressed first (a kind of the report), then its show button (none: the window shows its
// rows on opening). The walk over every screen holds the list whole: a window that opens
// with nothing to read yet, or with a statement of its own, stands here.

#include <QString>
#include <initializer_list>

namespace vemak::test {

struct ReportShow {
    const char *screen;
    const char *show;  // null: shown on opening
    std::initializer_list<const char *> before = {};
};

inline const ReportShow kReportShows[] = {
    {"FrmAsnadManfi", "cmdTaeed"},
    {"FrmKardexPay", "CmdOk"},
    {"FrmMPPay", "CmdOk"},
    {"FrmRptMojavez", "cmdTaeed"},
    {"FrmSarjamTafziliPay", "CmdOk"},
    {"FrmSendAsnadMali", nullptr},
    {"FrmSpeItems", "cmdReport"},
    {"FrmTafkikBaha", "cmdTaeed"},
    {"Frm_Darkhast_Sefaresh_Baz", nullptr},
    {"Frm_DisplayAlarm", nullptr},
    {"Frm_DisplayLogs", "cmdSearch"},
    {"Frm_DisplayMojavez", nullptr},
    {"Frm_DoreGardeshmavad", "cmdOk"},
    {"Frm_KardexPayVemakInfo", "Cmd_Ok"},
    {"Frm_OpenRequestDetailed", "CmdCalc"},
    {"Frm_OpenRequestTotal", "CmdCalc"},
    {"Frm_OpenRequestsReport", "CmdCalc"},
    {"Frm_PDelayKalaRoz", "Cmd_Ok"},
    {"Frm_PDelayKalaRoz", "Cmd_Ok", {"Opt_Delay0"}},
    {"Frm_PDelayKalaRoz", "Cmd_Ok", {"Opt_Delay2"}},
    {"Frm_RepEnteghal", "CmdShowRep"},
    {"Frm_RptBahayTamamShodeh", "Cmd_BahayTamamShode"},
    {"Frm_RptBahayTamamShodeh1", "Cmd_BahayTamamShode"},
    {"Frm_RptSoodAndZiyan", "CmdOk"},
    {"Frm_RptSoodAndZiyan", "CmdSarJAm"},
    {"Frm_Rpt_MoghayeratVemakMali", "Cmd_Ok"},
    {"Frm_SanadDarkhast_Conflicts", "CmdCalc"},
    {"Frm_SefareshDate_Products", "CmdRun"},
    {"Frm_SoratKholase", "Cmd_Ok"},
    {"Frm_Tolid_Foroosh", "Cmd_Run"},
    {"Frm_getDiffDayBetweenSanadDateAndRialDate", "Cmd_Ok"},
    {"Frm_rptMoghayeratWithPaksh", "Cmd_OK", {"Opt_Atf"}},
    {"Frm_rptMoghayeratWithPaksh", "Cmd_OK", {"Opt_AtfNashode"}},
    {"Frm_wh_V_LastDocs", "Command2"},
    {"frmControlAsnad", "cmdOK"},
    {"frmDarsadMasraf", "cmdOK"},
    {"frmErsalKharidBeMali", "cmdOK"},
    {"frmGetGheymat", "cmdOk"},
    {"frmGetRialeDededizer", "cmdOK"},
    {"frmGheymatGozari", "cmdAsnadOk"},
    {"frmKalaRaked", "cmdOK"},
    {"frmKardexPaimankaranMavad", "CmdCalc"},
    {"frmKhalesMasraf", "cmdOK"},
    {"frmPeymankarInfo", nullptr},
    {"frmRialKalaRaked", "cmdOK"},
    {"frmRptVoroodKhorooj", "cmdOK"},
    {"frmSanadMasraf", "cmdTaeed"},
    {"frmSanadMasrafII", "cmdTaeed"},
    {"frmSarjamEnte1", "cmdOK"},
    {"frmSarjamVemakBeVemak", "cmdOK"},
    {"frmSarjamVemakBeVemak_Shomareh1", "cmdOK"},
    {"frmSetRialeAsnad", "cmdOK"},
    {"frmStatusLastVemak", "cmdLastVaziyat"},
    {"frmTypeOfNerkh", "cmdOK"},
    {"frmUsersInThisApp", nullptr},
    {"frmVBarnamehHa", "cmdOk"},
    {"frm_RptPricing", "CmdCalc"},
    {"frm_SanadBeMali", "CmdCalc"},
    {"frm_TotalReport", "CmdCalc"},
    {"frm_forooshBeShobeh", "CmdCalc"},
};

inline bool isListedReport(const QString &screen)
{
    for (const ReportShow &r : kReportShows)
        if (screen == QLatin1String(r.screen))
            return true;
    return false;
}

}  // namespace vemak::test
