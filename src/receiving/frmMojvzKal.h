#pragma once
// The gate exit permits of goods that are not warehouse stock (caption "مجوز خروج كالاي غير
// وماکي"): each permit belongs to a factory of the production planning, carries a number the
// user types (a number taken for that factory is said when the box is left, and refused
// when the permit is stored), its carrier, driver and vehicle as free text, and the goods
// rows typed in its grid (description, unit, quantity).
//
// - The list holds this site's permits that name a factory: the key's fraction is the
//   site's, compared exactly.
// - A permit names its factory: one without would never be listed again (the list is the
//   permits that name one), so the save refuses it.
// - A permit is final for good once saved as "نهايي", which needs at least one goods row;
//   a final permit is printed, never edited or deleted, nor are its rows.
// - Deleting a permit takes its rows with it (the database's cascade).

#include "receiving/ExitPermitScreen.h"

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::receiving {

class frmMojvzKal : public ExitPermitScreen {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kFinalNeedsRows;
    static const QString kNoFactory;
    // The print statement, the permit's key as its one "?".
    static const QString kPrintStatement;

    frmMojvzKal();
    ~frmMojvzKal() override;

    void Form_Load() override;

    datalib::DataCombo *dcbFactoryID = nullptr;
    QWidget *picCommandsChi = nullptr;
    QLineEdit *txtKalaDsc = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;
    QLineEdit *txtMeghdar = nullptr;
    QLineEdit *txtMojavezID = nullptr;

protected:
    int permitsWithNumber(const QString &number) override;

private:
    void BuildNonStockPermitViews();
    void ArrangeNonStockPermitScreen();
    void DV_FillDetailsWithData();
    void DV_GetDataValidation(datalib::ErrorList &aErrMsgs);
};

}  // namespace vemak::receiving
