#pragma once
// The summary and savings members of the contractor kardex report family, on the frame of
// the document-line members (title, date and time, page, status line, reporter): per item
// group and item (in quantities or with rials), per contractor for one item, the contractor
// summaries and the savings and surplus reports. Each binds its fields in its layout and
// numbers its rows; the members with a link column (`hyper`) open the next, narrower report
// when their link is clicked, from the filter values their opener stored by ReportIni.

#include "platform/datalib/Recordset.h"
#include "platform/reportman/Report.h"

namespace vemak::contractors {

enum class SummaryMember {
    SarjamKala,      // RptKardexpay_SarjamKala: per item group and item
    SarjamKalaRial,  // RptKardexpay_SarjamKala_Rial: the same with rials and the rate
    Kardexpay,       // RptKardexpay: per contractor for one item
    KardexpayRial,   // RptKardexpay_Rial
    OnlySarjam,      // RptKardexpayOnlySarjam: balance per contractor and item, no totals
    WithTarakonesh,  // RptKardexPaySarjamWithTarakonesh: per group, numbered per group
    MPPay,           // RptMPPay: savings and surplus per contractor and item
    MPPayDetail,     // RptMPPayDetail: per receipt document
};

class KardexSummaryReport : public reportman::Report {
    Q_OBJECT
public:
    explicit KardexSummaryReport(SummaryMember member, QObject *parent = nullptr);

    SummaryMember member() const { return m_member; }
    // The filter values the drill-down reuses; each call replaces the previous ones.
    void ReportIni(qint16 status, const QString &fdate = {}, const QString &tdate = {}, const QString &contractors = {});
    qint16 storedStatus() const { return m_status; }
    QString storedFromDate() const { return m_fdate; }
    QString storedToDate() const { return m_tdate; }
    QString storedContractors() const { return m_contractors; }

    // The link click: runs the next level's query and shows it; a link that does not hold
    // what the next query takes does nothing.
    void followLink(const QString &link);

private:
    void frameStart();
    void detailFormat();
    void groupHeaderFormat();
    void groupFooterFormat();
    void openNext(SummaryMember next, const datalib::Recordset &rows);

    SummaryMember m_member;
    qint16 m_status = 4;
    QString m_fdate;
    QString m_tdate;
    QString m_contractors;
    int m_rowCounter = 0;
};

// The one object of a member; released when the application is about to quit.
KardexSummaryReport &summaryReport(SummaryMember member);
void releaseSummaryReports();

// The header line of a document state: "وضعيت اسناد:موقت" for 1, else temporary and final.
QString kardexStatusLine(int status);
// A report's rate of a rial balance: whole rials, a half to the even neighbour; "0" when the
// rials are not above 0, empty when the quantity is 0.
QString kardexRate(const QVariant &mandehRial, const QVariant &mandeh);

}  // namespace vemak::contractors
