/*
 * Edits, for each aVemak row, the goods listed against it in aPayVemakKala. The master lists
 * aVemak in VemakCode order with only a navigation bar. The detail is tied to the master and
 * edited in its grid, and its CommandClick handler checks every Save before the view writes.
 * Form_Unload undoes the tuning and ends both views, both on close and from the destructor. The
 * destructor's call finds the pointers already reset.
 */
#include "basedata/Frm_aPayVemakKala.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace vemak::basedata {

const QString Frm_aPayVemakKala::kNoStructureMessage = QStringLiteral("كالاي مورد نظر در تداركات داراي ساختار نميباشد");
const QString Frm_aPayVemakKala::kNoGoodsMessage = QStringLiteral("كد كالا را مشخص نماييد");

Frm_aPayVemakKala::Frm_aPayVemakKala()
{
    setObjectName(QStringLiteral("Frm_aPayVemakKala"));
    setLayoutDirection(Qt::RightToLeft);
    PicGM = core::named<QWidget>(this, "PicGM");
    PicNM = core::named<QWidget>(this, "PicNM");
    PicGD = core::named<QWidget>(this, "PicGD");
    PicCD = core::named<QWidget>(this, "PicCD");
    PicND = core::named<QWidget>(this, "PicND");

    auto *master = new QVBoxLayout;
    master->addWidget(PicGM, 1);
    master->addWidget(PicNM);
    auto *bars = new QHBoxLayout;
    bars->addWidget(PicCD, 1);
    bars->addWidget(PicND);
    auto *detail = new QVBoxLayout;
    detail->addWidget(PicGD, 1);
    detail->addLayout(bars);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(master, 1);
    layout->addLayout(detail, 1);
    resize(960, 560);
}

Frm_aPayVemakKala::~Frm_aPayVemakKala()
{
    Form_Unload();
}

void Frm_aPayVemakKala::Form_Load()
{
    core::CenterForm(this);
    core::SessionState &s = core::session();

    m_vemak = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &vemak = *m_vemak;
    // No command bar is passed to the master, so its rows are only browsed. Its access right is
    // the fixed 8.
    vemak.Init(PicGM, nullptr, nullptr, PicNM, 127);
    vemak.setAccessRight(8);
    vemak.setTableName(QStringLiteral("aVemak"));
    vemak.setSQLOrderBy(QStringLiteral("VemakCode"));

    m_goods = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &goods = *m_goods;
    goods.Init(PicGD, nullptr, PicCD, PicND, 143);
    goods.setEditInGrid(true);
    goods.setTableName(QStringLiteral("aPayVemakKala"));
    goods.setAccessRight(session::GetAccessRight(QStringLiteral("aPayVemakKala")));
    datalib::DataViewFields &f = goods.Fields();
    // The key column is shown to every user.
    datalib::DvField &key = f.Add(QStringLiteral("PayVemakKalaSn"));
    // Each new detail row takes the session's gIdentifier as its key default.
    key.setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    key.setKeyShown(true);
    key.setCaption(QStringLiteral("سريال"));
    f.Add(QStringLiteral("VemakID"), QString(), s.gSNOption);
    // The combo shows KalaCode and Dsc joined by '_' under the alias payKalaID. The refresh below
    // and the Save check both reach the field by that name.
    f.Add(QStringLiteral("payKalaID->{Convert(varchar,KalaCode) + '_' + Dsc} as payKalaID"), QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("كالا"));
    // The direct connection lets the handler set aCancel within the signal's emission, before the
    // view writes the row.
    connect(&goods, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { goods_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    goods.setParent(&vemak);
    vemak.Refresh(false, false);
    // The master's refresh reads the detail's rows but not its goods list.
    f(QStringLiteral("payKalaID")).RefreshCombo(3, 3);

    dataview::clsManiFest().ChangeCtlContainer(this, true);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
}

void Frm_aPayVemakKala::Form_Unload()
{
    if (m_vemak || m_goods)
        dataview::clsManiFest().RollbackTuning(this);
    if (m_vemak) {
        m_vemak->Done();
        m_vemak.reset();
    }
    if (m_goods) {
        m_goods->Done();
        m_goods.reset();
    }
}

// The structure is looked up by the goods key the row stores; a row without one has nothing
// to look up and is refused first.
void Frm_aPayVemakKala::goods_CommandClick(int aCommand, bool &aCancel)
{
    // Only Save is checked. Every other command goes through untouched.
    if (aCommand != datalib::CmdSave)
        return;
    const QVariant goods = m_goods->Fields()(QStringLiteral("payKalaID")).Value();
    // A goods value that is null or only blanks cancels the Save with kNoGoodsMessage before any
    // query runs.
    if (dbvalue::toText(goods).trimmed().isEmpty()) {
        aCancel = true;
        core::TemplateMsgBox(kNoGoodsMessage, 0);
        return;
    }
    // The stored goods key is bound as the query's only parameter. Any row in v_tsakhtar for it
    // lets the Save go on; no row cancels it with kNoStructureMessage.
    const datalib::Recordset rs =
        core::session().gConnection->Execute(QStringLiteral("select * from v_tsakhtar where kalaID = ?"), {goods});
    if (rs.rows().rows.isEmpty()) {
        aCancel = true;
        core::TemplateMsgBox(kNoStructureMessage, 0);
    }
}

void Frm_aPayVemakKala::keyPressEvent(QKeyEvent *event)
{
    // Only Shift stops F1 from opening help here; Ctrl or Alt held with F1 still opens it.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Kala Dededizeri Har Vemak Noe Vemak.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void Frm_aPayVemakKala::closeEvent(QCloseEvent *event)
{
    // Ends both views at close, while the widget still exists.
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
