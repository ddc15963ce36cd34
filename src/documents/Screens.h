#pragma once
// The screens of the inventory documents, registered with the screen registry under the names
// the menus open them by.

namespace vemak::documents {

// Registers frmAsnad_New, one window per transaction family (key NoeTarakoneshID), which the
// five document menu items open through ShowDocumentForm; FrmAllowEditSanad, a window of its
// own, which mnuMojavezEslah opens; the counterparty changes' approval and application
// (Frm_Accept_Edit_Sanad, Frm_Sanad_Edit) and the negative-kardex control (FrmAsnadManfi).
void registerDocumentScreens();
// The older screens of this library (frmAsnad), each under its class name as an MDI child
// with its key property; run by registerDocumentScreens. An older screen added later is one
// row of its table.
void registerOlderDocumentScreens();

}  // namespace vemak::documents
