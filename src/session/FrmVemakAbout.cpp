/*
 * Builds a frameless, right-to-left dialog holding three centred labels: the system title in
 * 18-point bold, the version text, and a fixed caption. It centres itself on the primary screen
 * each time it is shown and closes on any mouse press. Because it is not deleted on close, whoever
 * created it keeps ownership.
 */
#include "session/FrmVemakAbout.h"

#include "session/Login.h"
#include "session/Startup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace vemak::session {

FrmVemakAbout::FrmVemakAbout(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmVemakAbout"));
    // With deletion on close off, close() only hides the window, so its owner (such as a
    // unique_ptr) remains the one place that deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString::fromUtf16(loginText::kSystemTitle));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 24, 36, 24);
    m_label1 = new QLabel(QString::fromUtf16(loginText::kSystemTitle), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont font = m_label1->font();
    font.setPointSize(18);
    font.setBold(true);
    m_label1->setFont(font);
    m_version = new QLabel(versionText(programVersion()), this);
    m_version->setObjectName(QStringLiteral("lbl_Version"));
    m_label3 = new QLabel(QStringLiteral("سيستم انبار و موجودي گروه صنعتي"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel *label : {m_label1, m_version, m_label3}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    // Sizes the window to its labels before the first show, so the centring in showEvent works
    // from the real width and height.
    adjustSize();
}

QString FrmVemakAbout::versionText(const QString &version)
{
    return QStringLiteral("نسخه : ") + version;
}

void FrmVemakAbout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920x1080 screen at the origin, a 400x200 window moves to (760, 440). With no
        // primary screen, the window stays where it was placed.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void FrmVemakAbout::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching the parent before the window closes.
    event->accept();
    close();
}

}  // namespace vemak::session
