#pragma once
// The shortage and surplus correction screens, one class in two registrations: "frmkasri"
// (shortage, type 14, goods come in) and "frmSarak" (surplus, type 114, goods go out). Each
// lists the corrections of its type in the current warehouse whose warehouse type the user
// may use there, with the goods rows of the current one below.
//
// What holds for the life of a window:
//  - The warehouse, the type and the number are never typed: the first two are the new
//    header's defaults, the number and the temporary state are the server's at the insert.
//  - The effective date is the document date as last saved.
//  - A final correction is read-only; printing is all it offers. Finalising is the server's
//    decision, and the window shows what the server holds afterwards.
//  - A surplus row draws no more than the available stock: the check before the save tells
//    the user, the check inside the row's write transaction decides.

#include "dataview/CXDataView.h"
#include "documents/frmAsnad_New.h"
#include "documents/DocumentParts.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
struct StoreHookCall;
}  // namespace vemak::datalib

namespace vemak::documents {

// What tells the two screens apart.
struct CorrectionKind {
    const char *screenName;
    const char16_t *caption;
    qint32 type;
    const char *accessName;
    const char *printName;
    const char16_t *helpTopic;
    const char *quantityField;  // MeghdareVaredeh (in) or MeghdareSadereh (out)
    bool checksStock;
};
extern const CorrectionKind kShortageCorrection;
extern const CorrectionKind kSurplusCorrection;

// What the record shown allows, from its state, its finance state and the rights of the
// moment (masks: 1 insert, 2 update, 4 delete, 8 view).
struct CorrectionDisplayInput {
    QString vaziyat;       // "4": final
    QString vaziyateMali;  // empty: not sent to finance
    bool fetched = false;  // a stored record is shown
    qint32 headerMask = 0;
    qint32 rowsMask = 0;
    qint32 printMask = 0;   // the screen's print access name
    qint32 changeMask = 0;  // the access name "cmdChangeVaziat"
};
struct CorrectionDisplay {
    bool headerEdit = false;
    bool headerDelete = false;
    bool headerPrint = false;
    bool changeVaziat = false;
    bool ersal = false;
    bool rowsNew = false;
    bool rowsEdit = false;
    bool rowsDelete = false;
};
CorrectionDisplay correctionDisplay(const CorrectionDisplayInput &in);

class frmkasri : public DocumentScreenBase, public DocumentRowBoxes {
    Q_OBJECT
public:
    explicit frmkasri(const CorrectionKind &kind = kShortageCorrection);
    ~frmkasri() override;

    void Form_Load() override;
    const CorrectionKind &kind() const { return m_kind; }

    dataview::CXDataView *DV_aSanad() const { return m_header; }
    dataview::CXDataView *DV_aRadifeSanad() const { return m_rows; }

    void DV_aSanad_CommandClick(int aCommand, bool &aCancel);
    void DV_aSanad_AfterCommandClick(int aCommand);
    void DV_aSanad_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);
    void DV_aSanad_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs);
    void dcbNoeVemakID_GotFocus();
    void dcbNoeVemakID_LostFocus();

    void DV_aRadifeSanad_BindDBComponent(QObject *aComponent);
    void DV_aRadifeSanad_CommandClick(int aCommand, bool &aCancel);
    void DV_aRadifeSanad_AfterCommandClick(int aCommand);
    void DV_aRadifeSanad_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs);
    // The current row's goods in the header's warehouse (and type) up to its effective date;
    // the row itself left out while it is being edited.
    RowStockFigures VaredehSadereh();
    void ShowMojoodi();

    void cmdChangeVaziat_Click();
    void cmdErsal_Click();

    bool NewHeader() const { return m_newHeader; }

    QPushButton *cmdMojoodi = nullptr;
    QPushButton *cmdChangeVaziat = nullptr;
    QPushButton *cmdErsal = nullptr;
    QWidget *picCommandsMa = nullptr;
    QWidget *picNavigationMa = nullptr;
    QWidget *picCommandsDe = nullptr;
    QWidget *picNavigationDe = nullptr;
    QTabWidget *sstParent = nullptr;
    QTabWidget *sstChild = nullptr;
    QWidget *picDtl_aSanad = nullptr;
    QWidget *picGrd_aSanad = nullptr;
    QWidget *picDtl_aRadifeSanad = nullptr;
    QWidget *picGrd_aRadifeSanad = nullptr;
    QWidget *picTempDetails = nullptr;

    QLineEdit *txtSanadSN = nullptr;
    QLineEdit *txtShomareh = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *txtMoaserDate = nullptr;
    QLineEdit *txtTozih = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    datalib::DataCombo *dcbTarakoneshID = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat2 = nullptr;
    QRadioButton *opnVaziyat3 = nullptr;
    QRadioButton *opnVaziyat4 = nullptr;
    QLabel *lblErrMsg = nullptr;

    // The rows' boxes are the family's (DocumentParts.h), the goods box among them.
    QLineEdit *txtKalaID = nullptr;

private:
    void buildHeaderView();
    void buildRowsView();
    void holdRowsAtDelete();
    void connectEvents();
    void printCorrection(dataview::CXDataView &view);
    QVariant headerValue(const QString &field) const;
    QVariant rowValue(const QString &field) const;

    const CorrectionKind &m_kind;
    dataview::CXDataView *m_header = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    bool m_newHeader = false;
};

}  // namespace vemak::documents
