#include "monitoring/Frm_wh_V_LastDocs.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::monitoring {

Frm_wh_V_LastDocs::Frm_wh_V_LastDocs()
    : ScreenBase("Frm_wh_V_LastDocs", QStringLiteral("گزارش آخرين اطلاعات ارسالي"))
{
    setHelpTopic(QStringLiteral("Html\\Re Meghdari Last Ersali Information.htm"),
                 Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Pic_Grid = box("Pic_Grid");
    auto *buttons = core::named<QGroupBox>(this, "Frame1");
    Command2 = core::named<QPushButton>(buttons, "Command2", QStringLiteral("بازيابي"));
    Command1 = core::named<QPushButton>(buttons, "Command1", QStringLiteral("بازگشت"));
    auto *row = new QHBoxLayout(buttons);
    row->addWidget(Command2);
    row->addWidget(Command1);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pic_Grid, 1);
    layout->addWidget(buttons);
    resize(800, 450);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
}

Frm_wh_V_LastDocs::~Frm_wh_V_LastDocs()
{
    Form_Unload();
}

void Frm_wh_V_LastDocs::Form_Load()
{
    core::CenterForm(this);
    m_viewer = dataview::NewXViewer(session::warehouseConnection());
    m_viewer->Init(Pic_Grid, nullptr);
    m_viewer->setViewName(QStringLiteral("wh_V_LastDocs"));
    m_viewer->setAccessRight(session::RightView);
    datalib::FlexGrid *grid = m_viewer->FlexGrid();
    grid->setFontName(QStringLiteral("Tahoma"));
    grid->setFontSize(9);
    m_viewer->Refresh();
    setTahomaFonts();
    tuneFrames();
}

void Frm_wh_V_LastDocs::Command2_Click()
{
    if (m_viewer)
        m_viewer->Refresh();
}

void Frm_wh_V_LastDocs::unloadMore()
{
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

}  // namespace vemak::monitoring
