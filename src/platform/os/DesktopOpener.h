#pragma once
// Opening a file with the program the desktop associates with it (a workbook with the
// spreadsheet program, an HTML table with the browser or spreadsheet). Every such call goes
// through this door so that a test can record what would have been opened and never starts
// an outside program.

#include <QList>
#include <QString>

namespace vemak::os {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when no program could be asked to open the file.
    virtual bool open(const QString &path) = 0;
};

// Opens through the installed opener; without one, through the desktop (QDesktopServices).
bool openWithDesktop(const QString &path);

// Installs an opener (not owned); nullptr restores the desktop's own.
void setDesktopOpener(DesktopOpener *opener);
DesktopOpener *desktopOpener();

// For tests: keeps every path asked for and answers with a set result. Installs itself for
// its lifetime.
class RecordingDesktopOpener final : public DesktopOpener {
public:
    RecordingDesktopOpener();
    ~RecordingDesktopOpener() override;
    RecordingDesktopOpener(const RecordingDesktopOpener &) = delete;
    RecordingDesktopOpener &operator=(const RecordingDesktopOpener &) = delete;

    bool open(const QString &path) override;

    // What open() answers from now on (true unless set): false stands for a desktop without
    // a program for the file.
    void setResult(bool opened) { m_result = opened; }
    const QList<QString> &opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    QList<QString> m_opened;
    bool m_result = true;
    DesktopOpener *m_previous = nullptr;
};

}  // namespace vemak::os
