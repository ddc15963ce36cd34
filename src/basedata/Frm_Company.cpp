/*
 * Shows the company record in a single view edited in its grid, with command and navigation bars
 * beneath it. Form_Load sets the view over aMainCompany with the user's rights on that table.
 * Form_Unload, called on close and again from the destructor, undoes the tuning and ends the view.
 * F1 without Shift, Ctrl or Alt opens kHelpTopic.
 */
#include "basedata/Frm_Company.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <exception>

namespace vemak::basedata {

const QString Frm_Company::kHelpTopic = QStringLiteral("Html\\Moshakhasat Sherkat.htm");

Frm_Company::Frm_Company()
{
    setObjectName(QStringLiteral("Frm_Company"));
    setWindowTitle(QStringLiteral("مشخصات شرکت"));
    setLayoutDirection(Qt::RightToLeft);
    PicG = core::named<QWidget>(this, "PicG");
    PicC = core::named<QWidget>(this, "PicC");
    PicN = core::named<QWidget>(this, "PicN");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicC, 1);
    bottom->addWidget(PicN);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicG, 1);
    layout->addLayout(bottom);
    resize(760, 260);
}

Frm_Company::~Frm_Company()
{
    Form_Unload();
}

void Frm_Company::Form_Load()
{
    core::CenterForm(this);
    m_dv = dataview::NewXDataView(*core::session().gConnection);
    dataview::CXDataView &dv = *m_dv;
    dv.Init(PicG, nullptr, PicC, PicN, 218);
    dv.setEditInGrid(true);
    dv.setTableName(QStringLiteral("aMainCompany"));
    // The condition 1=1 filters nothing, so the grid holds every row of aMainCompany, not just the
    // first.
    dv.setSQLWhere(QStringLiteral("1=1"));
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("aMainCompany")));
    datalib::DataViewFields &fields = dv.Fields();
    // The key column is shown to every user, never typed into.
    datalib::DvField &key = fields.Add(QStringLiteral("aMainCompanySN"));
    // Shown to everyone, and locked for both insert and update, so a new row never takes a typed
    // key.
    key.setKeyShown(true);
    key.setCaption(QStringLiteral("سريال"));
    key.setLockInsert(true);
    key.setLockUpdate(true);
    fields.Add(QStringLiteral("MainCompanyName"), QStringLiteral("TextBox<disabled>")).setCaption(QStringLiteral("نام شرکت"));
    fields.Add(QStringLiteral("CompanyAccDetails"), QStringLiteral("TextBox<disabled>"))
        .setCaption(QStringLiteral("کد تفصيلي شرکت"));
    fields.Add(QStringLiteral("MainCompanyVal1"), QStringLiteral("TextBox<disabled>")).setCaption(QStringLiteral("شناسه مالي شرکت "));
    fields.Add(QStringLiteral("MainCompanyVal3"), QStringLiteral("TextBox")).setCaption(QStringLiteral("تفصيلي حوزه مالياتي "));
    dv.Refresh(false, false);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
}

// Only std::exception is caught. The reset sits outside both tries, so after either step throws
// one the view is still released, and the destructor's later call finds no view and skips both
// steps.
void Frm_Company::Form_Unload()
{
    // Closing goes on whatever a step of it meets.
    try {
        if (m_dv)
            dataview::clsManiFest().RollbackTuning(this);
    } catch (const std::exception &) {
    }
    try {
        if (m_dv)
            m_dv->Done();
    } catch (const std::exception &) {
    }
    m_dv.reset();
}

void Frm_Company::keyPressEvent(QKeyEvent *event)
{
    // F1 held with any of Shift, Ctrl or Alt, like every other key, goes on to QWidget's own
    // handling.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        session::mainWindowServices().ShowHtmlHelp(kHelpTopic);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Frm_Company::closeEvent(QCloseEvent *event)
{
    // Unloading here ends the view while the widget still exists. The destructor's call afterwards
    // has nothing left to end.
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
