/*
 * Runs the package-capacity screen: a goods master over a detail of capacities per counterparty,
 * both made through the base's newView and edited in their grids. Form_Load sets up the master,
 * then the detail, ties them and refreshes the master. Every FillDetailsWithData from either view
 * reruns applyExclusivity, which turns the detail's New, Edit and Delete and the master's Edit on
 * or off from the rows shown. The master's CommandClick refuses New and Delete, and on Save
 * rewrites the typed standard capacity as a number or NULL. unloadMore ends the master, then the
 * detail.
 */
#include "basedata/Frm_aKalaNoInpackage.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::basedata {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

Frm_aKalaNoInpackage::Frm_aKalaNoInpackage() : ScreenBase("Frm_aKalaNoInpackage", QString())
{
    setHelpTopic(QStringLiteral("Html\\Capacity Per Pocket of Kala.htm"));
    PicGM = core::named<QWidget>(this, "PicGM");
    PicCM = core::named<QWidget>(this, "PicCM");
    PicNM = core::named<QWidget>(this, "PicNM");
    PicGD = core::named<QWidget>(this, "PicGD");
    PIcCD = core::named<QWidget>(this, "PIcCD");
    PicND = core::named<QWidget>(this, "PicND");

    auto *masterBars = new QHBoxLayout;
    masterBars->addWidget(PicCM, 1);
    masterBars->addWidget(PicNM);
    auto *detailBars = new QHBoxLayout;
    detailBars->addWidget(PIcCD, 1);
    detailBars->addWidget(PicND);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicGM, 3);
    layout->addLayout(masterBars);
    layout->addWidget(PicGD, 2);
    layout->addLayout(detailBars);
    resize(960, 640);
}

Frm_aKalaNoInpackage::~Frm_aKalaNoInpackage()
{
    Form_Unload();
}

std::optional<Decimal> Frm_aKalaNoInpackage::capacityOf(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    QString number;
    bool point = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        // Each digit is shifted by its offset from its block's zero, e.g. U+06F5 becomes '5'.
        if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            c = QChar(u'0' + (c.unicode() - 0x06F0));
        else if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
        if (c >= u'0' && c <= u'9') {
            number += c;
        } else if (i == 0 && (c == u'-' || c == u'+')) {
            number += c;
        } else if (!point && (c == u'.' || c == QChar(0x066B))) {
            point = true;
            number += u'.';
        } else {
            break;
        }
    }
    // When Decimal::parse rejects the kept prefix, a default Decimal comes back instead of none.
    // So only a blank text ever yields none.
    if (std::optional<Decimal> value = Decimal::parse(number))
        return value;
    return Decimal();
}

void Frm_aKalaNoInpackage::Form_Load()
{
    core::SessionState &s = core::session();
    core::CenterForm(this);

    dataview::CXDataView &m = newView();
    m_master = &m;
    m.Init(PicGM, nullptr, PicCM, PicNM, 202);
    m.setEditInGrid(true);
    m.setCellTextInTooltip(true);
    m.setTableName(QStringLiteral("akala"));
    m.AddJoin(QStringLiteral("akala"), 1, QStringLiteral("aGorooheKala"), QStringLiteral("GorooheKalaid"), QStringLiteral("GorooheKalaSN"));
    m.AddJoin(QStringLiteral("akala"), 1, QStringLiteral("aNoeMahsool"), QStringLiteral("NoeMahsoolID"), QStringLiteral("NoeMahsoolSn"));
    m.AddJoin(QStringLiteral("akala"), 1, QStringLiteral("aNoekala"), QStringLiteral("NoekalaID"), QStringLiteral("NoekalaSn"));
    // Lists only active goods whose kind code is in VW_NoeKalaCode, ordered by KalaCode. The kind
    // code is read through the aNoeKala join.
    m.setSQLWhere(QStringLiteral("Isactive =1  And  aNoeKala.NoekalaCode in(select noekalacode from VW_NoeKalaCode )"));
    m.setSQLOrderBy(QStringLiteral("KalaCode"));
    m.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaNoInpackageM")));
    m.setUpdateSPName(QString());
    datalib::DataViewFields &mf = m.Fields();
    mf.Add(QStringLiteral("KalaSN"), QString(), s.gSNOption);
    mf.Add(QStringLiteral("KalaCode")).setCaption(QStringLiteral("كد كالا"));
    mf.Add(QStringLiteral("Dsc")).setCaption(QStringLiteral("نام كالا"));
    mf.Add(QStringLiteral("VahedeSanjeshID -> Dsc as VahedeSanjesh")).setCaption(QStringLiteral("واحد سنجش"));
    mf.Add(QStringLiteral("NoInpackage_Std"), QStringLiteral("TextBox"));
    mf.Add(QStringLiteral("aNoeKala.NoekalaCode"), QString(), 1);
    // A direct connection runs the handler inside the signal's emission, so whatever it writes to
    // aCancel is in place when the emit returns to the view.
    connect(&m, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { Dv_m_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    // When the master emits this during setup, m_detail is still null, so applyExclusivity returns
    // at once.
    connect(&m, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { applyExclusivity(); }, Qt::DirectConnection);

    dataview::CXDataView &d = newView();
    m_detail = &d;
    d.Init(PicGD, nullptr, PIcCD, PicND, 79);
    d.setEditInGrid(true);
    d.setTableName(QStringLiteral("aKalaNoInpackage"));
    d.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaNoInpackage")));
    datalib::DataViewFields &df = d.Fields();
    df.Add(QStringLiteral("KalaNoInpackageSn"), QString(), 1).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    df.Add(QStringLiteral("KalaID"), QString(), s.gSNOption);
    df.Add(QStringLiteral("TarafeSanadID -> {Convert(Varchar(10),aTarafeSanad.TarafeSanadCode) + ' _ ' +  aTarafeSanad.Dsc } as TarafeSanad"),
           QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("طرف حساب"));
    df.Add(QStringLiteral("NoInpackage"), QStringLiteral("TextBox"));
    d.setParent(&m);
    // The detail's own fills also rerun the check, since its row count decides whether the
    // master's Edit is allowed.
    connect(&d, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { applyExclusivity(); }, Qt::DirectConnection);

    m.Refresh(false, false);
    // The master's refresh reads the detail's rows but not its list of counterparties.
    df(QStringLiteral("TarafeSanad")).RefreshCombo(3, 3);
    // Run once more after the first refresh and combo load, so the commands match the rows shown
    // whichever signals fired before.
    applyExclusivity();
    tuneFrames();
    setTahomaFonts();
}

// The master ends first and is gone before the detail ends.
void Frm_aKalaNoInpackage::unloadMore()
{
    // Each pointer is cleared right after its view ends. While the detail is being ended the
    // master is already null, so applyExclusivity returns at once if the detail still signals.
    for (dataview::CXDataView **view : {&m_master, &m_detail}) {
        endViewsInOrder({*view});
        *view = nullptr;
    }
}

// A standard capacity closes the counterparty rows; counterparty rows close the standard
// capacity. Worked out from both views as they stand, whichever of them was just shown.
void Frm_aKalaNoInpackage::applyExclusivity()
{
    // Returns while either view is missing: during Form_Load before the detail exists, and after
    // unloadMore.
    if (!m_master || !m_detail)
        return;
    // Counts as standard only when the master has a row and its text is not blank. A goods row
    // holding only spaces does not block the detail.
    const bool standard =
        m_master->DataRows() > 0 && !dbvalue::toText(m_master->Fields()(QStringLiteral("NoInpackage_Std")).Value()).trimmed().isEmpty();
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        m_detail->setCommandEnabled(command, !standard);
    // The master's Edit is allowed only while the detail shows no rows, so goods that have
    // per-counterparty capacities cannot also get a standard one.
    m_master->setCommandEnabled(CmdEdit, m_detail->DataRows() == 0);
}

// The standard capacity is put into the row as its number (or NULL) before the view writes
// the row: one write, of a value the column takes.
void Frm_aKalaNoInpackage::Dv_m_CommandClick(int aCommand, bool &aCancel)
{
    // New and Delete on goods are always cancelled. Every other command except Save passes
    // untouched.
    if (aCommand == CmdNew || aCommand == CmdDelete) {
        aCancel = true;
        return;
    }
    if (aCommand != CmdSave)
        return;
    datalib::DvField &field = m_master->Fields()(QStringLiteral("NoInpackage_Std"));
    const std::optional<Decimal> capacity = capacityOf(dbvalue::toText(field.Value()));
    // A blank text stores a null QVariant and any other text stores the parsed number; e.g. " 24
    // box" is saved as 24.
    field.setValue(capacity ? dbvalue::fromDecimal(*capacity) : QVariant());
}

}  // namespace vemak::basedata
