#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// While alive, no file of this process can grow past `bytes`, as on a nearly full disk: a
// write beyond it fails with EFBIG. SIGXFSZ, which would end the process, is ignored meanwhile.
// The limit binds root too. Keep the scope to the call under test: test output written in it
// obeys the limit as well.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        if (::getrlimit(RLIMIT_FSIZE, &m_previous) == 0) {
            rlimit lowered = m_previous;
            lowered.rlim_cur = rlim_t(bytes);
            m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (m_active) {
            ::setrlimit(RLIMIT_FSIZE, &m_previous);
        }
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set: the test has nothing to check.
    bool isActive() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
    bool m_active = false;
};
