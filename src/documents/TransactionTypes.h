#pragma once
// The transaction types the document family's rules name, beside the families a document
// window opens for. A family is the code the main window hands over (receipts, issues, and
// the windows of one type); a type is the aTarakonesh key of one document.

#include <QtGlobal>

namespace vemak::documents {

// The five families.
inline constexpr qint32 kReceipts = 1;
inline constexpr qint32 kIssues = 101;
inline constexpr qint32 kOpeningStock = 80;
inline constexpr qint32 kIssueCorrections = 81;
inline constexpr qint32 kReceiptCorrections = 181;

// The types with rules of their own.
inline constexpr qint32 kDomesticPurchase = 1;   // رسيد خريد داخلي
inline constexpr qint32 kTrustReceipt = 3;       // رسيد اماني
inline constexpr qint32 kTransferReceipt = 5;    // رسيد انتقال از وماک ديگر
inline constexpr qint32 kProductionReturn = 6;   // برگشت از توليد
inline constexpr qint32 kProductReceipt = 10;    // رسيد محصول از توليد
inline constexpr qint32 kWasteReceipt = 11;      // دريافت ضايعات
inline constexpr qint32 kConsumptionIssue = 104; // حواله مصرف
inline constexpr qint32 kTransferIssue = 105;    // حواله انتقال به وماک ديگر
inline constexpr qint32 kProductionIssue = 106;  // حواله توليد
inline constexpr qint32 kContractorIssue = 109;  // حواله به پيمانكار
inline constexpr qint32 kSalesIssue = 116;       // حواله فروش
inline constexpr qint32 kExportIssue = 117;      // حواله صادرات

}  // namespace vemak::documents
