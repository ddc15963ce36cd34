// The request preparation screen's rule for a shown request, driven offscreen as the clerk:
// the four stage buttons and the five view commands by the request's state, whether the clerk
// prepared it, the clerk's role flags for its warehouse, type and transaction and the rights
// on "tMojavez" and "tMojavezHa"; the request without a source warehouse; the carton total;
// and what the request and permit screens call their record.

#include "RequestScreenFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;

namespace {

struct ShownCase {
    const char *name;
    int state;
    int preparer;
    const char *flags;  // the clerk's prepare, confirm and approve flags, e.g. "100"
    int headerRights;
    int rowRights;
    const char *stages;  // CmdTanzim, cmdTaeed, cmdTasvib, cmdEbtal, e.g. "1000"
    const char *views;   // header Edit, Delete; rows New, Edit, Delete, e.g. "10111"
};

class RequestShown : public RequestScreenTest {
protected:
    void setFlags(const char *flags)
    {
        // The clerk's one role row for the product warehouse's sales, its flags as given.
        warehouse().Execute(QStringLiteral("UPDATE tDastresiDarkhast SET DarkhastKonandeh = ?, TaeedKonandeh = ?, TasvibKonandeh = ? "
                                           "WHERE DastresiDarkhastSN = 34001.101"),
                            {flags[0] == '1' ? 1 : 0, flags[1] == '1' ? 1 : 0, flags[2] == '1' ? 1 : 0});
    }
    QString stages()
    {
        QString out;
        for (QPushButton *b : {w().CmdTanzim, w().cmdTaeed, w().cmdTasvib, w().cmdEbtal})
            out += b->isEnabled() ? u'1' : u'0';
        return out;
    }
    QString views()
    {
        QString out;
        out += header().CommandEnabled(CmdEdit) ? u'1' : u'0';
        out += header().CommandEnabled(CmdDelete) ? u'1' : u'0';
        for (int c : {CmdNew, CmdEdit, CmdDelete})
            out += rows().CommandEnabled(c) ? u'1' : u'0';
        return out;
    }
};

TEST_F(RequestShown, StageButtonsAndViewCommandsFollowStatePreparerRolesAndRights)
{
    const ShownCase cases[] = {
        {"in preparation, the clerk's, may prepare", 0, 2, "100", 15, 15, "1000", "11111"},
        {"in preparation, the clerk's, rights without delete", 0, 2, "100", 11, 3, "1000", "10110"},
        {"in preparation, the clerk's, view right only", 0, 2, "100", 8, 8, "1000", "00000"},
        {"in preparation, the clerk's, no prepare flag", 0, 2, "011", 15, 15, "0000", "11111"},
        {"in preparation, another's, every role and right", 0, 1, "111", 15, 15, "0000", "00000"},
        {"sent, to a confirmer", 1, 1, "010", 15, 15, "0100", "00000"},
        {"sent, to an approver", 1, 1, "001", 15, 15, "0011", "00000"},
        {"sent, to the preparer alone", 1, 2, "100", 15, 15, "0000", "00000"},
        {"confirmed, to a confirmer and approver", 2, 1, "011", 15, 15, "0011", "00000"},
        {"confirmed, to a confirmer", 2, 1, "010", 15, 15, "0000", "00000"},
        {"approved", 4, 2, "111", 15, 15, "0000", "00000"},
        {"void", 6, 2, "111", 15, 15, "0000", "00000"},
    };
    for (const ShownCase &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("DELETE FROM tMojavez WHERE MojavezSN = 900.101"));
        addRequest({"900.101", "34001.101", "030301", c.state, 1, c.preparer});
        setFlags(c.flags);
        setClerkRights("tMojavez", c.headerRights);
        setClerkRights("tMojavezHa", c.rowRights);
        open();
        showRow(header(), key("900.101"));
        EXPECT_EQ(stages(), QString::fromLatin1(c.stages));
        EXPECT_EQ(views(), QString::fromLatin1(c.views));
        screen.reset();
    }
}

// A new request not yet saved has no stage: the buttons the request shown before it enabled
// go off with New (sending or approving now would act on that request), and come back when the
// new one is given up.
TEST_F(RequestShown, ANewRequestNotYetSavedOffersNoStage)
{
    addRequest({"900.101", "34001.101", "030301", 1, 1, 1});
    setFlags("111");
    open();
    showRow(header(), key("900.101"));
    ASSERT_EQ(stages(), QStringLiteral("0111"));
    press(header(), CmdNew);
    ASSERT_EQ(header().State(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stages(), QStringLiteral("0000"));
    press(header(), datalib::CmdAbort);
    ASSERT_EQ(header().State(), 0);
    showRow(header(), key("900.101"));
    EXPECT_EQ(stages(), QStringLiteral("0111"));
}

TEST_F(RequestShown, ARequestWithoutASourceWarehouseLeavesNothingToSend)
{
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2});
    addRequest({"901.101", "34001.101", "030301", 1, 1, 2});
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET FVemakID = NULL WHERE MojavezSN = 901.101"));
    setFlags("111");
    auto &s = open();
    showRow(header(), key("900.101"));
    ASSERT_TRUE(s.CmdTanzim->isEnabled());
    showRow(header(), key("901.101"));
    EXPECT_FALSE(s.CmdTanzim->isEnabled());
    EXPECT_FALSE(s.cmdTaeed->isEnabled());
    EXPECT_FALSE(s.cmdTasvib->isEnabled());
    EXPECT_FALSE(s.cmdEbtal->isEnabled());
}

TEST_F(RequestShown, ARequestOfTheCartonTypeShowsItsApprovedTotal)
{
    addRequest({"900.101", "34001.101", "030301", 0, 1, 2, "2.101", 117});
    addRequest({"901.101", "34001.101", "030301", 0, 1, 2});
    addRow("900.101", "900.101", "215.101", 30, 24);
    addRow("901.101", "900.101", "216.101", 10, 6);
    addRow("902.101", "901.101", "215.101", 50, 50);
    auto &s = open();
    showRow(header(), key("900.101"));
    EXPECT_EQ(s.lblSarjam->text(), QStringLiteral("سرجمع تعداد در كارتن\n30 عدد "));
    // The export layout of the shown request, without touching its counterparty condition.
    EXPECT_FALSE(s.Dbc_CustomerName->isHidden());
    EXPECT_EQ(header().Fields()(QStringLiteral("TarafeSanadID")).ComboWhereCondition(), QStringLiteral("IsProjeh = 1"));
    showRow(header(), key("901.101"));
    EXPECT_TRUE(s.lblSarjam->text().isEmpty());
    EXPECT_TRUE(s.Dbc_CustomerName->isHidden());
}

// What the clerk reads on the screens: the three request screens call their record a request
// (its number, its kind, the tabs, the return and close buttons); a permit is named there only
// where the text is about the OR permit a request follows. The permit screens keep "مجوز".
TEST_F(RequestShown, TheRequestScreensNameARequestAndThePermitScreensAPermit)
{
    const auto textsOf = [](QWidget &w) {
        QStringList texts{w.windowTitle()};
        // Every text that is not hidden on purpose, the pages behind the current tab too.
        for (QWidget *child : w.findChildren<QWidget *>()) {
            if (child->isHidden())
                continue;
            if (auto *label = qobject_cast<QLabel *>(child))
                texts << label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(child))
                texts << button->text();
            else if (auto *frame = qobject_cast<QGroupBox *>(child))
                texts << frame->title();
        }
        for (QTabWidget *tabs : w.findChildren<QTabWidget *>())
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        return texts;
    };
    const struct {
        const char *screen;
        bool request;
    } screens[] = {
        {"Frm_ORRequests_Tanzim", true},  {"Frm_ORRequests_Taeed", true},  {"Frm_ORRequests_Tasvib", true},
        {"Frm_MojavezHa_Tanzim", false},  {"Frm_MojavezHa_Taeeid", false}, {"Frm_MojavezHa_Tasvib", false},
    };
    for (const auto &c : screens) {
        SCOPED_TRACE(c.screen);
        QWidget &w = openScreen<QWidget>(c.screen);
        const QStringList texts = textsOf(w);
        const QString record = c.request ? QStringLiteral("درخواست") : QStringLiteral("مجوز");
        EXPECT_TRUE(texts.contains(QStringLiteral("شماره ") + record)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("جزئيات ") + record + u' ')) << texts.join(u'|').toStdString();
        if (!c.request)
            continue;
        QStringList permitNamed;
        for (const QString &t : texts)
            if (t.contains(QStringLiteral("مجوز")) && !t.contains(QStringLiteral("OR"), Qt::CaseInsensitive))
                permitNamed << t;
        EXPECT_EQ(permitNamed, QStringList());
    }
}

}  // namespace
