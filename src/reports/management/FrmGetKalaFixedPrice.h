#pragma once
// The fixed-price import: goods codes and prices read from a sheet of an Excel 97-2003
// workbook into the session table #KalaFixedPrice of the warehouse connection, which the
// finished-goods cost computation reads on the same session. The user chooses a workbook,
// one of its sheets, says which sheet column holds the code and which the price, fills the
// table and looks at what it holds. Nothing else is written.
//
// The fill is all or nothing: every row is checked (a code of digits, a price that reads as a
// number, thousands separators allowed) and inserted with bound values in one transaction, so
// a bad row stops it with the row's number and leaves the table empty.

#include "reports/management/XlsWorkbook.h"
#include "session/ScreenBase.h"

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::reports {

class FrmGetKalaFixedPrice : public session::ScreenBase {
    Q_OBJECT
public:
    // The structure grid's columns: the code and the price, then spare columns no fill reads.
    static constexpr int kStructureCols = 13;
    static constexpr int kColumnTwips = 890;

    FrmGetKalaFixedPrice();
    ~FrmGetKalaFixedPrice() override;

    void Form_Load() override;

    void CmdShowDialog_Click();
    void CVmdFetchData_Click();
    void CmdInsertData_Click();
    void CmdInsertDataBase_Click();

    dataview::CXDataView *tablesView() const { return m_tables; }
    dataview::CXDataView *sheetView() const { return m_sheet; }
    dataview::CXDataView *fixedPriceView() const { return m_fixedPrices; }
    const XlsWorkbook &workbook() const { return m_book; }

    QPushButton *CmdShowDialog = nullptr;
    QWidget *Pic_TableName = nullptr;
    QWidget *PicN_TableName = nullptr;
    QPushButton *CVmdFetchData = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicN = nullptr;
    QLabel *Label1 = nullptr;
    datalib::FlexGrid *Grdstructure = nullptr;
    QPushButton *CmdInsertData = nullptr;
    QProgressBar *Pbar = nullptr;
    QWidget *PicGTemp = nullptr;
    QWidget *PicNTemp = nullptr;
    QPushButton *CmdInsertDataBase = nullptr;

protected:
    void unloadMore() override;

private:
    void clearGrids();
    void showMessage(const QString &text);
    // Fills the table from the loaded sheet; throws DbError with the reason a row is refused.
    void fillTable();

    dataview::CXDataView *m_tables = nullptr;
    dataview::CXDataView *m_sheet = nullptr;
    dataview::CXDataView *m_fixedPrices = nullptr;
    XlsWorkbook m_book;
    datalib::Recordset m_loaded;  // the loaded sheet, its cells as the workbook holds them
};

// A sheet cell read as a goods code: its digits as text (a whole number cell gives its digits,
// "00123" keeps them), at most ten of them; nullopt for anything else. An empty cell is "".
std::optional<QString> fixedPriceCode(const QVariant &cell);
// A sheet cell read as a price: a number, or a text of one with its thousands separators
// ("12,500" is 12500), fitting decimal(18,3); an empty cell is 0; nullopt for anything else.
std::optional<Decimal> fixedPriceAmount(const QVariant &cell);

// Names the code and price columns of a grid by key and gives every column its width, as the
// structure grid and the table's grid show them.
void labelFixedPriceColumns(datalib::FlexGrid &grid);

}  // namespace vemak::reports
