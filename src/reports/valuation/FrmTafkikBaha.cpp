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
#include "session/Startup.h"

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
const QString kTafkikSummaryHead = QStringLiteral(
    "select kalacode,kalaname, vemakname,noeVemak,sum(MVaredeh) as MVaredeh,sum(HKharid) as HKharid,sum(HHaml) as "
    "HHaml,sum(HMavad) as HMavad,sum(SumHazine) as SumHazine from vw_TafkikBaha  ");

}  // namespace

FrmTafkikBaha::FrmTafkikBaha()
    : ScreenBase("FrmTafkikBaha", QStringLiteral("گزارش تفكيك بهاي خريد")), ReportViewerKit(this)
{
    auto *frame = core::named<QGroupBox>(this, "Frame1");
    lstVemak = core::named<dataview::KeyList>(frame, "lstVemak");
    lstVemakType = core::named<dataview::KeyList>(frame, "lstVemakType");
    lstTarakonesh1 = core::named<dataview::KeyList>(frame, "lstTarakonesh1");
    for (dataview::KeyList *list : {lstVemak, lstVemakType, lstTarakonesh1})
        list->setButtonsVisible(false);
    txtFDate = core::named<QLineEdit>(frame, "txtFDate");
    txtTDate = core::named<QLineEdit>(frame, "txtTDate");
    dbcTarafeSanad = core::named<datalib::DataCombo>(frame, "dbcTarafeSanad");
    dcmbFGKala = core::named<datalib::DataCombo>(frame, "dcmbFGKala");
    dcmbTGKala = core::named<datalib::DataCombo>(frame, "dcmbTGKala");
    dcmbFKala = core::named<datalib::DataCombo>(frame, "dcmbFKala");
    dcmbTKala = core::named<datalib::DataCombo>(frame, "dcmbTKala");
    auto *kind = core::named<QGroupBox>(this, "fraReportType", QStringLiteral("نوع گزارش"));
    optSummary = core::named<QRadioButton>(kind, "optReportType0", QStringLiteral("گزارش سرجمع تفكيك بها"));
    optDetail = core::named<QRadioButton>(kind, "optReportType1", QStringLiteral("گزارش تفضيلي تفكيك بها"));
    optDetail->setChecked(true);
    cmdTaeed = core::named<QPushButton>(this, "cmdTaeed", QStringLiteral("تائيد"));
    cmdClose = core::named<QPushButton>(this, "cmdClose", QStringLiteral("بازگشت"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به اکسل"));
    lblReportVersion = core::named<QLabel>(this, "lblReportVersion", QStringLiteral("نسخه گزارش :   "));
    picGridRpt = box("picGridRpt");

    QGridLayout *ranges = dataview::layoutFilterFrame(
        frame, {{u"انتخاب وماک ", lstVemak}, {u"نوع وماک ", lstVemakType}, {u"تراكنش", lstTarakonesh1}},
        {{u"تاريخ :", txtFDate, txtTDate}, {u"گروه كالا :", dcmbFGKala, dcmbTGKala}, {u"كالا: ", dcmbFKala, dcmbTKala}});
    ranges->addWidget(new QLabel(QStringLiteral("طرف حساب :"), frame), 3, 0);
    ranges->addWidget(dbcTarafeSanad, 3, 2, 1, 3);
    auto *kinds = new QHBoxLayout(kind);
    kinds->addWidget(optSummary);
    kinds->addWidget(optDetail);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(kind);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdTaeed, cmdClose, cmdExcel})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(lblReportVersion);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->addWidget(picGridRpt, 1);
    resize(900, 650);

    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

FrmTafkikBaha::~FrmTafkikBaha()
{
    Form_Unload();
}

void FrmTafkikBaha::Form_Load()
{
    core::installEnterMovesFocus(this);
    setTahomaFonts();
    datalib::Connection &connection = session::warehouseConnection();
    openViewer(connection, picGridRpt, nullptr);
    lblReportVersion->setText(lblReportVersion->text() + dataview::reportVersionText(session::programVersion()));
    openDates(txtFDate, txtTDate);

    m_hasWarehouse = dataview::fillUserWarehouseLists(connection, lstVemak, lstVemakType);
    if (!m_hasWarehouse) {
        os::messageBox(QString::fromUtf16(kNoWarehouse), os::MbOkOnly);
        cmdTaeed->setEnabled(false);
    }
    lstTarakonesh1->clear();
    lstTarakonesh1->addItem(QStringLiteral("رسيد خريد داخلي"), Decimal(1));
    lstTarakonesh1->addItem(QStringLiteral("رسيد خريد خارجي"), Decimal(2));
    datalib::BindComponent(connection, dbcTarafeSanad,
                           QStringLiteral("SELECT TarafeSanadSN, Dsc, TarafeSanadCode From dbo.aTarafeSanad ORDER BY TarafeSanadCode"),
                           QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"));
    dataview::bindGroupAndGoodsRanges(connection, dcmbFGKala, dcmbTGKala, dcmbFKala, dcmbTKala);
    tuneFrames();
}

bool FrmTafkikBaha::detailChosen() const
{
    return optDetail->isChecked();
}

FrmTafkikBaha::Query FrmTafkikBaha::BuildQuery() const
{
    Query q;
    QString c;
    // A list without entries (no warehouse of the user) matches nothing.
    const auto keyClause = [&](const QString &column, const dataview::KeyList *list) {
        const QString marks = dataview::boundKeyMarks(list, q.params);
        c += QStringLiteral(" AND ") + (marks.isEmpty() ? QStringLiteral(" 1 = 0 ") : column + QStringLiteral(" IN ") + marks);
    };
    keyClause(QStringLiteral(" Vemakid"), lstVemak);
    keyClause(QStringLiteral(" NoeVemakid"), lstVemakType);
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
    c += QStringLiteral(" AND Vaziyat = 4");
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    if (!from.isEmpty() || !to.isEmpty()) {
        const shamsi::StoredCondition dates = datalib::dateRangeCondition(QStringLiteral("moaserdate"), from, to);
        c += QStringLiteral(" AND ") + dates.sql;
        q.params += dates.params;
    }
    if (dbcTarafeSanad->MatchedWithList()) {
        c += QStringLiteral(" AND TarafeSanadid in (select tarafesanadsn from atarafesanad where tarafesanadcode=?)");
        q.params << dbvalue::toText(dbcTarafeSanad->BoundText()).trimmed();
    }
    const auto codeClause = [&](const datalib::DataCombo *combo, const QString &clause) {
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
    c = c.mid(4);
    q.text = detailChosen() ? QStringLiteral("select * from vw_TafkikBaha  ") : kTafkikSummaryHead;
    if (!c.trimmed().isEmpty())
        q.text += QStringLiteral(" where ") + c;
    q.text += detailChosen() ? QStringLiteral(" order by vemakid,noevemakid, kalacode")
                             : QStringLiteral(" group by vemakname,noeVemak,kalacode,kalaname order by "
                                              "vemakname,noeVemak,kalacode,kalaname");
    return q;
}

bool FrmTafkikBaha::refuseWithoutWarehouse()
{
    if (m_hasWarehouse)
        return false;
    os::messageBox(QString::fromUtf16(kNoWarehouse), os::MbOkOnly);
    return true;
}

bool FrmTafkikBaha::fetch(datalib::Recordset &rows)
{
    try {
        const Query q = BuildQuery();
        core::Hourglass hourglass;
        rows = session::warehouseConnection().Execute(q.text, q.params);
        return true;
    } catch (const shamsi::DateError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
    }
    return false;
}

void FrmTafkikBaha::cmdTaeed_Click()
{
    if (!Viewer() || refuseWithoutWarehouse())
        return;
    datalib::Recordset rows;
    if (!fetch(rows))
        return;
    const bool detail = detailChosen();
    try {
        core::Hourglass hourglass;
        TafkikBahaReport::present(
            detail ? m_detail : m_summary,
            [detail]() -> std::unique_ptr<TafkikBahaReport> {
                if (detail)
                    return std::make_unique<ARpt_TafkikBahaDetail>();
                return std::make_unique<ARpt_TafkikBaha>();
            },
            rows, fromDate()->Value(), toDate()->Value());
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
    }
}

void FrmTafkikBaha::cmdExcel_Click()
{
    if (!Viewer() || refuseWithoutWarehouse())
        return;
    datalib::Recordset rows;
    if (!fetch(rows))
        return;
    showResult(std::move(rows));
    dataview::SendGridToExcel(*Viewer()->FlexGrid());
}

void FrmTafkikBaha::unloadMore()
{
    for (QPointer<reportman::Report> *shown : {&m_detail, &m_summary}) {
        if (*shown) {
            (*shown)->Close();
            (*shown)->deleteLater();
            shown->clear();
        }
    }
    for (datalib::DataCombo *combo : {dcmbFKala, dcmbTKala, dcmbFGKala, dcmbTGKala, dbcTarafeSanad})
        datalib::UnboundComponent(combo);
    closeViewer();
}

}  // namespace vemak::reports
