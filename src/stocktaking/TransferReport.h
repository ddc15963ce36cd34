#pragma once
// What the transfer summary and the transfer mismatch reports share: the two date boxes
// (first day of this year to today), the goods range, a viewer the user sorts, resizes,
// prints, exports and narrows to chosen columns (kept per user under the screen's name),
// the check of both dates in one message, refresh, F1 and Enter as Tab. Each screen adds its
// own filters and the procedure it runs.

#include "dataview/ReportViewerKit.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

class QGridLayout;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::stocktaking {

class TransferReport : public session::ScreenBase, public dataview::ReportWindow {
    Q_OBJECT
public:
    ~TransferReport() override;

    void Form_Load() override;

    void cmdOK_Click();

    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    QWidget *fraFilters = nullptr;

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
    QGridLayout *m_filters = nullptr;
};

}  // namespace vemak::stocktaking
