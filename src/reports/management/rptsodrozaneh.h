#pragma once
// The daily profit-and-loss summary: one record of "sp_RptSoodAndZiyan" in its summary mode on
// A4, each amount with its share of sales in percent, and a column chart of eleven shares whose
// legend entries ("k *** share") and value labels are texts of the page, so that every export
// carries them. One instance serves the program; the daily profit-and-loss screen fills and
// shows it.
//
// A share is 100 × amount ÷ sale, rounded to two decimals with ties to the even digit, written
// without thousands separators or trailing zeros. Without a sale (0 or none) every percentage
// and share stays empty and the legend reads "k *** " (mended: the older layout kept the
// previous record's texts). The bars are painted by the layout itself, not by a chart control.

#include "platform/reportman/Report.h"

#include <QPointer>
#include <optional>

namespace vemak::reports {

class rptsodrozaneh : public reportman::Report {
    Q_OBJECT
public:
    // The summary's 22 rows in print order: caption as stored, field, chart share (0: none).
    struct Line {
        const char16_t *caption;
        const char *field;
        int share;
    };
    static const Line kLines[22];
    static constexpr int kShares = 11;

    rptsodrozaneh();

    // The program's one instance, made at its first use (again after its viewer closed).
    static rptsodrozaneh &instance();
    static rptsodrozaneh *existing();

    // Runs the summary for the two dates (the date boxes' digit texts) on the session's own
    // connection, puts the dates on the page header and shows the report maximised, not modal.
    void Fill(const QString &fromDate, const QString &toDate);

    // The colour's lowest, second and third byte (red is the lowest).
    static qint16 RedFromRGB(quint32 colour) { return qint16(colour & 0xFF); }
    static qint16 GreenFromRGB(quint32 colour) { return qint16((colour >> 8) & 0xFF); }
    static qint16 BlueFromRGB(quint32 colour) { return qint16((colour >> 16) & 0xFF); }

    // 100 × amount ÷ sale rounded to two decimals, ties to even; none without a sale or amount.
    static std::optional<double> share(const QVariant &amount, const QVariant &sale);
    // A share as printed: plain, no trailing zeros; empty for none.
    static QString shareText(const std::optional<double> &share);
    // A digit date as the mask "##/##/##" prints it as a number: the year part, "/", month, "/", day.
    static QString maskedDate(const QString &digits);

private:
    void formatDetail();
    void FillCostShareChart();
};

}  // namespace vemak::reports
