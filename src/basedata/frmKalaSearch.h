#pragma once
// Goods search: goods whose code or name holds the typed text anywhere, active or not,
// shown read-only with their classification, state and tie to the sales master data, and
// saved as tab-separated text for a spreadsheet. The grid starts empty; Enter in the search
// box searches. Without a warehouse connection (before login) the screen opens empty and
// searches nothing.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/TextSearch.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace vemak::basedata {

class frmKalaSearch : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    frmKalaSearch();
    ~frmKalaSearch() override;

    void Form_Load() override;
    void Form_Unload();

    // The view's condition for a search text: code or name contains the text, each bound
    // as a pattern in which the text matches itself, a yeh or kaf of either form both forms.
    static datalib::TextCondition searchCondition(const QString &text);

    dataview::CXDataView *view() const { return m_dv.get(); }
    void search();
    void cmdExcel_Click();

    QLabel *lblSearch = nullptr;
    QComboBox *dbcKakaSearch = nullptr;
    QWidget *picG = nullptr;
    QWidget *picN = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdExit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<dataview::CXDataView> m_dv;
};

}  // namespace vemak::basedata
