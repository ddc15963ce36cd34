#pragma once
// The permit and request prints on a copy of the demo folder: the administrator's session
// (company, user, clock at 1403/03/02 10:30, scripted message boxes and file dialogs), fixture
// permits and requests keyed from 900.101 with goods rows of known weights, volumes and prices,
// and helpers that read a print as the engine laid it out and as pdftotext reads its PDF.

#include "admin/AdminFixture.h"
#include "permits/Rpt_MojavezPrint.h"
#include "permits/Rpt_mojavezDarkhast.h"
#include "permits/mdlPublic.h"
#include "platform/os/FileDialog.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/Section.h"
#include "platform/reportman/ReportTestSupport.h"

namespace vemak::test {

class PermitPrintTest : public AdminTest {
protected:
    static constexpr const char *kCompany = "صنايع شيميايي البرز";

    void SetUp() override
    {
        AdminTest::SetUp();
        core::session().gCompanyName = QString::fromUtf8(kCompany);
        // Known weights, volumes and prices of the goods the fixture records carry.
        warehouse().Execute(QStringLiteral("UPDATE aKala SET Vazn = 1, hajm = 0.5 WHERE KalaSN = 215.101; "
                                           "UPDATE aKala SET Vazn = 1.5, hajm = 1.1 WHERE KalaSN = 216.101; "
                                           "UPDATE aKala SET Vazn = 2, hajm = NULL WHERE KalaSN = 217.101; "
                                           "INSERT INTO aGheymateStandard (GhaymatstndSn, KalaID, Sal, Gheymat) VALUES "
                                           "(900.101, 215.101, 1403, 125000), (901.101, 216.101, 1403, 98000)"));
    }
    void TearDown() override
    {
        permits::closePermitPrints();
        QApplication::processEvents();
        AdminTest::TearDown();
    }

    // A record of the tests: permit (OR_Mojavez NULL) or request (1), its number and state.
    void addRecord(const char *recordKey, qint64 number, int state, bool request, const char *tozih = "رديف هاي آزمون")
    {
        warehouse().Execute(
            QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, "
                           "TarafeSanadID, VemakID_Interface, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Tozih, "
                           "Vaziat, OR_Mojavez) VALUES (?, ?, 3.101, 5.101, 3.101, 116, '030215', 8.101, ?, 2, 1, 3, ?, ?, ?)"),
            {key(recordKey), number, request ? key("1.102") : QVariant(),
             QString::fromUtf8(tozih), state, request ? QVariant(1) : QVariant()});
    }
    // A goods row: key, record, goods, requested and approved counts.
    void addRow(const char *rowKey, const char *recordKey, const char *goods, int tedad, int tasvib)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, "
                                           "TedadTasvib) VALUES (?, ?, 6.101, ?, ?, ?)"),
                            {key(rowKey), key(recordKey), key(goods), tedad, tasvib});
    }
    // A record with a row for each of the first n goods by code (enough to fill pages), keyed
    // apart for each record.
    void addManyRows(const char *recordKey, int n)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, "
                                           "TedadTasvib) SELECT TOP %1 %2 + KalaSN, ?, GorooheKalaID, KalaSN, 3, 2 "
                                           "FROM aKala ORDER BY KalaCode")
                                .arg(n)
                                .arg(10000 + (int(dec(recordKey).toDouble()) - 900) * 1000),
                            {key(recordKey)});
    }

    // What a print drew for a control, page by page.
    static QStringList drawn(const reportman::Report &r, const char *control)
    {
        return reportman::test::textsNamed(r.pages(), QString::fromLatin1(control));
    }
    static int drawnOnPage(const reportman::Report &r, int page, const char *control)
    {
        int n = 0;
        for (const reportman::DrawItem &item : r.pages().page(page).items)
            n += item.name == QLatin1String(control);
        return n;
    }

    // The PDF of a print's pages, as pdftotext reads it (pages from..to, 1-based; 0: all).
    QString pdfText(const reportman::Report &r, int page = 0, const QStringList &options = {})
    {
        const QString file = exportPdf(r);
        QStringList args = options;
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        args << file << QStringLiteral("-");
        return reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), args));
    }
    QString exportPdf(const reportman::Report &r)
    {
        const QString file = config.path() + QStringLiteral("/print%1.pdf").arg(++m_pdfs);
        reportman::PdfExport pdf;
        pdf.setFileName(file);
        pdf.Export(r.pages());
        return file;
    }
    static QString nfkc(const QString &text) { return text.normalized(QString::NormalizationForm_KC); }

    os::ScriptedFileDialogs dialogs;

private:
    int m_pdfs = 0;
};

}  // namespace vemak::test
