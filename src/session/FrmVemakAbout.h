#pragma once
// The about window the login shows, modeless, while it works: the system's name and the
// program's version, centred on the screen. A click on it closes it; it offers nothing else.

#include <QWidget>

class QLabel;

namespace vemak::session {

class FrmVemakAbout final : public QWidget {
    Q_OBJECT
public:
    explicit FrmVemakAbout(QWidget *parent = nullptr);

    QLabel *Label1() const { return m_label1; }
    QLabel *lbl_Version() const { return m_version; }
    QLabel *Label3() const { return m_label3; }

    // "نسخه : " and the version (major.minor.revision).
    static QString versionText(const QString &version);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_label1;
    QLabel *m_version;
    QLabel *m_label3;
};

}  // namespace vemak::session
