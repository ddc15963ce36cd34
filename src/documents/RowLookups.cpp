// The rows' goods lists and what a shown row allows: the goods list of an issue row, the goods
// boxes' lists at the rows view's binding, and the record-shown rules of DV_aRadifeSanad.
//
// What holds:
//  - An issue row being added or edited gets its goods list anew at each focus of the goods
//    box, the panel's or the grid cell's, and loses the goods it had: the warehouse type and
//    the type in the header may have changed since. The server says whether the type may be
//    recorded in that warehouse type at all and whether its goods must be in the sales
//    product master data; every value of the list is bound.
//  - The goods-group column, once a document with a request or permit was shown, stays shown.
//  - The issued quantity of a row of a document under a permit is capped by the row's
//    requested quantity; the data view refuses more.
//  - A sales issue serving a distribution request takes no new rows and is not deleted.

#include "documents/frmAsnad_New.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"

namespace vemak::documents {

namespace {

const QString kNoTransactionRight = QStringLiteral("اجازه ثبت تراکنش را نداريد");
const QString kSystemTitle = QStringLiteral("سيستم وماک");
const QString kGroupColumn = QStringLiteral("aGorooheKala_GorooheKalaID");
const QString kStatusColumn = QStringLiteral("kalamasterStatus");
constexpr qint32 kStopIcon = 16;

}  // namespace

void frmAsnad_New::connectRowLookups()
{
    using dataview::CXDataView;
    connect(m_rows, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &clip, bool fetched) { DV_aRadifeSanad_FillDetailsWithData(clip, fetched); },
            Qt::DirectConnection);
    connect(m_rows, &CXDataView::BindDBComponent, this, [this](QObject *c) { DV_aRadifeSanad_BindDBComponent(c); },
            Qt::DirectConnection);
    if (KalaGridCombo)
        connect(KalaGridCombo, &datalib::DataCombo::GotFocus, this, [this] { dcbKalaID_GotFocus(); });
    // The grid's own editor is made anew for each cell edit and never is the field's combo: the
    // list follows the editor's focus as it follows the box's.
    connect(&m_rows->DataView(), &datalib::DataView::cellEditorOpened, this,
            [this](datalib::DvField *field, QWidget *editor) {
                auto *combo = qobject_cast<datalib::DataCombo *>(editor);
                if (!combo || field != &m_rows->Fields()(QStringLiteral("KalaID")))
                    return;
                m_goodsEditor = combo;
                if (KalaGridCombo && datalib::componentBinding(KalaGridCombo))
                    combo->setList(KalaGridCombo->list());
                connect(combo, &datalib::DataCombo::GotFocus, this, [this] { dcbKalaID_GotFocus(); });
            },
            Qt::DirectConnection);
}

void frmAsnad_New::dcbKalaID_GotFocus()
{
    const int state = m_rows->State();
    if (!m_profile->saleGoodsList || NoeTarakoneshID != kIssues || (state != 1 && state != 2) || !KalaGridCombo)
        return;
    datalib::DvField &goods = m_rows->Fields()(QStringLiteral("KalaID"));
    goods.setValue(QVariant());
    datalib::Connection &conn = *core::session().gConnection;
    const QVariant noeVemak = headerValue(QStringLiteral("NoeVemakID"));
    try {
        QVariant masterOnly;
        conn.CallSP(QStringLiteral("SP_CheckPermitSaleISS"),
                    {datalib::SpArg::in(noeVemak, DbType::Decimal),
                     datalib::SpArg::in(headerValue(QStringLiteral("TarakoneshID")), DbType::Int32),
                     datalib::SpArg::out(masterOnly)});
        // No answer: the type is open in no warehouse of that warehouse type.
        if (dbvalue::isNull(masterOnly)) {
            core::TemplateMsgBox(kNoTransactionRight, kStopIcon, kSystemTitle);
            return;
        }
        QString sql = QStringLiteral(
            "Select DISTINCT KalaSN , Dsc , KalaCode from aKala With (Nolock) INNER JOIN aKalaVemak WITH (NOLOCK) ON "
            "aKalaVemak.KalaID=KalaSn AND aKalaVemak.VemakID = ? AND aKalaVemak.noeVemakID=?");
        QVariantList params{dbvalue::fromDecimal(core::session().gVemakSN), noeVemak};
        if (dbvalue::coerce(masterOnly, DbType::Int64).toLongLong() == 1)
            sql += QStringLiteral(" INNER JOIN VW_ProductMasterData MasterKala ON MasterKala.productCode=ISNULL(akala.forooshCode,0) ");
        sql += QStringLiteral(" Where akala.IsActive <= 2  ");
        if (goods.ComboWhereCondition().trimmed().isEmpty()) {
            sql += u' ';
        } else {
            sql += QStringLiteral(" AND ") + goods.ComboWhereCondition();
            params += goods.ComboWhereParams();
        }
        sql += QStringLiteral(" ORDER by KalaCode ");
        datalib::BindComponent(conn, KalaGridCombo, sql, params, QStringLiteral("KalaSN"), QStringLiteral("Dsc"),
                               QStringLiteral("KalaCode"), 3, 3);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kStopIcon, kSystemTitle);
        return;
    }
    if (auto *editor = qobject_cast<datalib::DataCombo *>(m_goodsEditor.data()))
        editor->setList(KalaGridCombo->list());
}

void frmAsnad_New::DV_aRadifeSanad_BindDBComponent(QObject *aComponent)
{
    if (!aComponent || aComponent != KalaGridCombo)
        return;
    for (const char *name : {"KalaID", "KalaID1"}) {
        m_rows->Fields()(QLatin1String(name)).RefreshCombo(3, 3);
        m_rows->IgnoreDefaultAction();
    }
}

void frmAsnad_New::DV_aRadifeSanad_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched)
{
    datalib::FlexGrid *grid = m_rows->FlexGrid();
    // 1.
    if (!dcbDarkhast->Text().trimmed().isEmpty() || !dcbMojavez->Text().trimmed().isEmpty())
        m_groupColumnShown = true;
    if (m_groupColumnShown) {
        const int group = grid->ColIndex(kGroupColumn);
        if (group >= 0)
            grid->setColHidden(group, false);
    }
    // 2.
    const QVariant permit = headerValue(QStringLiteral("Mojavez"));
    const QString requested = QStringLiteral("MeghdareDarkhasti");
    if (m_profile->rowMaxValue)
        m_rows->Fields()(QStringLiteral("MeghdareSadereh"))
            .setMaxValue(blankValue(permit) ? QVariant(QString())
                                            : (aClip.contains(requested) ? aClip(requested) : rowValue(requested)));
    // 3.
    if (m_tarakoneshID == kSalesIssue && !blankValue(permit) && aFetched) {
        const QVariant count = core::session().gConnection->scalar(
            QStringLiteral(" select count(*) from vemak.dbo.tmojavez  where  mojavezsn= ? and or_mojavez=1  and tarakoneshid=116"),
            {permit});
        if (dbvalue::coerce(count, DbType::Int64).toLongLong() == 1) {
            m_rows->setCommandEnabled(datalib::CmdNew, false);
            m_header->setCommandEnabled(datalib::CmdDelete, false);
        }
    }
    // 4-5.
    const QString goods = QStringLiteral("KalaID");
    if (!m_profile->masterDataColumn || blankValue(aClip.contains(goods) ? aClip(goods) : rowValue(goods)))
        return;
    markGoodsMasterStatus();
}

void frmAsnad_New::markGoodsMasterStatus()
{
    datalib::FlexGrid *grid = m_rows->FlexGrid();
    const int keyCol = grid->ColIndex(QStringLiteral("KalaID"));
    const int statusCol = grid->ColIndex(kStatusColumn);
    if (keyCol < 0 || statusCol < 0)
        return;
    const int last = grid->FixedRows() + int(m_rows->DataRows());
    for (int r = grid->FixedRows(); r < last && r < grid->Rows(); ++r) {
        const QString goods = grid->TextMatrix(r, keyCol).trimmed();
        if (goods.isEmpty())
            continue;
        const datalib::Recordset answer = core::session().gConnection->SPRecordset(
            QStringLiteral("CheckKalaMaster"),
            {datalib::SpArg::in(m_tarakoneshID), datalib::SpArg::in(goods, DbType::Decimal)});
        const ResultSet &rows = answer.rows();
        if (rows.rowCount() > 0 && rows.columnCount() > 1 && !dbvalue::isNull(rows.value(0, 0)) &&
            rows.value(0, 0).toLongLong() == m_tarakoneshID)
            grid->setTextMatrix(r, statusCol, dbvalue::toText(rows.value(0, 1)));
    }
}

}  // namespace vemak::documents
