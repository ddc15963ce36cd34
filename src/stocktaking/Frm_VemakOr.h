#pragma once
// The link records between the production warehouse and the distribution company (caption
// "فرم ارتباطي وماک توليدي و شرکت پخش"): one row per issue voucher and its distribution
// request, edited in the grid. The production side types the waybill number and amount
// and its remarks and chooses the voucher, then its permit; the distribution side's
// transport data (stored by Frm_tranInfo) is shown read-only. A temporary row is finalised
// and sent to the distribution company's system with its permit's other rows.
//
// - A row is listed in the warehouse that sends its permit (tMojavez.FVemakID), joined
//   through the permit; the voucher's number is joined through the row's own voucher, so a
//   row is listed once whatever number of vouchers its permit has, and also without one.
// - The filter date is bound in the stored form yymmdd, whichever form was typed.
// - The document and permit look-ups are lists of their own (DC_ShomarehSanad,
//   DC_MojavezNO), filled as the rules of focus and command say; a grid cell of either
//   field offers the list its combo holds at that moment.
// - A failed send is shown; the row is read again either way.
//
// Its older form Frm_VemakOr2 is this class with kOlderLinkScreen: one grid over every row
// of the table, the voucher shown by its document number, the permit chosen from every
// permit and request, nothing checked at Save and nothing sent.

#include "session/ScreenBase.h"
#include "stocktaking/LinkScreenProfile.h"

#include <QPointer>
#include <QVariant>

class QLabel;
class QPushButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
class DvField;
}

namespace vemak::stocktaking {

class Frm_VemakOr : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    explicit Frm_VemakOr(const LinkScreenProfile &profile = kLiveLinkScreen);
    ~Frm_VemakOr() override;

    const LinkScreenProfile &profile() const { return m_profile; }

    void Form_Load() override;

    void CmdSetDate_Click();
    void Cmd_SendToOr_Click();
    void DC_ShomarehSanad_GotFocus();
    void DC_MojavezNO_GotFocus();

    dataview::CXDataView *DV_VemakOR() const { return m_view; }

    QLabel *Lblfdate = nullptr;
    core::ShamsiD *Fdate = nullptr;
    QPushButton *CmdSetDate = nullptr;
    QPushButton *Cmd_SendToOr = nullptr;
    QWidget *Pic_Master = nullptr;
    QWidget *PicMC = nullptr;
    QWidget *PicMN = nullptr;
    // The two look-up lists of the document and permit fields.
    datalib::DataCombo *DC_ShomarehSanad = nullptr;
    datalib::DataCombo *DC_MojavezNO = nullptr;

private:
    const LinkScreenProfile &m_profile;
    void BuildLinkView();
    void addBareFields();
    // A field of the link view with its caption (none when empty).
    datalib::DvField &addField(const QString &expression, const QString &kind, const QString &caption, int option = 0);
    void DV_VemakOR_CommandClick(int aCommand, bool &aCancel);
    void DV_VemakOR_FillDetailsWithData(const datalib::FieldValues &aClip);
    void cellEditorOpened(datalib::DvField *field, QWidget *editor);
    // The filter of the list from a date as the date control holds it; false when it is
    // empty or no date.
    bool applyDateFilter(const QString &date);
    void bindDocumentsOfPermit(const QVariant &permit);
    void bindDocumentsOfWarehouse();
    void bindList(datalib::DataCombo *combo, const QString &sql, const QVariant &key, const QString &bound,
                  const QString &shown);
    void copyList(datalib::DataCombo *from, datalib::DataCombo *to);
    QVariant fieldValue(const QString &name);
    bool isEmptyValue(const QVariant &v) const;

    dataview::CXDataView *m_view = nullptr;
    // The grid's open editors of the two fields, while a cell of theirs is edited.
    QPointer<datalib::DataCombo> m_documentEditor;
    QPointer<datalib::DataCombo> m_permitEditor;
};

}  // namespace vemak::stocktaking
