#pragma once
// The open-request reports on the grouped-report frame: the rows of open distribution
// requests (or all approved ones), their totals per branch or over all branches, and the
// stock net of the open requests of the ticked firms.
//
// Mended: a goods range with one end chosen sends the open default for the other end; the
// stock report checks its date before running; a refused date (blanks) counts as empty.

#include "dataview/GroupedReportFrame.h"

class QCheckBox;

namespace vemak::monitoring {

class Frm_OpenRequestDetailed : public dataview::GroupedReportFrame {
    Q_OBJECT
public:
    Frm_OpenRequestDetailed();
    QCheckBox *ChkAllRequests = nullptr;

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to, const dataview::ReportArg &goodsFrom,
                                    const dataview::ReportArg &goodsTo) override;
};

class Frm_OpenRequestTotal : public dataview::GroupedReportFrame {
    Q_OBJECT
public:
    Frm_OpenRequestTotal();
    QCheckBox *ChkTotalWithoutBranch = nullptr;
    QCheckBox *ChkTarafesanad = nullptr;

protected:
    dataview::ReportCall reportCall(const QString &from, const QString &to, const dataview::ReportArg &goodsFrom,
                                    const dataview::ReportArg &goodsTo) override;
};

class Frm_OpenRequestsReport : public dataview::GroupedReportFrame {
    Q_OBJECT
public:
    static constexpr const char16_t *kNoFirm = u"هيچ شرکت پخشي انتخاب نشده است!!!";
    static constexpr const char16_t *kNoFirmTitle = u"کامل نبودن اطلاعات براي دريافت گزارش";

    Frm_OpenRequestsReport();
    void Form_Load() override;

    QCheckBox *ChkSembor = nullptr;
    QCheckBox *ChkTirvan = nullptr;
    QCheckBox *Chk_all = nullptr;

protected:
    bool mayRun() override;
    dataview::ReportCall reportCall(const QString &from, const QString &to, const dataview::ReportArg &goodsFrom,
                                    const dataview::ReportArg &goodsTo) override;
    QString statementText(const dataview::ReportCall &call) const override;

private:
    // The procedure of the ticked firms, in the order the boxes are tested; empty for none.
    QString firmProcedure() const;
};

}  // namespace vemak::monitoring
