#pragma once
// A picker of goods sub-groups (_V_SubGroup, by name) with the data library's filter inputs
// and two buttons, meant to serve a field of another view: SetData keeps the field and moves
// the list to its value. Handing a choice back (ReturnPopupChoice, through the field's popup
// control) is wired to no user action: which action confirms a choice was never settled, so
// the picker stops there. The window has no caption and does not place itself.

#include "session/ScreenBase.h"

class QGroupBox;
class QPushButton;

namespace vemak::datalib {
class DvField;
class FlexGrid;
}

namespace vemak::basedata {

class frmPopupStorage : public session::ScreenBase {
    Q_OBJECT
public:
    frmPopupStorage();
    ~frmPopupStorage() override;

    void Form_Load() override;
    // Keeps the field and makes the row of its value current (the first row for an empty
    // value; a value not listed leaves the current row). Loads the picker first if needed.
    void SetData(datalib::DvField *aField);

    dataview::CXDataView *view() const { return m_dv; }

    QGroupBox *Frame2 = nullptr;
    QWidget *picGrid = nullptr;
    QGroupBox *Frame4 = nullptr;
    QWidget *picFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QPushButton *cmdUnfilter = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void unloadLast() override;

private:
    void SelectRowByValue(const QVariant &value, const QString &text);
    void ReturnPopupChoice(const QVariant &value, QString &text);

    dataview::CXDataView *m_dv = nullptr;
    datalib::FlexGrid *m_grid = nullptr;
    datalib::DvField *aField = nullptr;
    bool m_loaded = false;
};

}  // namespace vemak::basedata
