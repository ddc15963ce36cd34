#pragma once
// The file-size limit (ulimit -f) of this test program for the life of the object: every
// file it writes meanwhile may grow to `bytes` at most. The test programs set SIGXFSZ aside
// as the program does, so a write past the limit fails instead of ending the test program.

#include <QtGlobal>
#include <sys/resource.h>

namespace vemak::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        struct rlimit limited = m_before;
        limited.rlim_cur = rlim_t(bytes);
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_before); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    struct rlimit m_before {};
    bool m_set = false;
};

}  // namespace vemak::test
