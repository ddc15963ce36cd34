#pragma once
// The read-only money document view ("نمايش اسناد مالي"): the final documents, handed to
// finance, in which one goods item was received at one rate, with the rows of that goods item
// at that rate, the money rows of the current row and the document's accounting part; four
// view-only data views. The rate-types report makes one window per request through the
// screen registry and calls Show_Asnad by name (mainwindow::ShowAsnadMali does the opener's
// steps in one call).
//
// Filters: every value is bound, the lists through dbo.ator, the rate rounded to three places
// half away from zero as the server rounds each row's rate, the division by the received
// quantity guarded inside the expression. The layout of the document panel follows the
// transaction type of the document shown (asnadmali::typeLayout).

#include "documents/DocumentParts.h"

#include <QVariant>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::valuation {

class frmV_AsnadMali : public documents::DocumentScreenBase, public documents::DocumentHeaderBoxes {
    Q_OBJECT
    Q_PROPERTY(qint32 TarakoneshID READ TarakoneshID WRITE setTarakoneshID)
public:
    static const QString kCaption;

    frmV_AsnadMali();
    ~frmV_AsnadMali() override;

    void Form_Load() override;
    Q_INVOKABLE void Show_Asnad(const QString &F_Date, const QString &T_Date, const QString &IN_Vemaks,
                                const QString &IN_NoeVemaks, const QVariant &IN_Nerkh, const QString &IN_Tarakonesh,
                                double IN_KalaCode);

    qint32 TarakoneshID() const { return m_tarakoneshID; }
    void setTarakoneshID(qint32 type);
    qint32 NoeTarakoneshID() const { return m_noeTarakoneshID; }

    void cmdFactor_Click();

    dataview::CXDataView *documents() const { return m_sanad; }
    dataview::CXDataView *rows() const { return m_rows; }
    dataview::CXDataView *money() const { return m_money; }
    dataview::CXDataView *accounting() const { return m_mali; }

    QTabWidget *sstParent = nullptr;
    QTabWidget *sstChild = nullptr;
    // The header's boxes are the document family's (documents/DocumentParts.h).
    QGroupBox *fraVaziyat = nullptr;
    QLabel *lblTarafeSanadID = nullptr;
    QLabel *lblEDVemakID = nullptr;
    QLabel *lblEDNoeVemakID = nullptr;
    QLabel *lblMarjaSanadID = nullptr;
    QLabel *lblShomareh1 = nullptr;
    QLabel *lblShomareh2 = nullptr;
    QLabel *lblMoaserDate = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblBarnamehID = nullptr;
    QLabel *lblGheymat = nullptr;
    QLineEdit *txtGheymat = nullptr;
    QLineEdit *txtNerkh = nullptr;
    QLineEdit *txtToziheMali = nullptr;
    datalib::DataCombo *dcbTarafeSanadID2 = nullptr;
    datalib::DataCombo *dcbTarakoneshID2 = nullptr;
    QPushButton *cmdFactor = nullptr;

protected:
    void unloadMore() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildDataViews();
    void InitScreenLayout();
    void SetTarakoneshLayout();
    // The join and rate condition both filters end with, and its values.
    QString rateCondition(QVariantList &params) const;
    void rememberedType();
    QVariant rowQuantity() const;

    qint32 m_tarakoneshID = 0;
    qint32 m_noeTarakoneshID = 0;
    QString m_fDate, m_tDate, m_vemaks, m_noeVemaks, m_tarakonesh;
    QVariant m_nerkh;
    double m_kalaCode = 0;
    bool m_priceWasSet = false;
    dataview::CXDataView *m_sanad = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    dataview::CXDataView *m_money = nullptr;
    dataview::CXDataView *m_mali = nullptr;
    QWidget *picGrid = nullptr, *picDetails = nullptr, *Picture1 = nullptr, *picNavigation = nullptr;
    QWidget *picGrid1 = nullptr, *picDetails1 = nullptr, *picNavigation1 = nullptr;
    QWidget *picGrid11 = nullptr, *picDetails11 = nullptr, *picCommands1 = nullptr;
    QWidget *picGrid2 = nullptr, *picDetails2 = nullptr, *picCommands = nullptr;
};

}  // namespace vemak::valuation
