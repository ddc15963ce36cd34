#pragma once
// What the transfer summary and the transfer mismatch reports share: the two date boxes
// (first day of this year to today), the goods range, a viewer the user sorts, resizes,
// prints, exports and narrows to chosen columns (kept per user under the screen's name),
// the check of both dates in one message, refresh, F1 and Enter as Tab. Each screen adds its
// own filters and the procedure it runs.
//
// Print needs at least one data row: the older test of "more than two grid lines" counted a
// line that the viewer's grid does not have, and never printed a result of one row.

#include "dataview/CXViewer.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::stocktaking {

class TransferReport : public session::ScreenBase {
    Q_OBJECT
public:
    ~TransferReport() override;

    void Form_Load() override;

    void cmdOK_Click();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void cmdShowHideCols_Click();

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }

    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdShowHideCols = nullptr;
    QWidget *fraFilters = nullptr;
    QWidget *picMrpGrid = nullptr;
    QWidget *picN = nullptr;

protected:
    // `columnsName`: the name the column choice is kept under; `help`: the F1 page.
    TransferReport(const char *objectName, const QString &caption, const QString &columnsName, const QString &help);

    // The filter grid of the screen's own controls, above the dates and goods.
    QGridLayout *filters() const { return m_filters; }
    // Fills the screen's own filters, after the dates and before the viewer.
    virtual void loadFilters(datalib::Connection &connection) = 0;
    // The procedure's result for the screen's filters and the common ones.
    virtual datalib::Recordset runProcedure(datalib::Connection &connection, const QString &from, const QString &to,
                                            const QVariant &fromGoods, const QVariant &toGoods) = 0;
    // Runs at the end of the load, before the fonts (the mismatch report widens itself there).
    virtual void afterLoad() {}

    void unloadMore() override;

private:
    void Viewer_GetGridProperties();

    QString m_columnsName;
    QGridLayout *m_filters = nullptr;
    std::unique_ptr<dataview::CXViewer> m_viewer;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    datalib::Recordset m_rows;
};

}  // namespace vemak::stocktaking
