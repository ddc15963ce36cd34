/*
 * Works out and shows the stock of one goods item. figuresOf calls GetVaredehSadereh, which runs
 * the stored procedure and fills four quantities. stockPrompt formats those with FormatQuantity
 * and adds the stock that stockOf derives, and showStockBox shows the text. The transfer box
 * queries the sending warehouse, then the receiving one, and appends the receiving stock. A blank
 * goods item stops before any call, and a failed call stops before any box.
 */
#include "permits/StockFigures.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"

namespace vemak::permits {

namespace {

constexpr qint32 kStockBoxFlags = 524288;

// Null or empty text counts as no goods, so a cleared goods cell makes no server call.
bool blankGoods(const QVariant &KalaID)
{
    return dbvalue::isNull(KalaID) || dbvalue::toText(KalaID).isEmpty();
}

// Received confirmed less every issue; null when any of the three is null.
std::optional<Decimal> stockOf(const QVariant &varedehTaeedShodeh, const QVariant &saderehTaeedNashodeh,
                               const QVariant &saderehTaeedShodeh)
{
    const std::optional<Decimal> in = dbvalue::toDecimal(varedehTaeedShodeh);
    const std::optional<Decimal> outOpen = dbvalue::toDecimal(saderehTaeedNashodeh);
    const std::optional<Decimal> outFinal = dbvalue::toDecimal(saderehTaeedShodeh);
    // Example: confirmed receipts 100, open issues 20 and confirmed issues 30 give 100 - (20 + 30)
    // = 50; unconfirmed receipts never enter the result.
    if (!in || !outOpen || !outFinal)
        return std::nullopt;
    return *in - (*outOpen + *outFinal);
}

QString stockText(const std::optional<Decimal> &stock)
{
    // A missing stock is formatted as a null value, which FormatQuantity shows as "0".
    return stock ? FormatQuantity(QVariant::fromValue(*stock)) : FormatQuantity(QVariant());
}

struct Figures {
    QVariant varedehTaeedNashodeh, varedehTaeedShodeh, saderehTaeedNashodeh, saderehTaeedShodeh;
};

// None when the call failed (its message was shown): outputs it never set are no figures.
std::optional<Figures> figuresOf(const QVariant &VemakID, const QVariant &NoeVemakID, const QVariant &date,
                                 const QVariant &KalaID)
{
    Figures f;
    if (!GetVaredehSadereh(f.varedehTaeedNashodeh, f.varedehTaeedShodeh, f.saderehTaeedNashodeh, f.saderehTaeedShodeh,
                           VemakID, NoeVemakID, date, KalaID))
        return std::nullopt;
    return f;
}

QString stockPrompt(const Figures &f)
{
    const QString crlf = QStringLiteral("\r\n");
    QString prompt;
    // Receipts come first, then issues, each group followed by a blank line, with CRLF line ends.
    prompt += QStringLiteral("مقداروارده تاييد شده = ") + FormatQuantity(f.varedehTaeedShodeh) + crlf;
    prompt += QStringLiteral("مقداروارده تاييد نشده = ") + FormatQuantity(f.varedehTaeedNashodeh) + crlf;
    prompt += crlf;
    prompt += QStringLiteral("مقدارصادره تاييد شده = ") + FormatQuantity(f.saderehTaeedShodeh) + crlf;
    prompt += QStringLiteral("مقدارصادره تاييد نشده = ") + FormatQuantity(f.saderehTaeedNashodeh) + crlf;
    prompt += crlf;
    prompt += QStringLiteral("موجودي كالا = ")
              + stockText(stockOf(f.varedehTaeedShodeh, f.saderehTaeedNashodeh, f.saderehTaeedShodeh)) + crlf;
    return prompt;
}

void showStockBox(const QString &prompt)
{
    core::TemplateMsgBox(prompt, kStockBoxFlags, QStringLiteral("موجودي كالا "));
}

}  // namespace

bool GetVaredehSadereh(QVariant &varedehTaeedNashodeh, QVariant &varedehTaeedShodeh, QVariant &saderehTaeedNashodeh,
                       QVariant &saderehTaeedShodeh, const QVariant &VemakID, const QVariant &NoeVemakID,
                       const QVariant &date, const QVariant &KalaID)
{
    // Passed in as -1 and returned again; the value that comes back is not read.
    qint32 leftOut = -1;
    try {
        // The ids go as decimals and the date as text. Only DbError is caught; any other exception
        // reaches the caller.
        core::session().gConnection->CallSP(
            QStringLiteral("sp_GetVaredehSadereh"),
            {datalib::SpArg::in(VemakID, DbType::Decimal), datalib::SpArg::in(NoeVemakID, DbType::Decimal),
             datalib::SpArg::in(date, DbType::Text), datalib::SpArg::in(KalaID, DbType::Decimal),
             datalib::SpArg::inOut(leftOut), datalib::SpArg::out(varedehTaeedNashodeh),
             datalib::SpArg::out(varedehTaeedShodeh), datalib::SpArg::out(saderehTaeedNashodeh),
             datalib::SpArg::out(saderehTaeedShodeh)});
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical);
        return false;
    }
    return true;
}

QString FormatQuantity(const QVariant &value)
{
    // Traced cases: null gives "0"; text that is no decimal gives "0" when blank and itself
    // otherwise; exact zero gives "0"; 0.4 rescales to 0 and gives an empty text; 1234.6 goes to
    // core::FormatAmount.
    if (dbvalue::isNull(value))
        return QStringLiteral("0");
    const std::optional<Decimal> d = dbvalue::toDecimal(value);
    if (!d)
        return value.toString().trimmed().isEmpty() ? QStringLiteral("0") : value.toString();
    if (d->isZero())
        return QStringLiteral("0");
    if (d->rescaled(0).isZero())
        return QString();
    return core::FormatAmount(*d);
}

void ShowKalaMojoodi(const QVariant &VemakID, const QVariant &NoeVemakID, const QVariant &date, const QVariant &KalaID)
{
    if (blankGoods(KalaID))
        return;
    // A failed call has already shown its message, so no box follows it.
    if (const std::optional<Figures> figures = figuresOf(VemakID, NoeVemakID, date, KalaID))
        showStockBox(stockPrompt(*figures));
}

void ShowKalaMojoodiTransfer(const QVariant &FVemakID, const QVariant &TVemakID, const QVariant &NoeVemakID,
                             const QVariant &date, const QVariant &KalaID)
{
    if (blankGoods(KalaID))
        return;
    const std::optional<Figures> sending = figuresOf(FVemakID, NoeVemakID, date, KalaID);
    if (!sending)
        return;
    // Reached only when the sending call succeeded; a failure on either side shows no box, even
    // though the sending figures were fetched.
    const std::optional<Figures> receiving = figuresOf(TVemakID, NoeVemakID, date, KalaID);
    if (!receiving)
        return;
    const QString prompt = stockPrompt(*sending) + QStringLiteral("موجودي كالا (وماک گيرنده) = ")
                           + stockText(stockOf(receiving->varedehTaeedShodeh, receiving->saderehTaeedNashodeh,
                                               receiving->saderehTaeedShodeh))
                           + QStringLiteral("\r\n");
    showStockBox(prompt);
}

}  // namespace vemak::permits
