#pragma once
// The procurement access of a counterparty: in the procurement database, the procurement
// units the contractor behind a warehouse counterparty is linked to (tDededizerXPeymankar),
// listed and edited in the grid on the screen's own connection to that database.
//
// ShowByTarafeSanadSN drives one opening: it opens the location's "Dededizer" connection,
// asks the procurement database for the counterparty's contractor
// ("_sp_GetPeymankareTarafeSanad"), builds the view over that contractor's rows and waits
// modally until the user closes the screen. Either failure (no connection, no contractor)
// is told in a plain message box and closes the screen without showing it. Every saved row
// belongs to the contractor, whatever its hidden column held. Nothing is written to the
// audit log.
//
// The connection numbers new links with the session's site, as the warehouse connection
// does (the embedded server's key trigger; a server's own triggers otherwise).

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/ui/ScreenDialog.h"

#include <memory>

class QGroupBox;

namespace vemak::datalib {
class Connection;
}

namespace vemak::basedata {

class frmPeymankarDededizer : public datalib::ScreenDialog, public core::LoadableScreen {
    Q_OBJECT
public:
    frmPeymankarDededizer();
    ~frmPeymankarDededizer() override;

    void Form_Load() override;
    void Form_Unload();

    // The counterparty key as the caller has it (a floating-point number).
    Q_INVOKABLE void ShowByTarafeSanadSN(double aTarafeSanadSN);

    dataview::CXDataView *DataViewDededizerXPeymankar() const { return m_dv.get(); }
    // The contractor of this opening; 0 before one was found.
    Decimal PeymankarID() const { return m_peymankarID; }

    QGroupBox *Frame1 = nullptr;
    QWidget *picGrid2 = nullptr;
    QWidget *picCommands2 = nullptr;
    QWidget *picNavigation2 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDataView();
    void fail(const QString &message);
    void showModally();

    std::shared_ptr<datalib::Connection> m_connection;
    Decimal m_peymankarID;
    std::unique_ptr<dataview::CXDataView> m_dv;
    bool m_loaded = false;
};

}  // namespace vemak::basedata
