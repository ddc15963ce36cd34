/*
 * Edits the company's xInitialize data in a modal window through one data view that binds two text
 * boxes, the identifying number and the company name, inside the details box. The view is created
 * and refreshed in Form_Load, and after every command the whole screen is passed to clsManiFest's
 * ChangeCtlContainer_DataView. The logo label and the logo-path box are built in the details box
 * but never bound to the view.
 */
#include "admin/frmInitialize.h"

#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vemak::admin {

frmInitialize::frmInitialize() : session::ScreenBase("frmInitialize", QStringLiteral("تعيين اطلاعات پايه"))
{
    // Set in the constructor, so the window blocks the whole application however it is later
    // shown.
    setWindowModality(Qt::ApplicationModal);
    picGrid = box("picGrid");
    picCommands = box("picCommands");
    picNavigation = box("picNavigation");
    picDetails = box("picDetails");
    txtInitializeID = new QLineEdit(picDetails);
    txtInitializeID->setObjectName(QStringLiteral("txtInitializeID"));
    txtNameSherkat = new QLineEdit(picDetails);
    txtNameSherkat->setObjectName(QStringLiteral("txtNameSherkat"));
    picArm = new QLabel(picDetails);
    picArm->setObjectName(QStringLiteral("picArm"));
    picArm->setMinimumSize(96, 96);
    picArm->setFrameShape(QFrame::Box);
    Text1 = new QLineEdit(picDetails);
    Text1->setObjectName(QStringLiteral("Text1"));
    auto *form = new QFormLayout(picDetails);
    form->addRow(QStringLiteral("شماره مشخصه"), txtInitializeID);
    form->addRow(QStringLiteral("نام شركت"), txtNameSherkat);
    form->addRow(QStringLiteral("آرم شركت"), picArm);
    form->addRow(QStringLiteral("آدرس فايل آرم"), Text1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommands, 1);
    bottom->addWidget(picNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrid, 1);
    layout->addWidget(picDetails);
    layout->addLayout(bottom);
    resize(620, 480);
}

frmInitialize::~frmInitialize()
{
    Form_Unload();
}

void frmInitialize::Form_Load()
{
    dataview::CXDataView &view = newView();
    m_view = &view;
    // Fonts are set before Init here, while the other screens set them at the end of loading.
    setTahomaFonts();
    // picDetails is passed as the detail container, and with editing in the grid off, rows are
    // edited through the bound text boxes; no access right is set on this view.
    view.Init(picGrid, picDetails, picCommands, picNavigation, 79);
    view.setTableName(QStringLiteral("xInitialize"));
    view.setEditInGrid(false);
    view.Fields().Add(QStringLiteral("InitializeID"), txtInitializeID);
    view.Fields().Add(QStringLiteral("NameSherkat"), txtNameSherkat);
    // The slot runs synchronously after each command, and the command number is ignored.
    connect(&view, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    view.Refresh(false, false);
    core::CenterForm(this);
    tuneFrames();
}

}  // namespace vemak::admin
