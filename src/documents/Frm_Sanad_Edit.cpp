/*
 * Changes the counterparty of one of the current warehouse's documents. Form_Load fills the
 * document combo from V_asanad. Leaving that combo fills the counterparty combo with the parties
 * that V_Tarafesanad_Edit_ok allows for the chosen document. Cmd_Run_Click asks for confirmation,
 * checks both picks against their lists and calls SP_Sanad_Edit with both keys and the user. A
 * refusal is shown by callOrShowRefusal, and the picks stay as they are either way.
 */
#include "documents/Frm_Sanad_Edit.h"

#include "documents/ServerCalls.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::documents {

const QString Frm_Sanad_Edit::kCaption = QStringLiteral("اصلاح سند");

namespace {

const QString kWrongDocument = QStringLiteral(" لطفا شماره سند را صحيح وارد نماييد ");
const QString kWrongParty = QStringLiteral(" لطفا طرف سند را صحيح وارد نماييد ");
// Yes and No, question icon, No the default, read right to left.
constexpr qint32 kSureFlags = os::MbYesNo | os::MbQuestion | 256 | os::MbRtlReading;

// A key in its decimal text form (12.101) for a statement's text: only a key that reads as
// a decimal is ever written there.
QString keyText(const QVariant &key)
{
    // A key that reads as a decimal comes back as that decimal's text; anything else, such as an
    // empty value or a word, gives an empty string.
    const std::optional<Decimal> d = dbvalue::toDecimal(key);
    return d ? dbvalue::toText(dbvalue::fromDecimal(*d)) : QString();
}

}  // namespace

Frm_Sanad_Edit::Frm_Sanad_Edit() : ScreenBase("Frm_Sanad_Edit", kCaption)
{
    using core::named;
    Frame_sanad_Edit = named<QGroupBox>(this, "Frame_sanad_Edit", kCaption);
    Lbl_sanad_shomareh = named<QLabel>(Frame_sanad_Edit, "Lbl_sanad_shomareh", QStringLiteral("انتخاب شماره سند:"));
    Dc_shomareh = named<datalib::DataCombo>(Frame_sanad_Edit, "Dc_shomareh");
    Lbl_Tarafesanad = named<QLabel>(Frame_sanad_Edit, "Lbl_Tarafesanad", QStringLiteral("طرف حساب جديد"));
    DC_Tarafesanad = named<datalib::DataCombo>(Frame_sanad_Edit, "DC_Tarafesanad");
    Cmd_Run = named<QPushButton>(Frame_sanad_Edit, "Cmd_Run", QStringLiteral("اعمال تغييرات"));
    Cmd_Exit = named<QPushButton>(Frame_sanad_Edit, "Cmd_Exit", QStringLiteral("خروج از فرم"));
    Lbl_sanad_shomareh->setBuddy(Dc_shomareh);
    Lbl_Tarafesanad->setBuddy(DC_Tarafesanad);

    auto *grid = new QGridLayout(Frame_sanad_Edit);
    grid->addWidget(Lbl_sanad_shomareh, 0, 0);
    grid->addWidget(Dc_shomareh, 0, 1);
    grid->addWidget(Lbl_Tarafesanad, 1, 0);
    grid->addWidget(DC_Tarafesanad, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Cmd_Run);
    buttons->addWidget(Cmd_Exit);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame_sanad_Edit);
    resize(420, 170);

    connect(Dc_shomareh, &datalib::DataCombo::LostFocus, this, [this] { Dc_shomareh_LostFocus(); });
    connect(Cmd_Run, &QPushButton::clicked, this, [this] { Cmd_Run_Click(); });
    connect(Cmd_Exit, &QPushButton::clicked, this, [this] { close(); });
}

Frm_Sanad_Edit::~Frm_Sanad_Edit()
{
    Form_Unload();
}

void Frm_Sanad_Edit::Form_Load()
{
    core::SessionState &s = core::session();
    // The warehouse key goes into the statement's text through keyText, so only its decimal form
    // is written there.
    datalib::BindComponent(*s.gConnection, Dc_shomareh,
                           QStringLiteral("select Sanadsn,Shomareh from V_asanad where vemakid=") +
                               keyText(dbvalue::fromDecimal(s.gVemakSN)),
                           QStringLiteral("Sanadsn"), QStringLiteral("Shomareh"));
    tuneFrames();
}

void Frm_Sanad_Edit::Dc_shomareh_LostFocus()
{
    // Without a decimal key (nothing picked yet), the party combo keeps whatever list it had.
    const QString document = keyText(Dc_shomareh->BoundText());
    if (document.isEmpty())
        return;
    // A list the server cannot give is told as its refusals are; the screen goes on.
    try {
        // Each document has its own allowed parties, so the list is bound again each time the
        // document combo loses focus with a key.
        datalib::BindComponent(*core::session().gConnection, DC_Tarafesanad,
                               QStringLiteral("select Tarafesanadsn,Dsc  from V_Tarafesanad_Edit_ok where sanadsn =") + document,
                               QStringLiteral("Tarafesanadsn"), QStringLiteral("Dsc"));
    } catch (const DbError &e) {
        // The message is shown, and the party combo keeps its earlier list.
        core::TemplateMsgBox(e.message(), os::MbCritical);
    }
}

void Frm_Sanad_Edit::Cmd_Run_Click()
{
    // The question comes before the checks, so a wrong pick is reported only after Yes.
    if (core::TemplateMsgBox(QStringLiteral("آيا مطمئن هستيد ؟"), kSureFlags, QStringLiteral("ويرايش سند ")) !=
        os::MbResultYes)
        return;
    // The wait cursor lasts until the method returns.
    core::Hourglass hourglass;
    // Each combo must hold one of its list's entries. The document is checked first, and each
    // failure stops with its own message.
    if (!Dc_shomareh->MatchedWithList()) {
        core::TemplateMsgBox(kWrongDocument, os::MbCritical);
        return;
    }
    if (!DC_Tarafesanad->MatchedWithList()) {
        core::TemplateMsgBox(kWrongParty, os::MbCritical);
        return;
    }
    // The call's outcome is not used further: both combos keep their picks whether the server
    // accepts or refuses.
    callOrShowRefusal(QStringLiteral("SP_Sanad_Edit"), {datalib::SpArg::in(Dc_shomareh->BoundText(), DbType::Decimal),
                                                         datalib::SpArg::in(DC_Tarafesanad->BoundText(), DbType::Decimal),
                                                         datalib::SpArg::in(core::session().gUserID, DbType::Int32)});
}

void Frm_Sanad_Edit::unloadLast()
{
    // Releases the party combo's binding made in Dc_shomareh_LostFocus.
    datalib::UnboundComponent(DC_Tarafesanad);
}

}  // namespace vemak::documents
