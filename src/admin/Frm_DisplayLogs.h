#pragma once
// The usage-log report (caption "گزارش استفاده از سيستم"): the usage log of one of five
// sites, read from the site's own database server. Each search opens a connection of the
// window's own to the chosen site's server (the warehouse connection's database, user and
// password), reads the site's V_Logs, shows its rows, and keeps only that connection.
//
// The sites' servers are settings of the warehouse database (Preferences, key "LogServer_"
// followed by the option's name). A site without a server is "not configured": a search
// for it says so and changes nothing. For the embedded server, "embedded:" names the
// warehouse connection's own data folder and a relative folder lies inside it. A search
// that cannot reach its site, or whose query fails, says so and leaves the grid empty, so
// no site's rows stand under another site's name.

#include "session/ScreenBase.h"

#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class Connection;
}

namespace vemak::admin {

class Frm_DisplayLogs : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kServerKeyPrefix;

    Frm_DisplayLogs();
    ~Frm_DisplayLogs() override;

    void Form_Load() override;
    void cmdSearch_Click();

    dataview::CXDataView *logView() const { return m_dv; }
    // The connection of the last search; nullptr before one.
    datalib::Connection *siteConnection() const { return m_site.get(); }
    // The server the settings give a site (by option index 0 to 4); empty: not configured.
    QString siteServer(int index) const;

    QWidget *picG = nullptr;
    QWidget *picC = nullptr;
    QWidget *picN = nullptr;
    QGroupBox *fraSite = nullptr;
    QRadioButton *Opt_center = nullptr;
    QRadioButton *Opt_fact1 = nullptr;
    QRadioButton *Opt_fact2 = nullptr;
    QRadioButton *Opt_Vemak02 = nullptr;
    QRadioButton *Opt_Vemak01 = nullptr;
    QPushButton *cmdSearch = nullptr;

protected:
    void unloadMore() override;

private:
    QList<QRadioButton *> options() const;
    void emptyGrid();

    dataview::CXDataView *m_dv = nullptr;
    std::unique_ptr<datalib::Connection> m_site;
};

}  // namespace vemak::admin
