#pragma once
// Transport requests (caption "درخواست انتقال کالا"): the companies the user files requests
// for, and under the current one its requests for carrying goods, kept in the grid.
//
// - A company is listed when the user is an enabled requester of its department; the user's
//   key is bound into the filter.
// - Every look-up of a request is optional, so the request view joins its look-ups outer:
//   an inner join on an empty urgency or document would hide the stored request.
// - The document, sender and receiver combos read their lists anew each time they get the
//   focus; the document list offers only the final issues no request names yet, while the
//   grid shows the stored document's number through every document. A grid cell of one of
//   these fields offers the list its combo reads.
// - "تحويل در دو محل" keeps the view's own option base: 1 is "بله", 2 "خير".

#include "session/ScreenBase.h"

#include <QPointer>

namespace vemak::datalib {
class DataCombo;
class DvField;
}  // namespace vemak::datalib

namespace vemak::stocktaking {

class Frm_TransportationRequest : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_TransportationRequest();
    ~Frm_TransportationRequest() override;

    void Form_Load() override;

    void Dc_shomareh_GotFocus();
    void dbcFVemak_GotFocus();
    void Dcb_Vemak_Interface_GotFocus();

    dataview::CXDataView *DV_Company() const { return m_company; }
    dataview::CXDataView *DV_TranRequest() const { return m_request; }

    QWidget *FraTransportationRequest = nullptr;
    QWidget *PicCompany = nullptr;
    QWidget *PicCompanyN = nullptr;
    QWidget *PicTranRequest = nullptr;
    QWidget *Picture1 = nullptr;
    QWidget *PicTranRequestC = nullptr;
    QWidget *PicTranRequestN = nullptr;
    datalib::DataCombo *Dc_shomareh = nullptr;
    datalib::DataCombo *dbcFVemak = nullptr;
    datalib::DataCombo *Dcb_Vemak_Interface = nullptr;

private:
    void BuildCompanyView();
    void BuildTransportRequestView();
    void cellEditorOpened(datalib::DvField *field, QWidget *editor);
    // Binds one of the three combos to its list and hands the list to the grid cell's editor
    // of its field when one is open.
    void bindList(datalib::DataCombo *combo, const QString &sql, const QString &bound, const QString &shown);

    dataview::CXDataView *m_company = nullptr;
    dataview::CXDataView *m_request = nullptr;
    // The grid's open editor of each combo's field, while a cell of it is edited.
    QPointer<datalib::DataCombo> m_cellEditors[3];
};

}  // namespace vemak::stocktaking
