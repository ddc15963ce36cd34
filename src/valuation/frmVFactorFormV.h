#pragma once
// The procurement invoice viewer ("نمايش فاكتور"): read-only, the purchase invoices behind a
// warehouse document row, then for the current invoice its rows, side costs and duties, and
// for the current invoice row the receipts tied to it and its costs. Six viewers over the
// procurement database's views, filtered by the Hidden... key columns of their rows.
//
// A window per request: callers of any library make it through the screen registry and call
// ShowFactor_RadifeSanadID or ShowFactor_FactorSNs by name (valuation/FactorViewer.h does it
// in one step). Each window keeps its own list and filters.
//
// Every key reaches the filters as a bound parameter: the invoice list is read as a list of
// keys (a text that is not one shows nothing and says so), and the keys read from grid cells
// are bound too. The three invoice-level grids are each filtered even when one before failed;
// the failing one's error is shown by the data library.

#include "dataview/CXViewer.h"
#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

#include <QVariant>
#include <memory>

class QGroupBox;
class QTabWidget;

namespace vemak::valuation {

class frmVFactorFormV : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    // The message of an invoice list that is not a list of keys.
    static const QString kBadList;

    frmVFactorFormV();
    ~frmVFactorFormV() override;

    void Form_Load() override;

    // The invoices of a document row; a key not above 0 does nothing.
    Q_INVOKABLE void ShowFactor_RadifeSanadID(const QVariant &vRadifeSanadID);
    // The invoices of a comma-separated list of keys; blanks only (or nothing) show none.
    Q_INVOKABLE void ShowFactor_FactorSNs(const QString &vInFactorsSN);

    // The four handlers of the two grids' row events.
    void flxFactor_RowColChange();
    void flxFactor_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void flxFactorHa_RowColChange();
    void flxFactorHa_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);

    QString pFilterFactorSNs() const { return m_filterFactorSNs; }
    Decimal currentFactorKey() const { return m_factorKey; }
    Decimal currentFactorHaKey() const { return m_factorHaKey; }

    dataview::CXViewer *VFactor() const { return m_vFactor.get(); }
    dataview::CXViewer *VFactorHa() const { return m_vFactorHa.get(); }
    dataview::CXViewer *VFactorHazineh() const { return m_vFactorHazineh.get(); }
    dataview::CXViewer *VFactorAvarez() const { return m_vFactorAvarez.get(); }
    dataview::CXViewer *VFactorHaXSanad() const { return m_vFactorHaXSanad.get(); }
    dataview::CXViewer *VFactorHaAmaliat() const { return m_vFactorHaAmaliat.get(); }

    QTabWidget *sstChilds = nullptr;

protected:
    void unloadLast() override;

private:
    std::unique_ptr<dataview::CXViewer> makeViewer(QWidget *grid, QWidget *navigation, const char *view);
    // The key in the Hidden... column of a grid's current row; 0 without a data row.
    static Decimal keyOfCurrentRow(dataview::CXViewer &viewer, const QString &column);
    void filterBy(dataview::CXViewer &viewer, const char *column, const Decimal &key);
    void refill(dataview::CXViewer &viewer);

    QWidget *picGFactor = nullptr;
    QWidget *PicNFactor = nullptr;
    QWidget *PicGFactorHa = nullptr;
    QWidget *picNFactorHa = nullptr;
    QWidget *picGFactorHazineh = nullptr;
    QWidget *picNFactorHazineh = nullptr;
    QWidget *picGFactorAvarez = nullptr;
    QWidget *picNFactorAvarez = nullptr;
    QWidget *picGFactorXSanad = nullptr;
    QWidget *picGFactorHaAmaliat = nullptr;

    std::unique_ptr<dataview::CXViewer> m_vFactor;
    std::unique_ptr<dataview::CXViewer> m_vFactorHa;
    std::unique_ptr<dataview::CXViewer> m_vFactorHazineh;
    std::unique_ptr<dataview::CXViewer> m_vFactorAvarez;
    std::unique_ptr<dataview::CXViewer> m_vFactorHaXSanad;
    std::unique_ptr<dataview::CXViewer> m_vFactorHaAmaliat;

    QString m_filterFactorSNs;
    Decimal m_factorKey;
    Decimal m_factorHaKey;
    bool m_refilling = false;
};

}  // namespace vemak::valuation
