#pragma once
// The contractor kardex report family: the frame every member shares (title with the
// company, date and time, page number, document status, the contractor of the document-line
// reports, the reporter, the viewer and its toolbar) and the three document-line reports,
// whose rows carry the item's running balances in quantity and rials and its rate.
//
// Each member is one object for the program's life (made on first use); an opener gives it
// the rows, binds its fields and shows it, and every show is a new run in the same window.
// A run starts its row numbers, balances and no-rial flag from nothing.

#include "platform/base/Decimal.h"
#include "platform/reportman/Report.h"

namespace vemak::contractors {

enum class KardexMember {
    KardexPay,                 // Rpt_KardexPay: quantities, rials, savings and surplus
    KardexPayWithoutExtension, // Rpt_KardexPay_WithOutExtendField: no savings, a unit price
    KardexPayWithoutRial,      // Rpt_KardexPayWithoutRial: quantities only, row numbers
};

// The design caption of the document-line members' titles.
extern const QString kKardexReportTitle;

class KardexLineReport : public reportman::Report {
    Q_OBJECT
public:
    explicit KardexLineReport(KardexMember member, QObject *parent = nullptr);

    KardexMember member() const { return m_member; }
    // Binds every field to its column of the kardex lines and groups on `KalaCode`; with
    // `groups`, heads the item line with the group captions.
    void bindKardexLines(bool groups);

private:
    void frameStart();
    void detailFormat();
    void groupFooterFormat();
    void groupEnded();

    KardexMember m_member;
    qint32 m_rowCounter = 0;
    Decimal m_quantityBalance;
    Decimal m_rialBalance;
    bool m_noRial = false;
};

// The frame every member of the family prints (title, date and time, page, the status line
// when asked for, the reporter under `reporterCaption`), for a table `tableWidth` wide; and its
// start of a run: the member's title with the company, the present, the reporter, the viewer
// set up and maximised. The document-line members and the per-type summary write their
// reporter caption with a colon; the other summaries without.
inline const QString kReporterCaptionWithColon = QStringLiteral(" : گزارش گيرنده ");
inline const QString kReporterCaptionPlain = QStringLiteral("گزارش گيرنده");
void addKardexFrame(reportman::Report &report, int tableWidth, bool withStatus, const QString &title = kKardexReportTitle,
                    const QString &reporterCaption = kReporterCaptionWithColon);
void startKardexFrame(reportman::Report &report, const QString &title = kKardexReportTitle);

// The one object of a member; released when the application is about to quit.
KardexLineReport &kardexReport(KardexMember member);
// Releases the members' objects (a new session of the program, or a test, starts anew).
void releaseKardexReports();

// What the kardex reports read of a shown text: its leading number at four places (an empty
// or non-numeric text is 0).
Decimal kardexAmount(const QString &text);
// The text a kardex figure prints as: the value without trailing zeros.
QString kardexText(const Decimal &value);

}  // namespace vemak::contractors
