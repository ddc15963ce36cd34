/*
 * Builds the filter window of the purchase price breakdown report, turns its controls into a
 * statement against vw_TafkikBaha with bound values, runs it on the warehouse connection, and
 * hands the rows either to one of two print-outs or to the viewer grid for Excel. BuildQuery fills
 * the condition text and q.params side by side, so the order in which clauses are appended is the
 * order of the values. fetch wraps BuildQuery and the execution in reportFailures, and both
 * buttons call it only after Viewer() and refuseWithoutWarehouse pass. The open print-out of each
 * kind is held in a QPointer; unloadMore closes both and unbinds the combos before the base class
 * runs its own unloadMore.
 */
#include "reports/valuation/FrmTafkikBaha.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/GoodsRange.h"
#include "dataview/KeyList.h"
#include "dataview/ReportFilterText.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "reports/valuation/TafkikBahaReports.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::reports {

namespace {

constexpr qint32 kTafkikExcelFlags = os::MbInformation | os::MbRtlReading;
const QString kTafkikExcelTitle = QStringLiteral("EXCEL");
// The select list of the summary kind. Every column here that is not summed must also be in the
// group by that BuildQuery appends, so a column added here has to be added there as well.
const QString kTafkikSummaryHead = QStringLiteral(
    "select kalacode,kalaname, vemakname,noeVemak,sum(MVaredeh) as MVaredeh,sum(HKharid) as HKharid,sum(HHaml) as "
    "HHaml,sum(HMavad) as HMavad,sum(SumHazine) as SumHazine from vw_TafkikBaha  ");

}  // namespace

FrmTafkikBaha::FrmTafkikBaha() : FilterStatementScreen("FrmTafkikBaha", QStringLiteral("گزارش تفكيك بهاي خريد"))
{
    QGroupBox *frame = makeFilters();
    dbcTarafeSanad = core::named<datalib::DataCombo>(frame, "dbcTarafeSanad");
    makeRanges(frame);
    auto *kind = core::named<QGroupBox>(this, "fraReportType", QStringLiteral("نوع گزارش"));
    optSummary = core::named<QRadioButton>(kind, "optReportType0", QStringLiteral("گزارش سرجمع تفكيك بها"));
    optDetail = core::named<QRadioButton>(kind, "optReportType1", QStringLiteral("گزارش تفضيلي تفكيك بها"));
    // Detail is the starting kind, so BuildQuery picks the row-by-row statement until the user
    // ticks the summary button.
    optDetail->setChecked(true);
    cmdTaeed = core::named<QPushButton>(this, "cmdTaeed", QStringLiteral("تائيد"));
    cmdClose = core::named<QPushButton>(this, "cmdClose", QStringLiteral("بازگشت"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به اکسل"));

    // The counterparty row is added by hand to the grid layout returned here. It goes in row 3,
    // with the combo spanning columns 2 to 4.
    QGridLayout *ranges = dataview::layoutFilterFrame(
        frame, {{u"انتخاب وماک ", lstVemak}, {u"نوع وماک ", lstVemakType}, {u"تراكنش", lstTarakonesh1}},
        {{u"تاريخ :", txtFDate, txtTDate}, {u"گروه كالا :", dcmbFGKala, dcmbTGKala}, {u"كالا: ", dcmbFKala, dcmbTKala}});
    ranges->addWidget(new QLabel(QStringLiteral("طرف حساب :"), frame), 3, 0);
    ranges->addWidget(dbcTarafeSanad, 3, 2, 1, 3);
    auto *kinds = new QHBoxLayout(kind);
    kinds->addWidget(optSummary);
    kinds->addWidget(optDetail);
    layOutScreen(frame, {kind, cmdTaeed, cmdClose, cmdExcel});
}

FrmTafkikBaha::~FrmTafkikBaha()
{
    Form_Unload();
}

void FrmTafkikBaha::loadOwnFilters(datalib::Connection &connection)
{
    // The list is cleared first so that a second load does not add the two entries again.
    // BuildQuery sends a ticked entry's position plus one, not the key stored here, so the two
    // entries must stay in this order.
    lstTarakonesh1->clear();
    lstTarakonesh1->addItem(QStringLiteral("رسيد خريد داخلي"), Decimal(1));
    lstTarakonesh1->addItem(QStringLiteral("رسيد خريد خارجي"), Decimal(2));
    // The combo's bound column is TarafeSanadCode, so BoundText later gives the code, and
    // BuildQuery turns it back into TarafeSanadSN with a subquery.
    datalib::BindComponent(connection, dbcTarafeSanad,
                           QStringLiteral("SELECT TarafeSanadSN, Dsc, TarafeSanadCode From dbo.aTarafeSanad ORDER BY TarafeSanadCode"),
                           QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"));
}

bool FrmTafkikBaha::detailChosen() const
{
    return optDetail->isChecked();
}

FrmTafkikBaha::Query FrmTafkikBaha::BuildQuery() const
{
    // Each condition is appended to c with a leading " AND "; the first one is stripped further
    // down.
    Query q;
    QString c;
    // A list without entries (no warehouse of the user) matches nothing.
    const auto keyClause = [&](const QString &column, const dataview::KeyList *list) {
        // boundKeyMarks appends the list's keys to q.params while building the marks. An empty
        // result leaves q.params unchanged, so nothing is bound for the "1 = 0" clause.
        const QString marks = dataview::boundKeyMarks(list, q.params);
        c += QStringLiteral(" AND ") + (marks.isEmpty() ? QStringLiteral(" 1 = 0 ") : column + QStringLiteral(" IN ") + marks);
    };
    keyClause(QStringLiteral(" Vemakid"), lstVemak);
    keyClause(QStringLiteral(" NoeVemakid"), lstVemakType);
    // Position i in the selection stands for TarakoneshID i+1. For example, with only the second
    // entry ticked the clause is " AND  TarakoneshID IN  ( ? ) " with the value 2. With nothing
    // ticked, no clause is added.
    const QVector<bool> chosen = lstTarakonesh1->selection();
    if (chosen.contains(true)) {
        QStringList marks;
        for (int i = 0; i < chosen.size(); ++i) {
            if (!chosen[i])
                continue;
            marks << QStringLiteral("?");
            q.params << qint64(i + 1);
        }
        c += QStringLiteral(" AND  TarakoneshID IN  ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
    }
    // This clause binds no value. It is always appended, so c is never empty when the where is
    // decided.
    c += QStringLiteral(" AND Vaziyat = 4");
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    // Either end may be blank. The pair goes to dateRangeCondition together, and its values follow
    // every value appended before it.
    if (!from.isEmpty() || !to.isEmpty()) {
        const shamsi::StoredCondition dates = datalib::dateRangeCondition(QStringLiteral("moaserdate"), from, to);
        c += QStringLiteral(" AND ") + dates.sql;
        q.params += dates.params;
    }
    // Only a text that matches an entry of the list adds the clause. The trimmed bound text is the
    // code chosen by the binding in loadOwnFilters.
    if (dbcTarafeSanad->MatchedWithList()) {
        c += QStringLiteral(" AND TarafeSanadid in (select tarafesanadsn from atarafesanad where tarafesanadcode=?)");
        q.params << dbvalue::toText(dbcTarafeSanad->BoundText()).trimmed();
    }
    const auto codeClause = [&](const datalib::DataCombo *combo, const QString &clause) {
        // An invalid code (the combo holds no usable entry) adds neither the clause nor a value,
        // so the marks and the values stay in step.
        const QVariant code = dataview::goodsCode(combo, {});
        if (!code.isValid())
            return;
        c += clause;
        q.params << code;
    };
    codeClause(dcmbFGKala, QStringLiteral(" AND  GorooheKalaid in (select GorooheKalasn from agoroohekala where "
                                          "Convert(bigint, GorooheKalaCode) >= ?)"));
    codeClause(dcmbTGKala, QStringLiteral(" AND GorooheKalaid in (select GorooheKalasn from agoroohekala where "
                                          "Convert(bigint, GorooheKalaCode) <= ?)"));
    codeClause(dcmbFKala, QStringLiteral(" AND Convert(bigint,  KalaCode) >= ?"));
    codeClause(dcmbTKala, QStringLiteral(" AND Convert(bigint,  KalaCode) <= ?"));
    // Drops the four characters " AND" of the first clause. For example, " AND  Vemakid IN (?)"
    // becomes "  Vemakid IN (?)".
    c = c.mid(4);
    q.text = detailChosen() ? QStringLiteral("select * from vw_TafkikBaha  ") : kTafkikSummaryHead;
    if (!c.trimmed().isEmpty())
        q.text += QStringLiteral(" where ") + c;
    // The detail kind only orders the rows. The summary kind groups by every column of
    // kTafkikSummaryHead that is not summed.
    q.text += detailChosen() ? QStringLiteral(" order by vemakid,noevemakid, kalacode")
                             : QStringLiteral(" group by vemakname,noeVemak,kalacode,kalaname order by "
                                              "vemakname,noeVemak,kalacode,kalaname");
    return q;
}

bool FrmTafkikBaha::fetch(datalib::Recordset &rows)
{
    // BuildQuery runs inside reportFailures too, so an exception from building the query is
    // handled the same way as a failed execution. The hourglass covers only the execution.
    return reportFailures([&] {
        const Query q = BuildQuery();
        core::Hourglass hourglass;
        rows = session::warehouseConnection().Execute(q.text, q.params);
    });
}

void FrmTafkikBaha::cmdTaeed_Click()
{
    if (!Viewer() || refuseWithoutWarehouse())
        return;
    datalib::Recordset rows;
    if (!fetch(rows))
        return;
    // The kind is read once and captured by value, so the slot chosen and the report class built
    // always agree.
    const bool detail = detailChosen();
    reportFailures([&] {
        core::Hourglass hourglass;
        // The factory builds ARpt_TafkikBahaDetail for the detail kind and ARpt_TafkikBaha
        // otherwise, which matches the statement BuildQuery chose. The dates passed are the texts
        // of the date controls as they stand.
        TafkikBahaReport::present(
            detail ? m_detail : m_summary,
            [detail]() -> std::unique_ptr<TafkikBahaReport> {
                if (detail)
                    return std::make_unique<ARpt_TafkikBahaDetail>();
                return std::make_unique<ARpt_TafkikBaha>();
            },
            rows, fromDate()->Value(), toDate()->Value());
    });
}

void FrmTafkikBaha::cmdExcel_Click()
{
    if (!Viewer() || refuseWithoutWarehouse())
        return;
    datalib::Recordset rows;
    if (!fetch(rows))
        return;
    // The rows are first put into the viewer, because the export reads the viewer's FlexGrid, not
    // the recordset.
    showResult(std::move(rows));
    dataview::SendGridToExcel(*Viewer()->FlexGrid());
}

void FrmTafkikBaha::unloadMore()
{
    // The loop goes through pointers to the members, so clear() empties m_detail and m_summary
    // themselves rather than copies.
    for (QPointer<reportman::Report> *shown : {&m_detail, &m_summary}) {
        if (*shown) {
            (*shown)->Close();
            (*shown)->deleteLater();
            shown->clear();
        }
    }
    // Unbinds the combos bound by this window, then hands on to the base class for the rest of the
    // unload.
    for (datalib::DataCombo *combo : {dcmbFGKala, dcmbTGKala, dbcTarafeSanad})
        datalib::UnboundComponent(combo);
    FilterStatementScreen::unloadMore();
}

}  // namespace vemak::reports
