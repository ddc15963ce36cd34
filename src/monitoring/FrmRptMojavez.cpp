/*
 * Runs the permits report screen. The shared filter frame and two permit-number boxes feed
 * buildFilter, which turns every choice into a WHERE text with ? marks and a parallel parameter
 * list. The confirm button runs printStatement against the warehouse connection and shows the rows
 * as an ARpt_Mojavez report in place of any earlier one. The Excel button runs exportStatement
 * into the viewer's grid and saves the grid to a file the user picks. The report lives in m_report
 * until unloadMore closes it.
 */
#include "monitoring/FrmRptMojavez.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/GoodsRange.h"
#include "dataview/KeyList.h"
#include "dataview/ReportFilterText.h"
#include "dataview/ReportViewerSetup.h"
#include "monitoring/ARpt_Mojavez.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DateRangeCondition.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/SinglePreview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace vemak::monitoring {

namespace {

// Information icon, read right to left: both messages of the export.
constexpr qint32 kExcelMessageFlags = os::MbInformation | os::MbRtlReading;
const QString kExcelTitle = QStringLiteral("EXCEL");

// Between the keys and codes of a list, as the statements have always written them.
const QString kKeySeparator = QStringLiteral(" , ");

// Orders the printed rows by warehouse, type and transaction, so the report's outer groups come
// out in that order.
const QString kSortOrder = QStringLiteral(" order by fvemakid,noevemakid,tarakoneshid,mojavezno,kalaid");

// The number a permit-number box holds as the filter takes it; nothing for 0 or no number.
QVariant permitNumber(const QLineEdit *box)
{
    // Examples: a box read as 125 gives the integer 125, 12.5 stays a double, and 0 or no number
    // leaves the clause out. Whole values under 9e15 are sent as integers, where a double still
    // holds them exactly.
    const double n = datalib::leadingNumber(box->text());
    if (n == 0)
        return {};
    if (n == std::floor(n) && std::fabs(n) < 9e15)
        return QVariant(qint64(n));
    return QVariant(n);
}

}  // namespace

FrmRptMojavez::FrmRptMojavez() : FilterStatementScreen("FrmRptMojavez", QStringLiteral("گزارش مجوزها"))
{
    QGroupBox *frame = makeFilters();
    makeRanges(frame);
    txtFSanad = core::named<QLineEdit>(frame, "txtFSanad");
    txtTSanad = core::named<QLineEdit>(frame, "txtTSanad");
    cmdTaeed = core::named<QPushButton>(this, "cmdTaeed", QStringLiteral("تائيد"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به Excel "));
    cmdClose = core::named<QPushButton>(this, "cmdClose", QStringLiteral("بازگشت"));
    dataview::layoutFilterFrame(frame,
                                {{u"انتخاب وماک ", lstVemak}, {u"نوع وماک ", lstVemakType}, {u"تراكنش", lstTarakonesh1}},
                                {{u"تاريخ :", txtFDate, txtTDate},
                                 {u"گروه كالا :", dcmbFGKala, dcmbTGKala},
                                 {u"كالا: ", dcmbFKala, dcmbTKala},
                                 {u"مجوز:", txtFSanad, txtTSanad}});
    layOutScreen(frame, {cmdTaeed, cmdExcel, cmdClose});
}

FrmRptMojavez::~FrmRptMojavez()
{
    Form_Unload();
}

void FrmRptMojavez::loadOwnFilters(datalib::Connection &connection)
{
    // Fills the transaction list with enabled transactions in tartib order, keyed by tarakoneshid
    // and showing Dsc; its ticks feed buildFilter.
    lstTarakonesh1->fill(connection,
                         QStringLiteral(" SELECT tarakoneshid,Dsc ") + QStringLiteral(" From atarakonesh") +
                             QStringLiteral(" WHERE  (Disabled = 0) ") + QStringLiteral(" ORDER BY tartib;"),
                         QStringLiteral("tarakoneshid"), QStringLiteral("Dsc"));
}

FrmRptMojavez::Filter FrmRptMojavez::buildFilter() const
{
    // Each ? added to clauses is matched at once by a value pushed onto f.params, so the
    // parameters follow the clause order. Moving a clause without its value misbinds every later
    // value.
    Filter f;
    QString clauses;
    const QString warehouses = dataview::boundKeyMarks(lstVemak, f.params, kKeySeparator);
    // With no warehouse ticked, 1 = 0 is added, so nothing is returned rather than every
    // warehouse; types work the same way.
    clauses += warehouses.isEmpty() ? QStringLiteral(" AND 1 = 0 ") : QStringLiteral(" AND ") + QStringLiteral(" fVemakid IN ") + warehouses;
    const QString types = dataview::boundKeyMarks(lstVemakType, f.params, kKeySeparator);
    clauses += types.isEmpty() ? QStringLiteral(" AND 1 = 0 ") : QStringLiteral(" AND ") + QStringLiteral(" NoeVemakid IN ") + types;
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    if (!from.isEmpty() || !to.isEmpty()) {
        // Within one century the two comparisons are the plain ones; an open end stops at the
        // edge of the stored years, or a 1400s start would take every 1300s text too.
        const QList<shamsi::StoredSpan> spans = shamsi::storedSpans(shamsi::rangeEnd(from), shamsi::rangeEnd(to));
        // One span means both ends lie where plain >= and <= on the stored text compare correctly;
        // otherwise dateRangeCondition supplies the SQL and its own parameters.
        if (spans.size() == 1) {
            clauses += QStringLiteral(" AND moaserdate >= ?") + QStringLiteral(" AND moaserdate <= ?");
            f.params << spans.first().from << spans.first().to;
        } else {
            const shamsi::StoredCondition dates = datalib::dateRangeCondition(QStringLiteral("moaserdate"), from, to);
            clauses += QStringLiteral(" AND ") + dates.sql;
            f.params += dates.params;
        }
    }
    // Adds the clause and its one value only when the value is valid, so an empty goods or permit
    // box adds nothing.
    const auto numberClause = [&](const QVariant &value, const QString &clause) {
        if (!value.isValid())
            return;
        clauses += clause;
        f.params << value;
    };
    // The group code is text in the table: compared as the number it is, "100" comes after "20".
    numberClause(dataview::goodsCode(dcmbFGKala, {}),
                 QStringLiteral(" and kalaid in (select kalasn from akala where goroohekalaid in (select GorooheKalasn from agoroohekala where Convert(bigint, GorooheKalaCode) >= ") +
                     QStringLiteral("?))"));
    numberClause(dataview::goodsCode(dcmbTGKala, {}),
                 QStringLiteral(" AND kalaid in (select kalasn from akala where goroohekalaid in (select GorooheKalasn from agoroohekala where Convert(bigint, GorooheKalaCode) <= ") +
                     QStringLiteral("?))"));
    numberClause(dataview::goodsCode(dcmbFKala, {}), QStringLiteral(" AND Convert(bigint,  KalaCode) >= ?"));
    numberClause(dataview::goodsCode(dcmbTKala, {}), QStringLiteral(" AND Convert(bigint,  KalaCode) <= ?"));
    const QVector<bool> ticked = lstTarakonesh1->selection();
    // With nothing ticked no transaction clause is added and every transaction passes; unticked
    // keys are skipped.
    if (ticked.contains(true)) {
        QStringList marks;
        for (int i = 0; i < ticked.size(); ++i) {
            if (!ticked[i])
                continue;
            marks << QStringLiteral("?");
            // Keys are sent as whole numbers, dropping any fraction.
            f.params << qint64(lstTarakonesh1->key(i).truncated());
        }
        clauses += QStringLiteral(" and TarakoneshID IN ") + QStringLiteral(" ( ") + marks.join(kKeySeparator) +
                   QStringLiteral(" ) ");
    }
    numberClause(permitNumber(txtFSanad), QStringLiteral(" AND mojavezno >= ?"));
    numberClause(permitNumber(txtTSanad), QStringLiteral(" AND mojavezno <= ?"));
    // The blank and the AND that open the first clause.
    const QString rest = clauses.mid(4);
    // The warehouse clause always comes first and is never empty, so where is always set: ' AND
    // fVemakid IN ' plus its marks loses ' AND' and keeps the rest.
    if (!rest.trimmed().isEmpty())
        f.where = QStringLiteral(" where ") + rest;
    return f;
}

QString FrmRptMojavez::printStatement(const Filter &filter) const
{
    return QStringLiteral(" select  * from vw_RptMojavez ") + filter.where + kSortOrder;
}

QString FrmRptMojavez::exportStatement(const Filter &filter) const
{
    // Distinct rows of the same view under Persian column headings for the grid and the file, with
    // no sort order.
    return QStringLiteral(" select distinct  ") +
           QStringLiteral("vemakname [نام وماک], noevemak  [نوع وماک] , tarafehesab [طرف حساب], tarakonesh [نوع مجوز],date [تاريخ مجوز],mojavezno [شماره مجوز],username [تنظيم كننده],    ") +
           QStringLiteral(" taeed_user [تائيد كننده] ,tasvib_user [تصويب كننده],kalacode [كد كالا], kalaname [نام كالا],tedadtasvib [تعداد مجوز], m_masrafi [تعداد مصرفي]") +
           QStringLiteral(" from vw_RptMojavez ") + filter.where;
}

void FrmRptMojavez::cmdTaeed_Click()
{
    // Nothing runs without a viewer or when refuseWithoutWarehouse declines; errors inside are
    // handled by reportFailures.
    if (!Viewer() || refuseWithoutWarehouse())
        return;
    reportFailures([this] {
        const Filter filter = buildFilter();
        datalib::Recordset rows;
        {
            core::Hourglass hourglass;
            rows = session::warehouseConnection().Execute(printStatement(filter), filter.params);
        }
        if (rows.recordCount() == 0) {
            os::messageBox(QString::fromUtf16(kNoRows), os::MbOkOnly);
            return;
        }
        core::Hourglass hourglass;
        auto report = std::make_unique<ARpt_Mojavez>();
        report->dataControl().setRecordset(rows);
        report->setRange(fromDate()->Value(), toDate()->Value());
        // The new report replaces any one shown before and is kept in m_report for unloadMore.
        reportman::showInPlaceOf(m_report, std::move(report));
        m_report->viewer()->setZoom(100);
    });
}

void FrmRptMojavez::cmdExcel_Click()
{
    if (!Viewer() || refuseWithoutWarehouse())
        return;
    reportFailures([this] {
        const Filter filter = buildFilter();
        {
            core::Hourglass hourglass;
            showResult(session::warehouseConnection().Execute(exportStatement(filter), filter.params));
        }
        datalib::FlexGrid *grid = Viewer()->FlexGrid();
        // Fewer than two grid rows counts as no data and ends with a message.
        if (grid->Rows() < 2) {
            core::TemplateMsgBox(QString::fromUtf16(kNoRows), kExcelMessageFlags, kExcelTitle);
            return;
        }
        const QString file = dataview::AskFileName(QStringLiteral("Excel Format (*.xls)|*.xls|"), QStringLiteral(".xls"), false);
        // An empty name means no file was chosen, so nothing is saved.
        if (file.isEmpty())
            return;
        core::Hourglass hourglass;
        // Saved as tab-separated text under the .xls name; if the save fails, a message is shown
        // and the success message is skipped.
        if (!grid->SaveGrid(file, datalib::FlexGrid::FileTabText, true)) {
            core::TemplateMsgBox(QStringLiteral("ذخيره فايل انجام نشد"), kExcelMessageFlags, kExcelTitle);
            return;
        }
        core::TemplateMsgBox(QStringLiteral("عمليات انجام شد"), kExcelMessageFlags, kExcelTitle);
    });
}

void FrmRptMojavez::unloadMore()
{
    // Closes the shown report, schedules its deletion and clears the pointer so a second unload
    // skips this, then runs the base unload.
    if (m_report) {
        m_report->Close();
        m_report->deleteLater();
        m_report.clear();
    }
    FilterStatementScreen::unloadMore();
}

}  // namespace vemak::monitoring
