#pragma once
// The screens of the inventory documents, registered with the screen registry under the names
// the menus open them by.

namespace vemak::documents {

// Registers frmAsnad_New, one window per transaction family (key NoeTarakoneshID), which the
// five document menu items open through ShowDocumentForm, and FrmAllowEditSanad, a window of its
// own, which mnuMojavezEslah opens.
void registerDocumentScreens();

}  // namespace vemak::documents
