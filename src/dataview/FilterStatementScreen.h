#pragma once
// The frame of the report screens that compose their own filter statement (ReportFilterText.h)
// from the user's warehouse and type lists, a transaction list, a date range and the goods-group
// and goods ranges, print its rows as a report and export them through the grid.
//
// - Load: Enter moves on as Tab, Tahoma, the version label completed, the dates from the first
//   day of the year to today, the grid, the user's lists (a user without a warehouse is told
//   and the run is off), the member's own filters, the ranges, the frame fix.
// - A member makes its controls in its own order (the order Enter walks), lays them out below
//   the frame's, and handles the run and the export; a refused date or a failed statement in
//   them is shown in a critical box and nothing more is done.
// - Unload: the goods combos released, the dates and the grid ended.

#include "dataview/ReportViewerKit.h"
#include "session/ScreenBase.h"

#include <functional>
#include <initializer_list>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class Connection;
class DataCombo;
}  // namespace vemak::datalib

namespace vemak::dataview {

class KeyList;

class FilterStatementScreen : public session::ScreenBase, public ReportViewerKit {
public:
    static constexpr const char16_t *kNoWarehouse =
        u" دسترسي به وماک براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد.";

    void Form_Load() override;
    virtual void cmdTaeed_Click() = 0;
    virtual void cmdExcel_Click() = 0;

    KeyList *lstVemak = nullptr;
    KeyList *lstVemakType = nullptr;
    KeyList *lstTarakonesh1 = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    datalib::DataCombo *dcmbFGKala = nullptr;
    datalib::DataCombo *dcmbTGKala = nullptr;
    datalib::DataCombo *dcmbFKala = nullptr;
    datalib::DataCombo *dcmbTKala = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *lblReportVersion = nullptr;
    QWidget *picGridRpt = nullptr;

protected:
    FilterStatementScreen(const char *objectName, const QString &caption);

    // The frame "Frame1" with the three lists (no select buttons) and the two date boxes.
    QGroupBox *makeFilters();
    // The goods-group and goods ranges in the frame.
    void makeRanges(QGroupBox *frame);
    // The window: the frame, a row of `commands` closed by the version label, and the report's
    // grid; the run, export and close buttons tied to their commands.
    void layOutScreen(QGroupBox *frame, std::initializer_list<QWidget *> commands);
    // Fills the member's own filters, after the warehouse lists and before the ranges.
    virtual void loadOwnFilters(datalib::Connection &connection) = 0;
    // True, after the load's message, for a user without a warehouse.
    bool refuseWithoutWarehouse();
    // Runs `work`; false after the message of a date that is none or of a failed statement.
    bool reportFailures(const std::function<void()> &work);

    void unloadMore() override;

private:
    bool m_hasWarehouse = false;
};

}  // namespace vemak::dataview
