/*
 * Shows the warehouse last-status view. The constructor lays out the grid box and the refresh
 * button. Form_Load makes the viewer on the warehouse connection, reads the view and keeps the
 * viewer's grid, and each button press reads the view again. The destructor calls Form_Unload,
 * which reaches unloadMore to end the viewer.
 */
#include "monitoring/frmStatusLastVemak.h"

#include "core/ui/FormBuilders.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::monitoring {

frmStatusLastVemak::frmStatusLastVemak() : ScreenBase("frmStatusLastVemak", QStringLiteral("آخرين وضعيت وماک"))
{
    picLastVaziyat = box("picLastVaziyat");
    cmdLastVaziyat = core::named<QPushButton>(this, "cmdLastVaziyat", QStringLiteral("آخرين وضعيت"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picLastVaziyat, 1);
    layout->addWidget(cmdLastVaziyat, 0, Qt::AlignLeft);
    resize(700, 400);
    connect(cmdLastVaziyat, &QPushButton::clicked, this, [this] { cmdLastVaziyat_Click(); });
}

frmStatusLastVemak::~frmStatusLastVemak()
{
    Form_Unload();
}

void frmStatusLastVemak::Form_Load()
{
    m_viewer = dataview::NewXViewer(session::warehouseConnection());
    m_viewer->Init(picLastVaziyat, nullptr);
    m_viewer->setViewName(QStringLiteral("Vw_LastVaziyatVemak"));
    m_grid = m_viewer->FlexGrid();
    m_viewer->Refresh();
    formatDateColumn();
}

void frmStatusLastVemak::cmdLastVaziyat_Click()
{
    // With no viewer, either before Form_Load or after unloading, there is nothing to refresh and
    // the press does nothing.
    if (!m_viewer)
        return;
    m_viewer->Refresh();
    formatDateColumn();
}

void frmStatusLastVemak::formatDateColumn()
{
    m_grid->setColFormat(1, QStringLiteral("####/##/##"));
}

void frmStatusLastVemak::unloadMore()
{
    // The grid pointer came from the viewer, so it is cleared before the viewer is ended and
    // released.
    m_grid = nullptr;
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

}  // namespace vemak::monitoring
