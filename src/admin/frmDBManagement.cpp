/*
 * Offers one action, asking the warehouse connection to save all its settings, beside a second
 * button that is created disabled and connected to nothing.
 */
#include "admin/frmDBManagement.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::admin {

frmDBManagement::frmDBManagement() : session::ScreenBase("frmDBManagement", QStringLiteral("DBManagement"))
{
    cmdSaveAllIniData = new QPushButton(QStringLiteral("SaveAllIniData"), this);
    cmdSaveAllIniData->setObjectName(QStringLiteral("cmdSaveAllIniData"));
    CorrectReplicateSP = new QPushButton(QStringLiteral("CorrectReplicateSP"), this);
    CorrectReplicateSP->setObjectName(QStringLiteral("CorrectReplicateSP"));
    CorrectReplicateSP->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cmdSaveAllIniData);
    layout->addWidget(CorrectReplicateSP);
    resize(300, 140);
    connect(cmdSaveAllIniData, &QPushButton::clicked, this, [this] { cmdSaveAllIniData_Click(); });
}

void frmDBManagement::Form_Load()
{
    // Unlike the other screens here, loading neither centres the form nor tunes its frames.
    setTahomaFonts();
}

void frmDBManagement::cmdSaveAllIniData_Click()
{
    // Only DbError is caught and shown as a critical message under the window's caption; any other
    // exception leaves the handler.
    try {
        session::warehouseConnection().SaveAllIniData();
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical, windowTitle());
    }
}

}  // namespace vemak::admin
